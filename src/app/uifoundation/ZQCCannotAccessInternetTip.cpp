/*
 * Shows a notice about a lost connection as a bar in a screen, as a page for an empty screen, or
 * over an application window. A single set of subviews is built once and rearranged for the bar or
 * the page. Button taps go to a weakly held delegate, and a reachability notification takes the
 * notice down when the network returns. A counter raised on each showing keeps a fade-out that
 * ends late from removing a notice that has been shown again.
 */
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"

#include "app/imtransport/ZQCIMManager.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";
constexpr const char* kTipPageText = "当前网络不可用，请检查你的网络设置";
constexpr ui::Color kDetailTitleColor = ui::Color::rgba(0.25, 0.53, 0.88);
constexpr ui::Color kReloadTitleColor = ui::Color::rgba(0.09, 0.53, 0.98);
constexpr ui::Color kReloadHighlightedColor = ui::Color::rgba(0.78, 0.87, 0.96);

double tipScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

std::shared_ptr<ui::Label> makeTipLabel(const ui::Rect& frame, double fontSize, const ui::Color& color,
                                        const char* text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

} // namespace

bool ZQCCannotAccessInternetTip::internetNotAccessible() {
    // Status 0 is the one value taken as "no network"; any other counts as a working connection.
    return ZQCReachabilityService::sharedInstance()->netStatus() == 0;
}

bool ZQCCannotAccessInternetTip::socketNotUsable() {
    // A separate matter from reachability: the network can be up while the messaging connection
    // has a problem. showInView() asks this only in that case.
    return ZQCIMManager::sharedInstance()->networkProblem();
}

std::shared_ptr<ZQCCannotAccessInternetTip> ZQCCannotAccessInternetTip::create() {
    auto tip = std::shared_ptr<ZQCCannotAccessInternetTip>(new ZQCCannotAccessInternetTip());
    // Building waits until a shared_ptr owns the tip, because build() takes weak references to it,
    // which a constructor cannot supply yet.
    tip->build();
    return tip;
}

ZQCCannotAccessInternetTip::ZQCCannotAccessInternetTip() : View({}) {
}

ZQCCannotAccessInternetTip::~ZQCCannotAccessInternetTip() {
    showDetailBtn_->removeTarget(nullptr);
}

void ZQCCannotAccessInternetTip::build() {
    double width = tipScreenWidth();
    setFrame({0, 0, width, 45});
    setBackgroundColor(ui::Color::clear());

    bgImageView_ = ui::ImageView::create({0, 0, width, 49});
    bgImageView_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_no_network"), {}));
    tipImageView_ = ui::ImageView::create({10, 4, 37, 37});
    tipImageView_->setImage(ZQCSkinImage::imageForKey("icon_error"));
    showDetailBtn_ = ui::Button::create(ui::ButtonType::Custom, {width - 85, 10, 74, 27});
    showDetailBtn_->setTitle(kDetailTitle);
    showDetailBtn_->titleLabel()->setFont(ui::Font::systemFont(12));
    showDetailBtn_->setTitleColor(kDetailTitleColor);
    setButtonAction(&ZQCCannotAccessInternetTip::showDetailBtnClicked);
    tipTextUp_ = makeTipLabel({54, 5, 280, 18}, 15, ui::Color::black(), kNoNetworkTitle);
    tipTextDown_ = makeTipLabel({54, 24, 280, 18}, 12, ui::Color::rgba(0.70, 0.71, 0.73), kNoNetworkDetail);
    tipLabel_ = makeTipLabel({0, 0, width, 20}, 15, ui::Color::lightGray(), kTipPageText);
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setCenter({static_cast<double>(ZQCScreenWidth() / 2), 235});
    // Only the page form uses this label, so a new tip starts out looking like the bar.
    tipLabel_->setHidden(true);

    // The order of adding is the order of drawing: the background goes first so that the rest lies
    // over it.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             bgImageView_, tipImageView_, showDetailBtn_, tipTextUp_, tipTextDown_, tipLabel_})
        addSubview(part);

    // The callback captures a plain this and relies on the weak reference passed beside it to tie
    // it to the tip's lifetime.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kReachabilityChangedNotification, nullptr,
        [this](const base::Notification& notification) { internetAccessChanged(notification); });
}

