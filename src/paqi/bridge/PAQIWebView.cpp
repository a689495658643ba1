/*
 * Wraps a ui::WebView and, as its delegate, sorts every navigation it asks about. A request is
 * offered in turn to the script bridge, the change-password return and the login proxy; one of
 * these that claims it stops the load, and what is left goes to the view's own delegate. An
 * allowed request waits in startingRequest_ until its load starts and then goes on the page stack.
 * Bridge commands, whether carried by the address or fetched from the page, end at the plugins
 * that offer them.
 */
#include "paqi/bridge/PAQIWebView.h"

#include "paqi/bridge/PAQIInternalWeiXinPlugin.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQILogger.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIURLFactory.h"
#include "paqi/plugins/PAQIWeiXinSSOLoginPlugin.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/application/Application.h"

namespace {

constexpr const char* kBridgeScheme = "paqi://";
constexpr const char* kReady = "ready";
constexpr const char* kFetchCommands = "window.paqi_bridge.fetchNativeCommands()";
// The only other applications a passport page may open.
constexpr const char* kOpenableSchemes[] = {"nxscenter"};

std::string originOf(const base::Url& url) {
    std::string origin = base::lowercase(url.scheme()) + "://" + base::lowercase(url.host());
    if (auto port = url.port())
        origin += ":" + std::to_string(*port);
    return origin;
}

// The page the passport goes to once the password has been changed: an
// address whose own query says "__wp-action=modify_pwd". The change-password
// page itself carries that address as a value of its "u" item, which must not
// end the flow before it started.
bool isModifyPasswordReturn(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return false;
    // Looks at the parsed items rather than searching the text, so the marker inside the value of
    // "u" stays part of that one item and does not match.
    for (const auto& [name, value] : parsed->queryItems()) {
        if (name == "__wp-action" && value == "modify_pwd")
            return true;
    }
    return false;
}

// A plain http sandbox cannot carry Secure cookies; everywhere else they are.
bool pagesAreSecure() {
    auto page = base::Url::parse(PAQIURLFactory::pageOrigin());
    // A page origin that cannot be parsed counts as secure, so the ticket then gets the Secure
    // mark.
    return !page || base::lowercase(page->scheme()) != "http";
}

} // namespace

std::shared_ptr<PAQIWebView> PAQIWebView::create(const ui::Rect& frame) {
    return make(new PAQIWebView(frame));
}

std::shared_ptr<PAQIWebView> PAQIWebView::createWithPlugin(const std::shared_ptr<PAQIPlugin>& plugin) {
    auto view = create();
    view->addPlugin(plugin);
    return view;
}

PAQIWebView::PAQIWebView(const ui::Rect& frame) : ui::View(frame), webView_(ui::WebView::create(frame)) {
}

PAQIWebView::~PAQIWebView() {
    stopTimer();
    accountNormalizationBlock_ = nullptr;
}

void PAQIWebView::setUp() {
    initStackBlackList();
    isFinished_ = false;
    webView_->setFrame(bounds());
    addSubview(webView_);
    // sharedFrom needs the view to be held by a shared pointer already, so this step cannot move
    // into the constructor.
    webView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(base::sharedFrom(*this)));
}

void PAQIWebView::layoutSubviews() {
    webView_->setFrame(bounds());
}

// No new superview means the view is being taken out, and the command timer must not go on without
// it.
void PAQIWebView::willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) {
    if (!newSuperview)
        stopTimer();
}

std::string PAQIWebView::stringByEvaluatingJavaScript(std::string_view script) {
    return webView_->stringByEvaluatingJavaScript(script);
}

// Both addresses must parse and agree in scheme, host and port; the path does not matter. The host
// test keeps an address without a host from matching. The cache, the bridge, login results and
// plugin answers all depend on this one check.
bool PAQIWebView::isPassportUrl(std::string_view url) {
    auto parsed = base::Url::parse(url);
    auto page = base::Url::parse(PAQIURLFactory::pageOrigin());
    return parsed && page && !parsed->host().empty() && originOf(*parsed) == originOf(*page);
}

