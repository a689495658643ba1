/*
 * Blends one key path for a given time: missing ends are filled from the model value and the mix
 * at easedProgress() goes into the presentation values.
 */
#include "platform/ui/animation/BasicAnimation.h"

#include "platform/ui/view/LayerPresentation.h"

namespace ui {

std::shared_ptr<BasicAnimation> BasicAnimation::create(std::string keyPath) {
    return std::shared_ptr<BasicAnimation>(new BasicAnimation(std::move(keyPath)));
}

void BasicAnimation::apply(double time, const LayerPresentation& model, LayerPresentation& values) const {
    auto modelValue = model.value(keyPath_);
    // A key path the model has no value for is left untouched.
    if (!modelValue)
        return;
    AnimationValue from = from_.value_or(*modelValue);
    AnimationValue to = to_.value_or(*modelValue);
    values.setValue(keyPath_, interpolate(from, to, easedProgress(time)));
}

} // namespace ui
