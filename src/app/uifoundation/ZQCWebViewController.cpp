/*
 * Builds and runs the in-app web page screen, from address to teardown. The static push and
 * present functions check the address, wrap it through ZQCWebNavigation::checkUrl and set the
 * screen's flags before handing it over. loadView then builds the page view, navigation bar and
 * hidden overlays and starts the load. Landscape and full-screen display are applied on appearing
 * and undone on disappearing, because they change the status bar and the navigation controller,
 * which other screens share. The left bar button goes back inside the page first and leaves the
 * screen only when no history remains.
 */
#include "app/uifoundation/ZQCWebViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCDragButton.h"
#include "app/uifoundation/ZQCH5GameModel.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"
#include "app/uifoundation/ZQCWebViewClear.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/base/Utf16.h"
#include "platform/base/Url.h"

#include <algorithm>
#include <cmath>
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/web/WebView.h"

namespace {

constexpr ui::AutoresizingMask kFlexibleAll = 0x3f;

bool containsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::shared_ptr<ZQCWebViewController> ZQCWebViewController::create() {
    auto screen = std::shared_ptr<ZQCWebViewController>(new ZQCWebViewController());
    // Done here and not in the constructor, because the registration hands out a weak reference
    // and so needs the shared pointer to exist.
    screen->observeGameShareUpdates();
    return screen;
}

void ZQCWebViewController::observeGameShareUpdates() {
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kGameShareUpdateNotification, nullptr,
        base::bindWeak(*this, &ZQCWebViewController::showShareStatus));
}

// Gives null for anything but an http or https address. Unlike makeScreen, it keeps the address as
// it is, without the URL-check wrapping.
std::shared_ptr<ZQCWebViewController> ZQCWebViewController::create(std::string url) {
    if (!isWebURL(url))
        return nullptr;
    auto screen = create();
    screen->url_ = std::move(url);
    return screen;
}

ZQCWebViewController::ZQCWebViewController() = default;

ZQCWebViewController::~ZQCWebViewController() {
    // Stops the timer and both image loads before the members go. Loads are cancelled by the
    // pointer that identifies them: the screen itself for one, shareLinkLoad_ for the other.
    stopDragTimer();
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
    if (shareLinkLoad_)
        ZQCWebImageManager::sharedInstance()->cancelLoad(shareLinkLoad_.get());
    if (webview_) {
        // The page is replaced by an empty one first; cleanForDealloc then stops the view and
        // drops its delegate.
        webview_->loadHTMLString("", "");
        ZQCWebViewClear::cleanForDealloc(*webview_);
    }
    // The game model is shared by the process, so it is emptied here whichever kind of page was
    // shown.
    ZQCH5GameModel::sharedInstance()->clearData();
}

bool ZQCWebViewController::isWebURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    // A host is required as well as the scheme, so "http:" alone fails, while "HTTPS" passes once
    // lowercased.
    if (!parsed || parsed->host().empty())
        return false;
    std::string scheme = base::lowercase(parsed->scheme());
    return scheme == "http" || scheme == "https";
}

std::shared_ptr<ZQCWebViewController> ZQCWebViewController::makeScreen(const std::string& url, bool showBottomBar) {
    // Only web pages are opened: the URL check would otherwise wrap any
    // scheme into a page of its own.
    if (!isWebURL(url))
        return nullptr;
    std::string checked = ZQCWebNavigation::checkUrl(url);
    // Tested again because the prefix may come from synchronised settings, and the wrapped result
    // need not be a web address.
    if (!isWebURL(checked))
        return nullptr;
    auto screen = create();
    screen->url_ = std::move(checked);
    screen->hiddenToolBar_ = !showBottomBar;
    return screen;
}

// The full form that the other push functions call. It returns false, with nothing pushed, when
// there is no navigation controller or the address is refused; true means the screen was pushed,
// not that the page loaded.
bool ZQCWebViewController::pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::string& url, bool showBottomBar,
                                                 const std::shared_ptr<ui::ViewController>& source, bool isGameUrl) {
    if (!navigation)
        return false;
    auto screen = makeScreen(url, showBottomBar);
    if (!screen)
        return false;
    screen->isGameUrl_ = isGameUrl;
    screen->fromViewController_ = source;
    // Read from the address as passed in, not from screen->url_, where the wrapping may have
    // escaped the marks. The flags must be set before the push, since buildNavigationBar and
    // viewDidLoad read isGameUrl_.
    auto flags = ZQCWebNavigation::pageFlagsOf(url);
    if (flags.isGame) {
        // The address can turn game mode on but not off: isGameUrl given as true stays true
        // without the mark.
        screen->isGameUrl_ = true;
        screen->showScreenLandscape_ = flags.landscape;
        if (flags.fullScreen) {
            screen->showScreenFull_ = true;
            // Full screen overrules showBottomBar.
            screen->hiddenToolBar_ = true;
        }
    }
    // A landscape page is pushed without animation, a portrait one with it.
    navigation->pushViewController(screen, !screen->showScreenLandscape_);
    return true;
}

