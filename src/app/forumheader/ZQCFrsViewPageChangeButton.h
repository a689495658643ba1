#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
} // namespace ui

// The previous-page and next-page button at the ends of the older forum
// page's thread list: while a page loads it shows a spinner and a loading
// title. Main thread.
class ZQCFrsViewPageChangeButton : public ui::Button {
public:
    static constexpr const char* kLoadingTitle = "正在加载... ";

    static std::shared_ptr<ZQCFrsViewPageChangeButton> create(const ui::Rect& frame = {});
    ~ZQCFrsViewPageChangeButton() override;

    // The spinner (made on first use) and the loading title.
    void startAnimation();
    // Stops and hides the spinner; the title stays until the owner sets one.
    void stopAnimation();

    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

protected:
    using ui::Button::Button;

private:
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
};
