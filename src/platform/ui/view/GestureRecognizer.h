#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"
#include "platform/ui/view/Touch.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Event;
class TouchDispatcher;
class View;

enum class GestureRecognizerState {
    Possible,
    Began,
    Changed,
    Ended,
    Cancelled,
    Failed,
    // Discrete gestures (a tap) end here.
    Recognized = Ended,
};

// Ended (or recognised), cancelled or failed: the gesture is over.
constexpr bool isFinished(GestureRecognizerState state) {
    return state == GestureRecognizerState::Ended || state == GestureRecognizerState::Cancelled ||
           state == GestureRecognizerState::Failed;
}

// Began or changed: a continuous gesture under way.
constexpr bool isUnderWay(GestureRecognizerState state) {
    return state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed;
}

// Turns the touches of a view (and its subviews) into a gesture.
//
// A recogniser starts Possible. A discrete one goes to Recognized or Failed;
// a continuous one to Began, Changed... and Ended or Cancelled, or Failed.
// Actions run on every state but Possible and Failed. Recognisers see touches
// before the views do; when one recognises, the others that may not run with
// it fail, and with cancelsTouchesInView the views get touchesCancelled.
//
// Before beginning, a recogniser waits for the recognisers it requires to
// fail, then asks its targets (every owner still alive), its view and its
// delegate; any "no" makes it fail.
class GestureRecognizer : public base::SharedRoot {
public:
    using State = GestureRecognizerState;
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer();

    // An action whose owner is held weakly: once the owner is gone the
    // recogniser no longer begins. A null owner is ignored entirely.
    void addTarget(const std::weak_ptr<void>& owner, Action action);
    // An action without an owner, always valid.
    void addTarget(Action action);
    // Removes the actions of `owner`.
    void removeTarget(const void* owner);
    // True when every owner given is still alive (and with no targets).
    bool targetsAreValid() const;

    State state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }

    bool isEnabled() const { return enabled_; }
    // Switching off stops a gesture under way (cancelled, or failed when it
    // had not begun).
    void setEnabled(bool enabled);

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Holds the views' touchesBegan (and what follows) until this recogniser
    // fails; nothing reaches the views when it recognises.
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }

    // This recogniser begins only after `other` has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centroid of the touches (the last one once they have lifted) in
    // `view`'s coordinates; null means the window.
    Point locationInView(const View* view) const;
    size_t numberOfTouches() const { return touches_.size(); }
    Point locationOfTouch(size_t index, const View* view) const;

    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

protected:
    GestureRecognizer() = default;

    // The subclasses' factories: `recognizer` with a typed action, owned by
    // `owner` when one is given.
    template <class Recognizer>
    static std::shared_ptr<Recognizer> withAction(std::shared_ptr<Recognizer> recognizer,
                                                  const std::weak_ptr<void>* owner,
                                                  std::function<void(Recognizer&)> action) {
        if (!action)
            return recognizer;
        Action wrapped = [action = std::move(action)](GestureRecognizer& r) {
            action(static_cast<Recognizer&>(r));
        };
        if (owner)
            recognizer->addTarget(*owner, std::move(wrapped));
        else
            recognizer->addTarget(std::move(wrapped));
        return recognizer;
    }

    // The touches this recogniser receives; ended touches are still listed
    // during touchesEnded.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    // Cancels a gesture under way, fails one that had not begun.
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Back to Possible after the gesture (or its failure): forget it.
    virtual void reset() {}
    // True while Possible with no finger down, waiting for another touch
    // sequence (the second tap of a double tap).
    virtual bool awaitsMoreTouches() const { return false; }

    // Subclasses move the state machine; the window decides what happens.
    void setState(State state);
    const Touches& touches() const { return touches_; }

private:
    friend class TouchDispatcher;
    friend class View;

    struct Target {
        std::weak_ptr<void> owner;
        const void* identity = nullptr; // null for targets without an owner
        Action action;
    };

    bool requiresFailureOf(GestureRecognizer& other);
    void sendActions();
    // Leaves the gesture under way: cancelled or failed, then reset.
    void withdraw();
    void resetState();

    std::vector<Target> targets_;
    State state_ = State::Possible;
    // The state asked for while waiting for other recognisers to fail.
    std::optional<State> pendingState_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> failureRequirements_;
    Touches touches_;
    Point lastLocation_; // window coordinates, kept after the touches lift
    std::weak_ptr<TouchDispatcher> dispatcher_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
};

} // namespace ui
