/*
 * Shows one account page in a web view of its own and brings the user back when the page is done.
 * The push function stores address, delegate and titles; loading the view then swaps in a fresh
 * web view, adapts the address, sets the login cookies where the host qualifies and starts the
 * load. Each navigation is then checked: other schemes go to the confirming opener, and the mobile
 * home address closes the screen. The delegate is held weakly, so each use locks it first and
 * copes with its being gone.
 */
#include "app/uifoundation/ZQCPAQIWebViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/net/HttpCookie.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/WebView.h"

#include <regex>

std::shared_ptr<ZQCPAQIWebViewController> ZQCPAQIWebViewController::create() {
    auto screen = std::shared_ptr<ZQCPAQIWebViewController>(new ZQCPAQIWebViewController());
    screen->observeGameShareUpdates();
    return screen;
}

bool ZQCPAQIWebViewController::pushPAQIWebViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::string& PAQIURL,
    const std::shared_ptr<ZQCPAQIWebViewControllerDelegate>& delegate, const std::string& PAQITitle,
    bool needCheckNXUSS) {
    if (!navigation)
        return false;
    // The fields are set before the push, since pushing can load the view and viewDidLoad reads
    // the address.
    auto screen = create();
    screen->PAQIURL_ = PAQIURL;
    screen->PAQIDelegate_ = delegate;
    // The qualified call runs the base class's setTitle, past any override in between.
    screen->ui::ViewController::setTitle(PAQITitle);
    screen->setNavigationTitle(PAQITitle);
    screen->setShareTitle(PAQITitle);
    screen->needCheckNXUSS_ = needCheckNXUSS;
    navigation->pushViewController(screen, true);
    return true;
}

std::optional<ZQCPAQIWebViewController::LoginModel> ZQCPAQIWebViewController::currentLoginModel() {
    const auto& logins = ZQCAccountSettings::sharedSettings()->userLoginList();
    // Only the first login of the list counts; without a non-empty NXUSS it is treated as no
    // login.
    if (logins.empty() || !logins.front()->NXUSS || logins.front()->NXUSS->empty())
        return std::nullopt;
    // A missing pToken becomes an empty text, which getCookies later skips; the third field stays
    // unset, so getCookies adds no STOKEN.
    return LoginModel{*logins.front()->NXUSS, logins.front()->pToken.value_or(""), std::nullopt};
}

std::optional<std::string> ZQCPAQIWebViewController::URLAdaptToShowNaviBar(const std::string& address) {
    if (address.empty())
        return std::nullopt;
    // The whole value is replaced: a value of more than one character, or an
    // empty one followed by the next parameter, stays a single parameter.
    static const std::regex kAdapter("adapter=[^&#]*", std::regex::icase);
    // Only the first match changes: "adapter=12&x=1" becomes "adapter=3&x=1". An address without
    // the parameter comes back as it was.
    std::string adapted = std::regex_replace(address, kAdapter, "adapter=3", std::regex_constants::format_first_only);
    if (adapted.empty())
        return std::nullopt;
    return adapted;
}

std::vector<net::HttpCookie> ZQCPAQIWebViewController::getCookies() {
    auto login = currentLoginModel();
    if (!login)
        return {};
    std::string passport = ZQCWebConfig::passportHost();
    std::vector<net::HttpCookie> cookies;
    auto add = [&cookies](const char* name, const std::string& value, const std::string& domain) {
        // An empty value or domain yields no cookie, so an unset host in the configuration just
        // leaves its cookies out.
        if (!value.empty() && !domain.empty())
            cookies.push_back(ZQCWebNavigation::secureSessionCookie(name, value, domain));
    };
    add("BIND_NXUSS", login->nxuss, passport);
    add("NXUSS", login->nxuss, ZQCWebConfig::webDomain());
    add("PTOKEN", login->ptoken, passport);
    if (login->stoken)
        add("STOKEN", *login->stoken, passport);
    return cookies;
}

