#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/Switch.h"

#include <cstdint>
#include <memory>

// The platform switch with a number callers attach.
class ZQCSwitch : public ui::Switch {
public:
    static std::shared_ptr<ZQCSwitch> create(const ui::Rect& frame = {}) {
        return std::shared_ptr<ZQCSwitch>(new ZQCSwitch(frame));
    }
    int32_t identifier() const { return identifier_; }
    void setIdentifier(int32_t identifier) { identifier_ = identifier; }

protected:
    explicit ZQCSwitch(const ui::Rect& frame) : ui::Switch(frame) {}

private:
    int32_t identifier_ = 0;
};

// The application's on/off switch: a wrapped ZQCSwitch in the skin's colours.
// Targets, tags and the identifier go to the wrapped switch, so value changes
// come from it carrying this control's tag and identifier.
class ZQC7StyleSwitch : public ui::Control {
public:
    static std::shared_ptr<ZQC7StyleSwitch> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCSwitch>& iOS7Switch() const { return switch_; }
    bool isOn() const { return switch_->isOn(); }
    void setOn(bool on, bool animated = false) { switch_->setOn(on, animated); }
    int32_t identifier() const { return switch_->identifier(); }
    void setIdentifier(int32_t identifier) { switch_->setIdentifier(identifier); }
    void setSwitchTag(long tag);
    ActionId addSwitchTarget(const std::weak_ptr<void>& owner, Action action, ui::ControlEvents events) {
        return switch_->addTarget(owner, std::move(action), events);
    }
    void removeSwitchTarget(const void* owner, ui::ControlEvents events = ui::ControlEvent::AllEvents) {
        switch_->removeTarget(owner, events);
    }

protected:
    explicit ZQC7StyleSwitch(const ui::Rect& frame) : ui::Control(frame) {}

private:
    std::shared_ptr<ZQCSwitch> switch_;
};
