/*
 * Runs the app's one HUD, which shows a spinner, a progress ring or a picture with a text. The
 * static show calls end in two instance methods: showProgress() for spinner and ring, and
 * showImage() for the toasts, which first raises a hidden HUD through show(). dismissInstance()
 * fades the HUD out and finishDismissal() takes it apart. On screen the overlay sits in a window,
 * the HUD in the overlay, and the box with its contents in the HUD. The tag, the activity count
 * and the fade-out timer decide together when it may close.
 */
#include "app/widgets/ZQCProgressHUD.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/themes/ZQCSpinningCircle.h"
#include "app/widgets/ZQCProgressHUDIcons.h"
#include "app/widgets/ZQCProgressHUDRing.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

namespace {

std::shared_ptr<ZQCProgressHUD>& hudInstance() {
    // Allocated once and never freed, so no destructor takes the HUD away while the program exits.
    static auto* instance = new std::shared_ptr<ZQCProgressHUD>();
    return *instance;
}

// The full-screen touch catcher under the HUD: with a mask it keeps touches
// from the screen below and tells who listens that one came.
class HUDOverlayView : public ui::View {
public:
    static std::shared_ptr<HUDOverlayView> create(const ui::Rect& frame) {
        return std::shared_ptr<HUDOverlayView>(new HUDOverlayView(frame));
    }
    void touchesBegan(const ui::Touches&, const ui::Event&) override {
        // Asks for the instance without making one, unlike sharedView().
        auto hud = hudInstance();
        if (hud && hud->maskType() != ZQCProgressHUD::kMaskNone)
            base::NotificationCenter::defaultCenter().post(ZQCProgressHUD::kDidReceiveTouchEventNotification);
    }

protected:
    using View::View;
};

} // namespace

const std::shared_ptr<ZQCProgressHUD>& ZQCProgressHUD::sharedView() {
    auto& instance = hudInstance();
    if (!instance) {
        instance = std::shared_ptr<ZQCProgressHUD>(new ZQCProgressHUD());
        // Coming back to the foreground restarts a spinner the system stopped.
        instance->foregroundObserver_ = base::NotificationCenter::defaultCenter().addObserver(
            ui::kApplicationWillEnterForegroundNotification, nullptr, [](const base::Notification&) {
                auto hud = hudInstance();
                // A hidden image view marks the spinner: showImage() and a ring's showProgress()
                // both unhide it.
                if (hud && isVisible() && hud->imageView()->isHidden())
                    hud->activityIndicator()->setIsAnimating(true);
            });
    }
    return instance;
}

void ZQCProgressHUD::resetForTesting() {
    ZQCStatusHUD::resetForTesting();
    auto& instance = hudInstance();
    if (!instance)
        return;
    // A timer left running would call dismiss() on the next instance.
    instance->setFadeOutTimer(0);
    // The overlay holds the HUD view, which holds the overlay: break the ring.
    instance->removeFromSuperview();
    if (instance->overlayView_)
        instance->overlayView_->removeFromSuperview();
    instance.reset();
}

ZQCProgressHUD::ZQCProgressHUD() : View(ui::Screen::main().bounds()) {
    // Touches pass by the HUD to the overlay behind it; alpha 0 is the hidden state it rests in
    // between shows.
    setUserInteractionEnabled(false);
    setAlpha(0);
}

const std::shared_ptr<ui::View>& ZQCProgressHUD::overlayView() {
    if (!overlayView_) {
        overlayView_ = HUDOverlayView::create(ui::Screen::main().bounds());
        overlayView_->setBackgroundColor(ui::Color::clear());
    }
    return overlayView_;
}

