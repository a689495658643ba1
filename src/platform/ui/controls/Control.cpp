/*
 * Turns touches into control events and calls the actions registered for them. One touch is
 * followed at a time: touch_ names it from touchesBegan until it ends or is cancelled, and other
 * touches are ignored meanwhile. Handlers update the highlight and the tracking hooks first and
 * send events last, so actions see the new state. Actions can run any code, so the handlers hold
 * the control while they work.
 */
#include "platform/ui/controls/Control.h"

#include "platform/ui/view/HeldTouch.h"
#include "platform/ui/view/Event.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace ui {

std::shared_ptr<Control> Control::create(const Rect& frame) {
    return std::shared_ptr<Control>(new Control(frame));
}

Control::Control(const Rect& frame) : View(frame) {
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

// The flags combine: a selected control that is pressed reports Selected | Highlighted, which
// per-state tables treat as a key of its own.
ControlStates Control::state() const {
    ControlStates state = ControlState::Normal;
    if (highlighted_)
        state |= ControlState::Highlighted;
    if (!enabled_)
        state |= ControlState::Disabled;
    if (selected_)
        state |= ControlState::Selected;
    return state;
}

// Returns 0 when there is no action or no event to listen for, and nothing is registered.
Control::ActionId Control::add(Target target) {
    if (!target.action || target.events == 0)
        return 0;
    target.id = nextId_++;
    targets_.push_back(std::move(target));
    return targets_.back().id;
}

Control::ActionId Control::addTarget(const std::weak_ptr<void>& owner, Action action, ControlEvents events) {
    auto alive = owner.lock();
    if (!alive)
        return 0;
    // The raw address identifies the owner for removeTarget and marks the entry as owned, so an
    // expired owner is not mistaken for an action that never had one.
    return add({0, owner, alive.get(), std::move(action), events});
}

Control::ActionId Control::addTarget(Action action, ControlEvents events) {
    return add({0, {}, nullptr, std::move(action), events});
}

// A null owner matches every entry. Only the given events are taken away: an entry for TouchDown
// and TouchUpInside keeps TouchUpInside when TouchDown is removed.
void Control::removeTarget(const void* owner, ControlEvents events) {
    for (auto& target : targets_) {
        if (!owner || target.identity == owner)
            target.events &= ~events;
    }
    std::erase_if(targets_, [](const Target& target) { return target.events == 0; });
}

void Control::removeAction(ActionId id) {
    std::erase_if(targets_, [&](const Target& target) { return target.id == id; });
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = 0;
    for (const auto& target : targets_)
        all |= target.events;
    return all;
}

std::vector<Control::TargetAction> Control::actionsForControlEvents(ControlEvents events) const {
    std::vector<TargetAction> actions;
    for (const auto& target : targets_) {
        if ((target.events & events) && !(target.identity && target.owner.expired()))
            actions.push_back({target.owner, target.identity != nullptr, target.action});
    }
    return actions;
}

Control::ActionId Control::addTarget(const TargetAction& target, ControlEvents events) {
    // Passing the owner on means an action whose owner has since died is refused, not registered
    // as ownerless.
    return target.hasOwner ? addTarget(target.owner, target.action, events) : addTarget(target.action, events);
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    sendActionsForControlEvents(events, Event());
}

// Sends the events one bit at a time, lowest first, and within each in order of registration. An
// action registered for two of the events runs twice. An empty mask calls nothing.
void Control::sendActionsForControlEvents(ControlEvents events, const Event& event) {
    auto protector = sharedView();
    std::erase_if(targets_, [](const Target& target) { return target.identity && target.owner.expired(); });
    for (unsigned bit = 0; bit < 32; ++bit) {
        ControlEvents one = 1u << bit;
        if (!(events & one))
            continue;
        // Actions may add or remove actions: walk a copy, and skip what
        // has been removed meanwhile.
        auto targets = targets_;
        // The copy is taken afresh for each event, so an action added during one event is first
        // called for a later one.
        for (const auto& target : targets) {
            if (!(target.events & one))
                continue;
            auto current = std::find_if(targets_.begin(), targets_.end(),
                                        [&](const Target& t) { return t.id == target.id && (t.events & one); });
            // The lock keeps the owner alive through the call. An ownerless entry also locks to
            // null, so identity tells the two apart.
            auto owner = target.owner.lock();
            if (current == targets_.end() || (target.identity && !owner))
                continue;
            target.action(*this, event);
        }
    }
}

bool Control::isInTrackingArea(Point point) const {
    // Negative insets grow the bounds by the margin on each side, so a finger that slips slightly
    // off the control still counts as inside.
    return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(point);
}

std::shared_ptr<Touch> Control::trackedTouch(const Touches& touches) const {
    return heldTouchAmong(touch_, touches);
}

void Control::touchesBegan(const Touches& touches, const Event& event) {
    if (touches.empty() || touch_.lock())
        return;
    auto protector = sharedView();
    const auto& touch = touches.front();
    touch_ = touch;
    touchInside_ = true;
    setHighlighted(true);
    tracking_ = beginTracking(*touch, event);
    // A second quick tap sends both TouchDown and TouchDownRepeat.
    ControlEvents events = ControlEvent::TouchDown;
    if (touch->tapCount() > 1)
        events |= ControlEvent::TouchDownRepeat;
    sendActionsForControlEvents(events, event);
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
    auto touch = trackedTouch(touches);
    if (!touch)
        return;
    auto protector = sharedView();
    bool inside = isInTrackingArea(touch->locationInView(this));
    ControlEvents events = 0;
    if (inside != touchInside_) {
        touchInside_ = inside;
        setHighlighted(inside);
        events |= inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    }
    // Once continueTracking returns false, the tracking hooks stay quiet for the rest of this
    // touch, while drag events go on.
    if (tracking_)
        tracking_ = continueTracking(*touch, event);
    // Sent separately so that an enter or exit comes before the drag event of the same move.
    sendActionsForControlEvents(events, event);
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside, event);
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
    auto touch = trackedTouch(touches);
    if (!touch)
        return;
    auto protector = sharedView();
    // Judged at the lifting point, not by the last move.
    bool inside = isInTrackingArea(touch->locationInView(this));
    touch_.reset();
    touchInside_ = inside;
    setHighlighted(false);
    if (tracking_)
        endTracking(*touch, event);
    tracking_ = false;
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside, event);
}

// A cancelled touch sends neither of the touch-up events, so a tap action does not run.
void Control::touchesCancelled(const Touches& touches, const Event& event) {
    if (!trackedTouch(touches))
        return;
    auto protector = sharedView();
    touch_.reset();
    setHighlighted(false);
    if (tracking_)
        cancelTracking(event);
    tracking_ = false;
    sendActionsForControlEvents(ControlEvent::TouchCancel, event);
}

bool Control::overridesGestureRecognizer(const GestureRecognizer& recognizer) const {
    auto tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    // The cast gives null for other kinds of recognizer, so only a single tap with one finger
    // answers true.
    return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

} // namespace ui
