#pragma once

#include "app/settings/ZQCServerConfig.h"
#include "app/uifoundation/ZQCH5GameModel.h"
#include "app/uifoundation/ZQCWebLinkHandler.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/net/CookieStore.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/web/WebLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A page loader that keeps every request and answers when the test says so.
class PendingWebLoader : public ui::WebLoader {
public:
    Handle load(const ui::WebRequest& request, Completion completion) override {
        requests.push_back(request);
        completions.push_back(std::move(completion));
        return requests.size();
    }
    void cancel(Handle) override {}

    std::vector<std::string> urls() const {
        std::vector<std::string> found;
        for (const auto& request : requests)
            found.push_back(request.url);
        return found;
    }
    // Answers the last request with a page.
    void answer(std::string html) {
        auto completion = std::move(completions.back());
        completion(ui::WebResponse{requests.back().url, 200, {}, std::move(html)});
    }
    void fail(int64_t code) {
        auto completion = std::move(completions.back());
        completion(ui::WebLoader::urlError(static_cast<ui::WebLoader::UrlErrorCode>(code), "failed"));
    }

    std::vector<ui::WebRequest> requests;
    std::vector<Completion> completions;
};

// Screens of the web family on virtual time, with the service at
// "example.com" (API host c.example.com, web host www.example.com,
// passport host passport.example.com), a pending page loader and clean
// cookies and share data on both ends.
class WebScreenTest : public ScreenTest {
protected:
    WebScreenTest() {
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCServerConfig::kForumServerKey, "https://c.example.com"},
            {ZQCServerConfig::kCookieDomainKey, "example.com"},
            {"webHost", "www.example.com"},
            {"passportServer", "https://passport.example.com"},
            {"mobileHomeUrl", "https://m.example.com/"},
        })));
        ui::WebLoader::setShared(loader_);
        clearShared();
    }
    ~WebScreenTest() override {
        clearShared();
        ui::WebLoader::setShared(nullptr);
        ZQCServerConfig::setCurrent(base::Value());
    }

    static void clearShared() {
        ZQCWebSessionCookies::removeAll();
        net::CookieStore::shared().clear();
        ZQCH5GameModel::sharedInstance()->resetForTesting();
        ZQCWebLinkHandler::install(nullptr);
        // Full-screen and landscape game pages change the status bar.
        ui::Application::shared().setStatusBarHidden(false);
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }

    // The cookie of that name in the shared store, if any.
    static std::optional<net::HttpCookie> cookieNamed(const std::string& name) {
        for (const auto& cookie : net::CookieStore::shared().allCookies()) {
            if (cookie.name == name)
                return cookie;
        }
        return std::nullopt;
    }

    std::shared_ptr<PendingWebLoader> loader_ = std::make_shared<PendingWebLoader>();
};

} // namespace zqtest
