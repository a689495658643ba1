/*
 * Lays one black overlay over the button on showMask() and takes it off on hideMask(), with its
 * alpha following the touches. create() registers the touch handlers after the button is built,
 * and they do nothing until makeMask() has made the overlay.
 */
#include "app/groups/ZQCGroupDetailBottomButton.h"

std::shared_ptr<ZQCGroupDetailBottomButton> ZQCGroupDetailBottomButton::create(const ui::Rect& frame) {
    auto button = std::shared_ptr<ZQCGroupDetailBottomButton>(new ZQCGroupDetailBottomButton(frame));
    button->build();
    // The button holds these handlers, so a strong capture would be a cycle that keeps it alive.
    std::weak_ptr<ZQCGroupDetailBottomButton> weak = button;
    // The overlay lightens while the button is held.
    button->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock(); self && self->maskView_)
                self->maskView_->setAlpha(kPressedMaskAlpha);
        },
        ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragEnter);
    button->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock(); self && self->maskView_)
                self->maskView_->setAlpha(kMaskAlpha);
        },
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel |
            ui::ControlEvent::TouchDragExit);
    return button;
}

ZQCGroupDetailBottomButton::ZQCGroupDetailBottomButton(const ui::Rect& frame)
    : ui::Button(ui::ButtonType::Custom, frame) {
}

void ZQCGroupDetailBottomButton::makeMask() {
    if (maskView_)
        return;
    maskView_ = ui::View::create(bounds());
    // Otherwise the overlay would take the touches meant for the button under it.
    maskView_->setUserInteractionEnabled(false);
    maskView_->setBackgroundColor(ui::Color::black());
}

void ZQCGroupDetailBottomButton::showMask() {
    makeMask();
    // The button may have been resized since the overlay was made.
    maskView_->setFrame(bounds());
    maskView_->setAlpha(isHighlighted() ? kPressedMaskAlpha : kMaskAlpha);
    addSubview(maskView_);
}

void ZQCGroupDetailBottomButton::hideMask() {
    makeMask();
    maskView_->removeFromSuperview();
}

bool ZQCGroupDetailBottomButton::isMaskShown() const {
    return maskView_ && maskView_->superview();
}