const std::shared_ptr<ui::View>& ZQCProgressHUD::hudView() {
    if (!hudView_) {
        hudView_ = ui::View::create();
        hudView_->setBackgroundColor(ui::Color::white(0, 0.8));
        hudView_->layer().setCornerRadius(10);
        // The label, the image view and the spinner outlive the box: finishDismissal() drops only
        // hudView_, and the next box takes the same three in.
        hudView_->addSubview(stringLabel());
        hudView_->addSubview(imageView());
        hudView_->addSubview(activityIndicator());
    }
    return hudView_;
}

const std::shared_ptr<ui::Label>& ZQCProgressHUD::stringLabel() {
    if (!stringLabel_) {
        stringLabel_ = ui::Label::create();
        stringLabel_->setBackgroundColor(ui::Color::clear());
        stringLabel_->setTextColor(ui::Color::opaqueWhite());
        stringLabel_->setFont(ui::Font::boldSystemFont(16));
        stringLabel_->setTextAlignment(ui::TextAlignment::Center);
        stringLabel_->setNumberOfLines(0);
    }
    return stringLabel_;
}

const std::shared_ptr<ui::ImageView>& ZQCProgressHUD::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::create(ui::Rect(0, 0, 28, 28));
        imageView_->setHidden(true);
    }
    return imageView_;
}

const std::shared_ptr<ZQCProgressHUDRing>& ZQCProgressHUD::backgroundRingLayer() {
    if (!backgroundRingLayer_) {
        backgroundRingLayer_ =
            ZQCProgressHUDRing::create({kRingRadius, kRingRadius}, kRingRadius, kRingLineWidth, ui::Color::darkGray());
        hudView()->addSubview(backgroundRingLayer_);
    }
    return backgroundRingLayer_;
}

const std::shared_ptr<ZQCProgressHUDRing>& ZQCProgressHUD::ringLayer() {
    if (!ringLayer_) {
        // Over its dark full ring.
        backgroundRingLayer();
        ringLayer_ = ZQCProgressHUDRing::create({kRingRadius, kRingRadius}, kRingRadius, kRingLineWidth,
                                                ui::Color::opaqueWhite());
        hudView()->addSubview(ringLayer_);
    }
    return ringLayer_;
}

void ZQCProgressHUD::cancelRingLayerAnimation() {
    // Tests the member, as hudView() would build a box just to clear it.
    if (hudView_)
        hudView_->layer().removeAllAnimations();
    // Goes over the members' addresses, so that reset() empties the members themselves and the
    // next ring is made anew.
    for (auto* ring : {&ringLayer_, &backgroundRingLayer_}) {
        if (*ring)
            (*ring)->removeFromSuperview();
        ring->reset();
    }
}

const std::shared_ptr<ZQCSpinningCircle>& ZQCProgressHUD::activityIndicator() {
    if (!activityIndicator_) {
        activityIndicator_ = ZQCSpinningCircle::circleWithSize(0, ui::Color::rgb255(50, 155, 255));
        activityIndicator_->setHasGlow(true);
        activityIndicator_->setSpeed(0.55f);
    }
    return activityIndicator_;
}

void ZQCProgressHUD::show() {
    showWithStatus(std::string(), kMaskNone);
}
void ZQCProgressHUD::showWithStatus(const std::string& status) {
    showWithStatus(status, kMaskNone);
}
void ZQCProgressHUD::showWithMaskType(uint64_t maskType) {
    showWithStatus(std::string(), maskType);
}

// While its tag stands, the HUD closes only for that tag: after "upload", plain dismiss() and
// popActivity() leave it up, and dismissWithTag("upload") ends it.
void ZQCProgressHUD::showWithMaskType(uint64_t maskType, const std::string& progressTag) {
    // The -1 asks for a spinner and the 0 for no time limit.
    sharedView()->showProgress(-1, std::string(), maskType, progressTag, 0);
}

void ZQCProgressHUD::showWithStatus(const std::string& status, uint64_t maskType) {
    sharedView()->showProgress(-1, status, maskType, std::string(), 0);
}

void ZQCProgressHUD::showWithStatus(const std::string& status, uint64_t maskType, double seconds) {
    sharedView()->showProgress(-1, status, maskType, std::string(), seconds);
}

