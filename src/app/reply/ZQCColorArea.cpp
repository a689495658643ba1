/*
 * Draws one colour swatch and reports taps on it. The mark button's selected state is the sole
 * record of the choice: a tap only runs the action, and whoever set that action decides which
 * swatches to mark through selectCurrent and unSelected.
 */
#include "app/reply/ZQCColorArea.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCColorArea> ZQCColorArea::create(const ui::Rect& frame) {
    auto area = std::shared_ptr<ZQCColorArea>(new ZQCColorArea(frame));
    area->setupUI();
    return area;
}

void ZQCColorArea::setupUI() {
    // On a swatch 96 wide the mark runs from 68 to 91, which leaves 5 points to the right edge.
    markButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{frame().size.width - 28, 5, 23, 23});
    markButton_->setBackgroundImage(ZQCSkinImage::imageForKey("icon_checkmark_n"), ui::ControlState::Normal);
    markButton_->setBackgroundImage(ZQCSkinImage::imageForKey("icon_checkmark_s"), ui::ControlState::Selected);
    addSubview(markButton_);
}

void ZQCColorArea::addTarget(std::function<void(ZQCColorArea&)> action) {
    action_ = std::move(action);
    auto weak = base::weakFrom(*this);
    markButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->tapped();
        },
        ui::ControlEvent::TouchUpInside);
    auto tap = ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    });
    addGestureRecognizer(tap);
}

void ZQCColorArea::tapped() {
    // Holds the swatch through the action, which may drop the last other reference to it.
    auto protector = base::sharedFrom(*this);
    if (action_)
        action_(*this);
}

void ZQCColorArea::selectCurrent() {
    markButton_->setSelected(true);
}

void ZQCColorArea::unSelected() {
    markButton_->setSelected(false);
}

bool ZQCColorArea::isSelected() const {
    return markButton_->isSelected();
}
