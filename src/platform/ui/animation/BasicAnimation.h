#pragma once

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/AnimationValue.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Moves one key path (see LayerPresentation) from one value to another.
// Without a from value it starts at the model value, without a to value it
// ends there.
class BasicAnimation : public Animation {
public:
    static std::shared_ptr<BasicAnimation> create(std::string keyPath);

    const std::string& keyPath() const { return keyPath_; }
    const std::optional<AnimationValue>& fromValue() const { return from_; }
    void setFromValue(std::optional<AnimationValue> value) { from_ = std::move(value); }
    const std::optional<AnimationValue>& toValue() const { return to_; }
    void setToValue(std::optional<AnimationValue> value) { to_ = std::move(value); }

protected:
    explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

    void apply(double time, const LayerPresentation& model, LayerPresentation& values) const override;

private:
    std::string keyPath_;
    std::optional<AnimationValue> from_;
    std::optional<AnimationValue> to_;
};

} // namespace ui