// Judges the page now shown, not the one being asked for, so a bridge command is measured by the
// page that sent it.
bool PAQIWebView::showsPassportPage() const {
    return isPassportUrl(webView_->page().url);
}

// Splits the setting at blanks, tabs and line breaks and drops empty pieces: "a  b" with two
// blanks gives "a", an empty piece that is skipped, and "b". "about:blank" is added whatever the
// setting holds.
void PAQIWebView::initStackBlackList() {
    std::string pages = PAQISettings::stringOr(PAQISettings::kOAuthPagesKey, "");
    size_t start = 0;
    while (start < pages.size()) {
        size_t end = pages.find_first_of(" \t\n", start);
        std::string page = pages.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!page.empty())
            moduleStackBlackList_.push_back(page);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    moduleStackBlackList_.push_back("about:blank");
}

void PAQIWebView::addPlugin(const std::shared_ptr<PAQIPlugin>& plugin) {
    if (!plugin)
        return;
    std::shared_ptr<PAQIPlugin> added = plugin;
    // A WeiXin login plugin is not listed itself: its wrapper takes its place, receives the link
    // to the view and is the one asked about commands.
    if (auto weixin = std::dynamic_pointer_cast<PAQIWeiXinSSOLoginPlugin>(plugin)) {
        auto wrapper = PAQIInternalWeiXinPlugin::create();
        wrapper->setPlugin(weixin);
        added = wrapper;
    }
    added->setWebView(base::weakFrom(*this));
    plugins_.push_back(std::move(added));
}

// Cookies and loading.

net::HttpCookie PAQIWebView::getCookie(const std::string& name, const std::string& value, const std::string& domain,
                                       const std::string& path) {
    net::HttpCookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = base::lowercase(domain);
    // Leading dots are removed after lowercasing, so ".Pages.Test" is stored as "pages.test".
    while (cookie.domain.starts_with('.'))
        cookie.domain.erase(0, 1);
    cookie.path = path;
    return cookie;
}

void PAQIWebView::setCookie(const std::string& name, const std::string& value, const std::string& domain,
                            const std::string& path) {
    net::CookieStore::shared().setCookie(getCookie(name, value, domain, path));
}

net::HttpCookie PAQIWebView::createCookieForNxuss(const net::HttpCookie& cookie) {
    net::HttpCookie ticket = cookie;
    // Without an expiry the ticket is a session cookie, and httpOnly below keeps page scripts from
    // reading it.
    ticket.expires.reset();
    ticket.secure = pagesAreSecure();
    ticket.httpOnly = true;
    return ticket;
}

void PAQIWebView::handleCookieForURL(const std::string&, const std::vector<net::HttpCookie>& cookies, bool) {
    for (const auto& cookie : cookies) {
        // Compared in lower case, so "NXUSS" is treated as a ticket as well. Other cookies are
        // stored just as given.
        const std::string name = base::lowercase(cookie.name);
        bool ticket = name == "nxuss" || name == "bind_nxuss";
        net::CookieStore::shared().setCookie(ticket ? createCookieForNxuss(cookie) : cookie);
    }
}

// Prefers the id from the share service and falls back to the MD5 of the device uid. With neither,
// no cookie is written and an earlier one stays in the store.
void PAQIWebView::storeDeviceCookie() {
    auto cuid = PAQILoginShareService::sharedInstance()->PAQIUDID();
    if (!cuid) {
        std::string uid = PaqiUIDManager::sharedInstance()->readUIDValue();
        if (!uid.empty())
            cuid = PAQIStringAdditions::md5Encrypt(uid);
    }
    if (cuid)
        setCookie("cuid", *cuid, PAQIURLFactory::cookieDomainName(), "/");
}

