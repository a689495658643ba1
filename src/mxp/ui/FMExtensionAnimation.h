#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

#include <cstdint>
#include <memory>

// Short animated changes of a view. As in any view animation the view's own
// values change at once and its layer's presentation moves to them over the
// duration; completions run when the run-loop clock reaches the end.
namespace FMExtension {

inline constexpr const char* kAnimationDidStartNotification = "kAnimationDidStartNotification";
// Its object is a base::Number holding the finished flag.
inline constexpr const char* kAnimationDidStopNotification = "kAnimationDidStopNotification";

// The view-animation option bits of curve 0 ease-in-out, 1 ease-in, 2
// ease-out, 3 linear; 0 for any other curve.
uint32_t animationOptionsForCurve(int curve);

// Ease in and out over `duration` seconds.
void setFrame(ui::View& view, const ui::Rect& frame, float duration, ui::ViewAnimation::Completion completion = {});
void setAlpha(ui::View& view, float alpha, float duration, ui::ViewAnimation::Completion completion = {});

// The transitions a whole view can play while its subviews change,
// numbered as the platform numbers them.
enum class ViewTransition { None = 0, FlipFromLeft = 1, FlipFromRight = 2, CurlUp = 3, CurlDown = 4 };

// Removes the view from its superview while the superview plays
// `transition`; nothing plays when it has no superview.
void removeWithTransition(ui::View& view, ViewTransition transition, double duration,
                          ui::ViewAnimation::Completion completion = {});
// Adds `subview` at the top of `view` while `view` plays `transition`.
void addSubviewWithTransition(ui::View& view, const std::shared_ptr<ui::View>& subview, ViewTransition transition,
                              double duration, ui::ViewAnimation::Completion completion = {});

// Told when a fade-out starts and ends. Held weakly: a delegate that is gone
// by then hears nothing.
class FlyOutDelegate {
public:
    virtual ~FlyOutDelegate() = default;
    virtual void animationDidStart() {}
    virtual void animationDidStop(bool /*finished*/) {}
};

// Fades the view out over `duration` seconds, still taking touches; it stays
// in its superview at alpha 0. The stop comes when the fade ends, finished
// or not (another animation of the alpha cuts it short). Without a delegate
// the start and stop are posted as notifications instead.
void flyOut(ui::View& view, double duration, const std::shared_ptr<FlyOutDelegate>& delegate = nullptr);

// Post kAnimationDidStartNotification (no object) and
// kAnimationDidStopNotification.
void animationDidStart();
void animationDidStop(bool finished);

} // namespace FMExtension
