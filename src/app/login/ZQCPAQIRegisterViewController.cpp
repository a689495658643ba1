/*
 * Hosts the passport's registration form in a web view and leaves the navigation to
 * ZQCPAQIPageNavigation. viewDidLoad wires the web view, its delegate and the finish plugin before
 * the first load, and viewWillAppear sets up the bar. The page closes by either of two routes, the
 * login notification or the plugin's finish call, and both end in closeLoginStack.
 */
#include "app/login/ZQCPAQIRegisterViewController.h"

#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIPageNavigation.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "mxp/ui/FMExtensionGeometry.h"
#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/manager/PAQIMainManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<ZQCPAQIRegisterViewController> ZQCPAQIRegisterViewController::create() {
    std::shared_ptr<ZQCPAQIRegisterViewController> page(new ZQCPAQIRegisterViewController());
    // Registered here and not in the constructor, because the weak reference needs a page already
    // owned by a shared_ptr. The raw pointer in the lambda relies on that weak reference for its
    // lifetime.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*page), ZQCLoginNotifications::kHandlePAQIModelSuccess, nullptr,
        [raw = page.get()](const base::Notification&) { ZQCPAQIPageNavigation::closeLoginStack(*raw); });
    return page;
}

void ZQCPAQIRegisterViewController::pushPaqiRegisterViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (navigation)
        navigation->pushViewController(create(), true);
}

ZQCPAQIRegisterViewController::~ZQCPAQIRegisterViewController() {
    PAQIMainManager::sharedManager()->clearAllRequest();
    // Null when the view was never loaded. Both delegates are detached before clean(), so no
    // callback reaches the page during its destruction.
    if (mainWebView_) {
        mainWebView_->setMainWebViewDelegate({});
        mainWebView_->setWebViewDelegate({});
        mainWebView_->clean();
    }
}

void ZQCPAQIRegisterViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    mainWebView_ = PAQIMainWebView::create(view()->bounds());
    mainWebView_->setMainWebViewDelegate(
        std::shared_ptr<PAQIMainWebViewDelegate>(sharedController(), static_cast<PAQIMainWebViewDelegate*>(this)));
    view()->addSubview(mainWebView_);
    // Moves the web view down and shortens it by the same amount, so its bottom edge stays put:
    // with an offset of 20, a top of 0 and height of 568 become 20 and 548. showPageBar later sets
    // the top back to 0.
    FMExtension::setTop(*mainWebView_, FMExtension::top(*mainWebView_) + upOffset_);
    FMExtension::setHeight(*mainWebView_, FMExtension::height(*mainWebView_) - upOffset_);
    controlPlugin_ = PAQIControlPlugin::create();
    controlPlugin_->setWebViewController(sharedController());
    controlPlugin_->setPluginDelegate(std::shared_ptr<ZQCPAQIControlPluginDelegate>(
        sharedController(), static_cast<ZQCPAQIControlPluginDelegate*>(this)));
    // The plugin is fully set up and added before goToRegister() loads the page, so it is in place
    // when the page first runs.
    mainWebView_->addPlugin(controlPlugin_);
    goToRegister();
}

void ZQCPAQIRegisterViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    // The switch action holds the page weakly because the bar button owns that action; a strong
    // capture would let the page's own button keep it alive.
    ZQCPAQIPageNavigation::showPageBar(
        *this, mainWebView_.get(), kTitle, kSwitchTitle, [this] { onBackButtonClicked(); },
        [weak = base::weakFrom(*this)] {
            if (auto self = weak.lock())
                self->goToLogin();
        });
}

void ZQCPAQIRegisterViewController::goToRegister() {
    const auto& manager = PAQIMainManager::sharedManager();
    // The address is built anew on each call, so it picks up the manager's current template id.
    if (mainWebView_)
        mainWebView_->load(ZQCPAQIPageNavigation::registrationUrl(manager->mainRegistUrl(), manager->tpl()));
}

void ZQCPAQIRegisterViewController::goToLogin() {
    // The type test picks out a login page already in the stack; the factory runs only when there
    // is none, so no spare login page with its own observers is created.
    ZQCPAQIPageNavigation::switchTo(
        *this,
        [](const ui::ViewController& page) {
            return dynamic_cast<const ZQCPAQILoginViewController*>(&page) != nullptr;
        },
        [] { return ZQCPAQILoginViewController::create(); });
}

void ZQCPAQIRegisterViewController::onBackButtonClicked() {
    ZQCPAQIPageNavigation::goBack(*this);
}

void ZQCPAQIRegisterViewController::controlPluginFinish() {
    // The result is ignored: a page that is not on top of its stack simply stays, and the top page
    // does the closing.
    ZQCPAQIPageNavigation::closeLoginStack(*this);
}
