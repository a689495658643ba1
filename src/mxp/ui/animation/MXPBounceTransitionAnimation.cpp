#include "mxp/ui/animation/MXPBounceTransitionAnimation.h"

#include "platform/ui/view/Screen.h"
#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

std::shared_ptr<MXPBounceTransitionAnimation> MXPBounceTransitionAnimation::create() {
    return std::shared_ptr<MXPBounceTransitionAnimation>(new MXPBounceTransitionAnimation());
}

std::shared_ptr<MXPBounceTransitionAnimation> MXPBounceTransitionAnimation::create(long direction) {
    auto animation = create();
    animation->setDirection(direction);
    return animation;
}

ui::Rect MXPBounceTransitionAnimation::startFrame() const {
    ui::Rect bounds = ui::Screen::main().bounds();
    switch (direction_) {
    case Top:
        return bounds.offsetBy(0, -bounds.height());
    case Left:
        return bounds.offsetBy(-bounds.width(), 0);
    case Bottom:
        return bounds.offsetBy(0, bounds.height());
    case Right:
        return bounds.offsetBy(bounds.width(), 0);
    default:
        return {};
    }
}

double MXPBounceTransitionAnimation::springDuration() const {
    ui::Rect bounds = ui::Screen::main().bounds();
    switch (direction_) {
    case Top:
    case Bottom:
        return bounds.height() / kSpeed;
    case Left:
    case Right:
        return bounds.width() / kSpeed;
    default:
        return 0;
    }
}

void MXPBounceTransitionAnimation::animateTransition(ui::TransitionContext& context,
                                                     const std::shared_ptr<ui::ViewController>& /*fromVC*/,
                                                     const std::shared_ptr<ui::ViewController>& /*toVC*/,
                                                     const std::shared_ptr<ui::View>& /*fromView*/,
                                                     const std::shared_ptr<ui::View>& toView) {
    auto shared = base::sharedFrom(context);
    if (!toView) {
        shared->completeTransition(false);
        return;
    }
    if (const auto& container = context.containerView())
        container->addSubview(toView);
    toView->setFrame(startFrame());
    ui::Rect screen = ui::Screen::main().bounds();
    ui::ViewAnimation::animate(
        springDuration(), 0, kDampingRatio, kInitialVelocity, ui::AnimationOption::CurveEaseIn,
        [toView, screen] { toView->setFrame(screen); },
        [shared, toView](bool) {
            bool cancelled = shared->transitionWasCancelled();
            if (cancelled)
                toView->removeFromSuperview();
            shared->completeTransition(!cancelled);
        });
}