void ZQCPAQIWebViewController::loadURL(std::string_view address) {
    auto adapted = URLAdaptToShowNaviBar(std::string(address));
    auto url = adapted ? base::Url::parse(*adapted) : std::nullopt;
    if (!url || !webView())
        return;
    // The tickets go only to https pages of the passport host or the
    // service's domain, never to a page the address merely names.
    std::string host = base::lowercase(url->host());
    bool trusted = base::lowercase(url->scheme()) == "https" &&
                   (host == ZQCWebConfig::passportHost() || ZQCWebConfig::isServiceHost(host));
    // The cookies are set before the request below so that the first load can already carry them.
    // A page that does not qualify is still loaded, but nothing is set for it here.
    if (trusted) {
        for (const auto& cookie : getCookies())
            ZQCWebSessionCookies::setTicketCookie(cookie.name, cookie.value, cookie.domain);
    }
    webView()->loadRequest(ui::WebRequest{url->absoluteString(), {}});
}

void ZQCPAQIWebViewController::loadView() {
    ZQCWebViewController::loadView();
    auto close = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 44});
    close->setImage(ZQCSkinImage::imageForKey("icon_nav_close"));
    close->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    // The weak reference ties the action to the screen's lifetime, as the lambda itself holds only
    // a bare this.
    close->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { returnLastView(); },
                     ui::ControlEvent::TouchUpInside);
    ZQCCategory::setRightBarItem(*this, close);
}

void ZQCPAQIWebViewController::viewDidLoad() {
    ZQCWebViewController::viewDidLoad();
    auto mainWebView = ui::WebView::create(view()->bounds());
    mainWebView->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // The base class's web view has to go before setWebView, because afterwards webView() answers
    // the new one. loadURL comes last as it loads into whatever webView() returns.
    if (const auto& plain = webView())
        plain->removeFromSuperview();
    view()->addSubview(mainWebView);
    setWebView(mainWebView);
    loadURL(PAQIURL_);
}

bool ZQCPAQIWebViewController::webViewShouldStartLoadWithRequest(ui::WebView& /*view*/,
                                                                 const ui::WebRequest& request,
                                                                 ui::WebViewNavigationType /*type*/) {
    auto url = base::Url::parse(request.url);
    // An address that does not parse gets an empty scheme, so it is dropped below without a
    // question to the user.
    std::string scheme = url ? base::lowercase(url->scheme()) : std::string();
    if (scheme != "http" && scheme != "https") {
        // Other applications only through the allow-list, after the user
        // confirms; anything else is dropped.
        if (url)
            ZQCOutsideLinks::openWithConfirmation(*url);
        return false;
    }
    // Arriving at the mobile home address ends the visit: the delegate is told first, then the
    // screen pops, and the page itself is not loaded. Here needCheckNXUSS_ is not consulted,
    // unlike in returnLastView.
    if (request.url.starts_with(ZQCWebConfig::mobileHomeUrl())) {
        auto delegate = PAQIDelegate_.lock();
        if (delegate && delegate->respondsToCheckNXUSS())
            delegate->checkNXUSS();
        if (auto navigation = navigationController())
            navigation->popViewController(true);
        return false;
    }
    return true;
}

void ZQCPAQIWebViewController::webViewDidFinishLoad(ui::WebView& /*view*/) {
}

void ZQCPAQIWebViewController::webViewDidFailLoadWithError(ui::WebView& /*view*/, const base::Error& error) {
    // A cancelled load is no network failure, so it shows no tip; errors of other domains are
    // ignored as well.
    if (error.domain() == ui::WebLoader::kUrlErrorDomain && error.code() != ui::WebLoader::kCancelled)
        showAccessInternetTipInEmptyView(true);
}

void ZQCPAQIWebViewController::controlPluginFinish() {
    // Without a living delegate nothing happens and the screen stays; otherwise the delegate hears
    // of the finish before the pop.
    auto delegate = PAQIDelegate_.lock();
    if (!delegate)
        return;
    delegate->PAQIControlPluginFinish();
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCPAQIWebViewController::returnLastView() {
    auto delegate = PAQIDelegate_.lock();
    // The check runs before the base class leaves the screen, and only when the pusher asked for
    // it and the delegate supports it.
    if (needCheckNXUSS_ && delegate && delegate->respondsToCheckNXUSS())
        delegate->checkNXUSS();
    ZQCWebViewController::returnLastView();
}

// The share type makes no difference here: each one gets the same plain content.
ShareContent ZQCPAQIWebViewController::contentForType(int /*shareType*/) {
    return plainContentForType();
}

ZQCForumShareContent ZQCPAQIWebViewController::createForumShareContentWithType(int type) {
    return plainForumShareContent(type);
}
