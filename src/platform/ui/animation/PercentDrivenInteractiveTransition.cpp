/*
 * Runs an animator's animations by hand: they are paused as soon as they are added, then moved by
 * seeking. While context_ is set a transition is under way and no other can start; while rewind_
 * is set it is running backwards, and update, finish and cancel do nothing. Both ways out go
 * through release(), which lets the layers go.
 */
#include "platform/ui/animation/PercentDrivenInteractiveTransition.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewControllerAnimatedTransitioning.h"

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

using Running = std::vector<std::pair<std::string, std::shared_ptr<Animation>>>;

void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& views) {
    views.push_back(view);
    for (const auto& subview : view->subviews())
        collect(subview, views);
}

// Pairs of key and animation pointer, so an animation replaced under the same key counts as a new
// one.
Running running(const View& view) {
    Running list;
    for (const auto& key : view.layer().animationKeys())
        list.emplace_back(key, view.layer().animationForKey(key));
    return list;
}

} // namespace

std::shared_ptr<PercentDrivenInteractiveTransition> PercentDrivenInteractiveTransition::create() {
    return std::shared_ptr<PercentDrivenInteractiveTransition>(new PercentDrivenInteractiveTransition());
}

PercentDrivenInteractiveTransition::~PercentDrivenInteractiveTransition() {
    if (rewind_)
        rewind_->invalidate();
    // Never leave a container's animations held for good.
    for (auto& held : held_) {
        if (auto view = held.view.lock())
            view->layer().resumeAnimations();
    }
}

void PercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<TransitionContext>& context,
    const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) {
    if (context_ || !context || !animator || !context->containerView())
        return;
    context_ = context;
    context->setInteractive(true);
    // Kept for the whole transition, to turn percentages into seconds.
    duration_ = animator->transitionDuration(context.get());
    percent_ = 0;
    shown_ = 0;

    // What ran before belongs to others: only what the animator adds is
    // stopped on a cancel.
    std::vector<std::shared_ptr<View>> before;
    collect(context->containerView(), before);
    // Raw pointers can serve as keys because `before` keeps these views alive, so no address is
    // reused by a view the animator creates.
    std::map<const View*, Running> previous;
    for (const auto& view : before)
        previous[view.get()] = running(*view);

    animator->animateTransition(*context);

    // No time has passed: the animations are held at their start.
    std::vector<std::shared_ptr<View>> views;
    // Collected again because the animator may have added views. Those have no entry in
    // `previous`, so the lookup gives an empty list and all their animations count as added.
    collect(context->containerView(), views);
    for (const auto& view : views) {
        view->layer().pauseAnimations();
        Held held{view, {}};
        const Running& old = previous[view.get()];
        for (const auto& entry : running(*view)) {
            if (std::find(old.begin(), old.end(), entry) == old.end())
                held.added.push_back(entry.first);
        }
        held_.push_back(std::move(held));
    }
}

void PercentDrivenInteractiveTransition::seekTo(double seconds) {
    for (auto& held : held_) {
        // Seeking is relative, hence the difference from shown_: with a duration of 0.4 s, going
        // from 25% to 50% seeks by 0.1 s.
        if (auto view = held.view.lock())
            view->layer().seekAnimations(seconds - shown_);
    }
    shown_ = seconds;
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percent) {
    if (!context_ || rewind_)
        return;
    percent_ = std::clamp(percent, 0.0, 1.0);
    context_->updateInteractiveTransition(percent_);
    seekTo(percent_ * duration_);
}

void PercentDrivenInteractiveTransition::release(bool stopTransitionAnimations) {
    // The state is cleared before any layer is touched, so handlers that run as animations are
    // removed or resumed find no transition under way.
    auto held = std::move(held_);
    held_.clear();
    context_.reset();
    for (auto& entry : held) {
        auto view = entry.view.lock();
        if (!view)
            continue;
        if (stopTransitionAnimations) {
            for (const auto& key : entry.added)
                view->layer().removeAnimation(key);
        }
        view->layer().resumeAnimations();
    }
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition() {
    if (!context_ || rewind_)
        return;
    // The context learns the outcome before the animations are let go, since their completion may
    // depend on it.
    context_->finishInteractiveTransition();
    release(false);
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() {
    if (!context_ || rewind_)
        return;
    context_->cancelInteractiveTransition();
    std::weak_ptr<PercentDrivenInteractiveTransition> weak = base::weakFrom(*this);
    // This object owns the link, so a strong capture would keep both alive in a cycle.
    rewind_ = DisplayLink::create([weak](DisplayLink&) {
        if (auto self = weak.lock())
            self->stepBack();
    });
    // Nothing to rewind, so it ends within this call. The link must exist by now because
    // stepBack() invalidates it.
    if (shown_ <= 0) {
        stepBack();
        return;
    }
    rewind_->start();
}

void PercentDrivenInteractiveTransition::stepBack() {
    // One frame's time per callback: 0.04 s shown takes three steps, the last clamped to 0. Frames
    // the link skips are not made up, so they lengthen the rewind.
    seekTo(std::max(0.0, shown_ - DisplayLink::kFrameDuration));
    percent_ = duration_ > 0 ? shown_ / duration_ : 0;
    if (shown_ > 0)
        return;
    rewind_->invalidate();
    // Cleared before release() so that a transition started from there is not taken for one still
    // rewinding.
    rewind_.reset();
    // Stopped unfinished, the animations end the transition with the
    // context cancelled.
    release(true);
}

} // namespace ui
