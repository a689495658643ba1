/*
 * Finds the pair of key frames around the eased progress and blends between them, or shows a
 * single value in discrete mode and from the last key time on.
 */
#include "platform/ui/animation/KeyframeAnimation.h"

#include "platform/ui/view/LayerPresentation.h"

namespace ui {

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::create(std::string keyPath) {
    return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(std::move(keyPath)));
}

double KeyframeAnimation::keyTime(size_t index) const {
    if (keyTimes_.size() == values_.size())
        return keyTimes_[index];
    // Three values without key times fall at 0, 0.5 and 1.
    return values_.size() > 1 ? static_cast<double>(index) / static_cast<double>(values_.size() - 1) : 0;
}

void KeyframeAnimation::apply(double time, const LayerPresentation&, LayerPresentation& values) const {
    if (values_.empty())
        return;
    double progress = easedProgress(time);
    // The last key frame whose time has come.
    size_t index = 0;
    // Where key times coincide, the later value wins.
    while (index + 1 < values_.size() && keyTime(index + 1) <= progress)
        ++index;
    if (mode_ == CalculationMode::Discrete || index + 1 == values_.size()) {
        values.setValue(keyPath_, values_[index]);
        return;
    }
    double start = keyTime(index);
    double span = keyTime(index + 1) - start;
    // With those three values, progress 0.75 gives index 1 and local 0.5. The check avoids
    // dividing by zero when two key times are equal.
    double local = span > 0 ? (progress - start) / span : 1;
    values.setValue(keyPath_, interpolate(values_[index], values_[index + 1], local));
}

} // namespace ui
