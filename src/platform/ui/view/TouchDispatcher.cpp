/*
 * Routes the touch events of one window. A touch that has just begun is hit tested and offered to
 * the gesture recognisers of the hit view and its superviews; after that the event goes to the
 * recognisers, then to the views, and at last the lifted touches are cleared away. Recognisers
 * come first so that one which recognises during this event can take its touches before the views
 * see them. The lists of tracked touches and active recognisers are shared with the decisions in
 * TouchDispatcherGestures.cpp, and callbacks can change both in the middle of a dispatch.
 */
#include "platform/ui/view/TouchDispatcher.h"

#include "platform/base/Clock.h"
#include "platform/ui/view/Event.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

using State = GestureRecognizerState;

void deliver(View& view, TouchPhase phase, const Touches& touches, const Event& event) {
    switch (phase) {
    case TouchPhase::Began:
        view.touchesBegan(touches, event);
        break;
    case TouchPhase::Moved:
        view.touchesMoved(touches, event);
        break;
    case TouchPhase::Ended:
        view.touchesEnded(touches, event);
        break;
    case TouchPhase::Cancelled:
        view.touchesCancelled(touches, event);
        break;
    case TouchPhase::Stationary:
        break;
    }
}

// Stationary is left out, so a finger that stands still is reported to neither recognisers nor
// views.
constexpr TouchPhase kDeliveryOrder[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                         TouchPhase::Cancelled};

} // namespace

std::shared_ptr<TouchDispatcher> TouchDispatcher::create(const std::shared_ptr<Window>& window) {
    return std::shared_ptr<TouchDispatcher>(new TouchDispatcher(window));
}

// The result points into touches_, so it goes stale as soon as an entry is added or erased; look
// the touch up again after a callback.
TouchDispatcher::TrackedTouch* TouchDispatcher::find(const Touch* touch) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t.touch.get() == touch; });
    return found == touches_.end() ? nullptr : &*found;
}

bool TouchDispatcher::holds(const Touches& touches, const Touch* touch) {
    return std::any_of(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == touch; });
}

bool TouchDispatcher::isActive(const GestureRecognizer& recognizer) const {
    return std::any_of(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &recognizer; });
}

Event TouchDispatcher::currentEvent() const {
    // Outside a dispatch, as when a recogniser changes state from a timer, an event is put
    // together from the tracked touches and the present uptime.
    if (event_)
        return *event_;
    Touches touches;
    for (const auto& tracked : touches_)
        touches.push_back(tracked.touch);
    return Event(base::Clock::current().uptime(), std::move(touches));
}

void TouchDispatcher::dispatch(const Event& event) {
    auto window = window_.lock();
    if (!window)
        return;
    // Handlers may let go of the window's dispatcher; this reference keeps it alive until the end
    // of the method.
    auto self = base::sharedFrom(*this);
    // The previous event is put back at the end, so a dispatch started from inside a handler
    // leaves the outer one with its own event.
    const Event* outer = std::exchange(event_, &event);
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() == TouchPhase::Began && !find(touch.get()))
            beginTouch(window, touch, event);
    }
    deliverToRecognizers(event);
    deliverToViews(event);
    finishTouches(event);
    event_ = outer;
}

void TouchDispatcher::beginTouch(const std::shared_ptr<Window>& window, const std::shared_ptr<Touch>& touch,
                                 const Event& event) {
    touch->window_ = window;
    auto hit = window->hitTest(touch->location_, &event);
    // The hit view may be null. The touch is still tracked then, but it gets no recognisers and
    // its phases reach no view.
    touch->view_ = hit;
    TrackedTouch tracked;
    tracked.touch = touch;
    touches_.push_back(std::move(tracked));
    // Going from the hit view upwards puts recognisers new to active_ in order from the deepest
    // view outwards, and deliverToRecognizers keeps that order.
    for (auto view = hit; view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        for (const auto& recognizer : recognizers) {
            // A recogniser that has finished, or that waits for another to fail, has made its
            // choice and takes no further fingers.
            if (!recognizer->enabled_ || recognizer->pendingState_ || isFinished(recognizer->state_))
                continue;
            auto delegate = recognizer->delegate();
            if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(*recognizer, *touch))
                continue;
            recognizer->touches_.push_back(touch);
            recognizer->dispatcher_ = base::weakFrom(*this);
            touch->recognizers_.push_back(recognizer);
            // It may be active already, through an earlier finger or because it waits between two
            // taps, and must be listed once.
            if (!isActive(*recognizer))
                active_.push_back(recognizer);
        }
    }
}

void TouchDispatcher::deliverToRecognizers(const Event& event) {
    // A copy, because handlers can retire recognisers and so change active_ during the loop.
    auto recognizers = active_;
    for (const auto& recognizer : recognizers) {
        for (TouchPhase phase : kDeliveryOrder) {
            auto& r = *recognizer;
            // Asked again before each phase, since the handler for the phase before may have
            // decided this recogniser.
            if (r.pendingState_ || isFinished(r.state_) || !isActive(r))
                break;
            Touches touches;
            for (const auto& touch : event.allTouches()) {
                if (touch->phase() == phase && holds(r.touches_, touch.get()))
                    touches.push_back(touch);
            }
            if (touches.empty())
                continue;
            switch (phase) {
            case TouchPhase::Began:
                r.touchesBegan(touches, event);
                break;
            case TouchPhase::Moved:
                r.touchesMoved(touches, event);
                break;
            case TouchPhase::Ended:
                r.touchesEnded(touches, event);
                break;
            default:
                r.touchesCancelled(touches, event);
                break;
            }
        }
    }
}