void ZQCProgressHUD::showProgress(float progress) {
    showProgress(progress, std::string(), kMaskNone);
}
void ZQCProgressHUD::showProgress(float progress, const std::string& status) {
    showProgress(progress, status, kMaskNone);
}
void ZQCProgressHUD::showProgress(float progress, const std::string& status, uint64_t maskType) {
    sharedView()->showProgress(progress, status, maskType, std::string(), 0);
}

void ZQCProgressHUD::showSuccessWithStatus(const std::string& status) {
    showSuccessWithStatus(status, kDefaultToastDuration);
}
void ZQCProgressHUD::showSuccessWithStatus(const std::string& status, double seconds) {
    sharedView()->showImage(ZQCProgressHUDIcons::success(), status, seconds, {Kind::Success, status, {}});
}

void ZQCProgressHUD::showErrorWithStatus(const std::string& status) {
    showErrorWithStatus(status, kDefaultToastDuration);
}
void ZQCProgressHUD::showErrorWithStatus(const std::string& status, double seconds) {
    // An error without a text shows nothing, and a HUD already up stays as it is.
    if (status.empty())
        return;
    sharedView()->showImage(ZQCProgressHUDIcons::error(), status, seconds, {Kind::Error, status, {}});
}

void ZQCProgressHUD::showAttentionWithStatus(const std::string& status) {
    showAttentionWithStatus(status, kDefaultToastDuration);
}
void ZQCProgressHUD::showAttentionWithStatus(const std::string& status, double seconds) {
    sharedView()->showImage(ZQCSkinImage::imageForKey("pop_attention"), status, seconds,
                            {Kind::Attention, status, "pop_attention"});
}

void ZQCProgressHUD::showImage(std::shared_ptr<const ui::Image> image, const std::string& status) {
    showImage(std::move(image), status, kDefaultToastDuration);
}
void ZQCProgressHUD::showImage(std::shared_ptr<const ui::Image> image, const std::string& status, double seconds) {
    sharedView()->showImage(std::move(image), status, seconds, {Kind::Image, status, {}});
}
void ZQCProgressHUD::showImage(const std::string& imageKey, const std::string& status) {
    sharedView()->showImage(ZQCSkinImage::imageForKey(imageKey), status, kDefaultToastDuration,
                            {Kind::Image, status, imageKey});
}

void ZQCProgressHUD::popActivity() {
    auto& hud = sharedView();
    // An unbalanced pop must not wrap the count, or no later pop could close.
    if (hud->activityCount_ == 0)
        return;
    // Two spinner shows take two pops: 2 to 1 keeps the HUD, 1 to 0 closes it. A dismissal that
    // goes through zeroes the count, so pops that come after it end at the check above.
    if (--hud->activityCount_ == 0)
        hud->dismissInstance(std::string(), false);
}

void ZQCProgressHUD::dismiss() {
    if (hudInstance())
        hudInstance()->dismissInstance(std::string(), false);
}

void ZQCProgressHUD::dismissWithTag(const std::string& tag) {
    if (hudInstance())
        hudInstance()->dismissInstance(tag, true);
}

bool ZQCProgressHUD::isVisible() {
    // The fade-in block sets exactly 1 and the fade-out block 0, so a HUD on its way out no longer
    // counts as visible.
    return hudInstance() && hudInstance()->alpha() == 1;
}

const ZQCProgressHUD::Status& ZQCProgressHUD::current() {
    // A static value, so the returned reference stays valid without a HUD; with one, the reference
    // follows each later show.
    static const Status hidden;
    return hudInstance() ? hudInstance()->status_ : hidden;
}

void ZQCProgressHUD::showFrsToastWithUserEnable(bool userEnable, const base::Value& info) {
    ZQCStatusHUD::showFrsToastWithUserEnable(userEnable, info);
}

