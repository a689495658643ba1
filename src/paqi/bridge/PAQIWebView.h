#pragma once

#include "paqi/bridge/PAQIPlugin.h"
#include "paqi/bridge/PAQIWebViewDelegate.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"

#include "platform/base/Error.h"
#include "platform/base/Value.h"
#include "platform/net/HttpCookie.h"
#include "platform/ui/view/View.h"
#include "platform/ui/web/WebLoader.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Timer;
}

// The view that shows the passport's account pages, with the "paqi://"
// script bridge between a page and native plugins.
//
// A page sends one command by navigating to "paqi://<name>/<JSON>/<id>", or
// announces queued commands with "paqi://ready"; the view hands each to the
// plugins that offer it. The bridge carries tickets, so it speaks only with a
// page of the passport's own origin (the configured page host, https unless
// a setting names an http sandbox): a command from any other page, an outside
// sign-in page or a frame of another host, is dropped unanswered, and so is
// a request to open another application.
//
// The view keeps the stack of pages visited, puts the device cookie (and for
// the account pages the ticket cookies: session-only, Secure, HttpOnly, on
// the passport host) into the shared store before a page loads, and reads
// the results of the enhanced login, account normalisation and password
// pages. A login read from a page reaches the host only after the service
// accepted its ticket.
class PAQIWebView : public ui::View, public ui::WebViewDelegate {
public:
    using LoginCallback = std::function<void(std::optional<PAQILoginModel> model, std::optional<base::Error> error)>;

    static std::shared_ptr<PAQIWebView> create(const ui::Rect& frame = {});
    static std::shared_ptr<PAQIWebView> createWithPlugin(const std::shared_ptr<PAQIPlugin>& plugin);
    ~PAQIWebView() override;

    // The platform web view the pages load in.
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    std::string stringByEvaluatingJavaScript(std::string_view script);
    // Whether the page shown is on the passport's own origin.
    bool showsPassportPage() const;
    static bool isPassportUrl(std::string_view url);

    void addPlugin(const std::shared_ptr<PAQIPlugin>& plugin);
    const std::vector<std::shared_ptr<PAQIPlugin>>& plugins() const { return plugins_; }
    std::shared_ptr<PAQIWebViewDelegate> webViewDelegate() const { return webViewDelegate_.lock(); }
    void setWebViewDelegate(std::weak_ptr<PAQIWebViewDelegate> delegate) { webViewDelegate_ = std::move(delegate); }

    bool isFinished() const { return isFinished_; }
    bool parseEnhancedLogin() const { return parseEnhancedLogin_; }
    bool parseAccountNormalization() const { return parseAccountNormalization_; }
    bool parseModifyPassword() const { return parseModifyPassword_; }
    const std::optional<std::string>& currentRequestUrl() const { return currentRequestUrl_; }

    // Loading. The persistent flag is kept for the pages' callers: ticket
    // cookies are session-only whatever it says.
    void load(const std::string& url, const std::vector<net::HttpCookie>& cookies = {}, bool persistentNxuss = false);
    static void setCookie(const std::string& name, const std::string& value, const std::string& domain,
                          const std::string& path);
    static net::HttpCookie getCookie(const std::string& name, const std::string& value, const std::string& domain,
                                     const std::string& path);
    // The cookie of a ticket: session-only, Secure (unless the passport's
    // pages are a plain http sandbox) and HttpOnly.
    static net::HttpCookie createCookieForNxuss(const net::HttpCookie& cookie);
    void handleCookieForURL(const std::string& url, const std::vector<net::HttpCookie>& cookies, bool persistentNxuss);

    // The special flows.
    void loadWeiXinBindURLWithCode(const std::optional<std::string>& code);
    void loadLoginVerifyWithURLString(const std::string& url);
    void loadAccountNormalizationURLWithNxuss(const std::string& nxuss, LoginCallback callback);
    void loadAccountNormalizationURLWithNxuss(const std::string& nxuss, bool persistentNxuss, LoginCallback callback);
    void loadModifyPasswordURLWithNxuss(const std::string& nxuss, bool persistentNxuss, LoginCallback callback);

    // The page stack.
    void pushModule(const ui::WebRequest& request);
    std::optional<ui::WebRequest> popModule();
    std::optional<ui::WebRequest> topModule() const;
    bool isEmptyStack() const { return moduleStack_.empty(); }
    void clearModuleStack() { moduleStack_.clear(); }
    void addBlackListModule(const std::string& url);
    const std::vector<std::string>& moduleStackBlackList() const { return moduleStackBlackList_; }
    const std::vector<ui::WebRequest>& moduleStack() const { return moduleStack_; }
    std::optional<std::string> currentURL() const;
    std::optional<ui::WebRequest> currentURLRequest() const { return topModule(); }
    bool historyBack();
    void paqiWebViewGoBackIfPossible();

    // The bridge.
    void fetchNativeMessages();
    void commandLoop() { fetchNativeMessages(); }
    void handleCommandContent(std::string_view text);
    static std::optional<std::string> stringByDecodingURLFormat(std::string_view text);

    // Results of special pages.
    void getLoginProxyResultWithURL(const std::string& url, std::function<void(std::optional<std::string>)> callback);
    void parseEnhancedLoginWithString(const std::optional<std::string>& text);
    void parseEnhancedLoginWith(ui::WebView& view);
    void parseLoginWithLoginInfo(const base::Value& loginInfo, const std::shared_ptr<base::Dictionary>& errorInfo);
    void loginFailedWithErrorInfo(const std::shared_ptr<base::Dictionary>& errorInfo);
    void parseAccountNormalizationWith(ui::WebView& view);

    void stopTimer();
    void clean();

    // ui::WebViewDelegate.
    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& view) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

    void layoutSubviews() override;
    // Leaving the hierarchy stops the command timer.
    void willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) override;

protected:
    explicit PAQIWebView(const ui::Rect& frame);
    // Finishes setting up once a shared_ptr owns the view.
    virtual void setUp();
    template <class T> static std::shared_ptr<T> make(T* view) {
        std::shared_ptr<T> owned(view);
        static_cast<PAQIWebView&>(*owned).setUp();
        return owned;
    }

private:
    void initStackBlackList();
    void storeDeviceCookie();
    bool handleBridgeNavigation(const std::string& decoded, const std::string& url);

    std::shared_ptr<ui::WebView> webView_;
    bool isFinished_ = false;
    bool parseEnhancedLogin_ = false;
    bool parseAccountNormalization_ = false;
    bool parseModifyPassword_ = false;
    std::vector<std::string> moduleStackBlackList_;
    std::vector<ui::WebRequest> moduleStack_;
    std::vector<std::shared_ptr<PAQIPlugin>> plugins_;
    std::optional<std::string> currentRequestUrl_;
    // The request the load under way started for.
    std::optional<ui::WebRequest> startingRequest_;
    std::weak_ptr<PAQIWebViewDelegate> webViewDelegate_;
    std::shared_ptr<base::Timer> commandTimer_;
    LoginCallback accountNormalizationBlock_;
    LoginCallback modifyPasswordBlock_;
};