// The cookies go into the store before the request is made; the other way round, the first request
// could leave without them.
void PAQIWebView::load(const std::string& url, const std::vector<net::HttpCookie>& cookies, bool persistentNxuss) {
    storeDeviceCookie();
    handleCookieForURL(url, cookies, persistentNxuss);
    webView_->loadRequest(ui::WebRequest{url, {}});
}

// The page stack.

void PAQIWebView::addBlackListModule(const std::string& url) {
    moduleStackBlackList_.push_back(url);
}

// Takes http and https pages that are not on the black list, which is compared with the whole
// address, character for character. A page already on the stack moves to the top instead of
// appearing twice: A, B, C and then A again gives B, C, A.
void PAQIWebView::pushModule(const ui::WebRequest& request) {
    auto url = base::Url::parse(request.url);
    if (!url)
        return;
    const std::string scheme = base::lowercase(url->scheme());
    if (scheme != "http" && scheme != "https")
        return;
    for (const auto& blocked : moduleStackBlackList_) {
        if (blocked == request.url)
            return;
    }
    std::erase_if(moduleStack_, [&request](const ui::WebRequest& entry) { return entry.url == request.url; });
    moduleStack_.push_back(request);
}

std::optional<ui::WebRequest> PAQIWebView::popModule() {
    if (moduleStack_.empty())
        return std::nullopt;
    ui::WebRequest top = moduleStack_.back();
    moduleStack_.pop_back();
    return top;
}

std::optional<ui::WebRequest> PAQIWebView::topModule() const {
    if (moduleStack_.empty())
        return std::nullopt;
    return moduleStack_.back();
}

std::optional<std::string> PAQIWebView::currentURL() const {
    if (moduleStack_.empty())
        return std::nullopt;
    return moduleStack_.back().url;
}

// The top entry is dropped even when false is returned, which tells the caller that the web view
// has no earlier page to show.
bool PAQIWebView::historyBack() {
    popModule();
    if (!webView_->canGoBack())
        return false;
    stringByEvaluatingJavaScript("history.go(-1)");
    return true;
}

// Leaves the step back to the page's own view switching. The script tests for the function first,
// so on a page without it nothing happens.
void PAQIWebView::paqiWebViewGoBackIfPossible() {
    stringByEvaluatingJavaScript("(function(){if(window.Pass&&Pass.switchView){Pass.switchView('back')}}())");
}

// The bridge.

std::optional<std::string> PAQIWebView::stringByDecodingURLFormat(std::string_view text) {
    return PAQIStringAdditions::stringByDecodingURLFormat(text);
}

// Several plugins may run the same command, in the order they were added. A command that cannot be
// parsed, or that no plugin offers, is dropped without an answer to the page.
void PAQIWebView::handleCommandContent(std::string_view text) {
    auto command = PAQIInvokeCommand::parse(text);
    if (!command)
        return;
    // A plugin may add or remove plugins while it runs.
    auto plugins = plugins_;
    for (const auto& plugin : plugins) {
        if (plugin->offers(command->command))
            plugin->invoke(*command);
    }
}

// Empties nothing natively: the page is asked for its waiting commands, expected as a JSON array
// of strings. Entries of another kind are skipped, and an answer that is not an array ends the
// call.
void PAQIWebView::fetchNativeMessages() {
    auto queued = PAQIJSONUtility::objectFromJSONString(stringByEvaluatingJavaScript(kFetchCommands));
    auto list = queued.array();
    if (!list)
        return;
    for (const auto& entry : *list) {
        if (const auto* text = entry.string())
            handleCommandContent(*text);
    }
}