void ZQCCannotAccessInternetTip::setButtonAction(void (ZQCCannotAccessInternetTip::*action)()) {
    // The old action must go first. Otherwise a tip shown as a bar and then as a page would open
    // the network details and reload on the same tap.
    showDetailBtn_->removeTarget(nullptr, ui::ControlEvent::TouchUpInside);
    showDetailBtn_->addTarget(
        base::weakFrom(*this), [this, action](ui::Control&, const ui::Event&) { (this->*action)(); },
        ui::ControlEvent::TouchUpInside);
}

void ZQCCannotAccessInternetTip::setOffsetY(double y) {
    auto frame = this->frame();
    frame.origin.y = y;
    setFrame(frame);
}

// Sets the size only. The origin stays, which is how a value given to setOffsetY() lasts through a
// later showing.
void ZQCCannotAccessInternetTip::placeHorizontally(double width, double height) {
    auto frame = this->frame();
    frame.size = {width, height};
    setFrame(frame);
}

void ZQCCannotAccessInternetTip::fadeIn(double duration) {
    // Set outside the animation, so the fade starts from fully transparent even if the tip was
    // visible.
    setAlpha(0);
    ui::ViewAnimation::animate(duration, [this] { setAlpha(1); });
}

void ZQCCannotAccessInternetTip::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view)
        return;
    double width = tipScreenWidth();
    inEmptyView_ = false;
    placeHorizontally(frame().size.width, 47);
    parentView_ = view;

    // From here on everything the page form may have changed is set back, since the same subviews
    // serve both forms.
    tipImageView_->setHidden(false);
    tipTextUp_->setHidden(false);
    tipTextDown_->setHidden(false);
    tipLabel_->setHidden(true);

    bgImageView_->setBackgroundColor(ui::Color::clear());
    bgImageView_->setImage(ZQCSkinImage::imageForKey("bg_no_network"));
    bgImageView_->setFrame({0, 0, width, 47});
    bgImageView_->setCenter({static_cast<double>(ZQCScreenWidth() / 2), 24});

    showDetailBtn_->setFrame({width - 85, 9, 74, 27});
    showDetailBtn_->titleLabel()->setFont(ui::Font::systemFont(13));
    showDetailBtn_->setTitleColor(kDetailTitleColor);
    showDetailBtn_->setTitle(kDetailTitle);
    setButtonAction(&ZQCCannotAccessInternetTip::showDetailBtnClicked);

    // A missing network is tested before a server problem, so it wins when both hold. The button
    // is offered only for the missing network.
    if (internetNotAccessible()) {
        tipTextUp_->setText(kNoNetworkTitle);
        tipTextDown_->setText(kNoNetworkDetail);
        showDetailBtn_->setHidden(false);
    } else if (socketNotUsable()) {
        tipTextUp_->setText(kNoServerTitle);
        tipTextDown_->setText(kNoServerDetail);
        showDetailBtn_->setHidden(true);
    }

    // Makes the completion of any running fade-out stale. If that fade began at generation 3, this
    // showing makes it 4, and the completion finds the mismatch and leaves the tip in place.
    ++showGeneration_;
    dismissing_ = false;
    view->addSubview(sharedView());
    fadeIn(kFadeInDuration);
    showed_ = true;
}

void ZQCCannotAccessInternetTip::showInEmptyView(const std::shared_ptr<ui::View>& view) {
    if (!view)
        return;
    double width = tipScreenWidth();
    double halfWidth = static_cast<double>(ZQCScreenWidth() / 2);
    // Remembered for internetAccessChanged(), which asks the delegate to reload when the network
    // returns to a tip in page form.
    inEmptyView_ = true;
    parentView_ = view;
    placeHorizontally(width, static_cast<double>(ZQCScreenHeight()));

    tipImageView_->setHidden(true);
    tipTextUp_->setHidden(true);
    tipTextDown_->setHidden(true);
    tipLabel_->setHidden(false);

    bgImageView_->setImage(ZQCSkinImage::imageForKey("pic_no_network"));
    bgImageView_->setFrame({0, 0, 134, 122});
    bgImageView_->setCenter({halfWidth, 150});

    showDetailBtn_->setFrame({0, 0, 300, 46});
    showDetailBtn_->setCenter({halfWidth, 280});
    showDetailBtn_->setTitle(kReloadTitle);
    showDetailBtn_->setTitleColor(kReloadTitleColor);
    // The highlighted colour is set apart from the normal one, which alone would not change while
    // the button is pressed.
    showDetailBtn_->setTitleColor(kReloadHighlightedColor, ui::ControlState::Highlighted);
    showDetailBtn_->titleLabel()->setFont(ui::Font::systemFont(15));
    setButtonAction(&ZQCCannotAccessInternetTip::refreshBtnClicked);

    // A tip still in a view (being dismissed, or shown in another form)
    // does not fade in again; one that is fading out comes back at once.
    bool wasInView = superview() != nullptr;
    // Like wasInView, this must be read before the lines below: they clear dismissing_ and give
    // the tip a parent, after which the earlier state is lost.
    bool wasFadingOut = dismissing_;
    ++showGeneration_;
    dismissing_ = false;
    view->addSubview(sharedView());
    if (!wasInView)
        fadeIn(kFadeInDuration);
    else if (wasFadingOut)
        ui::ViewAnimation::performWithoutAnimation([this] { setAlpha(1); });
    showed_ = true;
}

