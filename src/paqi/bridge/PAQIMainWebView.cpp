/*
 * Runs the load cycle of the passport view and turns its outcome into calls on the host's
 * delegate. The should-start step picks cache or network once for a load and records it in
 * isLoadCache_; the start, finish and failure steps read that flag to choose between the
 * delegate's paired calls, and the last two clear it along with isLoading_. On finish the page is
 * searched for a login result and asked for its white list before the host is told, so a failed
 * login reaches the host as a failed load.
 */
#include "paqi/bridge/PAQIMainWebView.h"

#include "paqi/bridge/PAQILoginPlugin.h"
#include "paqi/bridge/PAQIPageLogin.h"
#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQILogger.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/common/PAQIXmlDictionaryParser.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIMainManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace {

using PAQIDictionaryAddition::filled;

// Host, path and port (a missing port reading as 0) of two addresses.
bool samePage(const base::Url& a, const base::Url& b) {
    // Scheme and query are left out of the comparison, so a listed https page also matches its
    // http form and the same page with other query items.
    return a.host() == b.host() && a.path() == b.path() && a.port().value_or(0) == b.port().value_or(0);
}

} // namespace

std::shared_ptr<PAQIMainWebView> PAQIMainWebView::create(const ui::Rect& frame) {
    return make(new PAQIMainWebView(frame));
}

void PAQIMainWebView::setUp() {
    PAQIWebView::setUp();
    webView()->setScalesPageToFit(false);
    viewLoaded_ = false;
    // The view is its own PAQIWebViewDelegate: the base class filters a navigation first and then
    // calls the paqiWebView methods below. The base keeps this link weak, so the view does not own
    // itself.
    setWebViewDelegate(std::static_pointer_cast<PAQIWebViewDelegate>(base::sharedFrom(*this)));
    loginPlugin_ = PAQILoginPlugin::create();
    addPlugin(loginPlugin_);
}

// Needs setUp to have run, since that is where the plugin is created.
void PAQIMainWebView::cancelAllRequest() {
    loginPlugin_->cancelAllRequest();
}

void PAQIMainWebView::saveNavWhiteInfo(const base::Value& entries) {
    // Emptied before the check below, so a page that hands over no list does not inherit the
    // entries of the page before it.
    navWhiteInfo_.clear();
    auto list = entries.array();
    if (!list)
        return;
    for (const auto& entry : *list) {
        auto fields = entry.dictionary();
        if (!fields)
            continue;
        navWhiteInfo_.push_back({PAQIDictionaryAddition::stringForKey(*fields, "title").value_or(""),
                                 PAQIDictionaryAddition::stringForKey(*fields, "url").value_or("")});
    }
}

// Tests whether an entry matched, not what its title says: an entry saved without a title still
// counts as listed.
bool PAQIMainWebView::checkInWhiteList(std::string_view url) const {
    return titleForWhiteListURL(url).has_value();
}

// Gives the title of the first matching entry, so of two entries for the same page the later one
// has no effect. An address that cannot be parsed, asked for or listed, matches nothing.
std::optional<std::string> PAQIMainWebView::titleForWhiteListURL(std::string_view url) const {
    auto asked = base::Url::parse(url);
    if (!asked)
        return std::nullopt;
    for (const auto& entry : navWhiteInfo_) {
        auto listed = base::Url::parse(entry.url);
        if (listed && samePage(*listed, *asked))
            return entry.title;
    }
    return std::nullopt;
}

// The code travels in the error even when the text is the general one: 16 gets its own text, while
// 0 gives "登录失败" with code 0.
base::Error PAQIMainWebView::getThirdLoginFailErrorWithCode(int64_t code) {
    const char* text = code == 15   ? "当前登录帐号已失效"
                       : code == 16 ? "该第三方帐号已被绑定"
                       : code == -1 ? "未知错误"
                                    : "登录失败";
    return base::Error(text, code);
}

// The delegate gets the error with its code; the notification posted after it carries neither.
void PAQIMainWebView::thirdLoginFailedWithCode(int64_t code) {
    auto error = getThirdLoginFailErrorWithCode(code);
    if (auto delegate = PAQILoginManager::sharedManager()->loginDelegate())
        delegate->paqiLoginManagerDidLoginFailed(error);
    base::NotificationCenter::defaultCenter().post(kLoginFailNotification);
}

bool PAQIMainWebView::paqiWebViewShouldStartLoadWithRequest(PAQIWebView&, const ui::WebRequest& request,
                                                            ui::WebViewNavigationType type) {
    // The choice is made once per load. When the cached page's own load asks again, isLoading_ is
    // already set, so it skips this block and goes to the host's delegate; without the guard the
    // cached page would be fetched and loaded over and over.
    if (!isLoading_) {
        isLoading_ = true;
        auto purified = PAQIUtils::purifyURL(request.url);
        // Only the passport's own pages are served from the cache: a cached
        // page runs with the bridge of the origin it is shown under.
        std::optional<std::string> page;
        if (PAQIMainManager::sharedManager()->cacheEnabled() && isPassportUrl(request.url))
            page = PAQICacheService::sharedInstance()->loadCachePage(PAQIUtils::moduleIdForURL(request.url));
        if (page && purified) {
            PAQILogger::writeLog("Load Page From Cache");
            // The cached page's own load starts at once: it is the cache's.
            isLoadCache_ = true;
            // This load takes the place of the requested navigation, which is why that one is
            // refused. The host's delegate is not asked about the refused request.
            webView()->loadHTMLString(*page, request.url);
            return false;
        }
        PAQILogger::writeLog("Load Page From Network");
        isLoadCache_ = false;
    }
    auto delegate = mainWebViewDelegate_.lock();
    return !delegate || delegate->paqiWebViewMainViewShouldStartLoadWithRequest(*this, request, type);
}

