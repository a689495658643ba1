/*
 * Turns taps on the overlay into changes of its state. The button and the gesture recognizer both
 * end in handleTap(), which expands, shrinks, or opens or closes the detail view according to the
 * present state and animation_, then tells the delegate. setAnimation() changes that mode and
 * undoes a state that does not fit it.
 */
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kShrinkDuration = 0.3;

} // namespace

void ZQCStatusBarOverlay::buildTapTargets() {
    // The overlay lives as long as the process, so the handlers hold it plainly.
    backgroundView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create([this](ui::TapGestureRecognizer& tap) { contentViewClicked(tap); }));
    // Needs backgroundView_ and window_, so buildWindow() calls this after making both. Added
    // later than the background view, the button lies in front of it.
    tapButton_ = ui::Button::create(ui::ButtonType::Custom, backgroundView_->frame());
    tapButton_->addTarget([this](ui::Control&, const ui::Event&) { clickBtn(); }, ui::ControlEvent::TouchUpInside);
    window_->addSubview(tapButton_);
}

const std::shared_ptr<ui::Button>& ZQCStatusBarOverlay::tapButton() {
    window();
    return tapButton_;
}

void ZQCStatusBarOverlay::clickBtn() { handleTap(); }

void ZQCStatusBarOverlay::contentViewClicked(const ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizerState::Ended)
        handleTap();
}

void ZQCStatusBarOverlay::handleTap() {
    // The present state goes before the mode: a shrunk bar expands and an open detail view closes
    // whatever animation_ says. With kAnimationShrink, one tap shrinks the full bar and the next
    // expands it; with kAnimationNone, a full bar with no detail view just informs the delegate.
    if (isShrinked())
        setShrinked(false, true);
    else if (!isDetailViewHidden())
        setDetailViewHidden(true, true);
    else if (animation_ == kAnimationDetail)
        setDetailViewHidden(false, true);
    else if (animation_ == kAnimationShrink)
        setShrinked(true, true);
    // A delegate that has gone is not told.
    if (auto delegate = delegate_.lock())
        delegate->statusBarOverlayDidRecognizeGesture(zequaMessageType_);
}

void ZQCStatusBarOverlay::setAnimation(int32_t animation) {
    animation_ = animation;
    if (animation == kAnimationNone || animation == kAnimationShrink) {
        if (!isDetailViewHidden())
            setDetailViewHidden(true, true);
    } else if (animation == kAnimationDetail && isShrinked()) {
        setShrinked(false, true);
    }
}

bool ZQCStatusBarOverlay::isShrinked() const {
    // The width itself is the state, with no separate flag. The exact comparison works because
    // setShrinked() assigns smallFrame_ unchanged; before the window is built the answer is false.
    return backgroundView_ && backgroundView_->frame().width() == smallFrame_.width();
}

void ZQCStatusBarOverlay::setShrinked(bool shrinked, bool animated) {
    window();
    // Shrinking twice must not take the small frame for the full one.
    if (shrinked == isShrinked())
        return;
    ui::ViewAnimation::animate(animated ? kShrinkDuration : 0, [this, shrinked] {
        if (shrinked) {
            // Saved at the moment of shrinking, so expanding restores the frame the bar had then.
            oldBackgroundViewFrame_ = backgroundView_->frame();
            backgroundView_->setFrame(smallFrame_);
        } else {
            backgroundView_->setFrame(oldBackgroundViewFrame_);
        }
        for (const auto& label : {statusLabel1_, statusLabel2_}) {
            label->setHidden(shrinked);
            if (!shrinked) {
                auto frame = label->frame();
                label->setFrame(ui::Rect(frame.x(), frame.y(), backgroundView_->frame().width(), frame.height()));
            }
        }
    });
    setStatusBarBackgroundForStyle(ui::Application::shared().statusBarStyle());
}
