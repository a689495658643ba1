#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

namespace ui {
class ActivityIndicatorView;
class ScrollView;
} // namespace ui

// A list's pull-down refresh or pull-up load-more control: pulled past its
// threshold when the finger lifts, or triggered from code, it shows its
// spinner and runs its action; the owner stops it when the load ends.
class ZQCScrollPullToRefresh : public ui::View {
public:
    enum class Position { Top, Bottom };
    // How far past the content's edge a pull must reach.
    static constexpr double kThreshold = 60;
    static constexpr double kHeight = 60;

    static std::shared_ptr<ZQCScrollPullToRefresh> create(Position position);

    Position position() const { return position_; }
    // Null takes the action away: pulling then does nothing.
    void setActionHandler(std::function<void()> handler) { actionHandler_ = std::move(handler); }
    bool hasAction() const { return static_cast<bool>(actionHandler_); }
    bool isAnimating() const { return animating_; }

    // Shows the spinner and runs the action, as if the user had pulled;
    // nothing while it already runs.
    void triggerRefresh();
    void stopAnimating();
    // The finger lifted off `scrollView`: refreshes when pulled far enough.
    void scrollViewDidEndDragging(const ui::ScrollView& scrollView);

protected:
    explicit ZQCScrollPullToRefresh(Position position);

private:
    Position position_;
    std::function<void()> actionHandler_;
    bool animating_ = false;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