// A touch is held back while an active recogniser with delaysTouchesBegan_ is still Possible. Once
// the view has had the beginning, or has lost the touch, holding no longer applies.
bool TouchDispatcher::isHeld(const TrackedTouch& tracked) const {
    if (tracked.viewOpen || tracked.cancelledForView)
        return false;
    for (const auto& weak : tracked.touch->recognizers_) {
        auto recognizer = weak.lock();
        if (recognizer && recognizer->delaysTouchesBegan_ && recognizer->state_ == State::Possible &&
            isActive(*recognizer))
            return true;
    }
    return false;
}

void TouchDispatcher::deliverToViews(const Event& event) {
    for (TouchPhase phase : kDeliveryOrder) {
        std::vector<std::pair<std::shared_ptr<View>, Touches>> groups;
        for (const auto& touch : event.allTouches()) {
            TrackedTouch* tracked = find(touch.get());
            if (touch->phase() != phase || !tracked || tracked->cancelledForView)
                continue;
            // Once one phase is queued, later ones queue behind it even if the hold is over, so
            // the view gets them in order. Only the phase is stored: at replay the touch shows its
            // latest location.
            if (!tracked->delayed.empty() || isHeld(*tracked)) {
                tracked->delayed.push_back(phase);
                continue;
            }
            auto view = touch->view();
            // A view that has not had the beginning of a touch, or has already had its end, gets
            // no later phase of it.
            if (!view || (phase != TouchPhase::Began && !tracked->viewOpen))
                continue;
            tracked->viewOpen = phase == TouchPhase::Began || phase == TouchPhase::Moved;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == view; });
            if (group == groups.end())
                groups.push_back({view, {touch}});
            else
                group->second.push_back(touch);
        }
        // The views are called only after grouping is complete, because a handler may change
        // touches_ and leave `tracked` dangling. Two fingers in one view with the same phase
        // arrive in a single call.
        for (const auto& [view, touches] : groups)
            deliver(*view, phase, touches, event);
    }
}

void TouchDispatcher::flushDelayed() {
    Event event = currentEvent();
    // An index instead of an iterator, since the handlers called below may change touches_.
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].delayed.empty() || isHeld(touches_[i]))
            continue;
        // The queue is emptied before the view is called, so a nested flush does not replay the
        // same phases.
        auto phases = std::exchange(touches_[i].delayed, {});
        auto touch = touches_[i].touch;
        TouchPhase actual = touch->phase_;
        for (TouchPhase phase : phases) {
            // Looked up for each phase: a handler may lead a recogniser to take the touch, and
            // then the remaining phases are dropped.
            TrackedTouch* tracked = find(touch.get());
            auto view = touch->view();
            if (!tracked || tracked->cancelledForView || !view)
                break;
            tracked->viewOpen = phase == TouchPhase::Began || phase == TouchPhase::Moved;
            // The view sees the phase it missed, then the touch is as it is.
            touch->phase_ = phase;
            deliver(*view, phase, {touch}, event);
            touch->phase_ = actual;
        }
    }
    // A finished touch stays in the list while it has phases to replay. In a quick tap that is
    // held back, Began and Ended are both queued after the finger has lifted, and the entry goes
    // only once they are delivered or dropped.
    std::erase_if(touches_, [](const TrackedTouch& t) { return t.finished && t.delayed.empty(); });
}

void TouchDispatcher::finishTouches(const Event& event) {
    for (const auto& touch : event.allTouches()) {
        bool over = touch->phase() == TouchPhase::Ended || touch->phase() == TouchPhase::Cancelled;
        if (TrackedTouch* tracked = find(touch.get()); tracked && over)
            tracked->finished = true;
    }
    for (const auto& recognizer : active_) {
        if (recognizer->touches_.empty())
            continue;
        // Read before the lifted touches leave the recogniser's list just below.
        recognizer->lastLocation_ = recognizer->locationInView(nullptr);
        std::erase_if(recognizer->touches_, [](const auto& touch) {
            return touch->phase() == TouchPhase::Ended || touch->phase() == TouchPhase::Cancelled;
        });
    }
    std::erase_if(touches_, [](const TrackedTouch& t) { return t.finished && t.delayed.empty(); });
    endSequenceIfDone();
}

void TouchDispatcher::endSequenceIfDone() {
    // Touches kept only for their queued phases count as finished, so they do not hold the
    // sequence open.
    if (std::any_of(touches_.begin(), touches_.end(), [](const TrackedTouch& t) { return !t.finished; }))
        return;
    // With every finger up, finished gestures start over, and a gesture still
    // possible that waits for nothing more has failed.
    auto recognizers = active_;
    for (const auto& recognizer : recognizers) {
        auto& r = *recognizer;
        // An earlier turn of this loop may have retired this one, for instance by failing a
        // recogniser it was waiting for.
        if (!isActive(r))
            continue;
        // A recogniser that is pending or awaits more touches matches no branch and stays active
        // into the next sequence, which is how a double tap survives its first lift.
        if (isFinished(r.state_))
            retire(r);
        else if (isUnderWay(r.state_))
            requestState(r, State::Cancelled);
        else if (!r.pendingState_ && !r.awaitsMoreTouches())
            requestState(r, State::Failed);
    }
}

} // namespace ui
