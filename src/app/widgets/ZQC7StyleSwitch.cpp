/*
 * Wraps a ZQCSwitch that fills the control and takes its on colour from the skin. The wrapped
 * switch exists only once create() has run, and the forwarding methods rely on it.
 */
#include "app/widgets/ZQC7StyleSwitch.h"

#include "app/themes/ZQCResColor.h"

std::shared_ptr<ZQC7StyleSwitch> ZQC7StyleSwitch::create(const ui::Rect& frame) {
    auto control = std::shared_ptr<ZQC7StyleSwitch>(new ZQC7StyleSwitch(frame));
    control->setBackgroundColor(ui::Color::clear());
    control->switch_ = ZQCSwitch::create({{0, 0}, frame.size});
    control->switch_->setOnTintColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other));
    control->switch_->setTintColor(ui::Color::white(0.9));
    control->addSubview(control->switch_);
    return control;
}

// Tags both, so the same number is found on the control and on the switch that sends the events.
void ZQC7StyleSwitch::setSwitchTag(long tag) {
    setTag(tag);
    switch_->setTag(tag);
}
