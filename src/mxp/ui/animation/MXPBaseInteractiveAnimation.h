#pragma once

#include "platform/ui/animation/PercentDrivenInteractiveTransition.h"

#include <memory>

namespace ui {
class ViewController;
}

// The base of the framework's interactive transitions: a subclass attaches
// its gesture to a screen in wireToViewController() and drives the
// transition by percent.
class MXPBaseInteractiveAnimation : public ui::PercentDrivenInteractiveTransition {
public:
    static std::shared_ptr<MXPBaseInteractiveAnimation> create();

    // Whether an interactive transition is under way; kept by the owner.
    bool interactiveAnimating() const { return interactiveAnimating_; }
    void setInteractiveAnimating(bool animating) { interactiveAnimating_ = animating; }

    // Does nothing here.
    virtual void wireToViewController(const std::shared_ptr<ui::ViewController>& controller);

protected:
    MXPBaseInteractiveAnimation() = default;

private:
    bool interactiveAnimating_ = false;
};
