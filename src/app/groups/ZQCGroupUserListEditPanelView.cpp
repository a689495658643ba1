/*
 * Builds a bar with two buttons and passes their taps on to a delegate. create constructs the
 * panel and only then calls build, because build forms a weak reference to the panel and so needs
 * it to be owned by a shared pointer already. Each tap looks up the panel and then its delegate at
 * that moment, so a delegate set after building still takes effect, and a tap with either of them
 * gone does nothing.
 */
#include "app/groups/ZQCGroupUserListEditPanelView.h"

#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

namespace {

constexpr ui::EdgeInsets kPanelCaps{5, 5, 5, 5};

// The caps of 5 keep the edges unstretched, so the same helper serves the 60 by 32 buttons and the
// full-width bar.
std::shared_ptr<const ui::Image> panelImage(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), kPanelCaps);
}

std::shared_ptr<ui::Button> panelButton(const char* title, const ui::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->titleLabel()->setFont(ui::Font::boldSystemFont(12));
    button->setBackgroundImage(panelImage("but_use_ok_n"));
    button->setBackgroundImage(panelImage("but_use_ok_s"), ui::ControlState::Highlighted);
    return button;
}

} // namespace

std::shared_ptr<ZQCGroupUserListEditPanelView> ZQCGroupUserListEditPanelView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCGroupUserListEditPanelView> panel(new ZQCGroupUserListEditPanelView(frame));
    panel->build();
    return panel;
}

void ZQCGroupUserListEditPanelView::build() {
    auto background = ui::ImageView::create(bounds());
    background->setImage(panelImage("bg_brief_attention_bar_n"));
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    addSubview(background);
    const double width = bounds().width();
    leftButton_ = panelButton("取消", {10, 6, 60, 32});
    // On a panel 320 wide this starts at 320 - 10 - 60 = 250. The flexible left margin set next
    // keeps the gap of 10 on the right when the panel changes width.
    rightButton_ = panelButton("删除", {width - 10 - 60, 6, 60, 32});
    rightButton_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    rightButton_->setBackgroundImage(panelImage("but_use_n"), ui::ControlState::Disabled);
    rightButton_->setTitleColor(ui::Color::gray(), ui::ControlState::Disabled);
    auto weak = std::weak_ptr<ZQCGroupUserListEditPanelView>(
        std::static_pointer_cast<ZQCGroupUserListEditPanelView>(sharedView()));
    leftButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto panel = weak.lock(); panel)
                if (auto delegate = panel->delegate_.lock())
                    delegate->onLeftBtnEvent();
        },
        ui::ControlEvent::TouchUpInside);
    rightButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto panel = weak.lock(); panel)
                if (auto delegate = panel->delegate_.lock())
                    delegate->onRightBtnEvent();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(leftButton_);
    addSubview(rightButton_);
}
