/*
 * Tests the main web view's own additions to the bridge view: choosing between cache and network,
 * reporting each load to its delegate, reading outside-account login results from a finished page,
 * and collecting the page's navigation white list. A load first asks the delegate, then announces
 * its source, and ends in a finish or a failure for that same source. Tests compare this order as
 * a list of event strings, while the fixture's script engine supplies canned answers for what the
 * view asks of a page. Login results count only on passport pages and after the service has
 * accepted the ticket.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/bridge/PAQILoginPlugin.h"
#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/UserDefaults.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportPageTest;

// Writes down how the main view's loads went.
class RecordingMainDelegate final : public PAQIMainWebViewDelegate {
public:
    // Every callback adds to this one list, so the order between different callbacks can be
    // checked as well. It grows over several loads until a test clears it.
    std::vector<std::string> events;
    bool allows = true;
    bool paqiWebViewMainViewShouldStartLoadWithRequest(PAQIMainWebView&, const ui::WebRequest& request,
                                                       ui::WebViewNavigationType) override {
        // Written down before the decision is returned, so a refused load leaves an "ask" with
        // nothing after it.
        events.push_back("ask " + request.url);
        return allows;
    }
    void paqiWebViewDidStartLoadFromNetwork(PAQIMainWebView&) override { events.push_back("start network"); }
    void paqiWebViewDidStartLoadFromCache(PAQIMainWebView&) override { events.push_back("start cache"); }
    void paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView&) override { events.push_back("finish network"); }
    void paqiWebViewDidFinishLoadFromCache(PAQIMainWebView&) override { events.push_back("finish cache"); }
    void paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView&, const base::Error& error) override {
        // The readable message of these errors is kept in the domain, not in a separate text.
        events.push_back("fail network " + error.domain());
    }
    void paqiWebViewDidFailLoadFromCacheWithError(PAQIMainWebView&, const base::Error& error) override {
        events.push_back("fail cache " + error.domain());
    }
};

class PAQIMainWebViewTest : public PassportPageTest {
protected:
    void SetUp() override {
        PassportPageTest::SetUp();
        main_ = PAQIMainWebView::create(ui::Rect{0, 0, 320, 480});
        prepare(*main_);
        // The helpers of the base fixture work on view_, so it has to point to the main view for
        // waiting and settling to concern the right one.
        view_ = main_;
        delegate_ = std::make_shared<RecordingMainDelegate>();
        main_->setMainWebViewDelegate(delegate_);
        loginDelegate_ = std::make_shared<paqitest::RecordingLoginDelegate>();
        PAQILoginManager::sharedManager()->setLoginDelegate(loginDelegate_);
        // The cache is on until a configuration says otherwise.
        base::UserDefaults::standard().removeObject(PAQICacheService::kCacheStatusKey);
    }
    void TearDown() override {
        main_.reset();
        PassportPageTest::TearDown();
    }
    void loadAndWait(const std::string& url) {
        main_->load(url);
        // A failed assertion leaves only this helper and not the calling test, whose checks still
        // run.
        ASSERT_TRUE(waitForLoad());
    }
    void cachePage(const std::string& url, const std::string& html) {
        // The cache is keyed by the module id derived from the address, not by the address itself.
        // An address without an id would be stored under an empty key.
        PAQICacheService::sharedInstance()->setPageInfoValue(html, PAQIUtils::moduleIdForURL(url).value_or(""));
    }

    std::shared_ptr<PAQIMainWebView> main_;
    std::shared_ptr<RecordingMainDelegate> delegate_;
    std::shared_ptr<paqitest::RecordingLoginDelegate> loginDelegate_;
};

TEST_F(PAQIMainWebViewTest, PassportPagesComeFromTheCacheWhenItHasThem) {
    const std::string url = pageUrl("/passport/login");
    cachePage(url, "<html><title>cached</title></html>");
    loadAndWait(url);
    // The server saw no request, so the page can only have come from the cache.
    EXPECT_TRUE(server_.requestsTo("/passport/login").empty());
    EXPECT_EQ(main_->webView()->page().html, "<html><title>cached</title></html>");
    // A cached page still carries its real address. The origin checks depend on it, and the page
    // counts as a passport page below.
    EXPECT_EQ(main_->webView()->page().url, url);
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"ask " + url, "start cache", "finish cache"}));
    EXPECT_TRUE(main_->viewLoaded());
    // The cache flag is down again once the cached load has finished, while viewLoaded stays up.
    EXPECT_FALSE(main_->isLoadCache());
    EXPECT_TRUE(main_->showsPassportPage());
}

TEST_F(PAQIMainWebViewTest, OtherPagesAndUncachedOnesComeFromTheNetwork) {
    // Serves the passport path from another origin, so the path alone cannot make a page a
    // passport page.
    peer::Server other;
    ASSERT_TRUE(other.start().ok());
    other.route("/passport/login", [](const peer::Request&) { return peer::Response::text("<html>other</html>"); });
    const std::string foreign = other.baseUrl() + "/passport/login";
    // A page cached under the other host's module id is never used for it.
    cachePage(foreign, "<html>cached</html>");
    loadAndWait(foreign);
    EXPECT_EQ(other.requestsTo("/passport/login").size(), 1u);
    EXPECT_EQ(delegate_->events.back(), "finish network");

    // Drops the events of the foreign load, so that the next comparison covers a single load.
    delegate_->events.clear();
    loadAndWait(pageUrl("/passport/getpass"));
    EXPECT_EQ(server_.requestsTo("/passport/getpass").size(), 1u);
    EXPECT_EQ(delegate_->events,
              (std::vector<std::string>{"ask " + pageUrl("/passport/getpass"), "start network", "finish network"}));

    // With the cache off, passport pages come from the network too.
    (void)base::UserDefaults::standard().setObject(
        PAQICacheService::kCacheStatusKey,
        base::Value(base::Dictionary::create({{"cache", base::Dictionary::create({{"enabled", false}})}})));
    // The page is put into the cache on purpose: a request at the server then proves that the
    // setting was obeyed and not that the cache was empty. SetUp removes the setting again for the
    // next test.
    cachePage(pageUrl("/passport/login"), "<html>cached</html>");
    loadAndWait(pageUrl("/passport/login"));
    EXPECT_EQ(server_.requestsTo("/passport/login").size(), 1u);
}

TEST_F(PAQIMainWebViewTest, TheHostDecidesAndHearsOfFailures) {
    delegate_->allows = false;
    main_->load(pageUrl("/passport/login"));
    // A refused load never finishes, so there is no load to wait for and the run loop is only
    // given time to settle.
    settle();
    EXPECT_TRUE(server_.requestsTo("/passport/login").empty());
    delegate_->allows = true;
    delegate_->events.clear();
    // Starting a server and stopping it again yields an address on which nothing listens any more,
    // so the load fails at the connection.
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    const std::string refused = closed.baseUrl() + "/x";
    closed.stop();
    loadAndWait(refused);
    // The three events are the question, the network start and the failure.
    ASSERT_EQ(delegate_->events.size(), 3u);
    // A search from position 0 that returns 0 means the text begins with the prefix; the rest is
    // the error's domain and is left open.
    EXPECT_EQ(delegate_->events[2].rfind("fail network", 0), 0u);
    EXPECT_FALSE(main_->viewLoaded());
}

TEST_F(PAQIMainWebViewTest, OutsideAccountLoginsAreReadFromTheirResultPage) {
    addAccount("8100", "rosa");
    const std::string ticket = passport_->issueTicket("8100");
    // Created before the load, so that a post made while the page finishes is recorded.
    zqtest::NotificationRecorder posts({kLoginSucceedNotification, kLoginFailNotification});
    engine_->answer("document.body.innerHTML",
                    "<client><error_code>0</error_code><data><nxuid>8100</nxuid><nxuss>" + ticket +
                        "</nxuss><display_name>rosa</display_name><os_type>15</os_type>"
                        "<os_headurl>https://img.example/h.png</os_headurl></data></client>");
    // The view reads the body of the finished page through the canned answer above; what the
    // server itself sends for this address does not matter for the login.
    loadAndWait(pageUrl("/passport/authwidget"));
    ASSERT_TRUE(waitFor([&] { return loginDelegate_->count() > 0; }));
    ASSERT_EQ(loginDelegate_->logins.size(), 1u);
    EXPECT_EQ(loginDelegate_->logins[0].uid, "8100");
    EXPECT_EQ(posts.count(kLoginSucceedNotification), 1u);
    EXPECT_EQ(delegate_->events.back(), "finish network");
    auto current = PAQILoginShareService::sharedInstance()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    // The os_type of the result page, 15 here, is kept as the stored login's oauthType.
    EXPECT_EQ(current->oauthType, "15");
}

TEST_F(PAQIMainWebViewTest, FailedOutsideAccountLoginsAndForeignResultPages) {
    engine_->answer("document.body.innerHTML", "<client><error_code>16</error_code><data></data></client>");
    loadAndWait(pageUrl("/passport/authwidget"));
    ASSERT_EQ(loginDelegate_->failures.size(), 1u);
    EXPECT_EQ(loginDelegate_->failures[0].domain(), "该第三方帐号已被绑定");
    // The page itself did load, but a result that reports an error turns the finish into a failure
    // for the delegate.
    EXPECT_EQ(delegate_->events.back(), "fail network 该第三方帐号已被绑定");

    // The same document on a page of another origin is no result at all.
    peer::Server other;
    ASSERT_TRUE(other.start().ok());
    other.route("/r", [](const peer::Request&) { return peer::Response::text("<client/>"); });
    // The count includes failures, so the one from the first half has to go before the check for
    // zero.
    loginDelegate_->failures.clear();
    engine_->answer("document.body.innerHTML",
                    "<client><data><nxuid>1</nxuid><nxuss>T</nxuss><display_name>x</display_name></data></client>");
    // The canned document has a uid, a ticket and a name, so only the page's origin can keep it
    // from being a login.
    loadAndWait(other.baseUrl() + "/r");
    settle();
    EXPECT_EQ(loginDelegate_->count(), 0u);
    EXPECT_EQ(delegate_->events.back(), "finish network");

    struct Case {
        int64_t code;
        std::string text;
    };
    // Code 3 stands for codes without a text of their own, which get the general login failure; -1
    // has its own text.
    for (const Case& c : {Case{15, "当前登录帐号已失效"}, Case{16, "该第三方帐号已被绑定"}, Case{-1, "未知错误"},
                          Case{3, "登录失败"}}) {
        EXPECT_EQ(PAQIMainWebView::getThirdLoginFailErrorWithCode(c.code).domain(), c.text);
    }
}

TEST_F(PAQIMainWebViewTest, EachFinishedPageHandsOverItsNavigationWhiteList) {
    engine_->answer(
        "window.Pass.client.getNavWhiteList()",
        R"([{"title": "帮助", "url": "https://help.example/faq?x=1"}, {"title": "协议", "url": "https://a.example:8443/p"}, 7])");
    loadAndWait(pageUrl("/passport/login"));
    // The list has three entries, but the bare 7 is no object and is skipped.
    ASSERT_EQ(main_->navWhiteInfo().size(), 2u);
    struct Case {
        const char* url;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {"https://help.example/faq", "帮助"},         {"http://help.example/faq?y=2", "帮助"},
        {"https://help.example/other", std::nullopt}, {"https://a.example:8443/p", "协议"},
        {"https://a.example/p", std::nullopt},        {"not a url", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(main_->titleForWhiteListURL(c.url), c.title);
        // Being in the list and having a title must agree for every address, including one that
        // cannot be parsed.
        EXPECT_EQ(main_->checkInWhiteList(c.url), c.title.has_value());
    }
    // A page without the list clears it.
    engine_->answer("window.Pass.client.getNavWhiteList()", "");
    loadAndWait(pageUrl("/passport/getpass"));
    EXPECT_TRUE(main_->navWhiteInfo().empty());
}

TEST_F(PAQIMainWebViewTest, EachViewCarriesItsOwnLoginPlugin) {
    auto another = PAQIMainWebView::create();
    ASSERT_TRUE(main_->loginPlugin());
    // With a shared plugin an answer could go to the page of the wrong view, so each plugin has to
    // point back to its own.
    EXPECT_NE(main_->loginPlugin(), another->loginPlugin());
    EXPECT_EQ(main_->loginPlugin()->webView(), main_);
    EXPECT_TRUE(main_->loginPlugin()->offers("getAccountsInfo"));
}

} // namespace
