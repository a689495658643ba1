#include "mxp/ui/animation/MXPBaseTransitionAnimation.h"

#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/application/ViewController.h"

std::shared_ptr<MXPBaseTransitionAnimation> MXPBaseTransitionAnimation::create() {
    return std::shared_ptr<MXPBaseTransitionAnimation>(new MXPBaseTransitionAnimation());
}

double MXPBaseTransitionAnimation::transitionDuration(const ui::TransitionContext* /*context*/) const {
    return duration_;
}

void MXPBaseTransitionAnimation::animateTransition(ui::TransitionContext& context) {
    auto fromVC = context.viewController(ui::TransitionContext::Key::From);
    auto toVC = context.viewController(ui::TransitionContext::Key::To);
    auto fromView = fromVC ? fromVC->view() : nullptr;
    auto toView = toVC ? toVC->view() : nullptr;
    animateTransition(context, fromVC, toVC, fromView, toView);
}

void MXPBaseTransitionAnimation::animateTransition(ui::TransitionContext& /*context*/,
                                                   const std::shared_ptr<ui::ViewController>& /*fromVC*/,
                                                   const std::shared_ptr<ui::ViewController>& /*toVC*/,
                                                   const std::shared_ptr<ui::View>& /*fromView*/,
                                                   const std::shared_ptr<ui::View>& /*toView*/) {
}
