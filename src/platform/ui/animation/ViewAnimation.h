#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

class View;

// Options of view animations, as bits numbered like the platform's.
using AnimationOptions = uint32_t;
struct AnimationOption {
    // Lays out the views whose bounds change at the end of the block, so
    // their subviews move along.
    static constexpr AnimationOptions LayoutSubviews = 1u << 0;
    // Animated views keep taking touches; otherwise they refuse them until
    // their animations stop.
    static constexpr AnimationOptions AllowUserInteraction = 1u << 1;
    // A property already animating starts from where it is shown now rather
    // than from its model value.
    static constexpr AnimationOptions BeginFromCurrentState = 1u << 2;
    static constexpr AnimationOptions Repeat = 1u << 3;
    static constexpr AnimationOptions Autoreverse = 1u << 4;
    // A nested block keeps its own duration and delay, or its own curve,
    // instead of taking the enclosing block's.
    static constexpr AnimationOptions OverrideInheritedDuration = 1u << 5;
    static constexpr AnimationOptions OverrideInheritedCurve = 1u << 6;
    // A view-to-view transition hides and shows the two views instead of
    // removing and adding them.
    static constexpr AnimationOptions ShowHideTransitionViews = 1u << 8;

    static constexpr AnimationOptions CurveEaseInOut = 0u << 16;
    static constexpr AnimationOptions CurveEaseIn = 1u << 16;
    static constexpr AnimationOptions CurveEaseOut = 2u << 16;
    static constexpr AnimationOptions CurveLinear = 3u << 16;
    static constexpr AnimationOptions CurveMask = 3u << 16;

    static constexpr AnimationOptions TransitionNone = 0u << 20;
    static constexpr AnimationOptions TransitionFlipFromLeft = 1u << 20;
    static constexpr AnimationOptions TransitionFlipFromRight = 2u << 20;
    static constexpr AnimationOptions TransitionCurlUp = 3u << 20;
    static constexpr AnimationOptions TransitionCurlDown = 4u << 20;
    static constexpr AnimationOptions TransitionCrossDissolve = 5u << 20;
    static constexpr AnimationOptions TransitionFlipFromTop = 6u << 20;
    static constexpr AnimationOptions TransitionFlipFromBottom = 7u << 20;
    static constexpr AnimationOptions TransitionMask = 7u << 20;
};

// The curves by the platform's numbers (0 ... 3).
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Block animations of views.
//
// Inside `animations` views are changed as usual and take their new values
// at once: frame, bounds, center, transform, alpha and background colour of
// views and the layer values read back the new values immediately. Each
// change is recorded as a layer animation from the old value to the new one
// under the property's key path ("position", "bounds", "transform",
// "opacity", "backgroundColor", "cornerRadius", ...), and
// view.layer().presentation() shows the value of the moment.
//
// The completion runs when the run-loop clock reaches delay + duration, with
// finished = true, or, with finished = false, once an animation of the block
// was removed or replaced by a newer animation of the same property. A
// replacing animation starts from the old model value, or with
// BeginFromCurrentState from the value shown at that moment. A block that
// changes nothing, runs with animations off or lasts no time completes on the
// next run-loop turn. Completions never run inside the call that started
// them.
//
// Blocks nest: a nested block takes the enclosing block's duration, delay
// and curve unless it overrides them, and has its own completion.
// Main thread only.
class ViewAnimation {
public:
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, std::function<void()> animations, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                        Completion completion = {});
    // A spring: `dampingRatio` 1 settles without overshoot, smaller values
    // bounce; `initialVelocity` is in whole distances per second.
    static void animate(double duration, double delay, double dampingRatio, double initialVelocity,
                        AnimationOptions options, std::function<void()> animations, Completion completion = {});

    // Keyframes: inside `animations`, addKeyframe() gives each change the
    // part of the duration it takes; changes made outside keyframes take the
    // whole of it. Each property passes through its keyframes' values, in
    // straight lines, as one animation.
    static void animateKeyframes(double duration, double delay, AnimationOptions options,
                                 std::function<void()> animations, Completion completion = {});
    // `relativeStart` and `relativeDuration` are fractions of the keyframes
    // block's duration. Outside such a block `animations` just runs.
    static void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& animations);

    // Runs `animations` at once, without animating what they change, and
    // plays the transition of `options` over `view` (the flips, curls and
    // the cross-dissolve). TransitionNone plays nothing.
    static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                           std::function<void()> animations, Completion completion = {});
    // Puts `toView` in place of `fromView` in fromView's superview at once
    // (or hides one and shows the other with ShowHideTransitionViews) and
    // plays the transition over the superview.
    static void transition(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView, double duration,
                           AnimationOptions options, Completion completion = {});

    // Changes made in `actions` are not animated, even inside a block.
    static void performWithoutAnimation(const std::function<void()>& actions);
    // The process-wide switch: with animations off blocks change values and
    // complete on the next turn.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    static AnimationCurve curve(AnimationOptions options);
};

} // namespace ui