bool ZQCWebViewController::pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::string& url, bool showBottomBar) {
    return pushWebViewController(navigation, url, showBottomBar, nullptr, false);
}

bool ZQCWebViewController::pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::string& url,
                                                 const std::shared_ptr<ui::ViewController>& source) {
    return pushWebViewController(navigation, url, true, source, false);
}

bool ZQCWebViewController::pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::string& url) {
    return pushWebViewController(navigation, url, true, nullptr, false);
}

bool ZQCWebViewController::pushGameWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                     const std::string& url) {
    return pushWebViewController(navigation, url, false, nullptr, true);
}

bool ZQCWebViewController::presentWebViewController(const std::shared_ptr<ui::ViewController>& presenter,
                                                    const std::string& url, bool showBottomBar) {
    if (!presenter)
        return false;
    auto screen = makeScreen(url, showBottomBar);
    if (!screen)
        return false;
    // Tells the bar buttons to dismiss the screen instead of popping it. The navigation controller
    // made for it on the next line gives the screen a bar for those buttons.
    screen->isPresentViewController_ = true;
    ZQCCategory::safePresentModalViewController(*presenter, ui::NavigationController::create(screen), true);
    return true;
}

// The order counts: setWebView must come before loadURL, which does nothing without a web view,
// and the hint view and drag button are added after the page so that they lie above it. Both start
// hidden.
void ZQCWebViewController::loadView() {
    auto root = ui::View::create(ui::Screen::main().bounds());
    root->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    setView(root);

    auto web = ui::WebView::create(root->bounds());
    web->setAutoresizingMask(kFlexibleAll);
    web->setScalesPageToFit(true);
    web->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    web->setAllowsInlineMediaPlayback(true);
    root->addSubview(web);
    setWebView(web);
    buildNavigationBar();
    // A screen made by create() without an address has nothing to load yet and stays blank.
    if (!url_.empty())
        loadURL(url_);

    nodataHintView_ = ZQCNoDataView::create(root->bounds());
    nodataHintView_->setAutoresizingMask(kFlexibleAll);
    nodataHintView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    nodataHintView_->setImage(ZQCSkinImage::imageForKey("pic_emotion08"));
    nodataHintView_->hintLabel()->setHidden(true);
    nodataHintView_->setSubHintGap(30);
    nodataHintView_->setDelegate(base::weakFrom(*this));
    nodataHintView_->setHidden(true);
    root->addSubview(nodataHintView_);

    dragButton_ = ZQCDragButton::create({5, 100, 50, 50});
    dragButton_->setHidden(true);
    dragButton_->setBackgroundColor(ui::Color::clear());
    dragButton_->setImage(ZQCSkinImage::imageForKey("btn_game_dim"));
    dragButton_->setIsAdsorbEnable(true);
    dragButton_->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { dragButtonClick(); },
                           ui::ControlEvent::TouchUpInside);
    root->addSubview(dragButton_);
}

void ZQCWebViewController::setWebView(std::shared_ptr<ui::WebView> view) {
    // A view that is being replaced loses its delegate, so its late callbacks cannot reach this
    // screen. Setting the same view again skips this step.
    if (webview_ && webview_ != view)
        webview_->setDelegate({});
    webview_ = std::move(view);
    if (webview_)
        webview_->setDelegate(base::weakFrom(*this));
}

void ZQCWebViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    // A game page hides the toolbar whatever the caller asked for, and turns both slide settings
    // off.
    if (isGameUrl_) {
        hiddenToolBar_ = true;
        setIsSlideEnabled(false);
        setSlideBackEnabled(false);
    }
}

