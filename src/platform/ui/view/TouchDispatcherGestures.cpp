/*
 * Decides which recognisers may recognise, and carries out what follows. requestState lets through
 * the transitions that make sense, tryToBegin weighs a start against running gestures, failure
 * requirements and the should-begin questions, and enter sets the state, fails rivals, takes
 * touches from the views, sends actions and wakes those that wait. One decision can set off others
 * through enter and resolveWaiting, so the loops run over copies of active_ and check again that a
 * recogniser is still active.
 */
#include "platform/ui/view/TouchDispatcher.h"

#include "platform/ui/view/Event.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace ui {

namespace {

using State = GestureRecognizerState;

// Under way, or recognised in the touch sequence still going on.
bool hasRecognized(State state) {
    return isUnderWay(state) || state == State::Ended;
}

} // namespace

void TouchDispatcher::requestState(GestureRecognizer& recognizer, State state) {
    // Retiring removes the reference in active_, and actions may drop others, so both objects are
    // held until the request is done.
    auto protector = base::sharedFrom(recognizer);
    auto self = base::sharedFrom(*this);
    if (!isActive(recognizer)) {
        // Outside a gesture there is nothing to decide: giving up just resets the recogniser, and
        // other requests have no effect.
        if (state == State::Failed || state == State::Cancelled)
            recognizer.resetState();
        return;
    }
    State from = recognizer.state_;
    switch (state) {
    case State::Began:
        if (from == State::Possible && !recognizer.pendingState_)
            tryToBegin(recognizer, state);
        break;
    case State::Ended:
        // A recogniser such as a tap may go straight from Possible to Ended and faces the same
        // checks as one that begins. One already under way simply ends.
        if (from == State::Possible && !recognizer.pendingState_)
            tryToBegin(recognizer, state);
        else if (isUnderWay(from))
            enter(recognizer, state);
        break;
    case State::Changed:
        if (isUnderWay(from))
            enter(recognizer, state);
        break;
    case State::Cancelled:
    case State::Failed:
        // The current state picks the outcome, whichever of the two was asked for: a gesture under
        // way is Cancelled and sends its actions, while one still Possible is Failed and sends
        // none.
        if (isUnderWay(from))
            enter(recognizer, State::Cancelled);
        else if (from == State::Possible)
            enter(recognizer, State::Failed);
        break;
    case State::Possible:
        break;
    }
}

void TouchDispatcher::withdraw(GestureRecognizer& recognizer) {
    auto protector = base::sharedFrom(recognizer);
    if (isActive(recognizer)) {
        requestState(recognizer, State::Cancelled);
        // enter retires a recogniser only when it has no touches left; with a finger still down it
        // is taken out here.
        if (isActive(recognizer))
            retire(recognizer);
    }
    recognizer.resetState();
}

bool TouchDispatcher::interacts(const GestureRecognizer& a, const GestureRecognizer& b) const {
    // A recogniser left waiting between touch sequences (the first tap of a
    // double tap) meets every gesture.
    if (a.touches_.empty() || b.touches_.empty())
        return true;
    return std::any_of(a.touches_.begin(), a.touches_.end(), [&](const auto& touch) {
        return std::find(b.touches_.begin(), b.touches_.end(), touch) != b.touches_.end();
    });
}

// The consent of one delegate is enough. The second is asked only if the first is absent or
// declines.
bool TouchDispatcher::canRunTogether(GestureRecognizer& a, GestureRecognizer& b) {
    auto first = a.delegate();
    if (first && first->gestureRecognizerShouldRecognizeSimultaneously(a, b))
        return true;
    auto second = b.delegate();
    return second && second->gestureRecognizerShouldRecognizeSimultaneously(b, a);
}

bool TouchDispatcher::waitsForFailure(GestureRecognizer& recognizer) {
    auto recognizers = active_;
    return std::any_of(recognizers.begin(), recognizers.end(), [&](const auto& other) {
        // A recogniser that is itself pending is still Possible, so it counts as undecided and
        // chains of requirements hold: A waits for B while B waits for C.
        return other.get() != &recognizer && other->state_ == State::Possible && recognizer.requiresFailureOf(*other);
    });
}

bool TouchDispatcher::mayBegin(GestureRecognizer& recognizer) {
    if (!recognizer.enabled_ || !recognizer.targetsAreValid())
        return false;
    auto view = recognizer.view();
    // A control under the finger keeps the gestures it handles itself.
    for (const auto& touch : recognizer.touches_) {
        // Only views between the touched one and the recogniser's own are asked; for a touch
        // directly in the recogniser's view the loop does not run.
        for (auto touched = touch->view(); touched && touched != view; touched = touched->superview()) {
            if (touched->overridesGestureRecognizer(recognizer))
                return false;
        }
    }
    if (view && !view->gestureRecognizerShouldBegin(recognizer))
        return false;
    auto delegate = recognizer.delegate();
    return !delegate || delegate->gestureRecognizerShouldBegin(recognizer);
}

