/*
 * Keeps a recogniser's targets, failure requirements and touches, and passes its state changes on.
 * A subclass calls setState(), which hands the request to the touch dispatcher while one is
 * attached; without one, only giving up has an effect, through resetState(). Switching off goes
 * through withdraw(), which splits the same way. sendActions() runs the targets, and
 * targetsAreValid() tells whether an owner among them has gone.
 */
#include "platform/ui/view/GestureRecognizer.h"

#include "platform/ui/view/TouchDispatcher.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const std::weak_ptr<void>& owner, Action action) {
    auto alive = owner.lock();
    if (!alive || !action)
        return;
    // The raw address stays beside the weak pointer: it tells a target whose owner has died from
    // one that had none, and removeTarget() matches on it.
    targets_.push_back({owner, alive.get(), std::move(action)});
}

void GestureRecognizer::addTarget(Action action) {
    if (action)
        targets_.push_back({{}, nullptr, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* owner) {
    if (!owner)
        return;
    std::erase_if(targets_, [&](const Target& target) { return target.identity == owner; });
}

bool GestureRecognizer::targetsAreValid() const {
    return std::all_of(targets_.begin(), targets_.end(),
                       [](const Target& target) { return !target.identity || !target.owner.expired(); });
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before withdraw(), so a subclass's reset() already sees isEnabled() as false.
    enabled_ = enabled;
    if (!enabled)
        withdraw();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (other && other.get() != this)
        failureRequirements_.push_back(other);
}

bool GestureRecognizer::requiresFailureOf(GestureRecognizer& other) {
    for (const auto& weak : failureRequirements_) {
        // A recogniser that is gone locks to null, which cannot equal the address of `other`.
        if (weak.lock().get() == &other)
            return true;
    }
    if (auto mine = delegate(); mine && mine->gestureRecognizerShouldRequireFailureOf(*this, other))
        return true;
    // The other side's delegate is asked with the arguments swapped, its own recogniser first.
    auto theirs = other.delegate();
    return theirs && theirs->gestureRecognizerShouldBeRequiredToFailBy(other, *this);
}

Point GestureRecognizer::locationInView(const View* view) const {
    if (touches_.empty()) {
        if (!view)
            return lastLocation_;
        auto mine = this->view();
        auto window = mine ? mine->window() : nullptr;
        // lastLocation_ is in window coordinates, so it is converted from the window.
        return view->convertPointFromView(lastLocation_, window.get());
    }
    // Touches at (10, 20) and (30, 40) give (20, 30).
    Point sum;
    for (const auto& touch : touches_) {
        Point location = touch->locationInView(view);
        sum.x += location.x;
        sum.y += location.y;
    }
    double count = static_cast<double>(touches_.size());
    return {sum.x / count, sum.y / count};
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
    return index < touches_.size() ? touches_[index]->locationInView(view) : Point{};
}

void GestureRecognizer::touchesBegan(const Touches&, const Event&) {
}

void GestureRecognizer::touchesMoved(const Touches&, const Event&) {
}

void GestureRecognizer::touchesEnded(const Touches&, const Event&) {
}

void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible)
        setState(State::Failed);
}

void GestureRecognizer::setState(State state) {
    if (auto dispatcher = dispatcher_.lock()) {
        dispatcher->requestState(*this, state);
        return;
    }
    // Outside a window's touch handling a recogniser can only give up.
    if (state == State::Failed || state == State::Cancelled)
        resetState();
}

void GestureRecognizer::sendActions() {
    auto protector = base::sharedFrom(*this);
    // An action may add or remove targets, so the loop runs over a copy; `protector` keeps the
    // recogniser alive if an action drops the last reference.
    auto targets = targets_;
    for (const auto& target : targets) {
        auto owner = target.owner.lock();
        if (target.identity && !owner)
            continue;
        target.action(*this);
    }
}

void GestureRecognizer::withdraw() {
    if (auto dispatcher = dispatcher_.lock())
        dispatcher->withdraw(*this);
    else
        resetState();
}

void GestureRecognizer::resetState() {
    state_ = State::Possible;
    pendingState_.reset();
    touches_.clear();
    // Called last, so an override finds the state Possible and no touches.
    reset();
}

} // namespace ui