void ZQCWebViewController::buildNavigationBar() {
    auto weak = base::weakFrom(*this);
    auto left = ZQCNavigationCustomItem::itemWithImage("icon_back_bar", ZQCNavigationItemTypeLeft);
    left->contentBarItem()->addTarget(weak, [this](ui::Control&, const ui::Event&) {
        // Tested at the tap, not when the bar is built. Both branches go back in the page history
        // first; they differ in how they leave the screen, by dismissing or by popping.
        if (isPresentViewController_)
            dismissOrReturnWebViewController();
        else
            returnLastViewOrWebView();
    }, ui::ControlEvent::TouchUpInside);
    left->setItemWithNavigationItem(*navigationItem());

    // Game pages get a refresh button alone on the right and return early, so popButton_ stays
    // null for them and must be checked before use.
    if (isGameUrl_) {
        refreshGameButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 40, 44});
        auto image = ZQCSkinImage::imageForKey("icon_game_bar_refresh");
        refreshGameButton_->setImage(image);
        refreshGameButton_->addTarget(weak, [this](ui::Control&, const ui::Event&) { refreshGame(); },
                                      ui::ControlEvent::TouchUpInside);
        ZQCCategory::setRightBarItem(*this, refreshGameButton_);
        return;
    }
    // Two 44-wide buttons side by side make the 88-wide container, which goes in as one right
    // item.
    auto pair = ui::View::create({0, 0, 88, 44});
    auto close = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 44});
    close->setImage(ZQCSkinImage::imageForKey("icon_nav_close"));
    close->addTarget(weak, [this](ui::Control&, const ui::Event&) {
        // Unlike the left button, this one leaves at once, however much page history there is.
        if (isPresentViewController_)
            dismissWebViewController();
        else
            returnLastView();
    }, ui::ControlEvent::TouchUpInside);
    auto share = ui::Button::create(ui::ButtonType::Custom, {44, 0, 44, 44});
    share->setImage(ZQCSkinImage::imageForKey("icon_nav_share"));
    pair->addSubview(close);
    pair->addSubview(share);
    // Kept in step with the history for a container that places it.
    popButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 44});
    popButton_->setImage(ZQCSkinImage::imageForKey("icon_nav_close"));
    popButton_->setHidden(true);
    popButton_->addTarget(weak, [this](ui::Control&, const ui::Event&) { returnLastView(); },
                          ui::ControlEvent::TouchUpInside);
    ZQCCategory::setRightBarItem(*this, pair);
}

void ZQCWebViewController::setNavigationTitle(const std::string& title) {
    ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), title, ZQCNavigationItemTypePlainTitle);
}

std::string ZQCWebViewController::currentAddress() const {
    // Empty means that there is no web view or that it has no request yet; refresh() relies on
    // this to spot a page that never loaded.
    if (!webview_)
        return {};
    auto request = webview_->request();
    return request ? request->url : std::string();
}

void ZQCWebViewController::loadURL(std::string_view address) {
    // An address that does not parse is dropped silently. No scheme test or URL-check wrapping
    // happens here, so callers must have done both.
    if (!webview_ || !base::Url::parse(address))
        return;
    webview_->loadRequest(ui::WebRequest{std::string(address), {}});
}

void ZQCWebViewController::refresh() {
    if (!webview_)
        return;
    // A page that never loaded (the first load failed) has no address: load
    // the screen's own address again instead of doing nothing.
    if (currentAddress().empty()) {
        if (!url_.empty())
            loadURL(url_);
        return;
    }
    webview_->reload();
}

void ZQCWebViewController::goBack() {
    if (webview_ && webview_->canGoBack())
        webview_->goBack();
}

void ZQCWebViewController::goForward() {
    if (webview_ && webview_->canGoForward())
        webview_->goForward();
}

void ZQCWebViewController::stop() {
    if (webview_)
        webview_->stopLoading();
}

void ZQCWebViewController::returnLastView() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
    // Posted even when there is no navigation controller and nothing was popped. Going back inside
    // the page does not post it.
    base::NotificationCenter::defaultCenter().post(kReturnLastNotification);
}

void ZQCWebViewController::returnLastViewOrWebView() {
    if (webview_ && webview_->canGoBack())
        webview_->goBack();
    else
        returnLastView();
}

void ZQCWebViewController::dismissOrReturnWebViewController() {
    // The same choice as in returnLastViewOrWebView, but for a presented screen: with no history
    // left it is dismissed, and kReturnLastNotification is not posted.
    if (webview_ && webview_->canGoBack())
        webview_->goBack();
    else
        ZQCCategory::safeDismissModalViewControllerAnimated(*this, true);
}

void ZQCWebViewController::dismissWebViewController() {
    dismissViewController(true);
}

