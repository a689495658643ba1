/*
 * Runs the QQ login page from loading to hand-over. viewDidLoad builds the web view and the hint,
 * then refresh() starts the load, and the delegate callbacks switch between page and hint. Two
 * notifications end its work: a completed login closes the stack, and a third-party login swaps
 * this page for the confirmation page.
 */
#include "app/login/ZQCPAQIQQLoginViewController.h"

#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCPAQIPageNavigation.h"
#include "app/login/ZQCThirdLoginConfirmViewController.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginModel.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"

std::shared_ptr<ZQCPAQIQQLoginViewController> ZQCPAQIQQLoginViewController::create() {
    std::shared_ptr<ZQCPAQIQQLoginViewController> page(new ZQCPAQIQQLoginViewController());
    // Observers are added once a shared_ptr owns the page, since observe() takes a weak reference
    // to it; the constructor would be too early.
    page->observe();
    return page;
}

std::shared_ptr<ZQCPAQIQQLoginViewController>
ZQCPAQIQQLoginViewController::pushQQLoginViewController(const std::shared_ptr<ui::NavigationController>& navigation) {
    if (!navigation)
        return nullptr;
    auto page = create();
    navigation->pushViewController(page, true);
    return page;
}

// The web view exists only if viewDidLoad ran. Its delegate is detached before clean(), so the
// cleanup cannot call back into a page being destroyed.
ZQCPAQIQQLoginViewController::~ZQCPAQIQQLoginViewController() {
    PAQIMainManager::sharedManager()->clearAllRequest();
    if (mainWebView_) {
        mainWebView_->setMainWebViewDelegate({});
        mainWebView_->clean();
    }
}

void ZQCPAQIQQLoginViewController::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    // The lambdas hold a plain this, so the weak reference registered with them is what ties them
    // to the page's lifetime.
    center.addObserverSafely(weak, ZQCLoginNotifications::kHandlePAQIModelSuccess, nullptr,
                             [this](const base::Notification&) { ZQCPAQIPageNavigation::closeLoginStack(*this); });
    center.addObserverSafely(weak, ZQCLoginNotifications::kThirdLogin, nullptr,
                             [this](const base::Notification& note) { onThirdLogin(note.objectAs<PAQILoginModel>()); });
}

void ZQCPAQIQQLoginViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    mainWebView_ = PAQIMainWebView::create(view()->bounds());
    // This shared_ptr shares ownership with the page but points at its delegate base, so no second
    // owner is created.
    mainWebView_->setMainWebViewDelegate(
        std::shared_ptr<PAQIMainWebViewDelegate>(sharedController(), static_cast<PAQIMainWebViewDelegate*>(this)));
    view()->addSubview(mainWebView_);
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    // The hint has to exist before refresh() below, because a failed load shows it.
    createEmotionPromptView();
    setTitle(kTitle);
    refresh();
}

// Used for the first load and for the hint's button. The spinner stays until the finish or the
// failure callback dismisses it.
void ZQCPAQIQQLoginViewController::refresh() {
    ZQCProgressHUD::show();
    if (mainWebView_)
        mainWebView_->load(PAQIMainManager::sharedManager()->qqLoginUrl());
}

std::shared_ptr<const ui::Image> ZQCPAQIQQLoginViewController::emotionPromptImage() {
    return ZQCSkinImage::imageForKey(kHintImageKey);
}

bool ZQCPAQIQQLoginViewController::paqiWebViewMainViewShouldStartLoadWithRequest(PAQIMainWebView& view,
                                                                                 const ui::WebRequest&,
                                                                                 ui::WebViewNavigationType) {
    // Undoes the hiding done by an earlier failure, so a retry shows the web view again as soon as
    // its load starts. Returning true lets each request go ahead.
    view.setHidden(false);
    return true;
}

void ZQCPAQIQQLoginViewController::paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView&) {
    ZQCProgressHUD::dismiss();
    clearEmotionPromptView();
}

void ZQCPAQIQQLoginViewController::paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView& view,
                                                                              const base::Error&) {
    ZQCProgressHUD::dismiss();
    // The web view is hidden rather than removed, so refresh() can load into the same one.
    view.setHidden(true);
    showEmotionPromptView();
}

void ZQCPAQIQQLoginViewController::onThirdLogin(const std::shared_ptr<void>& object) {
    // The cast back from void is unchecked; it holds because observe() already fetched the object
    // as a PAQILoginModel.
    auto login = std::static_pointer_cast<PAQILoginModel>(object);
    auto navigation = navigationController();
    if (!login || !navigation)
        return;
    // The confirmation page takes this page's place in the stack.
    auto pages = navigation->viewControllers();
    // Works on a copy of the stack: login, QQ becomes login, confirmation, and is installed in one
    // animated step. Going back from the confirmation page then skips the QQ page.
    std::erase_if(pages, [this](const auto& page) { return page.get() == this; });
    // Replacing the stack may drop the last other reference to this page while this method still
    // runs, so one is held until it returns.
    auto keep = sharedController();
    pages.push_back(ZQCThirdLoginConfirmViewController::create(*login));
    navigation->setViewControllers(std::move(pages), true);
}