void ZQCCannotAccessInternetTip::show() {
    // Does nothing while the network is up, unlike showInView() and showInEmptyView(), which leave
    // that test to their callers.
    if (!internetNotAccessible())
        return;
    auto windows = ui::Application::shared().windows();
    // Searches from the end of the list for a window at the normal level, passing over those at
    // other levels. If there is none, nothing is shown.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() != ui::Window::LevelNormal)
            continue;
        // The subviews are not rearranged here, so the tip appears in the form it last had.
        ++showGeneration_;
        dismissing_ = false;
        (*it)->addSubview(sharedView());
        fadeIn(1.0);
        showed_ = true;
        return;
    }
}

void ZQCCannotAccessInternetTip::removeFromView(const ui::View* view) {
    // Acts only for the view given to the latest showing in a view. The null test is needed
    // because an expired or cleared parentView_ also yields null and would match.
    if (view && view == parentView_.lock().get())
        removeFromSuperview();
}

void ZQCCannotAccessInternetTip::dismiss(bool animated) {
    // A fade-out already under way runs to its end; a second call does not restart it or cut it
    // short.
    if (!showed_ || dismissing_)
        return;
    parentView_.reset();
    if (!animated) {
        showed_ = false;
        removeFromSuperview();
        return;
    }
    // showed_ stays true until the fade ends, so for that time this flag is what tells a leaving
    // tip from a standing one.
    dismissing_ = true;
    uint64_t generation = showGeneration_;
    ui::ViewAnimation::animate(
        kFadeOutDuration, 0, 0, [this] { setAlpha(0); },
        [weak = base::weakFrom(*this), generation](bool) {
            // Only a weak reference is held, so a pending fade does not keep the tip alive.
            auto tip = weak.lock();
            // Shown again meanwhile: the new showing stands.
            if (!tip || tip->showGeneration_ != generation)
                return;
            tip->showed_ = false;
            tip->dismissing_ = false;
            tip->removeFromSuperview();
        });
}

void ZQCCannotAccessInternetTip::internetAccessChanged(const base::Notification& notification) {
    auto notifier = notification.objectAs<net::Reachability>();
    // Other Reachability objects may post the same notification. Only the one watching the general
    // internet connection counts.
    if (!notifier || notifier != ZQCReachabilityService::sharedInstance()->internetReach())
        return;
    // Losing the network is ignored here; this handler never puts a tip up.
    if (notifier->currentStatus() == net::NetworkStatus::NotReachable)
        return;
    // The delegate is asked to reload before the tip starts to fade. forceRefresh_ gives the bar
    // form the same treatment.
    if (inEmptyView_ || forceRefresh_)
        refreshBtnClicked();
    dismiss(true);
}

void ZQCCannotAccessInternetTip::refreshBtnClicked() {
    // If the delegate has gone, the tap has no effect.
    if (auto delegate = delegate_.lock())
        delegate->refreshBtnClickInAccessInternetTip();
}

void ZQCCannotAccessInternetTip::showDetailBtnClicked() {
    // Reached from the button in bar form. ZQCBaseViewController answers by pushing the internet
    // setup screen.
    if (auto delegate = delegate_.lock())
        delegate->detailBtnClickInAccessInternetTip();
}
