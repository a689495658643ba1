/*
 * Covers the screen at launch with two stacked pictures and tells a delegate when it is done. The
 * advert form is built by create, started by startAnimation and ended by a timer, which a tap on
 * the advert replaces with a shorter wait. The cross-fade form starts as soon as it is created and
 * ends with its second animation. Both endings share one finished flag, so the delegate hears at
 * most once. Timers and callbacks hold the view weakly, so something else, such as its superview,
 * must keep it alive until then.
 */
#include "app/widgets/LaunchView.h"

#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <numbers>

#include <utility>

namespace {

LaunchView::InAppLinkOpener& launchLinkOpener() {
    // Built on first use and empty until an opener is set, so callers have to test it before
    // calling.
    static LaunchView::InAppLinkOpener opener;
    return opener;
}

// The advert form's start picture: the tablet's own, else by the phone's
// height.
const char* startPictureKey(double screenHeight) {
    if (Hardware::isIpad())
        return "start_page_ipad@2x";
    // Heights of 736 and 667 get "6p" and "6", 568 up to just below 667 gets "5", and 480 falls to
    // the last picture.
    if (screenHeight > 667)
        return "start_page@6p";
    if (screenHeight == 667)
        return "start_page@6";
    if (screenHeight >= 568)
        return "start_page@5";
    return "start_page@2x";
}

// Only web addresses leave the application; an advert must not start other
// programs through their schemes.
std::optional<base::Url> webAddress(const std::string& address) {
    auto url = base::Url::parse(address);
    if (!url || (url->scheme() != "http" && url->scheme() != "https"))
        return std::nullopt;
    return url;
}

} // namespace

void LaunchView::setInAppLinkOpener(InAppLinkOpener opener) {
    launchLinkOpener() = std::move(opener);
}

const LaunchView::InAppLinkOpener& LaunchView::inAppLinkOpener() {
    return launchLinkOpener();
}

double LaunchView::getADFootHeight() {
    // This is 3/16 of the screen's height: 480 gives 90.
    return ui::Screen::main().bounds().size.height / 320 * 60;
}

std::shared_ptr<LaunchView> LaunchView::create(const ui::Rect& frame, std::shared_ptr<const ui::Image> advert) {
    auto view = std::shared_ptr<LaunchView>(new LaunchView(frame));
    auto start = ui::ImageView::create(
        {0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    start->setImage(ZQCSkinImage::imageForKey(startPictureKey(ui::Screen::main().bounds().size.height)));
    // startAnimation finds the two pictures again by these tags.
    start->setTag(kStartPictureTag);
    start->setContentMode(ui::ContentMode::ScaleToFill);
    start->setUserInteractionEnabled(true);
    // The view owns the picture and the picture its recognizer, so a strong reference in the
    // handler would close a cycle and the view would never be freed.
    std::weak_ptr<LaunchView> weak = view;
    start->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->clickToAdView();
    }));
    view->addSubview(start);

    auto picture = ui::ImageView::create(frame);
    // Invisible until startAnimation fades it in, so the start picture shows first.
    picture->setAlpha(0);
    picture->setImage(std::move(advert));
    picture->setTag(kAdvertPictureTag);
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    // The advert lies on top but takes no touches, so a tap on it reaches the start picture below,
    // which carries the recognizer.
    picture->setUserInteractionEnabled(false);
    view->addSubview(picture);
    return view;
}

std::shared_ptr<LaunchView> LaunchView::createCrossFade(const ui::Rect& frame, double duration,
                                                    ui::AnimationOptions options) {
    auto view = std::shared_ptr<LaunchView>(new LaunchView(frame));
    // Cannot move into the constructor: the animation code takes a shared reference to the view,
    // which needs the shared pointer to exist already.
    view->startCrossFade(duration, options);
    return view;
}

void LaunchView::startCrossFade(double duration, ui::AnimationOptions options) {
    auto start = ui::ImageView::create();
    auto second = ui::ImageView::create();
    second->setAlpha(0);
    addSubview(start);
    addSubview(second);

    auto& screen = ui::Screen::main();
    auto& application = ui::Application::shared();
    auto orientation = application.statusBarOrientation();
    bool pad = screen.idiom() == ui::UserInterfaceIdiom::Pad;
    double turn = 0;
    // Whatever is not one of the two portrait orientations is handled as landscape, and there all
    // but LandscapeRight turn by minus a quarter.
    if (orientation != ui::InterfaceOrientation::Portrait &&
        orientation != ui::InterfaceOrientation::PortraitUpsideDown) {
        turn = orientation == ui::InterfaceOrientation::LandscapeRight ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        start->setImage(ZQCSkinImage::imageForKey("Default-Landscape.png"));
        second->setImage(start->image());
    } else if (!pad) {
        // An upside-down phone comes here too and keeps a turn of 0; only the tablet branch below
        // turns by half a circle.
        double height = screen.bounds().height();
        start->setImage(ZQCSkinImage::imageForKey(height >= 667   ? "start_page@6.png"
                                                  : height == 568 ? "start_page@5.png"
                                                                  : "start_page.png"));
        // FIXME: the downloaded launch picture has no cache to come from yet;
        // the second view stays empty on phones.
    } else {
        if (orientation == ui::InterfaceOrientation::PortraitUpsideDown)
            turn = std::numbers::pi;
        start->setImage(ZQCSkinImage::imageForKey("Default-Portrait.png"));
        second->setImage(start->image());
    }
    ui::Rect area = screen.bounds();
    if (pad && !application.isStatusBarHidden()) {
        // The application frame: the screen below the status bar.
        double bar = application.statusBarFrame().height();
        // On a screen 1024 high with a 20 point bar the pictures start at 20 and are 1004 high.
        area = {0, bar, area.width(), area.height() - bar};
    }
    for (const auto& picture : {start, second}) {
        if (turn != 0)
            picture->setTransform(ui::AffineTransform::rotation(turn));
        picture->setFrame(area);
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    }

    ui::ViewAnimation::animate(duration, 0, options, [start] { start->setAlpha(0); });
    std::weak_ptr<LaunchView> weak = base::sharedFrom(*this);
    // Runs kCrossFadeOverlap longer than the fade-out above, and its completion alone ends the
    // launch view. The animations hold the pictures strongly but the view weakly.
    ui::ViewAnimation::animate(duration + kCrossFadeOverlap, 0, options, [second] { second->setAlpha(1); },
                               [weak](bool) {
                                   // Also when the fade was cut short: the
                                   // delegate still hears of the end, once.
                                   if (auto self = weak.lock())
                                       self->finishCrossFade();
                               });
}

