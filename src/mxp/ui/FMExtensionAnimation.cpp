#include "mxp/ui/FMExtensionAnimation.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"

namespace FMExtension {

namespace {

ui::AnimationOptions transitionOption(ViewTransition transition) {
    switch (transition) {
    case ViewTransition::FlipFromLeft:
        return ui::AnimationOption::TransitionFlipFromLeft;
    case ViewTransition::FlipFromRight:
        return ui::AnimationOption::TransitionFlipFromRight;
    case ViewTransition::CurlUp:
        return ui::AnimationOption::TransitionCurlUp;
    case ViewTransition::CurlDown:
        return ui::AnimationOption::TransitionCurlDown;
    case ViewTransition::None:
        break;
    }
    return ui::AnimationOption::TransitionNone;
}

} // namespace

uint32_t animationOptionsForCurve(int curve) {
    switch (curve) {
    case 1:
        return ui::AnimationOption::CurveEaseIn;
    case 2:
        return ui::AnimationOption::CurveEaseOut;
    case 3:
        return ui::AnimationOption::CurveLinear;
    default:
        return ui::AnimationOption::CurveEaseInOut; // and anything unknown
    }
}

void setFrame(ui::View& view, const ui::Rect& frame, float duration, ui::ViewAnimation::Completion completion) {
    ui::ViewAnimation::animate(
        duration, [&] { view.setFrame(frame); }, std::move(completion));
}

void setAlpha(ui::View& view, float alpha, float duration, ui::ViewAnimation::Completion completion) {
    ui::ViewAnimation::animate(
        duration, [&] { view.setAlpha(alpha); }, std::move(completion));
}

void removeWithTransition(ui::View& view, ViewTransition transition, double duration,
                          ui::ViewAnimation::Completion completion) {
    // The superview may hold the last reference.
    auto self = base::sharedFrom(view);
    ui::ViewAnimation::transition(
        view.superview(), duration, transitionOption(transition), [&] { self->removeFromSuperview(); },
        std::move(completion));
}

void addSubviewWithTransition(ui::View& view, const std::shared_ptr<ui::View>& subview, ViewTransition transition,
                              double duration, ui::ViewAnimation::Completion completion) {
    ui::ViewAnimation::transition(
        base::sharedFrom(view), duration, transitionOption(transition), [&] { view.addSubview(subview); },
        std::move(completion));
}

void flyOut(ui::View& view, double duration, const std::shared_ptr<FlyOutDelegate>& delegate) {
    if (delegate)
        delegate->animationDidStart();
    else
        animationDidStart();
    std::weak_ptr<FlyOutDelegate> weakDelegate = delegate;
    bool hasDelegate = delegate != nullptr;
    ui::ViewAnimation::animate(
        duration, 0, ui::AnimationOption::AllowUserInteraction, [&] { view.setAlpha(0); },
        [weakDelegate, hasDelegate](bool finished) {
            if (!hasDelegate) {
                animationDidStop(finished);
            } else if (auto strong = weakDelegate.lock()) {
                strong->animationDidStop(finished);
            }
        });
}

void animationDidStart() {
    base::NotificationCenter::defaultCenter().post(kAnimationDidStartNotification);
}

void animationDidStop(bool finished) {
    base::NotificationCenter::defaultCenter().post(kAnimationDidStopNotification,
                                                   std::make_shared<base::Number>(finished));
}

} // namespace FMExtension
