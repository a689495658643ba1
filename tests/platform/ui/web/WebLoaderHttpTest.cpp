/*
 * Runs the web view with its real HTTP loader against a local server, so that redirects, cookies
 * and connection failures pass through actual sockets. Each test registers routes, starts a load,
 * pumps the main loop until the delegate hears of an end, and then compares what the delegate saw
 * with what the server received. Client and cookie store belong to the test, so no state is shared
 * with other tests.
 */
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/web/WebLoaderHttp.h"
#include "platform/ui/web/WebView.h"

#include "peer/Server.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

using ui::WebView;

namespace {

// Keeps the addresses it was asked about and how the load ended, and refuses those of the bridge
// scheme.
class Ends : public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(WebView&, const ui::WebRequest& request,
                                           ui::WebViewNavigationType) override {
        asked.push_back(request.url);
        return !request.url.starts_with("zqjsbridge:");
    }
    void webViewDidFinishLoad(WebView&) override { finished = true; }
    void webViewDidFailLoadWithError(WebView&, const base::Error& error) override { this->error = error; }

    // Failure counts as an end too, so a failed load stops the wait at once instead of running
    // into the time limit.
    bool ended() const { return finished || error.has_value(); }

    std::vector<std::string> asked;
    bool finished = false;
    std::optional<base::Error> error;
};

// Pages from the sandbox peer on 127.0.0.1 through a client of the test's
// own, with a cookie store of its own.
class WebLoaderHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must be running before a test asks for its base address.
        ASSERT_TRUE(server_.start().ok());
        net::HttpClient::Options options;
        options.cookieStore = &cookies_;
        client_ = std::make_unique<net::HttpClient>(options);
        // The loader is handed a plain pointer; the client stays owned by the test.
        view_->setLoader(std::make_shared<ui::HttpWebLoader>(ui::HttpWebLoader::Options{client_.get(), true, 10}));
        view_->setDelegate(delegate_);
    }
    void TearDown() override {
        // The client goes before the server it talks to, and the last run works off what is still
        // queued on the main loop, so that it does not spill into the next test.
        client_.reset();
        server_.stop();
        base::RunLoop::main().runUntilIdle();
    }

    // The loop until the load ends; false after 10 s of real time, so a
    // broken loader fails the test instead of hanging it.
    bool runUntilEnded() {
        return zqtest::runUntil([this] { return delegate_->ended(); });
    }

    peer::Server server_;
    net::CookieStore cookies_;
    std::unique_ptr<net::HttpClient> client_;
    std::shared_ptr<Ends> delegate_ = std::make_shared<Ends>();
    std::shared_ptr<WebView> view_ = WebView::create();
};

TEST_F(WebLoaderHttpTest, FollowsRedirectsAndSharesCookiesWithTheClient) {
    server_.route("/passport/login", [](const peer::Request&) {
        auto response = peer::Response::text("", 302);
        response.headers.add("Location", "/home");
        response.headers.add("Set-Cookie", "NXUSS=t0ken; Path=/");
        return response;
    });
    server_.route("/home", [](const peer::Request&) { return peer::Response::text("<title>首页</title>"); });
    view_->loadRequest({server_.baseUrl() + "/passport/login", {{"User-Agent", "zequa"}}});
    ASSERT_TRUE(runUntilEnded());
    // The load has ended, so if it did not finish there is an error to print.
    ASSERT_TRUE(delegate_->finished) << *delegate_->error;
    EXPECT_EQ(view_->page().url, server_.baseUrl() + "/home");
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("document.title"), "首页");
    // One question for the first address and one for the redirect's target.
    EXPECT_EQ(delegate_->asked.size(), 2u);
    auto home = server_.requestsTo("/home");
    ASSERT_EQ(home.size(), 1u);
    // The cookie arrived with the 302 itself and must already go out with the request that follows
    // it. The header given for the first request is carried along too.
    EXPECT_EQ(home[0].cookie("NXUSS"), "t0ken");
    EXPECT_EQ(home[0].headers.get("User-Agent"), "zequa");
    EXPECT_EQ(cookies_.allCookies().size(), 1u);
}

TEST_F(WebLoaderHttpTest, BridgeRedirectIsInterruptedAndNeverFetched) {
    server_.route("/game", [](const peer::Request&) {
        auto response = peer::Response::text("", 302);
        response.headers.add("Location", "zqjsbridge://ready");
        return response;
    });
    view_->loadRequest({server_.baseUrl() + "/game", {}});
    ASSERT_TRUE(runUntilEnded());
    ASSERT_TRUE(delegate_->error);
    EXPECT_TRUE(delegate_->error->is(WebView::kWebKitErrorDomain, WebView::kFrameLoadInterrupted));
    // Only /game reached the server. The redirect's target went to the delegate, whose refusal
    // ended the load as interrupted.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(WebLoaderHttpTest, UnreachableServerFailsAsCannotConnect) {
    // The address is taken while the server still runs; after the stop nothing listens there.
    std::string url = server_.baseUrl() + "/gone";
    server_.stop();
    view_->loadRequest({url, {}});
    ASSERT_TRUE(runUntilEnded());
    ASSERT_TRUE(delegate_->error);
    EXPECT_EQ(delegate_->error->domain(), ui::WebLoader::kUrlErrorDomain);
    EXPECT_EQ(delegate_->error->code(), ui::WebLoader::kCannotConnectToHost);
    EXPECT_EQ(delegate_->error->userInfoValue(WebView::kFailingUrlStringKey).stringOr(), url);
}

} // namespace