void ZQCProgressHUD::showFrsUpToastWithUserEnable(bool userEnable, const base::Value& info) {
    ZQCStatusHUD::showFrsUpToastWithUserEnable(userEnable, info);
}

void ZQCProgressHUD::showFrsLikeToastWithUserEnable(bool userEnable, const std::string& title) {
    ZQCStatusHUD::showFrsLikeToastWithUserEnable(userEnable, title);
}

void ZQCProgressHUD::showSendThreadSuccessToastWithUserEnable(bool userEnable, const base::Value& info) {
    ZQCStatusHUD::showSendThreadSuccessToastWithUserEnable(userEnable, info);
}

void ZQCProgressHUD::attachOverlay() {
    const auto& overlay = overlayView();
    if (!overlay->superview()) {
        // Takes the frontmost window of the normal level and passes over the others. If there is
        // none, the overlay stays loose and the next show tries again.
        for (const auto& window : ui::WindowList::shared().visibleWindowsFrontToBack()) {
            if (window->windowLevel() == ui::Window::LevelNormal) {
                overlay->setFrame(window->bounds());
                window->addSubview(overlay);
                break;
            }
        }
    }
    if (!superview())
        overlay->addSubview(sharedView());
    if (!hudView()->superview())
        addSubview(hudView());
}

void ZQCProgressHUD::showProgress(float progress, const std::string& status, uint64_t maskType, const std::string& tag,
                                  double duration) {
    // Replaces the old tag, so an untagged show lets plain dismiss() close a HUD that was tagged
    // before.
    progressTag_ = tag;
    attachOverlay();
    // An earlier toast's timer must not close what is shown now.
    setFadeOutTimer(0);
    imageView()->setHidden(true);
    maskType_ = maskType;
    // Read before status_ changes below. Calls with 0.2, 0.5 and 0.9 count as one activity, as
    // only the first finds another kind; a further call with 0 counts again.
    const bool firstProgress = status_.kind != Kind::Progress;
    progress_ = progress;
    stringLabel()->setText(status);
    if (progress >= 0) {
        // The rings exist before the layout places them.
        ringLayer()->setStrokeEnd(progress);
        backgroundRingLayer()->setStrokeEnd(1);
    }
    updatePosition();
    if (progress >= 0) {
        // Unhidden though empty: this removes the last toast's picture and keeps the foreground
        // observer from starting the spinner.
        imageView()->setImage(nullptr);
        imageView()->setHidden(false);
        activityIndicator()->setIsAnimating(false);
        // Every show that starts a progress counts once, also one that
        // starts above 0, so popActivity() can end it.
        if (progress == 0 || firstProgress)
            ++activityCount_;
        status_ = {Kind::Progress, status, {}};
    } else {
        // Each spinner show counts, even over a running spinner, and needs its own popActivity().
        ++activityCount_;
        cancelRingLayerAnimation();
        activityIndicator()->setIsAnimating(true);
        status_ = {Kind::Spinner, status, {}};
    }
    // Without a mask the overlay lets touches through to the screen below.
    overlayView()->setUserInteractionEnabled(maskType != kMaskNone);
    overlayView()->setHidden(false);
    positionHUD(nullptr);
    if (alpha() == 1)
        return;
    // Only a HUD that was not up gets here; one already up has its observers, transform and alpha
    // in place.
    registerNotifications();
    // Fading in; a timed show on a HUD already up stays until dismissed.
    hudView()->setTransform(hudView()->transform().scaled(1.3, 1.3));
    ui::ViewAnimation::animate(kFadeDuration, 0,
                               ui::AnimationOption::AllowUserInteraction | ui::AnimationOption::BeginFromCurrentState,
                               [this] {
                                   // Undoes the enlargement set just before, as 1.3 × 1/1.3 = 1,
                                   // so the box shrinks into place.
                                   hudView()->setTransform(hudView()->transform().scaled(1 / 1.3, 1 / 1.3));
                                   setAlpha(1);
                               });
    setNeedsDisplay();
    if (duration > 0)
        setFadeOutTimer(duration);
}

