#pragma once

#include "app/uifoundation/ZQCWebViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
struct HttpCookie;
}

// The opener of a passport page.
class ZQCPAQIWebViewControllerDelegate {
public:
    virtual ~ZQCPAQIWebViewControllerDelegate() = default;
    // The page finished its task.
    virtual void PAQIControlPluginFinish() = 0;
    // Whether the opener checks the login ticket (checkNXUSS) at all.
    virtual bool respondsToCheckNXUSS() const { return false; }
    // The login ticket may have changed.
    virtual void checkNXUSS() {}
};

// A page of the passport service (account security, binding) inside the
// application, loaded with the user's login cookies. The page leaves the
// account flow by reaching the mobile home page, which pops the screen and
// asks the opener to check the ticket.
class ZQCPAQIWebViewController : public ZQCWebViewController {
public:
    // The login the cookies carry.
    struct LoginModel {
        std::string nxuss;
        std::string ptoken;
        std::optional<std::string> stoken;
    };

    static std::shared_ptr<ZQCPAQIWebViewController> create();
    static bool pushPAQIWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                          const std::string& PAQIURL,
                                          const std::shared_ptr<ZQCPAQIWebViewControllerDelegate>& delegate,
                                          const std::string& PAQITitle, bool needCheckNXUSS);

    const std::string& PAQIURL() const { return PAQIURL_; }
    bool needCheckNXUSS() const { return needCheckNXUSS_; }

    // The current account's login, or nothing without one.
    static std::optional<LoginModel> currentLoginModel();
    // The address with its first "adapter" value (name in any case) made 3,
    // which asks the passport pages for the application's own navigation
    // bar. Nothing for an empty address.
    static std::optional<std::string> URLAdaptToShowNaviBar(const std::string& address);
    // The cookies a passport page gets: "BIND_NXUSS" and "PTOKEN" (and
    // "STOKEN" when the login has one) for the passport host, "NXUSS" for the
    // service's web domain. Empty without a login.
    static std::vector<net::HttpCookie> getCookies();

    void loadURL(std::string_view address) override;
    void returnLastView() override;
    void controlPluginFinish();

    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

    ShareContent contentForType(int shareType) override;
    ZQCForumShareContent createForumShareContentWithType(int type) override;

    void loadView() override;
    void viewDidLoad() override;

protected:
    ZQCPAQIWebViewController() = default;

private:
    std::weak_ptr<ZQCPAQIWebViewControllerDelegate> PAQIDelegate_;
    std::string PAQIURL_;
    bool needCheckNXUSS_ = false;
};
