/*
 * Runs the page that offers login, registration or a visit without an account, and can show a
 * share-login wait in place of the first two buttons. The static show functions create the page
 * and push it unless one is already on top. Its buttons reach the rest of the application through
 * an installed host that is held weakly and may be gone. A visit pops the page at once, while an
 * account update that finds a login schedules a delayed pop and an intro check. The share-login
 * flag must be set before the view loads, because viewDidLoad() reads it to build those parts.
 */
#include "app/login/ZQCForceLoginViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/login/ZQCForceLoginHost.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/Resolutions.h"
#include "mxp/ui/controls/MXPLabel.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

namespace {

constexpr double kSideInset = 15;
constexpr double kButtonHeight = 44;
constexpr double kButtonBottom = 30;
constexpr double kButtonFontSize = 16;
constexpr double kVisitorWidth = 90;
constexpr double kVisitorHeight = 25;
constexpr double kVisitorGap = 26;
constexpr double kVisitorFontSize = 14;
constexpr double kArrowWidth = 10;
constexpr double kArrowHeight = 15;
constexpr double kArrowRight = 10;
constexpr double kArrowTop = 5;
constexpr double kSpinnerSide = 44;
constexpr double kSpinnerAbove = 20;
constexpr double kSpinnerOverlap = 14;
constexpr double kPromptAbove = 38;
constexpr double kPromptFontSize = 15;
constexpr double kPromptNameFontSize = 12;
constexpr int32_t kStatType = 2;
constexpr ui::EdgeInsets kButtonCaps{22, 10, 22, 9};

// The static inside the function is built on first use, so setHost() works however early it is
// called. Being weak, it leaves the host's lifetime to its owner.
std::weak_ptr<ZQCForceLoginHost>& installedHost() {
    static std::weak_ptr<ZQCForceLoginHost> host;
    return host;
}

// Null before setHost() or once the host is gone, so callers test it. The strong pointer returned
// keeps the host alive while they use it.
std::shared_ptr<ZQCForceLoginHost> forceLoginHost() {
    return installedHost().lock();
}

std::shared_ptr<const ui::Image> buttonImage(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), kButtonCaps);
}

// Frame and target are left to the caller, so the login, register and cancel buttons can share one
// look.
std::shared_ptr<ui::Button> bottomButton(const char* title, const char* normal, const char* selected,
                                         const ui::Color& titleColor) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundImage(buttonImage(normal));
    button->setBackgroundImage(buttonImage(selected), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    button->setTitle(std::string(title));
    button->setTitleColor(titleColor);
    return button;
}

// The class name of a page, read at run time: member pages are known by
// name only.
std::string pageClassName(const ui::ViewController& page) {
    // typeid on a reference to a polymorphic object gives its real class, not ViewController. A
    // class inside a namespace would read with its prefix and not match the plain names compared
    // below.
    const char* mangled = typeid(page).name();
    int status = 0;
    // The demangler returns malloc memory, so the text is copied into a string and then freed. If
    // it fails, the mangled name is used instead.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// The match is on the exact name: a subclass does not count, and renaming either class means
// changing the text here too.
bool isMemberPage(const ui::ViewController& page) {
    const auto name = pageClassName(page);
    return name == "ZQCVipPrivilegeViewController" || name == "ZQCMemberStoreViewController";
}

// The tab bar is known by its name and the login page by its type. These are the pages
// afterForceLoginAppear() leaves in the stack.
bool keepsOverMemberPages(const ui::ViewController& page) {
    return pageClassName(page) == "ZQCTabBarController" || dynamic_cast<const ZQCForceLoginViewController*>(&page);
}

std::shared_ptr<MXPLabel> promptLabel(const std::string& text, const ui::Font& font, const ui::Color& color) {
    auto label = MXPLabel::create();
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextColor(color);
    label->setText(text);
    // Sizing comes after font and text, since buildShareLoginView() adds up the resulting widths
    // to centre the line.
    label->sizeToFit();
    return label;
}

} // namespace

void ZQCForceLoginViewController::setHost(std::weak_ptr<ZQCForceLoginHost> host) {
    installedHost() = std::move(host);
}

std::shared_ptr<ZQCForceLoginViewController> ZQCForceLoginViewController::create() {
    std::shared_ptr<ZQCForceLoginViewController> page(new ZQCForceLoginViewController());
    // The page listens from its creation, not from viewDidLoad(), so a login that happens before
    // its view loads is heard too. The block takes a raw pointer because a shared one would keep
    // the page alive.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*page), ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
        [raw = page.get()](const base::Notification&) { raw->handleAccoutInfoUpdatingNotification(); });
    return page;
}

