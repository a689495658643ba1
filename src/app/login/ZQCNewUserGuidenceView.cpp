/*
 * Runs the guide as a timed sequence: fade in over the window, show a slogan, fade it out, then
 * show the interest step or leave. Whether interestSelectView_ was built in setUp() decides
 * between the last two. Showing the guide hides the status bar and sets the host's intro flag; the
 * removeFromSuperview() override undoes both. The delayed step and the animation blocks hold
 * strong references, so the guide lives through each stage even if its caller drops it.
 */
#include "app/login/ZQCNewUserGuidenceView.h"

#include "app/login/ZQCInterestSelectView.h"
#include "app/login/ZQCNewUserGuideHost.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Resolutions.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kSloganHeight = 300;
constexpr double kGuideSloganFontSize = 20;
constexpr double kSloganOutScale = 1.5;
// The resolution class of a phone screen 1136 pixels high.
constexpr uint32_t kTallPhoneResolution = 3;

// Null when there is no application delegate or it does not implement the host interface, so
// callers test the result. It is looked up at each use and not stored.
ZQCNewUserGuideHost* newUserGuideHost() {
    return dynamic_cast<ZQCNewUserGuideHost*>(ui::Application::shared().delegate().get());
}

// Prefers the first window at the normal level, so the guide does not land in one raised above it,
// such as an alert's. The key window is the fallback.
std::shared_ptr<ui::Window> guideWindow() {
    for (const auto& window : ui::Application::shared().windows()) {
        if (window->windowLevel() == ui::Window::LevelNormal)
            return window;
    }
    return ui::Window::keyWindow();
}

} // namespace

// Without a handler or a window it returns null before anything on screen or in the host has
// changed.
std::shared_ptr<ZQCNewUserGuidenceView>
ZQCNewUserGuidenceView::showGuidenceForNewUser(bool isNewUser, std::function<void()> completionHandler) {
    auto window = guideWindow();
    if (!completionHandler || !window)
        return nullptr;
    const ui::Rect frame(0, 0, static_cast<double>(getZQCWindowWidth()), static_cast<double>(getZQCWindowHeight()));
    auto guide = create(frame, isNewUser);
    ui::Application::shared().setStatusBarHidden(true, ui::StatusBarAnimation::Fade);
    window->addSubview(guide);
    window->bringSubviewToFront(guide);
    if (auto host = newUserGuideHost())
        host->setIsShowingIntroView(true);
    // Set before the animation starts, so that the fade runs from 0 to 1.
    guide->setAlpha(0);
    ui::ViewAnimation::animate(kFadeInDuration, [guide, handler = std::move(completionHandler)] {
        guide->setAlpha(1);
        guide->setTransform(ui::AffineTransform::identity());
        // The caller hears of the guide as it comes on screen.
        handler();
    });
    return guide;
}

// setUp() needs an existing shared owner, as it takes shared references to the guide.
std::shared_ptr<ZQCNewUserGuidenceView> ZQCNewUserGuidenceView::create(const ui::Rect& frame, bool isNewUser) {
    std::shared_ptr<ZQCNewUserGuidenceView> guide(new ZQCNewUserGuidenceView(frame, isNewUser));
    guide->setUp();
    return guide;
}

// The interest step may be held elsewhere and outlive the guide, so the guide unhooks itself as
// its delegate.
ZQCNewUserGuidenceView::~ZQCNewUserGuidenceView() {
    if (interestSelectView_)
        interestSelectView_->setDelegate({});
}

