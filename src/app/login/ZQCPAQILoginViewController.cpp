/*
 * Hosts the passport login page in a web view and carries each way of logging in to its end.
 * Plugins and notifications report back to the page, which then closes the login stack, pushes a
 * QQ or confirmation page, or opens the user-name alert over the window. WeiXin codes are finished
 * in a second web view that is never added to the page. For the alert, the page is the host: check
 * answers are passed back to it, while fill answers are handled here against the login saved when
 * the alert opened. Callbacks that may come late hold the page weakly, except that a running fill
 * keeps it alive through fillingSelf_.
 */
#include "app/login/ZQCPAQILoginViewController.h"

#include "app/login/ZQCFilledNameLogin.h"
#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/login/ZQCAccountModel.h"
#include "app/login/ZQCAccountReqEventBlock.h"
#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCPAQIPageNavigation.h"
#include "app/login/ZQCPAQIQQLoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/login/ZQCThirdLoginConfirmViewController.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPLog.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/plugins/PAQIHudHelper.h"
#include "paqi/plugins/PAQIRegisterPlugin.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Window.h"

namespace {

struct LoginFillError {
    int64_t number;
    const char* text;
};

// Passport error numbers of a refused name, with the text shown for each. Numbers not listed here
// get kLoginOtherFillError.
constexpr LoginFillError kLoginFillErrors[] = {
    {160111, "用户名已被占用，请重新再试"},
    {160110, "用户名格式错误，请重新再试"},
    {160100, "用户名为空，请重新再试"},
    {160105, "用户名不可用，请重新再试"},
};
constexpr const char* kLoginOtherFillError = "用户名格式错误，请重新再试";

// False for no login, a login without a ticket and an empty ticket alike, so callers may
// dereference the login and its ticket after a true result.
bool loginHasTicket(const std::optional<PAQILoginModel>& login) {
    return login && login->nxuss && !login->nxuss->empty();
}

bool loginNetworkReachable() {
    return ZQCReachabilityService::sharedInstance()->netStatus() != 0;
}
} // namespace

// Observing is a separate step after construction because weakFrom needs an object already owned
// by a shared_ptr.
std::shared_ptr<ZQCPAQILoginViewController> ZQCPAQILoginViewController::create() {
    std::shared_ptr<ZQCPAQILoginViewController> page(new ZQCPAQILoginViewController());
    page->observe();
    return page;
}

void ZQCPAQILoginViewController::pushPaqiLoginViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (navigation)
        navigation->pushViewController(create(), true);
}

// The delegates are cleared before clean so that stopping a web view cannot call back into a
// half-destroyed page. Either view may be null: the main one if the page never loaded, the WeiXin
// one if no code ever came.
ZQCPAQILoginViewController::~ZQCPAQILoginViewController() {
    PAQIMainManager::sharedManager()->clearAllRequest();
    for (const auto& view : {mainWebView_, weixinWebView_}) {
        if (!view)
            continue;
        view->setMainWebViewDelegate({});
        view->setWebViewDelegate({});
        view->clean();
    }
    // The alert sits in the window and not in this page's view, so it would stay on screen after
    // the page is gone unless it is removed here.
    if (noUserAlertView_) {
        noUserAlertView_->setDelagete({});
        noUserAlertView_->removeFromSuperview();
    }
}

// For example, 160111 gives the text for a taken name, while a number such as 1 runs through the
// table and gets the general text.
const char* ZQCPAQILoginViewController::fillNameErrorText(int64_t errorNumber) {
    for (const auto& error : kLoginFillErrors) {
        if (error.number == errorNumber)
            return error.text;
    }
    return kLoginOtherFillError;
}

void ZQCPAQILoginViewController::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    center.addObserverSafely(weak, ZQCLoginNotifications::kHandlePAQIModelSuccess, nullptr,
                             [this](const base::Notification&) { onHandlePAQIModelSuccess(); });
    center.addObserverSafely(weak, ZQCLoginNotifications::kThirdLogin, nullptr,
                             [this](const base::Notification& note) { onThirdLogin(note.objectAs<PAQILoginModel>()); });
    center.addObserverSafely(weak, ZQCLoginNotifications::kFillUname, nullptr,
                             [this](const base::Notification&) { onShowFillUnameView(); });
}

void ZQCPAQILoginViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    const auto bounds = view()->bounds();
    mainWebView_ = PAQIMainWebView::create(bounds);
    // The delegate pointers built in this method share ownership with the controller but point at
    // the base class each receiver expects.
    mainWebView_->setMainWebViewDelegate(
        std::shared_ptr<PAQIMainWebViewDelegate>(sharedController(), static_cast<PAQIMainWebViewDelegate*>(this)));
    view()->addSubview(mainWebView_);
    // Moving the top down and shortening the height by the same amount keeps the bottom edge in
    // place. With a height of 600 and an offset of 64, the view runs from 64 to 600.
    FMExtension::setTop(*mainWebView_, FMExtension::top(*mainWebView_) + upOffset_);
    FMExtension::setHeight(*mainWebView_, FMExtension::height(*mainWebView_) - upOffset_);

    std::weak_ptr<ui::ViewController> self = sharedController();
    controlPlugin_ = PAQIControlPlugin::create();
    controlPlugin_->setWebViewController(self);
    controlPlugin_->setPluginDelegate(std::shared_ptr<ZQCPAQIControlPluginDelegate>(
        sharedController(), static_cast<ZQCPAQIControlPluginDelegate*>(this)));
    mainWebView_->addPlugin(controlPlugin_);
    registerPlugin_ = PAQIRegisterPlugin::create();
    registerPlugin_->setWebViewController(self);
    registerPlugin_->setMainWebView(mainWebView_);
    mainWebView_->addPlugin(registerPlugin_);
    qzonePlugin_ = PAQIQzoneLoginPlugin::create();
    qzonePlugin_->setLoginViewController(self);
    qzonePlugin_->setDelegate(std::shared_ptr<PAQIQzoneLoginPluginDelegate>(
        sharedController(), static_cast<PAQIQzoneLoginPluginDelegate*>(this)));
    mainWebView_->addPlugin(qzonePlugin_);
    // This plugin is a shared instance, so it is not created or added to the web view here; the
    // page only registers itself as its container.
    PAQIWeiXinSSOLoginPlugin::sharedPlugin()->setContainerVC(
        std::shared_ptr<PAQIWeiXinLoginContainer>(sharedController(), static_cast<PAQIWeiXinLoginContainer*>(this)));

    // Loading comes last, so the delegate and plugins are in place before the page can call on
    // them.
    goToLogin();
}

void ZQCPAQILoginViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    // Set up on each appearance, since viewDidDisappear shows the navigation bar again for
    // whatever page follows. The switch handler locks the page for the length of the call, so it
    // survives a change of the navigation stack made by goToRegister.
    ZQCPAQIPageNavigation::showPageBar(
        *this, mainWebView_.get(), kTitle, kSwitchTitle, [this] { onBackButtonClicked(); },
        [weak = base::weakFrom(*this)] {
            if (auto self = weak.lock())
                self->goToRegister();
        });
}

// Also runs when another page is pushed on top, not just when this one closes. The navigation
// controller may already be gone by then, hence the test.
void ZQCPAQILoginViewController::viewDidDisappear(bool animated) {
    ZQCBaseViewController::viewDidDisappear(animated);
    PAQIMainManager::sharedManager()->clearAllRequest();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ZQCPAQIPageNavigation::markPassportFilesExcluded();
}

// Does nothing until viewDidLoad has made the web view.
void ZQCPAQILoginViewController::goToLogin() {
    if (mainWebView_)
        mainWebView_->load(PAQIMainManager::sharedManager()->mainLoginUrl());
}

// switchTo receives a test that recognizes a register page by its type and a factory that makes a
// new one.
void ZQCPAQILoginViewController::goToRegister() {
    ZQCPAQIPageNavigation::switchTo(
        *this,
        [](const ui::ViewController& page) {
            return dynamic_cast<const ZQCPAQIRegisterViewController*>(&page) != nullptr;
        },
        [] { return ZQCPAQIRegisterViewController::create(); });
}

void ZQCPAQILoginViewController::onBackButtonClicked() {
    ZQCPAQIPageNavigation::goBack(*this);
}

