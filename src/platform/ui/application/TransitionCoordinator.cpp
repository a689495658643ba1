/*
 * Collects blocks during a navigation transition and runs them at its start and end. Animations
 * wait for playAlongside() and completions for finish(); cancel() drops the animations but keeps
 * the completions. The started and finished flags only ever go from false to true, which makes
 * each phase happen at most once.
 */
#include "platform/ui/application/TransitionCoordinator.h"

#include "platform/ui/animation/ViewAnimation.h"

namespace ui {

std::shared_ptr<TransitionCoordinator> TransitionCoordinator::create(bool animated, bool interactive,
                                                                     double duration) {
    return std::shared_ptr<TransitionCoordinator>(new TransitionCoordinator(animated, interactive, duration));
}

bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion) {
    if (started_ || finished_)
        return false;
    if (animation)
        animations_.push_back(std::move(animation));
    if (completion)
        completions_.push_back(std::move(completion));
    return true;
}

void TransitionCoordinator::playAlongside(double duration) {
    if (started_)
        return;
    // Set before any block runs, so a block that tries to add another is refused.
    started_ = true;
    auto animations = std::move(animations_);
    animations_.clear();
    if (animations.empty() || cancelled_)
        return;
    auto protector = base::sharedFrom(*this);
    auto run = [&] {
        for (const auto& animation : animations)
            animation(*this);
    };
    // The changes still have to happen, only without movement.
    if (!animated_ || duration <= 0) {
        ViewAnimation::performWithoutAnimation(run);
        return;
    }
    // The screens' own move keeps this timing: ease in and out over the
    // transition, whatever block the caller is in.
    constexpr AnimationOptions kOptions = AnimationOption::CurveEaseInOut | AnimationOption::OverrideInheritedDuration |
                                          AnimationOption::OverrideInheritedCurve;
    ViewAnimation::animate(duration, 0, kOptions, run);
}

void TransitionCoordinator::cancel() {
    cancelled_ = true;
    // Counts as started, so a later playAlongside() does nothing and new blocks are refused.
    started_ = true;
    animations_.clear();
}

void TransitionCoordinator::finish() {
    if (finished_)
        return;
    // Set first, so a completion that calls back into finish() does not run the list again.
    finished_ = true;
    started_ = true;
    animations_.clear();
    // A completion may release the last other reference while the loop still runs.
    auto protector = base::sharedFrom(*this);
    auto completions = std::move(completions_);
    completions_.clear();
    for (const auto& completion : completions)
        completion(*this);
}

} // namespace ui
