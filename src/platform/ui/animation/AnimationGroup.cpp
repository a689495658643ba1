#include "platform/ui/animation/AnimationGroup.h"

namespace ui {

std::shared_ptr<AnimationGroup> AnimationGroup::create() {
    return std::shared_ptr<AnimationGroup>(new AnimationGroup());
}

void AnimationGroup::apply(double time, const LayerPresentation& model, LayerPresentation& values) const {
    // The group's curve bends the time its members see.
    double local = easedProgress(time) * effectiveDuration();
    for (const auto& member : animations_) {
        if (member)
            member->applyAt(local, model, values);
    }
}

} // namespace ui
