/*
 * Moves a set of views between frames for a screen change: in() and out() describe the moves, and
 * runTransition() places the views at their start, animates them to their end and then calls
 * `finish`.
 */
#include "platform/ui/animation/Transition.h"

#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

namespace ui {

TransitionMove TransitionMove::in(const std::shared_ptr<View>& view, Point offset) {
    // A view at x = 0 with offset 320 starts at 320 and ends at 0; out() is the reverse. A null
    // view gives empty frames, and runTransition() skips it.
    Rect to = view ? view->frame() : Rect{};
    return {view, to.offsetBy(offset.x, offset.y), to};
}

TransitionMove TransitionMove::out(const std::shared_ptr<View>& view, Point offset) {
    Rect from = view ? view->frame() : Rect{};
    return {view, from, from.offsetBy(offset.x, offset.y)};
}

void runTransition(bool animated, double duration, const std::vector<TransitionMove>& moves,
                   std::function<void()> finish) {
    // Starting frames are never animated, even inside a caller's block.
    ViewAnimation::performWithoutAnimation([&] {
        for (const auto& move : moves) {
            if (move.view)
                move.view->setFrame(animated && duration > 0 ? move.from : move.to);
        }
    });
    if (!animated || duration <= 0) {
        // Without animation the views are already at their end, and `finish` runs before this call
        // returns.
        finish();
        return;
    }
    // The change keeps its own timing inside a caller's animation block.
    constexpr AnimationOptions kOptions = AnimationOption::CurveEaseInOut | AnimationOption::OverrideInheritedDuration |
                                          AnimationOption::OverrideInheritedCurve;
    ViewAnimation::animate(
        duration, 0, kOptions,
        [&] {
            for (const auto& move : moves) {
                if (move.view)
                    move.view->setFrame(move.to);
            }
        },
        [finish = std::move(finish)](bool) { finish(); });
}

} // namespace ui
