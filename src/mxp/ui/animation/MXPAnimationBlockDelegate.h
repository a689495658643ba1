#pragma once

#include "platform/ui/animation/AnimationDelegate.h"

#include <functional>
#include <memory>

// Carries the start and completion blocks of a layer animation, and keeps
// the delegate the animation had before so that it still hears every call,
// before the blocks run. It acts only for animations whose delegate it is.
class MXPAnimationBlockDelegate : public ui::AnimationDelegate {
public:
    using Completion = std::function<void(bool finished)>;
    using Start = std::function<void()>;

    explicit MXPAnimationBlockDelegate(std::shared_ptr<ui::AnimationDelegate> previousDelegate)
        : previousDelegate_(std::move(previousDelegate)) {}

    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const Start& start() const { return start_; }
    void setStart(Start start) { start_ = std::move(start); }
    const std::shared_ptr<ui::AnimationDelegate>& previousDelegate() const { return previousDelegate_; }

    void animationDidStart(ui::Animation& animation) override;
    void animationDidStop(ui::Animation& animation, bool finished) override;

private:
    Completion completion_;
    Start start_;
    std::shared_ptr<ui::AnimationDelegate> previousDelegate_;
};
