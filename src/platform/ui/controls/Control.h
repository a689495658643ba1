#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Event;
class Touch;

// Events a control reports (bits, as the platform numbers them).
using ControlEvents = uint32_t;
struct ControlEvent {
    static constexpr ControlEvents TouchDown = 1u << 0;
    static constexpr ControlEvents TouchDownRepeat = 1u << 1;
    static constexpr ControlEvents TouchDragInside = 1u << 2;
    static constexpr ControlEvents TouchDragOutside = 1u << 3;
    static constexpr ControlEvents TouchDragEnter = 1u << 4;
    static constexpr ControlEvents TouchDragExit = 1u << 5;
    static constexpr ControlEvents TouchUpInside = 1u << 6;
    static constexpr ControlEvents TouchUpOutside = 1u << 7;
    static constexpr ControlEvents TouchCancel = 1u << 8;
    static constexpr ControlEvents ValueChanged = 1u << 12;
    static constexpr ControlEvents EditingDidBegin = 1u << 16;
    static constexpr ControlEvents EditingChanged = 1u << 17;
    static constexpr ControlEvents EditingDidEnd = 1u << 18;
    static constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
    static constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
    static constexpr ControlEvents AllEditingEvents = 0x000F0000u;
    static constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
};

// A control's state: normal (no bit) or a combination of these.
using ControlStates = uint32_t;
struct ControlState {
    static constexpr ControlStates Normal = 0;
    static constexpr ControlStates Highlighted = 1u << 0;
    static constexpr ControlStates Disabled = 1u << 1;
    static constexpr ControlStates Selected = 1u << 2;
};

// A view that turns touches into actions: the base of buttons, switches,
// sliders and text fields.
//
// Tracking follows the platform: a touch down highlights the control and
// sends TouchDown; while the finger moves the control is "inside" as long
// as it stays within the bounds grown by kTrackingMargin on every side
// (drag enter / exit on crossing, then drag inside / outside); lifting
// sends TouchUpInside or TouchUpOutside; a cancelled touch sends
// TouchCancel. A disabled control takes no touches: they go to the views
// behind it.
class Control : public View {
public:
    using Action = std::function<void(Control&, const Event&)>;
    using ActionId = uint64_t;
    // A registered action as listed, for adding to another control: the
    // action runs with that control as its sender.
    struct TargetAction {
        // Null for an action added without an owner.
        std::weak_ptr<void> owner;
        bool hasOwner = false;
        Action action;
    };

    // How far outside its bounds a finger still counts as inside.
    static constexpr double kTrackingMargin = 70;

    static std::shared_ptr<Control> create(const Rect& frame = {});

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ControlStates state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // An action for `events` whose owner is held weakly: it is skipped once
    // the owner is gone. A null owner adds nothing.
    ActionId addTarget(const std::weak_ptr<void>& owner, Action action, ControlEvents events);
    // An action without an owner: it captures what it needs.
    ActionId addTarget(Action action, ControlEvents events);
    // Takes `events` from the actions of `owner`; a null owner means every
    // action.
    void removeTarget(const void* owner, ControlEvents events = ControlEvent::AllEvents);
    void removeAction(ActionId id);
    ControlEvents allControlEvents() const;
    // The actions registered for any event in `events`, in the order added,
    // leaving out those whose owner is gone.
    std::vector<TargetAction> actionsForControlEvents(ControlEvents events) const;
    // Adds a listed action for `events`, held as it was held where it came
    // from; an action whose owner has gone adds nothing.
    ActionId addTarget(const TargetAction& target, ControlEvents events);
    // Calls the actions of each event in `events`, lowest bit first, each
    // in the order added.
    void sendActionsForControlEvents(ControlEvents events);
    void sendActionsForControlEvents(ControlEvents events, const Event& event);

    // Tracking hooks for subclasses that follow the finger; returning false
    // stops the continuous calls.
    virtual bool beginTracking(const Touch& /*touch*/, const Event& /*event*/) { return true; }
    virtual bool continueTracking(const Touch& /*touch*/, const Event& /*event*/) { return true; }
    virtual void endTracking(const Touch& /*touch*/, const Event& /*event*/) {}
    virtual void cancelTracking(const Event& /*event*/) {}

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    explicit Control(const Rect& frame);

    bool acceptsTouches() const override { return enabled_; }
    // A plain single tap on a control is the control's, not a recogniser's
    // on a view behind it.
    bool overridesGestureRecognizer(const GestureRecognizer& recognizer) const override;
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Target {
        ActionId id = 0;
        std::weak_ptr<void> owner;
        const void* identity = nullptr; // null for actions without an owner
        Action action;
        ControlEvents events = 0;
    };

    ActionId add(Target target);
    bool isInTrackingArea(Point point) const;
    std::shared_ptr<Touch> trackedTouch(const Touches& touches) const;

    std::vector<Target> targets_;
    ActionId nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    std::weak_ptr<Touch> touch_;
};

} // namespace ui