void LaunchView::finishCrossFade() {
    if (finished_)
        return;
    // Set before the view is removed and the delegate called, so a call that comes back in from
    // either returns at once.
    finished_ = true;
    // Leaving the superview may drop the last owner; this reference keeps the object alive while
    // delegate_ is still read.
    auto protector = base::sharedFrom(*this);
    removeFromSuperview();
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersAnimationDidFinished())
        delegate->applicationLaunchViewAnimationDidFinished();
}

LaunchView::~LaunchView() {
    // The timer's callback holds the view only weakly and would do nothing by now; stopping it
    // spares a pointless wake-up.
    if (finishTimer_)
        finishTimer_->invalidate();
}

// Returns true only when the advert is fading in and its end is scheduled. On false no timer was
// started and the delegate will not be called from here, so the caller has to go on by itself. The
// delegate must therefore be set first.
bool LaunchView::startAnimation(double duration) {
    // Comes before the checks, so the bar is hidden even when false is returned.
    ui::Application::shared().setStatusBarHidden(true);
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->answersAnimationDidFinished() || subviews().size() < 2)
        return false;
    auto start = std::dynamic_pointer_cast<ui::ImageView>(viewWithTag(kStartPictureTag));
    auto advert = std::dynamic_pointer_cast<ui::ImageView>(viewWithTag(kAdvertPictureTag));
    if (!start || !advert || !start->image() || !advert->image())
        return false;
    ui::ViewAnimation::animate(kAdvertFadeDuration, [advert] { advert->setAlpha(1); });
    // A duration of zero or less selects the default time; a positive one is lengthened by
    // kExtraAdvertTime.
    double stay = duration > 0 ? duration + kExtraAdvertTime : kDefaultAdvertTime;
    std::weak_ptr<LaunchView> weak = base::sharedFrom(*this);
    finishTimer_ = base::Timer::scheduled(stay, false, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->finishAnimation();
    });
    return true;
}

// The synced settings decide what a tap does: type "1" hands the address to the in-app opener, "2"
// opens it outside the application. With no type or another one the tap is ignored and the
// scheduled end stays as it was.
void LaunchView::clickToAdView() {
    auto sync = ZQCSyncSettings::getInstance()->syncData;
    if (!sync || !sync->adUrlType)
        return;
    auto address = sync->adUrlAdress.value_or("");
    if (*sync->adUrlType == "1") {
        // The bar returns now, ahead of the in-app page, and not only when the view finishes.
        ui::Application::shared().setStatusBarHidden(false);
        if (launchLinkOpener())
            launchLinkOpener()(address);
    } else if (*sync->adUrlType == "2") {
        // An address that is refused opens nothing, yet the tap still shortens the advert.
        if (auto url = webAddress(address))
            ui::Application::shared().openURL(*url);
    } else {
        return;
    }
    // The tap ends the advert early; the scheduled end is replaced.
    if (finishTimer_)
        finishTimer_->invalidate();
    std::weak_ptr<LaunchView> weak = base::sharedFrom(*this);
    // A further tap within this wait cancels the timer and starts the wait anew.
    finishTimer_ = base::Timer::scheduled(kFinishAfterTap, false, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->finishAnimation();
    });
}

void LaunchView::finishAnimation() {
    // The flag also covers a call arriving after the view has ended, so the status bar and the
    // delegate are left alone.
    if (finished_)
        return;
    finished_ = true;
    if (finishTimer_)
        finishTimer_->invalidate();
    // Keeps the view alive past its removal, since the timer's callback may hold the only other
    // reference.
    auto protector = base::sharedFrom(*this);
    ui::Application::shared().setStatusBarHidden(false);
    removeFromSuperview();
    // Looked up again at the end: a delegate that has gone away since the start is passed over,
    // with the view already removed and the status bar back.
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersAnimationDidFinished())
        delegate->applicationLaunchViewAnimationDidFinished();
}
