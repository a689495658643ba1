/*
 * Makes the button pulse by setting a reduced transform and animating from it to full size and
 * back. The flag and the layer's animation key together tell whether it runs.
 */
#include "app/widgets/ZQCActivityButton.h"

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/view/Layer.h"

#include <limits>

std::shared_ptr<ZQCActivityButton> ZQCActivityButton::create(const ui::Rect& frame) {
    auto button = std::shared_ptr<ZQCActivityButton>(new ZQCActivityButton(frame));
    button->build();
    return button;
}

void ZQCActivityButton::startAnimating() {
    setTransform(ui::AffineTransform::scale(0.85, 0.85));
    auto pulse = ui::BasicAnimation::create("transform");
    // No start value is given, so the pulse starts from the 0.85 scale set above; with the way
    // back a full beat takes 2 × 0.35 = 0.7 seconds.
    pulse->setToValue(ui::AffineTransform::identity());
    pulse->setAutoreverses(true);
    pulse->setDuration(kPulseDuration);
    pulse->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    pulse->setRepeatCount(std::numeric_limits<double>::infinity());
    layer().addAnimation(pulse, kJumpAnimationKey);
    animating_ = true;
}

void ZQCActivityButton::stopAnimating() {
    setTransform(ui::AffineTransform::identity());
    // Removes the layer's other animations as well, not just the pulse.
    layer().removeAllAnimations();
    animating_ = false;
}

bool ZQCActivityButton::isAnimating() const {
    return animating_ || layer().animationForKey(kJumpAnimationKey);
}