void PAQIMainWebView::paqiWebViewDidStartLoad(PAQIWebView&) {
    viewLoaded_ = false;
    isLoading_ = true;
    thirdLoginSucceeded_ = false;
    if (auto delegate = mainWebViewDelegate_.lock()) {
        if (isLoadCache_)
            delegate->paqiWebViewDidStartLoadFromCache(*this);
        else
            delegate->paqiWebViewDidStartLoadFromNetwork(*this);
    }
}

// False covers an ordinary page, a document that cannot be read and a complete login alike; for
// all three the host hears of a normal finish. A complete login shows in thirdLoginSucceeded_
// instead.
bool PAQIMainWebView::readThirdLogin() {
    std::string body = base::trim(stringByEvaluatingJavaScript("document.body.innerHTML"));
    if (!body.starts_with("<client>"))
        return false;
    // A login result counts only on the passport's own page.
    if (!showsPassportPage())
        return false;
    auto document = PAQIXmlDictionary::dictionaryWithXMLString(body);
    if (!document)
        return false;
    const int64_t code = PAQIDictionaryAddition::integerForKey(*document, "error_code");
    auto node = document->get("data");
    auto data = node.dictionary();
    auto uid = data ? PAQIDictionaryAddition::stringForKey(*data, "nxuid") : std::nullopt;
    auto nxuss = data ? PAQIDictionaryAddition::stringForKey(*data, "nxuss") : std::nullopt;
    auto name = data ? PAQIDictionaryAddition::stringForKey(*data, "display_name") : std::nullopt;
    // The data decides, not error_code: uid, nxuss and display name must all be filled. A document
    // with error_code 0 but no display_name is a failed login, and the code then merely picks the
    // text.
    if (!filled(uid) || !filled(nxuss) || !filled(name)) {
        thirdLoginFailedWithCode(code);
        // Kept for paqiWebViewDidFinishLoad, which builds the same error again for the view's own
        // delegate.
        failedThirdLogin_ = code;
        return true;
    }
    // Set from the page's data alone. The service's verdict reaches the application through
    // PAQIPageLogin::report and does not change this flag.
    thirdLoginSucceeded_ = true;
    PAQITOLoginModel model;
    model.uid = uid;
    model.nxuss = nxuss;
    model.displayname = name;
    model.uname = PAQIDictionaryAddition::stringForKey(*data, "passport_uname");
    model.ptoken = PAQIDictionaryAddition::stringForKey(*data, "ptoken");
    model.app = PAQIMainManager::sharedManager()->appName();
    model.stoken = PAQIDictionaryAddition::stringForKey(*data, "stoken").value_or("");
    model.setPortrait(PAQIDictionaryAddition::stringForKey(*data, "portrait"));
    model.oauthType = std::to_string(PAQIDictionaryAddition::integerForKey(*data, "os_type"));
    model.os_headImgURLString = PAQIDictionaryAddition::stringForKey(*data, "os_headurl");
    PAQIPageLogin::report(model, PAQIPageLogin::notificationName());
    return false;
}

void PAQIMainWebView::paqiWebViewDidFinishLoad(PAQIWebView&) {
    viewLoaded_ = true;
    isLoading_ = false;
    // Both results of the former page are cleared before readThirdLogin runs, because it sets at
    // most one of them and leaves the other untouched.
    thirdLoginSucceeded_ = false;
    failedThirdLogin_.reset();
    bool failed = readThirdLogin();
    // Read before the delegate is called, so the host can already look up titles in its finish
    // call. An answer that is not a JSON array leaves the list empty.
    auto list =
        PAQIJSONUtility::objectFromJSONString(stringByEvaluatingJavaScript("window.Pass.client.getNavWhiteList()"));
    saveNavWhiteInfo(list);
    if (auto delegate = mainWebViewDelegate_.lock()) {
        if (failed) {
            // A failed login is thus heard in two places: by the login manager's delegate from
            // within readThirdLogin, and here by the view's delegate as a failed load.
            auto error = getThirdLoginFailErrorWithCode(failedThirdLogin_.value_or(0));
            if (isLoadCache_)
                delegate->paqiWebViewDidFailLoadFromCacheWithError(*this, error);
            else
                delegate->paqiWebViewDidFailLoadFromNetWorkWithError(*this, error);
        } else if (isLoadCache_) {
            delegate->paqiWebViewDidFinishLoadFromCache(*this);
        } else {
            delegate->paqiWebViewDidFinishLoadFromNetwork(*this);
        }
    }
    // Cleared last, because the choice of delegate call above depends on it and the host may ask
    // isLoadCache() during that call.
    isLoadCache_ = false;
}

// The white list is not touched here, so after a failed load it is still that of the last finished
// page.
void PAQIMainWebView::paqiWebViewDidFailLoadWithError(PAQIWebView&, const base::Error& error) {
    viewLoaded_ = false;
    isLoading_ = false;
    thirdLoginSucceeded_ = false;
    if (auto delegate = mainWebViewDelegate_.lock()) {
        if (isLoadCache_)
            delegate->paqiWebViewDidFailLoadFromCacheWithError(*this, error);
        else
            delegate->paqiWebViewDidFailLoadFromNetWorkWithError(*this, error);
    }
    isLoadCache_ = false;
}