bool ZQCWebViewController::isLiveURL(std::string_view address) const {
    if (address.empty())
        return false;
    return containsText(currentAddress(), "zqlive=1");
}

ui::InterfaceOrientationMask ZQCWebViewController::supportedInterfaceOrientations() const {
    // Portrait even for landscape games, because applyOrientation makes the landscape look itself
    // by turning the navigation controller's view.
    return ui::InterfaceOrientations::Portrait;
}

void ZQCWebViewController::applyOrientation(bool landscape) {
    auto navigation = navigationController();
    auto& application = ui::Application::shared();
    // Measured before the status bar turns, so the frame below uses the size as it stood before
    // the change.
    double width = static_cast<double>(ZQCScreenWidth());
    double height = static_cast<double>(ZQCScreenHeight());
    application.setStatusBarOrientation(landscape ? ui::InterfaceOrientation::LandscapeRight
                                                   : ui::InterfaceOrientation::Portrait,
                                        true);
    if (navigation) {
        // Landscape is a quarter turn (M_PI / 2) of the whole navigation view, bar included; the
        // identity transform takes it back.
        navigation->view()->setTransform(landscape ? ui::AffineTransform::rotation(M_PI / 2)
                                                   : ui::AffineTransform::identity());
        navigation->view()->setFrame({0, 0, width, height});
    }
    // Both slide settings are off while the view is turned and on again in portrait.
    setIsSlideEnabled(!landscape);
    setSlideBackEnabled(!landscape);
}

// Brings the display in line with showScreenLandscape_ and showScreenFull_ in both directions, so
// it also restores portrait and the bars once the flags are cleared. Change the flags first, then
// call this.
void ZQCWebViewController::updateScreenState() {
    applyOrientation(showScreenLandscape_);
    auto navigation = navigationController();
    auto& application = ui::Application::shared();
    if (showScreenFull_) {
        application.setStatusBarHidden(true);
        if (navigation)
            navigation->setNavigationBarHidden(true);
        showDragButton(true);
        // With the bars gone the page takes the full bounds. The isViewLoaded test keeps view()
        // from being asked for before loadView has run.
        if (webview_ && isViewLoaded())
            webview_->setFrame(view()->bounds());
    } else {
        application.setStatusBarHidden(false);
        if (navigation)
            navigation->setNavigationBarHidden(false);
        showDragButton(false);
    }
    hiddenToolBar_ = true;
}

void ZQCWebViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    // A previous screen may have left the bar hidden, so it is shown first; the full-screen branch
    // below hides it again and must therefore come later.
    if (navigation && navigation->isNavigationBarHidden())
        navigation->setNavigationBarHidden(false);
    // viewWillDisappear blanks the title, so it has to be set again on each return to the screen.
    if (!shareTitle_.empty())
        setNavigationTitle(shareTitle_);
    // Only landscape is applied again; a portrait page leaves the orientation and slide settings
    // as they are.
    if (showScreenLandscape_)
        applyOrientation(true);
    if (showScreenFull_) {
        ui::Application::shared().setStatusBarHidden(true);
        if (navigation)
            navigation->setNavigationBarHidden(true);
        showDragButton(true);
        // Paired with stopDragTimer in viewWillDisappear and in the destructor.
        startDragTimer();
    }
    if (webview_ && isLiveURL(currentAddress()))
        webview_->stringByEvaluatingJavaScript("window.zqVideo.play()");
}

void ZQCWebViewController::viewWillDisappear(bool animated) {
    auto navigation = navigationController();
    // Undoes the turn on the shared navigation view, or the next screen would be shown rotated.
    // The flag itself stays set, so viewWillAppear can turn the view again on return.
    if (showScreenLandscape_) {
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait, true);
        if (navigation) {
            navigation->view()->setTransform(ui::AffineTransform::identity());
            navigation->view()->setFrame(
                {0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
        }
    }
    if (showScreenFull_) {
        // Gives the status and navigation bars back to the next screen; showScreenFull_ is kept
        // for the same reason.
        ui::Application::shared().setStatusBarHidden(false);
        if (navigation)
            navigation->setNavigationBarHidden(false);
    }
    stopDragTimer();
    // A live page's video is paused while the screen is away and played again by viewWillAppear.
    if (webview_ && isLiveURL(currentAddress()))
        webview_->stringByEvaluatingJavaScript("window.zqVideo.pause()");
    setNavigationTitle("");
    ZQCSlideBackViewController::viewWillDisappear(animated);
}
