/*
 * Counts the animations still running and runs the completion once the group is closed and none is
 * left. That happens inside the last done(), or in a posted call when nothing was outstanding at
 * close().
 */
#include "platform/ui/animation/AnimationCompletionGroup.h"

#include "platform/base/RunLoop.h"

namespace ui {

std::shared_ptr<AnimationCompletionGroup> AnimationCompletionGroup::create(std::function<void(bool)> completion) {
    return std::shared_ptr<AnimationCompletionGroup>(new AnimationCompletionGroup(std::move(completion)));
}

void AnimationCompletionGroup::done(bool finished) {
    finished_ = finished_ && finished;
    if (pending_ > 0)
        --pending_;
    if (closed_ && pending_ == 0)
        complete();
}

void AnimationCompletionGroup::close() {
    if (closed_)
        return;
    closed_ = true;
    if (pending_ == 0)
        base::RunLoop::main().post([self = base::sharedFrom(*this)] { self->complete(); });
}

void AnimationCompletionGroup::complete() {
    // Taken out before it runs, so a second complete() finds nothing to call.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion(finished_);
}

} // namespace ui
