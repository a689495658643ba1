#pragma once

namespace ui {

class Animation;

// Told when a layer animation starts (after its begin time) and when it
// stops: finished when it ran to its end, not finished when it was removed
// or replaced first.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation& /*animation*/) {}
    virtual void animationDidStop(Animation& /*animation*/, bool /*finished*/) {}
};

} // namespace ui