void ZQCProgressHUD::showImage(std::shared_ptr<const ui::Image> image, const std::string& status, double duration,
                               Status record) {
    // Without this, the timer's plain dismiss() would be refused after a tagged spinner.
    progressTag_.clear();
    progress_ = -1;
    cancelRingLayerAnimation();
    // show() raises the HUD as a spinner: it hides the image view, starts the spinner, stops the
    // timer and records a Spinner status. The lines below replace each of these, so they have to
    // follow it.
    if (!isVisible())
        show();
    imageView()->setImage(std::move(image));
    imageView()->setHidden(false);
    stringLabel()->setText(status);
    updatePosition();
    activityIndicator()->setIsAnimating(false);
    status_ = std::move(record);
    // A second toast starts the time afresh; 0 seconds or less sets no timer, and the toast stays
    // until dismissed.
    setFadeOutTimer(duration);
}

void ZQCProgressHUD::registerNotifications() {
    // Emptied first, so a show during the fade-out does not listen twice.
    positionObservers_.clear();
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {ui::kApplicationDidChangeStatusBarOrientationNotification,
                             ui::Keyboard::kWillHideNotification, ui::Keyboard::kDidHideNotification,
                             ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidShowNotification}) {
        positionObservers_.push_back(center.addObserver(name, nullptr, [](const base::Notification& notification) {
            if (auto hud = hudInstance())
                hud->positionHUD(&notification);
        }));
    }
}

void ZQCProgressHUD::setFadeOutTimer(double seconds) {
    if (fadeOutTimer_)
        fadeOutTimer_->invalidate();
    fadeOutTimer_.reset();
    // Common mode lets the timer fire also while a list is being scrolled.
    if (seconds > 0)
        fadeOutTimer_ = base::RunLoop::main().performAfter(
            seconds, [] { dismiss(); }, base::RunLoopMode::Common);
}

void ZQCProgressHUD::dismissInstance(const std::string& tag, bool tagged) {
    // A HUD without a tag closes for any call. With the tag "a", a plain dismiss or the tag "b" is
    // refused and nothing below changes.
    if (!progressTag_.empty() && (!tagged || progressTag_ != tag))
        return;
    activityCount_ = 0;
    setFadeOutTimer(0);
    // Cleared before the fade, so current() already says hidden while the HUD is still going.
    status_ = {};
    // Never shown or already taken apart: animating would build a new box only to drop it.
    if (alpha() == 0 && !overlayView_)
        return;
    ui::ViewAnimation::animate(
        kFadeDuration, 0, ui::AnimationOption::LayoutSubviews | ui::AnimationOption::AllowUserInteraction,
        [this] {
            hudView()->setTransform(hudView()->transform().scaled(0.8, 0.8));
            setAlpha(0);
        },
        [weak = base::weakFrom(static_cast<ui::View&>(*this))](bool) {
            auto self = std::static_pointer_cast<ZQCProgressHUD>(weak.lock());
            // A show during the fade keeps the HUD.
            if (self && self->alpha() == 0)
                self->finishDismissal();
        });
}

void ZQCProgressHUD::finishDismissal() {
    positionObservers_.clear();
    // Before the box goes: a ring joins a box only when it is made, so one that outlived this box
    // would never appear in the next.
    cancelRingLayerAnimation();
    activityIndicator()->setIsAnimating(false);
    if (hudView_) {
        hudView_->removeFromSuperview();
        // The box that the next show builds is free of the 0.8 scale left by the fade.
        hudView_.reset();
    }
    // A fresh overlay lets the next show pick the window that is in front by then.
    if (overlayView_) {
        overlayView_->removeFromSuperview();
        overlayView_.reset();
    }
    // With no superview, attachOverlay() puts the HUD into the next overlay.
    removeFromSuperview();
}