void ZQCPAQILoginViewController::controlPluginFinish() {
    ZQCPAQIPageNavigation::closeLoginStack(*this);
}

void ZQCPAQILoginViewController::onHandlePAQIModelSuccess() {
    ZQCPAQIPageNavigation::closeLoginStack(*this);
}

// Every live login page observes this notification, so only the one on top of the stack reacts;
// otherwise the confirmation page could be pushed more than once. The cast is unchecked and relies
// on the observer having passed a PAQILoginModel.
void ZQCPAQILoginViewController::onThirdLogin(const std::shared_ptr<void>& object) {
    auto login = std::static_pointer_cast<PAQILoginModel>(object);
    auto navigation = navigationController();
    if (!login || !navigation || navigation->topViewController().get() != this)
        return;
    ZQCThirdLoginConfirmViewController::pushThirdLoginConfirmViewController(navigation, *login);
}

void ZQCPAQILoginViewController::PAQIQzoneLoginPluginDidClickLogin(PAQIQzoneLoginPlugin&) {
    ZQCPAQIQQLoginViewController::pushQQLoginViewController(navigationController());
}

// An empty code ends in an error toast with nothing loaded. Otherwise the hidden web view, made on
// first use and kept for later codes, loads the bind page, and the load callbacks below end the
// spinner.
void ZQCPAQILoginViewController::onWeiXinResponse(const std::string& code) {
    if (code.empty()) {
        ZQCProgressHUD::showErrorWithStatus(kWeiXinCodeErrorText);
        return;
    }
    if (!weixinWebView_) {
        // The bind page completes the login out of sight.
        weixinWebView_ = PAQIMainWebView::create(view()->bounds());
        weixinWebView_->setMainWebViewDelegate(
            std::shared_ptr<PAQIMainWebViewDelegate>(sharedController(), static_cast<PAQIMainWebViewDelegate*>(this)));
    }
    weixinWebView_->loadWeiXinBindURLWithCode(code);
    // A bind page the passport could not address never loads, so no spinner
    // waits for it.
    if (!weixinWebView_->webView()->isLoading()) {
        ZQCProgressHUD::showErrorWithStatus(kWeiXinFailedText);
        return;
    }
    ZQCProgressHUD::show();
}

// Both web views report to this delegate, so the address tells them apart. Loads of the visible
// login page leave the spinner alone.
void ZQCPAQILoginViewController::paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView& view) {
    if (&view == weixinWebView_.get())
        ZQCProgressHUD::dismiss();
}

void ZQCPAQILoginViewController::paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView& view, const base::Error&) {
    // The error toast takes the spinner's place.
    if (&view == weixinWebView_.get())
        ZQCProgressHUD::showErrorWithStatus(kWeiXinFailedText);
}

// The alert covers the window, and the key window stands in when this page's view is not in one.
// Both tests come before the old alert is dismissed, so a call without a window or login changes
// nothing.
void ZQCPAQILoginViewController::onShowFillUnameView() {
    auto window = view()->window();
    if (!window)
        window = ui::Window::keyWindow();
    const auto login = PAQIMainManager::sharedManager()->currentLoginModel();
    if (!window || !login)
        return;
    dismissFillUNameView();
    // Kept as the login that later checks and fills use, even if the manager's current login
    // changes while the alert is open.
    fillNameLogin_ = login;
    noUserAlertView_ = ZQCNoUserNameAlertView::create(*login);
    noUserAlertView_->setDelagete(std::shared_ptr<ZQCNOUserNameAlertViewDelegate>(
        sharedController(), static_cast<ZQCNOUserNameAlertViewDelegate*>(this)));
    window->addSubview(noUserAlertView_);
}

// Clearing the pointer also makes a check answer that arrives later go unheard, because its
// callback tests for the alert.
void ZQCPAQILoginViewController::dismissFillUNameView() {
    if (noUserAlertView_)
        noUserAlertView_->removeFromSuperview();
    noUserAlertView_.reset();
}

void ZQCPAQILoginViewController::handleFillUNameViewReturnBtnEvent() {
    dismissFillUNameView();
}