// The order of the addSubview() calls is the stacking order: background, stars, slogan. The
// interest step is built here but added only after the slogan has gone, so it lies on top.
void ZQCNewUserGuidenceView::setUp() {
    const auto bounds = this->bounds();
    // The network status is read once, here. At 0 the interest step stays null and the guide ends
    // after the slogan, even if the connection returns meanwhile.
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0) {
        interestSelectView_ = ZQCInterestSelectView::create(bounds, isNewUser_);
        // This pointer shares ownership with the guide but points at its delegate base, so no
        // separate delegate object is needed.
        interestSelectView_->setDelegate(std::shared_ptr<ZQCInterestSelectViewDelegate>(
            base::sharedFrom(*this), static_cast<ZQCInterestSelectViewDelegate*>(this)));
        interestSelectView_->setBackgroundColor(ui::Color::clear());
        interestSelectView_->openErrorTip(false);
    }

    bgImageView_ = ui::ImageView::create(bounds);
    const bool tallPhone = Resolutions::resolution() == kTallPhoneResolution;
    bgImageView_->setImage(ZQCSkinImage::imageForKey(tallPhone ? "pic_bg_startpage_5" : "pic_bg_startpage"));
    addSubview(bgImageView_);

    const double width = bounds.size.width;
    const double height = bounds.size.height;
    starBgScrollView_ = ui::ScrollView::create(bounds);
    // Two pages wide, as is the star picture: 640 for a guide 320 wide. User scrolling is off, so
    // only code can move it.
    starBgScrollView_->setContentSize({2 * width, height});
    starBgScrollView_->setPagingEnabled(true);
    starBgScrollView_->setScrollEnabled(false);
    starBgScrollView_->setBounces(false);
    starBgScrollView_->setShowsHorizontalScrollIndicator(false);
    starBgScrollView_->setShowsVerticalScrollIndicator(false);
    starBgScrollView_->setBackgroundColor(ui::Color::clear());
    auto stars = ui::ImageView::create(ui::Rect(0, 0, 2 * width, height));
    stars->setImage(ZQCSkinImage::imageForKey("pic_bg_startpage_star"));
    starBgScrollView_->addSubview(stars);
    addSubview(starBgScrollView_);

    sloganLabel_ = ui::Label::create(ui::Rect(0, 0, width, kSloganHeight));
    // Centring keeps the size: in a guide 568 high the 300-high label spans y 134 to 434.
    sloganLabel_->setCenter({width / 2, height / 2});
    sloganLabel_->setBackgroundColor(ui::Color::clear());
    sloganLabel_->setNumberOfLines(3);
    sloganLabel_->setTextAlignment(ui::TextAlignment::Center);
    sloganLabel_->setText(kSlogan);
    sloganLabel_->setTextColor(ui::Color::white(1));
    sloganLabel_->setFont(ui::Font::systemFont(kGuideSloganFontSize));
    addSubview(sloganLabel_);

    // The delayed step keeps the guide alive until it has run.
    base::DispatchQueue::main()->after(kSloganSeconds,
                                       [self = base::sharedFrom(*this)] { self->jumpToNextPageWithAnimation(); });
}

// The slogan grows to 1.5 times its size while fading; the reset to identity gives the growth a
// defined start.
void ZQCNewUserGuidenceView::jumpToNextPageWithAnimation() {
    auto self = base::sharedFrom(*this);
    sloganLabel_->setTransform(ui::AffineTransform::identity());
    ui::ViewAnimation::animate(
        kSloganOutDuration,
        [self] {
            self->sloganLabel_->setAlpha(0);
            self->sloganLabel_->setTransform(ui::AffineTransform::scale(kSloganOutScale, kSloganOutScale));
        },
        [self](bool) {
            self->sloganLabel_->removeFromSuperview();
            if (!self->interestSelectView_) {
                // No interest step to show: the guide leaves without a word.
                self->dismissGuidenceView();
                return;
            }
            // The step must be in the view tree before its animation is started.
            self->addSubview(self->interestSelectView_);
            self->interestSelectView_->doAnimation();
        });
}

// The dismissal only starts the fade, so the tab change and the notification happen while the
// guide is still visible. Selecting the first tab now also lets the check at the end of the fade
// find the liked-forums page, unless the tab changes again.
void ZQCNewUserGuidenceView::disMissNewUserGuidView() {
    dismissGuidenceView();
    if (auto host = newUserGuideHost())
        host->selectFirstTab();
    base::NotificationCenter::defaultCenter().post(kFinishedNotification);
}

void ZQCNewUserGuidenceView::dismissGuidenceView() {
    if (isDismissing_)
        return;
    isDismissing_ = true;
    // Turned off at once, so taps do nothing during the delay and the fade.
    setUserInteractionEnabled(false);
    auto self = std::static_pointer_cast<ZQCNewUserGuidenceView>(sharedView());
    ui::ViewAnimation::animate(
        kDismissDuration, kDismissDelay, ui::AnimationOption::CurveEaseIn, [self] { self->setAlpha(0); },
        [self](bool) {
            // Calls the override below, which restores the status bar and the intro flag before
            // the host is asked about its tab.
            self->removeFromSuperview();
            auto host = newUserGuideHost();
            if (host && host->isLikedForumsTabSelected())
                host->setIsShowingMenu(false);
        });
    // Touches stay off, so no second dismissal starts.
    isDismissing_ = false;
}

// The clean-up sits in the override so that a direct removal of the guide restores the application
// state as well as a dismissal does. The base call comes last because it may release the guide,
// and nothing here touches it afterwards.
void ZQCNewUserGuidenceView::removeFromSuperview() {
    ui::Application::shared().setStatusBarHidden(false);
    if (auto host = newUserGuideHost())
        host->setIsShowingIntroView(false);
    ui::View::removeFromSuperview();
}
