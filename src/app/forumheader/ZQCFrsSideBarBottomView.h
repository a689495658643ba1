#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

class ZQCBadgeView;

namespace ui {
class Button;
class Label;
} // namespace ui

// The forum side bar's bottom bar: my messages (with the unread badge
// counted when the bar is made), add to the home screen, and the day/night
// switch, which changes the skin itself.
class ZQCFrsSideBarBottomView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsSideBarBottomView> create(const ui::Rect& frame);

    std::function<void()> messageBlock;
    std::function<void()> desktopBlock;

    void messageButtonPressed();
    void desktopButtonPressed();
    void nightModeButtonPressed();
    // "夜间模式" in the day skin, "日间模式" otherwise, with their pictures.
    void layoutNightButtonContent();

    const std::shared_ptr<ui::Button>& messageButton() const { return messageButton_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& desktopButton() const { return desktopButton_; }
    const std::shared_ptr<ui::Label>& desktopLabel() const { return desktopLabel_; }
    const std::shared_ptr<ui::Button>& nightModeButton() const { return nightModeButton_; }
    const std::shared_ptr<ui::Label>& nightModeLabel() const { return nightModeLabel_; }
    const std::shared_ptr<ZQCBadgeView>& badgeView() const { return badgeView_; }

protected:
    using ui::View::View;

private:
    void setupUI();

    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::Button> messageButton_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> desktopButton_;
    std::shared_ptr<ui::Label> desktopLabel_;
    std::shared_ptr<ui::Button> nightModeButton_;
    std::shared_ptr<ui::Label> nightModeLabel_;
    std::shared_ptr<ZQCBadgeView> badgeView_;
};
