#pragma once

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/AnimationValue.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

// Moves one key path through a list of values. Key times (0...1, one per
// value, rising) say when each value is reached; without them, or when their
// count does not match the values, the values are evenly spaced.
class KeyframeAnimation : public Animation {
public:
    enum class CalculationMode {
        Linear,   // moves between neighbouring values
        Discrete, // jumps from value to value
    };

    static std::shared_ptr<KeyframeAnimation> create(std::string keyPath);

    const std::string& keyPath() const { return keyPath_; }
    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> values) { values_ = std::move(values); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> times) { keyTimes_ = std::move(times); }
    CalculationMode calculationMode() const { return mode_; }
    void setCalculationMode(CalculationMode mode) { mode_ = mode; }

protected:
    explicit KeyframeAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

    void apply(double time, const LayerPresentation& model, LayerPresentation& values) const override;

private:
    double keyTime(size_t index) const;

    std::string keyPath_;
    std::vector<AnimationValue> values_;
    std::vector<double> keyTimes_;
    CalculationMode mode_ = CalculationMode::Linear;
};

} // namespace ui
