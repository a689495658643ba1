/*
 * Turns block-style view animations into animation transactions. Each entry point wraps the
 * caller's completion in a group, opens a transaction with the timing settings, runs the block
 * synchronously and commits. View transitions also put a layer transition on the view and tie it
 * to the same group, so one completion covers both. The enabled switch lives in
 * AnimationTransaction and is shared by all callers, and every begin here needs its matching
 * commit.
 */
#include "platform/ui/animation/ViewAnimation.h"

#include "platform/ui/animation/AnimationCompletionGroup.h"
#include "platform/ui/animation/AnimationTransaction.h"
#include "platform/ui/animation/LayerTransition.h"
#include "platform/ui/view/View.h"

namespace ui {

namespace {

TimingFunction timingFor(AnimationOptions options) {
    switch (ViewAnimation::curve(options)) {
    case AnimationCurve::EaseInOut:
        return TimingFunction::easeInEaseOut();
    case AnimationCurve::EaseIn:
        return TimingFunction::easeIn();
    case AnimationCurve::EaseOut:
        return TimingFunction::easeOut();
    case AnimationCurve::Linear:
        break;
    }
    return TimingFunction::linear();
}

// The layer transition type for the transition bits of `options`; empty for
// none.
const char* transitionType(AnimationOptions options) {
    // The masked bits are compared in place, without shifting. TransitionNone is zero and falls to
    // the default, whose empty name makes transition() add no layer animation.
    switch (options & AnimationOption::TransitionMask) {
    case AnimationOption::TransitionFlipFromLeft:
        return "flipFromLeft";
    case AnimationOption::TransitionFlipFromRight:
        return "flipFromRight";
    case AnimationOption::TransitionCurlUp:
        return "curlUp";
    case AnimationOption::TransitionCurlDown:
        return "curlDown";
    case AnimationOption::TransitionCrossDissolve:
        return LayerTransition::kFade;
    case AnimationOption::TransitionFlipFromTop:
        return "flipFromTop";
    case AnimationOption::TransitionFlipFromBottom:
        return "flipFromBottom";
    default:
        return "";
    }
}

// Shared by the plain and the spring animations, which differ only in the timing function they
// pass. The block is taken by reference because it is called before this returns; the completion
// is moved into the group, which outlives the call when animations are pending.
void run(AnimationTransaction::Settings settings, const std::function<void()>& animations,
         ViewAnimation::Completion completion) {
    auto group = AnimationCompletionGroup::create(std::move(completion));
    AnimationTransaction::begin(settings, group);
    // An empty block still goes through begin and commit, so its completion is handled like that
    // of a block that changes nothing.
    if (animations)
        animations();
    AnimationTransaction::commit();
}

} // namespace

AnimationCurve ViewAnimation::curve(AnimationOptions options) {
    // The curve sits in bits 16 and 17, and the enum's order must match the option numbers:
    // CurveEaseOut is 2 << 16, which shifts down to 2, EaseOut.
    return static_cast<AnimationCurve>((options & AnimationOption::CurveMask) >> 16);
}

void ViewAnimation::animate(double duration, std::function<void()> animations, Completion completion) {
    animate(duration, 0, 0, std::move(animations), std::move(completion));
}

void ViewAnimation::animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                            Completion completion) {
    run({duration, delay, timingFor(options), options, true}, animations, std::move(completion));
}

void ViewAnimation::animate(double duration, double delay, double dampingRatio, double initialVelocity,
                            AnimationOptions options, std::function<void()> animations, Completion completion) {
    // The spring is shaped for this duration and takes the place of the curve that timingFor()
    // would pick from the options.
    TimingFunction spring = TimingFunction::spring(dampingRatio, initialVelocity, duration);
    run({duration, delay, spring, options, true}, animations, std::move(completion));
}

void ViewAnimation::animateKeyframes(double duration, double delay, AnimationOptions options,
                                     std::function<void()> animations, Completion completion) {
    auto group = AnimationCompletionGroup::create(std::move(completion));
    // The timing is linear whatever curve the options name, so the keyframes' fractions map evenly
    // onto the duration.
    AnimationTransaction::beginKeyframes({duration, delay, TimingFunction::linear(), options, true}, group);
    if (animations)
        animations();
    AnimationTransaction::commit();
}

void ViewAnimation::addKeyframe(double relativeStart, double relativeDuration,
                                const std::function<void()>& animations) {
    // The transaction takes a start and an end, not a length: a start of 0.25 with a duration of
    // 0.5 covers 0.25 to 0.75.
    bool opened = AnimationTransaction::beginKeyframe(relativeStart, relativeStart + relativeDuration);
    if (animations)
        animations();
    // Commits only what this call opened. Outside a keyframes block nothing was opened, and a
    // commit here would close a transaction belonging to an enclosing block.
    if (opened)
        AnimationTransaction::commit();
}

void ViewAnimation::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                               std::function<void()> animations, Completion completion) {
    auto group = AnimationCompletionGroup::create(std::move(completion));
    std::string type = transitionType(options);
    // When one of these fails, only the visual effect is left out; the block below still runs and
    // the completion still goes through the group.
    if (view && !type.empty() && duration > 0 && AnimationTransaction::isEnabled()) {
        auto transition = LayerTransition::create(type);
        transition->setDuration(duration);
        transition->setTimingFunction(timingFor(options));
        transition->setBlocksInteraction(!(options & AnimationOption::AllowUserInteraction));
        // Registered before the transition is added, and answered by done() in the stop handler.
        // The handler holds the group by value, which keeps it alive after this function returns.
        group->expect();
        transition->setDidStopHandler([group](bool finished) { group->done(finished); });
        view->layer().addAnimation(transition);
    }
    AnimationTransaction::Settings settings{duration, 0, timingFor(options), options, false};
    AnimationTransaction::begin(settings, group);
    if (animations)
        animations();
    AnimationTransaction::commit();
}

void ViewAnimation::transition(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView,
                               double duration, AnimationOptions options, Completion completion) {
    // Read before the block runs, since the block may take fromView out of its superview. Without
    // a superview the container is null and no effect plays.
    auto container = fromView ? fromView->superview() : nullptr;
    transition(
        container, duration, options,
        [&] {
            // Passing the same view twice must change nothing; otherwise the removal below would
            // take the view off the screen.
            if (!fromView || !toView || fromView == toView)
                return;
            if (options & AnimationOption::ShowHideTransitionViews) {
                fromView->setHidden(true);
                toView->setHidden(false);
            } else if (container) {
                // Inserted while fromView is still a child, so toView takes over its place among
                // the siblings. Removing fromView first would lose that reference point.
                container->insertSubviewBelow(toView, fromView);
                fromView->removeFromSuperview();
            }
        },
        std::move(completion));
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& actions) {
    // The earlier setting is put back rather than true, so a nested call, or one made while
    // animations are off, does not switch them on.
    bool enabled = AnimationTransaction::isEnabled();
    AnimationTransaction::setEnabled(false);
    if (actions)
        actions();
    AnimationTransaction::setEnabled(enabled);
}

void ViewAnimation::setAnimationsEnabled(bool enabled) {
    AnimationTransaction::setEnabled(enabled);
}

bool ViewAnimation::areAnimationsEnabled() {
    return AnimationTransaction::isEnabled();
}

} // namespace ui
