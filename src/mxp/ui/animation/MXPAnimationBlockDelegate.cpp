#include "mxp/ui/animation/MXPAnimationBlockDelegate.h"

#include "platform/ui/animation/Animation.h"

void MXPAnimationBlockDelegate::animationDidStart(ui::Animation& animation) {
    if (animation.delegate().get() != this)
        return;
    if (previousDelegate_)
        previousDelegate_->animationDidStart(animation);
    // A block may replace itself while it runs.
    if (auto start = start_)
        start();
}

void MXPAnimationBlockDelegate::animationDidStop(ui::Animation& animation, bool finished) {
    if (animation.delegate().get() != this)
        return;
    if (previousDelegate_)
        previousDelegate_->animationDidStop(animation, finished);
    if (auto completion = completion_)
        completion(finished);
}
