/*
 * Holds the state of one custom screen transition from set-up to its single end. The controllers
 * and frames given at creation are only looked up afterwards, while the percent and the cancel
 * flag change as the transition is steered. completeTransition() joins the animator's report with
 * the cancel flag, so a cancel counts only when it comes first.
 */
#include "platform/ui/animation/TransitionContext.h"

#include "platform/ui/application/ViewController.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TransitionContext> TransitionContext::create(Setup setup, Completion completion) {
    return std::shared_ptr<TransitionContext>(new TransitionContext(std::move(setup), std::move(completion)));
}

std::shared_ptr<ViewController> TransitionContext::viewController(Key key) const {
    return key == Key::From ? setup_.from : setup_.to;
}

std::shared_ptr<View> TransitionContext::view(Key key) const {
    auto controller = viewController(key);
    return controller ? controller->viewIfLoaded() : nullptr;
}

Rect TransitionContext::initialFrame(const ViewController& controller) const {
    if (&controller == setup_.from.get())
        return setup_.fromInitialFrame;
    if (&controller == setup_.to.get())
        return setup_.toInitialFrame;
    return {};
}

Rect TransitionContext::finalFrame(const ViewController& controller) const {
    if (&controller == setup_.from.get())
        return setup_.fromFinalFrame;
    if (&controller == setup_.to.get())
        return setup_.toFinalFrame;
    return {};
}

void TransitionContext::updateInteractiveTransition(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
}

void TransitionContext::finishInteractiveTransition() {
    cancelled_ = false;
}

void TransitionContext::cancelInteractiveTransition() {
    cancelled_ = true;
}

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_)
        return;
    // A cancel wins over the report: completeTransition(true) after a cancel stores false, leaving
    // isComplete() true and didComplete() false.
    completed_ = didComplete && !cancelled_;
    // The result is already stored, so a callback that calls completeTransition() again returns at
    // the guard.
    if (auto completion = std::move(completion_))
        completion(*completed_);
}

} // namespace ui
