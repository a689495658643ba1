/*
 * Declares a recogniser whose settings are read while touches arrive, with start_ and timer_
 * holding the state of the one press being timed.
 */
#pragma once

#include "platform/ui/view/GestureRecognizer.h"

#include <functional>
#include <memory>

namespace base {
class Timer;
}

namespace ui {

// Fingers held still for minimumPressDuration: begins then, reports
// changes while the fingers move, ends when they lift. Moving further than
// allowableMovement before it begins makes it fail.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using LongPressAction = std::function<void(LongPressGestureRecognizer&)>;

    static std::shared_ptr<LongPressGestureRecognizer> create(LongPressAction action = {});
    static std::shared_ptr<LongPressGestureRecognizer> create(const std::weak_ptr<void>& owner, LongPressAction action);
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    // Read when the timer starts, so a change does not affect a press already being timed.
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    // Read on each move, so a change applies at once to a press still being timed.
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    // Zero or less becomes 1, since a press needs a finger to start the timer.
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    LongPressGestureRecognizer() = default;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    Point start_; // window coordinates
    // Null until enough fingers are down, and again once it fires or is cancelled; touchesMoved()
    // relies on this.
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
