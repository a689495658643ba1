#include "mxp/ui/animation/MXPCrossFadeTransitionAnimation.h"

#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

std::shared_ptr<MXPCrossFadeTransitionAnimation> MXPCrossFadeTransitionAnimation::create() {
    return std::shared_ptr<MXPCrossFadeTransitionAnimation>(new MXPCrossFadeTransitionAnimation());
}

void MXPCrossFadeTransitionAnimation::animateTransition(ui::TransitionContext& context,
                                                        const std::shared_ptr<ui::ViewController>& /*fromVC*/,
                                                        const std::shared_ptr<ui::ViewController>& /*toVC*/,
                                                        const std::shared_ptr<ui::View>& fromView,
                                                        const std::shared_ptr<ui::View>& toView) {
    const auto& container = context.containerView();
    if (container && toView) {
        container->addSubview(toView);
        container->sendSubviewToBack(toView);
    }
    auto shared = base::sharedFrom(context);
    ui::ViewAnimation::animate(
        transitionDuration(&context), 0, 0,
        [fromView] {
            if (fromView)
                fromView->setAlpha(0);
        },
        [shared, fromView](bool) {
            bool cancelled = shared->transitionWasCancelled();
            if (fromView) {
                if (!cancelled)
                    fromView->removeFromSuperview();
                fromView->setAlpha(1);
            }
            shared->completeTransition(!cancelled);
        });
}
