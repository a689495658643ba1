#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {

class View;
class ViewController;

// What a custom screen transition works with: the container view in which it
// happens, the screen leaving and the screen coming with their frames, and
// how it ends. Whoever runs the transition makes one; the animator adds the
// coming view to the container, animates, and calls completeTransition()
// exactly once when it is over.
//
// An interactive transition is steered from outside: the percent of the way
// it has come, then finished or cancelled. After a cancel
// transitionWasCancelled() is true and the animator puts the leaving view
// back and reports that the transition did not complete.
class TransitionContext : public base::SharedRoot {
public:
    enum class Key { From, To };

    struct Setup {
        std::shared_ptr<View> containerView;
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        // Where each screen's view is before and after; empty where the
        // transition leaves it to the animator.
        Rect fromInitialFrame;
        Rect fromFinalFrame;
        Rect toInitialFrame;
        Rect toFinalFrame;
        bool animated = true;
    };
    // Runs with whether the transition completed (false after a cancel).
    using Completion = std::function<void(bool completed)>;

    static std::shared_ptr<TransitionContext> create(Setup setup, Completion completion = {});

    const std::shared_ptr<View>& containerView() const { return setup_.containerView; }
    std::shared_ptr<ViewController> viewController(Key key) const;
    // The controller's view; null when it is not loaded.
    std::shared_ptr<View> view(Key key) const;
    // The frames of `controller` (one of the two); empty for any other.
    Rect initialFrame(const ViewController& controller) const;
    Rect finalFrame(const ViewController& controller) const;
    bool isAnimated() const { return setup_.animated; }

    bool isInteractive() const { return interactive_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    double percentComplete() const { return percent_; }
    // Clamped to 0...1.
    void updateInteractiveTransition(double percent);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();
    bool transitionWasCancelled() const { return cancelled_; }

    // The animator's end: runs the completion the first time, later calls
    // do nothing. A cancelled transition never reads as completed.
    void completeTransition(bool didComplete);
    bool isComplete() const { return completed_.has_value(); }
    // What completeTransition() reported; false before it ran.
    bool didComplete() const { return completed_.value_or(false); }

private:
    TransitionContext(Setup setup, Completion completion)
        : setup_(std::move(setup)), completion_(std::move(completion)) {}

    Setup setup_;
    Completion completion_;
    bool interactive_ = false;
    bool cancelled_ = false;
    double percent_ = 0;
    std::optional<bool> completed_;
};

} // namespace ui
