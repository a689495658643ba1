#pragma once

namespace ui {

class TransitionContext;

// An animator of custom screen transitions: how long it takes and the
// animation itself, which ends by calling the context's
// completeTransition().
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;

    virtual double transitionDuration(const TransitionContext* context) const = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
};

} // namespace ui
