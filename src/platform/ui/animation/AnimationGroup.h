#pragma once

#include "platform/ui/animation/Animation.h"

#include <memory>
#include <vector>

namespace ui {

// Animations run together on one layer within the group's own timing: each
// member's begin time counts from the group's start and the group's
// duration cuts them off. Members are applied in order; their delegates are
// not told anything, the group's is.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> create();

    const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<Animation>> animations) { animations_ = std::move(animations); }

protected:
    AnimationGroup() = default;

    void apply(double time, const LayerPresentation& model, LayerPresentation& values) const override;

private:
    std::vector<std::shared_ptr<Animation>> animations_;
};

} // namespace ui