// True means the navigation was claimed and must not load, also when its command was dropped or no
// application was opened.
bool PAQIWebView::handleBridgeNavigation(const std::string& decoded, const std::string& url) {
    if (decoded.starts_with(kBridgeScheme)) {
        if (!showsPassportPage()) {
            PAQILogger::writeLog("bridge command from a page of another origin dropped");
            return true;
        }
        std::string content = decoded.substr(std::string_view(kBridgeScheme).size());
        if (content != kReady)
            handleCommandContent(content);
        fetchNativeMessages();
        return true;
    }
    for (const char* scheme : kOpenableSchemes) {
        if (!decoded.starts_with(scheme))
            continue;
        auto target = base::Url::parse(url);
        auto& application = ui::Application::shared();
        if (showsPassportPage() && target && base::lowercase(target->scheme()) == scheme &&
            application.canOpenURL(*target))
            application.openURL(*target);
        return true;
    }
    return false;
}

bool PAQIWebView::webViewShouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request,
                                                    ui::WebViewNavigationType type) {
    // Plugins, blocks and delegates called from here may let go of the view; this reference keeps
    // it alive until the method returns.
    auto protector = base::sharedFrom(*this);
    currentRequestUrl_ = request.url;
    const std::string decoded = stringByDecodingURLFormat(request.url).value_or(request.url);
    if (handleBridgeNavigation(decoded, request.url))
        return false;
    // Arriving at this address is itself the signal, so the page is not loaded, even when no block
    // is set to hear of it.
    if (parseModifyPassword_ && isModifyPasswordReturn(request.url)) {
        if (modifyPasswordBlock_)
            modifyPasswordBlock_(std::nullopt, std::nullopt);
        return false;
    }
    if (parseEnhancedLogin_) {
        auto url = base::Url::parse(request.url);
        if (url && isPassportUrl(request.url) && url->path() == "/wp/login/proxy") {
            // The proxy result may arrive after the view is gone, so the callback holds it weakly
            // and then does nothing.
            std::weak_ptr<PAQIWebView> weak = base::weakFrom(*this);
            getLoginProxyResultWithURL(request.url, [weak](std::optional<std::string> body) {
                if (auto self = weak.lock())
                    self->parseEnhancedLoginWithString(body);
            });
            return false;
        }
    }
    bool allowed = true;
    if (auto delegate = webViewDelegate_.lock())
        allowed = delegate->paqiWebViewShouldStartLoadWithRequest(*this, request, type);
    // Kept for webViewDidStartLoad, which puts it on the page stack. A refused request is not
    // recorded, so it cannot end up there.
    if (allowed)
        startingRequest_ = request;
    return allowed;
}

void PAQIWebView::webViewDidStartLoad(ui::WebView&) {
    auto protector = base::sharedFrom(*this);
    if (startingRequest_)
        pushModule(*startingRequest_);
    if (auto delegate = webViewDelegate_.lock())
        delegate->paqiWebViewDidStartLoad(*this);
}

void PAQIWebView::webViewDidFinishLoad(ui::WebView& view) {
    auto protector = base::sharedFrom(*this);
    if (parseAccountNormalization_)
        parseAccountNormalizationWith(view);
    if (auto delegate = webViewDelegate_.lock())
        delegate->paqiWebViewDidFinishLoad(*this);
}

void PAQIWebView::webViewDidFailLoadWithError(ui::WebView&, const base::Error& error) {
    auto protector = base::sharedFrom(*this);
    if (auto delegate = webViewDelegate_.lock())
        delegate->paqiWebViewDidFailLoadWithError(*this, error);
}

// May be called repeatedly and without a timer, as the destructor, removal from the superview and
// clean all do it.
void PAQIWebView::stopTimer() {
    if (commandTimer_ && commandTimer_->isValid())
        commandTimer_->invalidate();
    commandTimer_.reset();
}

void PAQIWebView::clean() {
    stopTimer();
    // A block that holds the view keeps it alive through this member, and the destructor would
    // then not run; dropping both blocks here breaks that ring.
    accountNormalizationBlock_ = nullptr;
    // The parse flags stay as they are, so a change-password return is still stopped afterwards,
    // with no block left to call.
    modifyPasswordBlock_ = nullptr;
}
