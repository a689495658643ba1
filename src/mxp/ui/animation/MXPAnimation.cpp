#include "mxp/ui/animation/MXPAnimation.h"

#include "platform/ui/animation/AnimationGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/LayerTransition.h"

#include <limits>
#include <numbers>
#include <optional>

namespace {

std::shared_ptr<ui::BasicAnimation> basic(const char* keyPath, double from, double to, double duration,
                                          std::optional<ui::TimingFunction> timing = std::nullopt) {
    auto animation = ui::BasicAnimation::create(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(duration);
    animation->setTimingFunction(std::move(timing));
    return animation;
}

template <class T> std::shared_ptr<T> kept(std::shared_ptr<T> animation) {
    animation->setFillMode(ui::FillMode::Forwards);
    animation->setRemovedOnCompletion(false);
    return animation;
}

std::shared_ptr<ui::AnimationGroup> keptGroup(double duration, std::shared_ptr<ui::Animation> first,
                                              std::shared_ptr<ui::Animation> second) {
    auto group = ui::AnimationGroup::create();
    group->setAnimations({kept(std::move(first)), kept(std::move(second))});
    group->setDuration(duration);
    return kept(group);
}

double repeats(long count) {
    return static_cast<float>(count);
}

} // namespace

std::shared_ptr<ui::Animation> MXPAnimation::animationWithAppearType(long type) {
    switch (type) {
    case 0:
        return fadeInWithDuration(0.25);
    case 2:
        return popWithDuration(0.45);
    case 3:
        return popUpWithDuration(0.25);
    default:
        return nullptr;
    }
}

std::shared_ptr<ui::Animation> MXPAnimation::animationWithDisappearType(long type) {
    return type == 0 ? fadeOutWithDuration(0.25) : nullptr;
}

std::shared_ptr<ui::Animation> MXPAnimation::animationWithActionType(long type) {
    switch (type) {
    case 0:
        return rotateWithDuration(0.25);
    case 1:
        return wiggleWithDuration(0.25, 5);
    case 2:
        return shakeWithDuration(0.25, 5);
    case 3:
        return rippleWithDuration(0.25, 3);
    case 4:
        return stretchWithDuration(0.25, 3);
    case 5:
        return breathWithDuration(0.25, 3);
    default:
        return nullptr;
    }
}

std::shared_ptr<ui::Animation> MXPAnimation::animationWithCellType(long type) {
    switch (type) {
    case 0:
        return cellScaleAndFadeIn(0.25);
    case 1:
        return cellNarrowAndFadeIn(0.25);
    default:
        return nullptr;
    }
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::fadeInWithDuration(double duration) {
    return basic("opacity", 0, 1, duration);
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::fadeOutWithDuration(double duration) {
    return basic("opacity", 1, 0, duration);
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::rotateWithDuration(double duration) {
    auto animation = basic("transform.rotation.z", 0, 2 * std::numbers::pi, duration);
    animation->setRepeatCount(std::numeric_limits<double>::infinity());
    return animation;
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::wiggleWithDuration(double duration, long repeatCount) {
    auto animation = basic("transform.rotation.z", std::numbers::pi / 8, -std::numbers::pi / 8, duration);
    animation->setRepeatCount(repeats(repeatCount));
    return animation;
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::shakeWithDuration(double duration, float fromValue, float toValue,
                                                                    long repeatCount) {
    auto animation = basic("transform.translation.x", fromValue, toValue, duration);
    animation->setRepeatCount(repeats(repeatCount));
    return animation;
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::shakeWithDuration(double /*duration*/, long repeatCount) {
    return shakeWithDuration(kShakeDuration, -10, 10, repeatCount);
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::stretchWithDuration(double duration, float fromValue, float toValue,
                                                                      long repeatCount) {
    auto animation = basic("transform.scale.x", fromValue, toValue, duration, ui::TimingFunction::easeInEaseOut());
    animation->setRepeatCount(repeats(repeatCount));
    animation->setAutoreverses(true);
    return kept(animation);
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::stretchWithDuration(double duration, long repeatCount) {
    return stretchWithDuration(duration, 1, 1.08f, repeatCount);
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::breathWithDuration(double duration, long repeatCount) {
    auto animation = basic("opacity", 1, 0, duration);
    animation->setRepeatCount(repeats(repeatCount));
    animation->setAutoreverses(true);
    return animation;
}

std::shared_ptr<ui::LayerTransition> MXPAnimation::rippleWithDuration(double /*duration*/, long /*repeatCount*/) {
    auto transition = ui::LayerTransition::create(kRippleType);
    transition->setDuration(kRippleDuration);
    transition->setTimingFunction(std::nullopt);
    return transition;
}

std::shared_ptr<ui::BasicAnimation> MXPAnimation::popUpWithDuration(double duration) {
    return kept(basic("transform.scale", 0.1, 1, duration, ui::TimingFunction::easeOut()));
}

std::shared_ptr<ui::AnimationGroup> MXPAnimation::cellScaleAndFadeIn(double duration) {
    return keptGroup(duration, basic("transform.scale", 1.08, 1, duration), basic("opacity", 0, 1, duration));
}

std::shared_ptr<ui::AnimationGroup> MXPAnimation::cellNarrowAndFadeIn(double duration) {
    return keptGroup(duration, basic("transform.scale.x", 1.08, 1, duration), basic("opacity", 0, 1, duration));
}

std::shared_ptr<ui::AnimationGroup> MXPAnimation::popWithDuration(double duration) {
    double half = duration / 2;
    auto settle = basic("transform.scale", kPopPeak, 1, half, ui::TimingFunction::easeInEaseOut());
    settle->setBeginTime(half);
    return keptGroup(duration, basic("transform.scale", 0, kPopPeak, half, ui::TimingFunction::easeOut()), settle);
}

std::shared_ptr<ui::AnimationGroup> MXPAnimation::popDisappearWithDuration(double duration) {
    double half = duration / 2;
    auto vanish = basic("transform.scale", kPopPeak, 0, half, ui::TimingFunction::easeIn());
    vanish->setBeginTime(half);
    return keptGroup(duration, basic("transform.scale", 1, kPopPeak, half, ui::TimingFunction::easeInEaseOut()),
                     vanish);
}