void ZQCForceLoginViewController::showForceLoginWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, bool animated) {
    showForceLoginWithNavigationController(navigation, animated, false);
}

void ZQCForceLoginViewController::showShareLoginWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, bool animated) {
    showForceLoginWithNavigationController(navigation, animated, true);
}

void ZQCForceLoginViewController::showForceLoginWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, bool animated, bool showShareLogin) {
    if (!navigation)
        return;
    // Only the top page is checked: a forced login page deeper in the stack does not prevent a new
    // one.
    if (std::dynamic_pointer_cast<ZQCForceLoginViewController>(navigation->topViewController()))
        return;
    auto page = create();
    // The flag is set before the push because the push can load the view, and viewDidLoad() builds
    // the share-login parts only if the flag is already on.
    page->setShowShareLogin(showShareLogin);
    page->setNaviController(navigation);
    navigation->pushViewController(page, animated);
}

// Clears member pages from under the login page. If one is found, everything but the tab bar and
// forced login pages goes: tab bar, forum, member store, login becomes tab bar, login. Without a
// member page the stack stays as it is.
void ZQCForceLoginViewController::afterForceLoginAppear() {
    auto host = forceLoginHost();
    auto navigation = host ? host->forceLoginNavigationController() : nullptr;
    if (!navigation)
        return;
    // A member page may sit anywhere in the stack, so the kept list is built in the same pass and
    // simply discarded if none turns up.
    bool memberPageFound = false;
    std::vector<std::shared_ptr<ui::ViewController>> kept;
    for (const auto& page : navigation->viewControllers()) {
        if (!page)
            continue;
        memberPageFound = memberPageFound || isMemberPage(*page);
        if (keepsOverMemberPages(*page))
            kept.push_back(page);
    }
    if (memberPageFound)
        navigation->setViewControllers(std::move(kept), false);
}

bool ZQCForceLoginViewController::isIntroDue(const std::optional<std::string>& isFirstShowIntro) {
    // This tests for a difference, not for an older version: any stored text other than
    // kIntroVersion makes the intro due, and so does no text at all.
    return !isFirstShowIntro || *isFirstShowIntro != kIntroVersion;
}

std::string ZQCForceLoginViewController::backgroundImageKey() {
    // The iPad test comes first, so the resolution type matters only on other devices. A type not
    // listed below gets the 640x960 picture.
    if (Hardware::isIpad())
        return "bg_force_login_852x1136";
    const auto type = Resolutions::resolution();
    if (type == 3 || type == 6 || type == 7)
        return "bg_force_login_640x1136";
    return "bg_force_login_640x960";
}

void ZQCForceLoginViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));

    bgImageView_ = ui::ImageView::create(view()->bounds());
    bgImageView_->setImage(ZQCSkinImage::imageForKey(backgroundImageKey()));
    // Aspect fit keeps the picture's proportions and can leave bare bands at its edges, which the
    // background colour then fills.
    if (Hardware::isIphone6OrPlus()) {
        bgImageView_->setBackgroundColor(ZQCResColor::contColorForKey("A"));
        bgImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    }
    view()->addSubview(bgImageView_);

    using ZQCResColor::ColorType;
    registerButton_ = bottomButton(kRegisterTitle, "btn_register_n", "btn_register_s",
                                   ZQCResColor::colorForKey("B", ColorType::Content, 1, true));
    registerButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { onRegisterButtonPressed(); }, ui::ControlEvent::TouchUpInside);
    loginButton_ = bottomButton(kLoginTitle, "btn_login_n", "btn_login_s",
                                ZQCResColor::colorForKey("I", ColorType::Content, 1, true));
    loginButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { onLoginButtonPressed(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(registerButton_);
    view()->addSubview(loginButton_);

    visitorButton_ = ui::Button::create(ui::ButtonType::Custom);
    visitorButton_->setBackgroundColor(ui::Color::clear());
    visitorButton_->titleLabel()->setFont(ui::Font::systemFont(kVisitorFontSize));
    visitorButton_->setTitle(std::string(kVisitorTitle));
    visitorButton_->setTitleColor(ZQCResColor::colorForKey("A", ColorType::LinkTip, 1, true));
    visitorButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { onVisitButtonPressed(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(visitorButton_);
    // All three buttons must exist by now, as layoutButtons() uses each without a check. It must
    // also run before buildShareLoginView(), which copies the login button's frame.
    layoutButtons();
    // The frame is in the visitor button's own coordinates: x is 90 - 10 = 80, so the arrow ends
    // at the right edge, and from y 5 to 20 it is centred in the height of 25.
    auto arrow = ui::ImageView::create(ui::Rect(kVisitorWidth - kArrowRight, kArrowTop, kArrowWidth, kArrowHeight));
    arrow->setImage(ZQCSkinImage::imageForKey("icon_start_page_arrow"));
    visitorButton_->addSubview(arrow);

    if (showShareLogin_)
        buildShareLoginView();
    setSlideBackEnabled(false);
}

void ZQCForceLoginViewController::layoutButtons() {
    const auto bounds = view()->bounds();
    // Three insets are taken off: left edge, middle gap and right edge. For bounds of 320 by 480
    // the width is (320 - 45) / 2 = 137.5 and the top 480 - 30 - 44 = 406. Register starts at x 15
    // and login at 167.5, which leaves 15 between them; the visitor button sits at x 115, y 355.
    const double width = (bounds.size.width - 3 * kSideInset) / 2;
    const double top = bounds.size.height - kButtonBottom - kButtonHeight;
    registerButton_->setFrame(ui::Rect(kSideInset, top, width, kButtonHeight));
    loginButton_->setFrame(ui::Rect(bounds.size.width - kSideInset - width, top, width, kButtonHeight));
    visitorButton_->setFrame(ui::Rect((bounds.size.width - kVisitorWidth) / 2, top - kVisitorGap - kVisitorHeight,
                                      kVisitorWidth, kVisitorHeight));
}

void ZQCForceLoginViewController::buildShareLoginView() {
    const auto bounds = view()->bounds();
    // The cancel button takes over the login button's place, and the spinner and prompt are
    // measured from the same frame.
    const auto cancelFrame = loginButton_->frame();
    btnCancelShareLogin_ = bottomButton(kCancelTitle, "btn_login_n", "btn_login_s", ui::Color::opaqueWhite());
    btnCancelShareLogin_->setFrame(cancelFrame);
    btnCancelShareLogin_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { onCancelShareLoginBtnPressed(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnCancelShareLogin_);

    indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    // The spinner ends 14 to the right of the cancel button's left edge and 20 above its top. With
    // that button at x 167.5, y 406, it starts at 137.5, 342.
    indicatorView_->setFrame(ui::Rect(cancelFrame.origin.x + kSpinnerOverlap - kSpinnerSide,
                                      cancelFrame.origin.y - kSpinnerAbove - kSpinnerSide, kSpinnerSide, kSpinnerSide));
    indicatorView_->setHidesWhenStopped(true);
    view()->addSubview(indicatorView_);
    SafeAnimation::safeStartAnimating(*indicatorView_);

    // No caller hands the page an account name: only the fixed text shows.
    const std::string name;
    const auto promptColor = ZQCResColor::contColorForKey("C");
    labelShareLoginLeft_ = promptLabel(MXPExtension::trimWhitespace(name).empty() ? "" : kShareLoginLeft,
                                       ui::Font::systemFont(kPromptFontSize), promptColor);
    labelShareLoginCenter_ =
        promptLabel(name, ui::Font::systemFont(kPromptNameFontSize), ZQCResColor::linkTipColorForKey("C"));
    labelShareLoginRight_ = promptLabel(kShareLoginRight, ui::Font::systemFont(kPromptFontSize), promptColor);
    // The three labels form one line that is centred as a whole. Widths adding up to 201 in a view
    // 320 wide give 59.5, which floor turns into 59 so that the line starts on a whole point.
    const double total = labelShareLoginLeft_->frame().size.width + labelShareLoginCenter_->frame().size.width +
                         labelShareLoginRight_->frame().size.width;
    double left = std::floor((bounds.size.width - total) / 2);
    const double top = cancelFrame.origin.y - kPromptAbove;
    for (const auto& label : {labelShareLoginLeft_, labelShareLoginCenter_, labelShareLoginRight_}) {
        auto frame = label->frame();
        frame.origin = {left, top};
        label->setFrame(frame);
        // Each label starts where the previous one ends, so the order of the list is the reading
        // order.
        left += frame.size.width;
        view()->addSubview(label);
    }
    // The two buttons are hidden rather than removed, so stopShareLogin() can bring them back with
    // their frames and targets intact.
    loginButton_->setHidden(true);
    registerButton_->setHidden(true);
}

// Can be called in any state, even before the view has loaded or twice in a row, because every
// part is tested before use.
void ZQCForceLoginViewController::stopShareLogin() {
    if (indicatorView_)
        indicatorView_->stopAnimating();
    // The casts give the list a single element type. Each part must leave its superview
    // explicitly: the superview holds its own reference, so resetting the members alone would keep
    // it on screen.
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(btnCancelShareLogin_), std::static_pointer_cast<ui::View>(indicatorView_),
          std::static_pointer_cast<ui::View>(labelShareLoginLeft_),
          std::static_pointer_cast<ui::View>(labelShareLoginCenter_),
          std::static_pointer_cast<ui::View>(labelShareLoginRight_)}) {
        if (part)
            part->removeFromSuperview();
    }
    btnCancelShareLogin_.reset();
    indicatorView_.reset();
    labelShareLoginLeft_.reset();
    labelShareLoginCenter_.reset();
    labelShareLoginRight_.reset();
    // With the flag off, a view that loads only after this call starts with the ordinary buttons.
    showShareLogin_ = false;
    if (loginButton_)
        loginButton_->setHidden(false);
    if (registerButton_)
        registerButton_->setHidden(false);
}

void ZQCForceLoginViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    // This is repeated on every appearance, because viewWillDisappear() may have brought the bar
    // back in between.
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    if (auto host = forceLoginHost())
        host->enableSideMenu(false);
}

void ZQCForceLoginViewController::viewWillDisappear(bool animated) {
    ZQCBaseViewController::viewWillDisappear(animated);
    // The passport's pages presented from here keep the bar hidden under them.
    if (auto presented = std::dynamic_pointer_cast<ui::NavigationController>(presentedViewController())) {
        auto top = presented->topViewController();
        if (std::dynamic_pointer_cast<ZQCPAQILoginViewController>(top) ||
            std::dynamic_pointer_cast<ZQCPAQIRegisterViewController>(top))
            return;
    }
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void ZQCForceLoginViewController::zqcShareLoginFinishedWithSuccessState(bool success) {
    if (success)
        popOut();
    else
        stopShareLogin();
}

// Prefers the controller the page was pushed on and falls back to the one it sits in now. With
// neither there is nothing to pop.
void ZQCForceLoginViewController::popOut() {
    auto navigation = naviController_.lock();
    if (!navigation)
        navigation = navigationController();
    if (!navigation)
        return;
    // The bar is shown here explicitly because viewWillDisappear() leaves it hidden while a
    // passport page covers this one.
    navigation->setNavigationBarHidden(false);
    navigation->popToRootViewController(false);
}

void ZQCForceLoginViewController::onLoginButtonPressed() {
    if (auto host = forceLoginHost())
        host->presentInOwnNavigation(sharedController(), ZQCPAQILoginViewController::create());
}

void ZQCForceLoginViewController::onRegisterButtonPressed() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("notlogin_2", kStatType);
    if (auto host = forceLoginHost())
        host->presentInOwnNavigation(sharedController(), ZQCPAQIRegisterViewController::create());
}

void ZQCForceLoginViewController::onVisitButtonPressed() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("notlogin_1", kStatType);
    // Visitor mode is switched on before the tab change and the refresh message, so whatever they
    // set off already finds it on.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    auto host = forceLoginHost();
    if (host) {
        host->enableSideMenu(false);
        host->selectTabFromForceLogin(kFeaturedTab);
    }
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(kLikedForumsRefreshCommand, base::Value()));
    auto navigation = naviController_.lock();
    if (!navigation)
        return;
    // Every page other than the tab bar and forced login pages is told to make way before anything
    // is popped. With tab bar, composer, login the composer hears it and the stack goes back to
    // its root; with tab bar, login just the top page is popped.
    bool otherFound = false;
    for (const auto& page : navigation->viewControllers()) {
        if (!page || dynamic_cast<ZQCForceLoginViewController*>(page.get()) ||
            pageClassName(*page) == "ZQCTabBarController")
            continue;
        otherFound = true;
        if (host)
            host->leaveForVisitor(*page);
    }
    if (otherFound)
        navigation->popToRootViewController(false);
    else
        navigation->popViewController(false);
}

void ZQCForceLoginViewController::onCancelShareLoginBtnPressed() {
    stopShareLogin();
}

void ZQCForceLoginViewController::handleAccoutInfoUpdatingNotification() {
    // Account updates also arrive when nobody is logged in, and those must leave the page where it
    // is.
    if (!ZQCAccountSettings::checkLogin())
        return;
    auto& loop = base::RunLoop::main();
    // Both delays count from this moment, and each block holds the page weakly, so a timer neither
    // keeps a closed page alive nor touches one that is gone.
    loop.performAfter(kPopOutDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->popOut();
    });
    loop.performAfter(kIntroDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->showIntroView();
    });
}

void ZQCForceLoginViewController::showIntroView() {
    auto host = forceLoginHost();
    // The second test prevents a second intro from being laid over one already showing.
    if (!host || host->isShowingIntroView())
        return;
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    // Missing settings are treated like a missing version, so the intro is due in that case.
    if (isIntroDue(config ? config->isFirstShowIntro : std::nullopt))
        host->showIntroduceView();
}
