#pragma once

#include "platform/base/SharedRoot.h"

#include <functional>
#include <memory>

namespace ui {

// One completion for several animations: it runs once, when the last of
// them has stopped, with finished only when every one ran to its end.
class AnimationCompletionGroup : public base::SharedRoot {
public:
    static std::shared_ptr<AnimationCompletionGroup> create(std::function<void(bool finished)> completion);

    // One more animation to wait for.
    void expect() { ++pending_; }
    // One of them has stopped.
    void done(bool finished);
    // No more will join. With none outstanding the completion runs on the
    // next run-loop turn (finished), never inside the caller's call.
    void close();

private:
    explicit AnimationCompletionGroup(std::function<void(bool)> completion) : completion_(std::move(completion)) {}
    void complete();

    std::function<void(bool)> completion_;
    int pending_ = 0;
    bool finished_ = true;
    bool closed_ = false;
};

} // namespace ui
