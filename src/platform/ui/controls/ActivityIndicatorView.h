#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner. Starting one that runs, or stopping one that does not, does
// nothing. While stopped it is hidden when hidesWhenStopped (the default).
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView>
    create(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    static std::shared_ptr<ActivityIndicatorView> create(const Rect& frame);

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // Changes the colour to the style's unless one was set.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    // The set colour, else the style's.
    Color color() const;
    void setColor(const std::optional<Color>& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // The style's size: 37 × 37 large, 20 × 20 otherwise.
    Size sizeThatFits(Size size) const override;

protected:
    ActivityIndicatorView(ActivityIndicatorViewStyle style, const Rect& frame);

private:
    ActivityIndicatorViewStyle style_;
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

} // namespace ui
