// The web page screen's navigation decisions and load reports: which
// addresses load, which the link router or the bridge take, what the
// service's own pages get added, and what a finished or failed load shows.
#include "app/uifoundation/ZQCWebViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"
#include "platform/base/Url.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/WebView.h"

#include <algorithm>

namespace {

bool containsPart(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Fetches a share link's picture, then hands the link to its share
// component; a failure shows the toast and shares nothing.
class ShareLinkPicture final : public ZQCWebImageManagerDelegate {
public:
    explicit ShareLinkPicture(ZQCWebShareLink link) : link_(std::move(link)) {}
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        auto image = ZQCImageLoadDescription::loadedImage(success, description);
        if (!image) {
            ZQCProgressHUD::showAttentionWithStatus(ZQCWebViewController::kShareFailedToast);
            return;
        }
        if (link_.shareLink)
            link_.shareLink(link_.sharelink, link_.url, link_.summary, image);
    }

private:
    ZQCWebShareLink link_;
};

} // namespace

// Navigation decisions, first match wins: the bridge scheme, the link router
// (service pages only), a request already carrying the client version or
// seen once, then the rewrite that adds the Referer, the client version and
// the ticket cookie.
bool ZQCWebViewController::webViewShouldStartLoadWithRequest(ui::WebView& /*view*/, const ui::WebRequest& request,
                                                             ui::WebViewNavigationType /*type*/) {
    auto parsed = base::Url::parse(request.url);
    if (parsed && base::lowercase(parsed->scheme()) == ZQCWebNavigation::kBridgeScheme)
        return !handleBridgeRequest(request);
    if (handleRoutedRequest(request.url))
        return false;
    if (ZQCWebNavigation::checkClientVersionExist(request.url) || cookieSeted_)
        return true;
    return !rewriteRequest(request);
}

bool ZQCWebViewController::handleRoutedRequest(const std::string& address) {
    // Only the service's own pages may open native screens, leave the
    // application or close this screen through their addresses; the page
    // navigating must be one of them too, so a foreign page cannot link
    // into them with flags.
    if (!ZQCWebConfig::isServiceUrl(address))
        return false;
    std::string current = currentAddress();
    if (!current.empty() && !current.starts_with("about:") && !ZQCWebConfig::isServiceUrl(current))
        return false;
    auto handler = ZQCWebLinkHandler::installed();
    if (!handler)
        return false;
    auto self = base::sharedFrom(*this);
    if (handler->parseURL(self, address))
        return true;
    auto share = handler->parseShareUrl(self, address);
    if (!share)
        return false;
    startShareLinkDownload(std::move(*share));
    return true;
}

void ZQCWebViewController::startShareLinkDownload(ZQCWebShareLink link) {
    if (shareLinkLoad_)
        ZQCWebImageManager::sharedInstance()->cancelLoad(shareLinkLoad_.get());
    std::string imageUrl = link.imageUrl;
    shareLinkLoad_ = std::make_shared<ShareLinkPicture>(std::move(link));
    if (imageUrl.empty()) {
        // Nothing to fetch: the share fails as a failed fetch would.
        shareLinkLoad_->loadFinish(false, nullptr);
        return;
    }
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(imageUrl, shareLinkLoad_);
}

bool ZQCWebViewController::rewriteRequest(const ui::WebRequest& request) {
    ui::WebRequest copy = request;
    bool changed = false;
    bool hasReferer = std::any_of(copy.headers.begin(), copy.headers.end(),
                                  [](const auto& header) { return base::lowercase(header.first) == "referer"; });
    if (!hasReferer) {
        copy.headers.emplace_back("Referer", ZQCWebConfig::refererUrl());
        changed = true;
    }
    if (ZQCWebConfig::isServiceUrl(copy.url)) {
        copy.url = ZQCWebNavigation::addingClientVersion(copy.url);
        setTicketCookieFor(copy.url);
        changed = true;
    }
    if (!changed || !webview_)
        return false;
    cookieSeted_ = true;
    webview_->loadRequest(copy);
    return true;
}

void ZQCWebViewController::setTicketCookieFor(const std::string& address) {
    // The ticket goes only to https pages of the service, as a session cookie
    // page scripts cannot read.
    auto parsed = base::Url::parse(address);
    if (!parsed || base::lowercase(parsed->scheme()) != "https")
        return;
    auto ticket = ZQCAccountSettings::sharedSettings()->getUserNXUSS();
    if (!ticket || ticket->empty())
        return;
    std::string value = base::cutAtComposedBoundary(*ticket, kTicketCookieLength);
    ZQCWebSessionCookies::setTicketCookie("NXUSS", value, ZQCWebConfig::webDomain());
}

void ZQCWebViewController::webViewDidFinishLoad(ui::WebView& view) {
    nodataHintView_->setHidden(true);
    view.setHidden(false);
    if (popButton_)
        popButton_->setHidden(!view.canGoBack());
    std::string title = view.stringByEvaluatingJavaScript("document.title");
    if (title.empty())
        title = kDefaultTitle;
    setNavigationTitle(title);
    shareTitle_ = title;
    if (isGameUrl_) {
        removeRefreshAnimation();
        view.stringByEvaluatingJavaScript("window.ZqJsBridge._gameShare()");
    }
    applyMetaTags();
}

void ZQCWebViewController::applyMetaTags() {
    bool fullScreenChanged = false;
    if (webview_->stringByEvaluatingJavaScript("document.getElementsByName(\"full-screen\")[0].content") == "yes" &&
        !showScreenFull_) {
        showScreenFull_ = true;
        fullScreenChanged = true;
    }
    std::string orientation =
        webview_->stringByEvaluatingJavaScript("document.getElementsByName(\"screen-orientation\")[0].content");
    if (orientation == "landscape" && !showScreenLandscape_) {
        showScreenLandscape_ = true;
        updateScreenState();
        return;
    }
    if (orientation == "portrait" && showScreenLandscape_) {
        showScreenLandscape_ = false;
        updateScreenState();
        return;
    }
    if (fullScreenChanged)
        updateScreenState();
}

void ZQCWebViewController::webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) {
    if (error.domain() == ui::WebView::kWebKitErrorDomain &&
        (error.code() == ui::WebView::kCannotShowUrl || error.code() == ui::WebView::kFrameLoadInterrupted))
        return;
    if (error.code() == ui::WebLoader::kCancelled)
        return;
    const auto* failing = error.userInfo()->find(ui::WebView::kFailingUrlStringKey);
    if (failing && failing->string() && containsPart(*failing->string(), ZQCWebNavigation::kBridgeScheme))
        return;
    nodataHintView_->setSubHintText(kLoadFailedHint);
    nodataHintView_->setHintButtonText("刷新");
    nodataHintView_->setHidden(false);
    view.setHidden(true);
    ZQCProgressHUD::showErrorWithStatus(kLoadFailedToast);
    if (showScreenLandscape_) {
        showScreenLandscape_ = false;
        updateScreenState();
    }
}