// The alert has already started the spinner when it calls this, so the early exits for no network
// and for a missing name or ticket have to take it down.
void ZQCPAQILoginViewController::handleCheckUserNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!loginNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    if (name.empty() || !loginHasTicket(fillNameLogin_)) {
        noUserAlertView_->hideLoadingIndicator();
        return;
    }
    // The model and its event block are made on the first check and reused. The callback holds the
    // page weakly, because the page owns the block and a strong capture would keep both alive.
    if (!checkNameModel_) {
        checkNameModel_ = ZQCAccountModel::create();
        checkNameEvents_ = std::make_shared<ZQCAccountReqEventBlock>(
            [weak = base::weakFrom(*this)](int32_t, const std::shared_ptr<ZQCBaseItem>& item) {
                auto self = weak.lock();
                // An item of another type becomes null in the cast, and the alert then reports it
                // as a network problem.
                if (self && self->noUserAlertView_)
                    self->noUserAlertView_->onCheckUNameAvilableResponse(
                        std::dynamic_pointer_cast<ZQCCheckUNameAvailableRspItem>(item));
            });
        checkNameModel_->setReqEvntDelegate(checkNameEvents_);
    }
    checkNameModel_->checkUserNameAvailable(name, fillNameLogin_->nxuss);
}

// Needs an open alert, a network and a saved login with a ticket. Unlike a check, the answer comes
// through two callbacks, one for answers and one for errors.
void ZQCPAQILoginViewController::handleSendFillNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!loginNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    if (name.empty() || !loginHasTicket(fillNameLogin_))
        return;
    // The name goes to the login the alert was opened for, whatever the
    // passport's current login has become meanwhile.
    const auto filledUid = fillNameLogin_->uid;
    // The page holds itself while the fill runs, so leaving it does not destroy it before the
    // answer. It is set before the request starts so that an answer arriving at once would still
    // find it and clear it.
    fillingSelf_ = std::static_pointer_cast<ZQCPAQILoginViewController>(sharedController());
    auto weak = base::weakFrom(*this);
    const bool started = PAQIMainManager::sharedManager()->loginService()->fillUname(
        name, fillNameLogin_,
        [weak, filledUid](std::shared_ptr<base::Dictionary> answer) {
            if (auto self = weak.lock())
                self->onFillAnswer(answer, filledUid);
        },
        [weak](std::shared_ptr<base::Dictionary> answer) {
            if (auto self = weak.lock())
                self->onFillError(answer);
        });
    // A request that did not start brings no answer to clear the self-reference, which would
    // otherwise keep the page alive forever.
    if (!started)
        fillingSelf_.reset();
}

// Moving the self-reference into a local ends the cycle but keeps the page alive to the end of the
// method. Resetting the member directly could destroy the page while it is still running, and
// closeLoginStack may drop the other owners.
void ZQCPAQILoginViewController::onFillAnswer(const std::shared_ptr<base::Dictionary>& answer,
                                              const std::optional<std::string>& filledUid) {
    auto keep = std::move(fillingSelf_);
    if (PAQILoginService::errnoOf(answer) == ZQCFilledNameLogin::kFilled) {
        PAQIHudHelper::getInstance()->showHudOnWindow(kFillSucceededText, nullptr, false, kFillSucceededSeconds);
        // The new name is adopted only if filledLogin accepts the answer for the uid the fill was
        // sent with. That uid was copied when the request started, so a later alert for another
        // login cannot change it.
        if (ZQCFilledNameLogin::filledLogin(answer, filledUid)) {
            if (noUserAlertView_)
                noUserAlertView_->hideLoadingIndicator();
            dismissFillUNameView();
            ZQCFilledNameLogin::adopt(answer, filledUid);
        }
    }
    ZQCPAQIPageNavigation::closeLoginStack(*this);
}

// The page and the alert stay open, so the user can try another name. The attention message uses
// the same HUD as the spinner and takes its place.
void ZQCPAQILoginViewController::onFillError(const std::shared_ptr<base::Dictionary>& answer) {
    auto keep = std::move(fillingSelf_);
    ZQCProgressHUD::showAttentionWithStatus(fillNameErrorText(PAQILoginService::errnoOf(answer)));
}
