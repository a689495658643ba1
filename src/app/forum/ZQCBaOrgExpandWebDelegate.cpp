/*
 * Answers the web view's questions for one web tab and passes the outcome to the forum page. A
 * single flag, isLoadedSucceed_, joins the callbacks: while it is false a navigation is judged as
 * the tab's own load, and the first finished load measures the page, reports it and sets the flag.
 * From then on the rules treat navigations as links the user follows, and later finishes only
 * unhide the view.
 */
#include "app/forum/ZQCBaOrgExpandWebDelegate.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandNavigation.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/web/WebView.h"

namespace {

constexpr int32_t kExpandEventType = 100;

// An address that does not parse gives an empty host, so the event is still logged.
std::string hostOfAddress(const std::string& url) {
    auto parsed = base::Url::parse(url);
    return parsed ? parsed->host() : std::string();
}

} // namespace

ZQCBaOrgExpandWebDelegate::ZQCBaOrgExpandWebDelegate(std::weak_ptr<ZQCBaOrgExpandDataSource> dataSource,
                                                     std::weak_ptr<ui::NavigationController> navigation,
                                                     std::function<void()> reloadTab,
                                                     std::function<void(bool loaded)> loadEnded)
    : dataSource_(std::move(dataSource)), navigation_(std::move(navigation)), reloadTab_(std::move(reloadTab)),
      loadEnded_(std::move(loadEnded)) {
}

bool ZQCBaOrgExpandWebDelegate::webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                                                  ui::WebViewNavigationType) {
    using ZQCBaOrgExpandNavigation::Decision;
    switch (ZQCBaOrgExpandNavigation::shouldStartLoad(request.url, isLoadedSucceed_)) {
    case Decision::Load:
        return true;
    case Decision::OpenInPage:
        // The event names the host of the page the tab shows, not that of the link being opened.
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(kLeaveTabEvent, kExpandEventType,
                                                                  {{"obj_type", hostOfAddress(view.page().url)}});
        ZQCWebViewController::pushWebViewController(navigation_.lock(), request.url);
        return false;
    case Decision::OpenOutside:
        if (auto url = base::Url::parse(request.url))
            ZQCOutsideLinks::openWithConfirmation(*url);
        return false;
    case Decision::Refuse:
        return false;
    }
    return false;
}

void ZQCBaOrgExpandWebDelegate::webViewDidFinishLoad(ui::WebView& view) {
    view.setHidden(false);
    if (isLoadedSucceed_)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(kFirstLoadEvent, kExpandEventType,
                                                              {{"obj_type", hostOfAddress(view.page().url)}});
    auto height =
        static_cast<double>(base::integerValue(view.stringByEvaluatingJavaScript("document.body.offsetHeight")));
    // The row only grows here: a 500 high view with a 1200 high page becomes 1200, while a 300
    // high page leaves frame, row and table alone.
    if (view.frame().size.height < height) {
        auto frame = view.frame();
        frame.size = {static_cast<double>(ZQCScreenWidth()), height};
        view.setFrame(frame);
        // The data source learns the height before the reload, so the rebuilt row can use it.
        if (auto dataSource = dataSource_.lock())
            dataSource->updateWebViewCellHeight(height);
        if (reloadTab_)
            reloadTab_();
    }
    isLoadedSucceed_ = true;
    if (loadEnded_)
        loadEnded_(true);
}

void ZQCBaOrgExpandWebDelegate::webViewDidFailLoadWithError(ui::WebView& view, const base::Error&) {
    view.setHidden(true);
    // A failure after the first finished load hides the view but is not reported, because
    // loadEnded_ speaks only for the first load.
    if (!isLoadedSucceed_ && loadEnded_)
        loadEnded_(false);
}