void TouchDispatcher::tryToBegin(GestureRecognizer& recognizer, State state) {
    auto recognizers = active_;
    for (const auto& other : recognizers) {
        // A gesture that has already recognised wins over a latecomer unless the two may run
        // together. Ended counts too, until that recogniser is retired.
        if (other.get() != &recognizer && hasRecognized(other->state_) && interacts(recognizer, *other) &&
            !canRunTogether(recognizer, *other)) {
            enter(recognizer, State::Failed);
            return;
        }
    }
    if (waitsForFailure(recognizer)) {
        // The state stays Possible and only the wish is saved; resolveWaiting brings it back
        // through this method, so the checks above run again.
        recognizer.pendingState_ = state;
        return;
    }
    recognizer.pendingState_.reset();
    // The should-begin questions come last, when neither a rival nor a failure requirement stands
    // in the way.
    enter(recognizer, mayBegin(recognizer) ? state : State::Failed);
}

void TouchDispatcher::enter(GestureRecognizer& recognizer, State state) {
    // Worked out before the state is overwritten. It is true only for the step out of Possible, so
    // rivals are excluded once per gesture and not again on Changed.
    bool recognizing = recognizer.state_ == State::Possible && (state == State::Began || state == State::Ended);
    recognizer.state_ = state;
    if (isFinished(state))
        recognizer.pendingState_.reset();
    if (recognizing) {
        excludeOthers(recognizer);
        // With delaysTouchesBegan_ alone, the held touches are dropped but a view that already has
        // its touch keeps it.
        if (recognizer.cancelsTouchesInView_ || recognizer.delaysTouchesBegan_)
            takeViewTouches(recognizer, recognizer.cancelsTouchesInView_);
        resolveWaiting(recognizer, true);
    }
    // Failure is silent and gives those waiting another try. Cancelled needs no such round: it is
    // reached only from a gesture under way, and the recognisers waiting for it failed when it
    // began.
    if (state != State::Failed)
        recognizer.sendActions();
    else
        resolveWaiting(recognizer, false);
    // A recogniser that has left Possible no longer holds touches back, so queued phases may now
    // be due.
    if (recognizing || isFinished(state))
        flushDelayed();
    // While fingers remain, a finished recogniser stays active and keeps its state, so it still
    // blocks rivals; endSequenceIfDone retires it later.
    if (isFinished(state) && recognizer.touches_.empty() && isActive(recognizer))
        retire(recognizer);
}

void TouchDispatcher::excludeOthers(GestureRecognizer& recognizer) {
    auto recognizers = active_;
    for (const auto& other : recognizers) {
        // State and membership are read afresh each turn because failing one rival can decide or
        // retire the next. Pending recognisers are still Possible and fail here too.
        if (other.get() != &recognizer && other->state_ == State::Possible && isActive(*other) &&
            interacts(recognizer, *other) && !canRunTogether(recognizer, *other))
            enter(*other, State::Failed);
    }
}

void TouchDispatcher::resolveWaiting(GestureRecognizer& decided, bool recognized) {
    auto recognizers = active_;
    for (const auto& waiting : recognizers) {
        if (waiting.get() == &decided || !waiting->pendingState_ || !isActive(*waiting) ||
            !waiting->requiresFailureOf(decided))
            continue;
        // Suppose a single tap requires a double tap to fail. The single tap has saved Ended; if
        // no second tap comes and the double tap fails, that Ended goes to tryToBegin. If the
        // double tap recognises, the single tap fails. The wish is cleared first, and tryToBegin
        // saves it anew if yet another requirement is undecided.
        State pending = *waiting->pendingState_;
        waiting->pendingState_.reset();
        if (recognized)
            enter(*waiting, State::Failed);
        else
            tryToBegin(*waiting, pending);
    }
}

void TouchDispatcher::takeViewTouches(GestureRecognizer& recognizer, bool cancelOpen) {
    // Mark first, then call the views: their handlers may change the list.
    Touches cancelled;
    for (auto& tracked : touches_) {
        if (tracked.cancelledForView || !holds(recognizer.touches_, tracked.touch.get()))
            continue;
        if (tracked.viewOpen && !cancelOpen)
            continue;
        // The mark stays for the rest of the touch, so its later phases pass the view by. Only
        // views that had the beginning are told of the cancellation.
        tracked.cancelledForView = true;
        tracked.delayed.clear();
        if (tracked.viewOpen)
            cancelled.push_back(tracked.touch);
        tracked.viewOpen = false;
    }
    if (cancelled.empty())
        return;
    Event event = currentEvent();
    for (const auto& touch : cancelled) {
        if (auto view = touch->view())
            view->touchesCancelled({touch}, event);
    }
}

void TouchDispatcher::retire(GestureRecognizer& recognizer) {
    // active_ may hold the last reference, and resetState still has to run after the erase.
    auto protector = base::sharedFrom(recognizer);
    std::erase_if(active_, [&](const auto& r) { return r.get() == &recognizer; });
    recognizer.resetState();
}

} // namespace ui
