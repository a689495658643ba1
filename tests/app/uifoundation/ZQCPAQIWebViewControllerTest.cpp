/*
 * Opens a passport web page on a navigation stack and checks which addresses receive the login
 * cookies, how links leave for the system and how the page reports back when it closes. Page tests
 * go through pushPage(), which hands the page a counting opener, and then read the counters, the
 * stack, the cookie store or the visible alerts. Accounts, alerts, the outside allow list and the
 * openable schemes are shared by the whole process, so the fixture's destructor restores them. The
 * address rewrite and the allow list are static calls and are checked without a page.
 */
#include "app/uifoundation/ZQCPAQIWebViewController.h"
#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCOutsideLinks.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the calls a page makes to its opener. Because respondsToCheckNXUSS() answers true, a zero
// in `checks` cannot be put down to an opener that declines the call.
class RecordingPassportOpener : public ZQCPAQIWebViewControllerDelegate {
public:
    void PAQIControlPluginFinish() override { ++finished; }
    bool respondsToCheckNXUSS() const override { return true; }
    void checkNXUSS() override { ++checks; }
    int finished = 0;
    int checks = 0;
};

class PassportPageTest : public zqtest::WebScreenTest {
protected:
    ~PassportPageTest() override {
        // Runs even when a test never called logIn() or has already removed the user, so removing
        // an id that is not logged in has to be harmless.
        ZQCAccountSettings::sharedSettings()->removeUserLogin("42");
        // Takes the cancel button, so a confirmation left open by a failed test closes without
        // opening its link.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        // Work queued by the logout and the dismissals has to finish before the allow list and the
        // openable schemes are reset underneath it.
        time_.runUntilIdle();
        ZQCOutsideLinks::resetForTesting();
        ui::Application::shared().setOpenableSchemes({});
    }

    // The ticket and the token differ in value, so the cookie test can tell which of them each
    // cookie was filled from.
    void logIn() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "42";
        account->NXUSS = "nx-ticket";
        account->pToken = "p-token";
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    // Returns null when the top screen is not a passport page. A failed EXPECT in here does not
    // stop the test, so callers check the result with ASSERT_NE before using it. Moving the clock
    // on lets the push finish before anyone looks at the stack.
    std::shared_ptr<ZQCPAQIWebViewController> pushPage(const std::string& url, bool needCheck) {
        EXPECT_TRUE(ZQCPAQIWebViewController::pushPAQIWebViewController(navigation_, url, opener_, "账号安全",
                                                                        needCheck));
        time_.advance(1);
        return std::dynamic_pointer_cast<ZQCPAQIWebViewController>(navigation_->topViewController());
    }

    // Held by the fixture as well, so the counters can still be read after the page has been
    // popped.
    std::shared_ptr<RecordingPassportOpener> opener_ = std::make_shared<RecordingPassportOpener>();
};

// The whole value is replaced, so adapter=12 becomes adapter=3 and not adapter=32, and an empty
// value is filled in. The key matches in either case but comes out in lower case. A second adapter
// parameter and one behind the # stay as they are. An address without the parameter comes back
// unchanged, while an empty address gives nullopt.
TEST_F(PassportPageTest, AdapterRewriteReplacesTheWholeFirstValue) {
    struct Case {
        const char* address;
        std::optional<std::string> adapted;
    };
    const Case kCases[] = {
        {"https://passport.example.com/p?adapter=1&x=2", "https://passport.example.com/p?adapter=3&x=2"},
        {"https://passport.example.com/p?ADAPTER=1", "https://passport.example.com/p?adapter=3"},
        {"https://passport.example.com/p?adapter=12&x=2", "https://passport.example.com/p?adapter=3&x=2"},
        {"https://passport.example.com/p?adapter=&x=1", "https://passport.example.com/p?adapter=3&x=1"},
        {"https://passport.example.com/p?adapter=1#adapter=2", "https://passport.example.com/p?adapter=3#adapter=2"},
        {"https://passport.example.com/p?adapter=1&adapter=2", "https://passport.example.com/p?adapter=3&adapter=2"},
        {"https://passport.example.com/p?x=1", "https://passport.example.com/p?x=1"},
        {"", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ZQCPAQIWebViewController::URLAdaptToShowNaviBar(c.address), c.adapted);
    }
}

TEST_F(PassportPageTest, APassportPageGetsTheLoginCookiesAsSessionSecrets) {
    logIn();
    auto page = pushPage("https://passport.example.com/security?adapter=1", false);
    ASSERT_NE(page, nullptr);
    // One request only, and already with the rewritten address: adapter=1 went into pushPage() and
    // adapter=3 reached the loader.
    EXPECT_EQ(loader_->urls(), std::vector<std::string>{"https://passport.example.com/security?adapter=3"});
    struct Expected {
        const char* name;
        const char* value;
        const char* domain;
    };
    // NXUSS is filed under the parent domain example.com, the other two under the passport host
    // alone. BIND_NXUSS repeats the value of NXUSS.
    const Expected kCookies[] = {
        {"BIND_NXUSS", "nx-ticket", "passport.example.com"},
        {"NXUSS", "nx-ticket", "example.com"},
        {"PTOKEN", "p-token", "passport.example.com"},
    };
    // The loop below looks up three names and would not notice a fourth cookie, so the total is
    // checked first.
    EXPECT_EQ(net::CookieStore::shared().allCookies().size(), 3u);
    for (const auto& expected : kCookies) {
        SCOPED_TRACE(expected.name);
        auto cookie = cookieNamed(expected.name);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->value, expected.value);
        EXPECT_EQ(cookie->domain, expected.domain);
        EXPECT_TRUE(cookie->secure);
        EXPECT_TRUE(cookie->httpOnly);
        // A cookie without an expiry date lasts only for the session, so the login secrets are not
        // meant to outlive it.
        EXPECT_FALSE(cookie->expires);
    }
    // Switching account takes them all away.
    ZQCAccountSettings::sharedSettings()->removeUserLogin("42");
    EXPECT_TRUE(net::CookieStore::shared().allCookies().empty());
}

// Covers a host that merely begins with the passport host's name, the right host over plain http,
// and an unrelated host. The pages still open; just the cookies are withheld. Without logIn()
// there would be nothing to withhold and the test would prove nothing.
TEST_F(PassportPageTest, PagesOutsideThePassportAndServiceHostsGetNoCookies) {
    logIn();
    const char* kAddresses[] = {"https://passport.example.com.evil.example.org/", "http://passport.example.com/",
                                "https://other.example.org/"};
    for (const char* address : kAddresses) {
        SCOPED_TRACE(address);
        auto page = pushPage(address, false);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(net::CookieStore::shared().allCookies().empty());
        // Pops the page so that the next address is again pushed onto the bare root.
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

// A link has to pass three gates: its scheme is on the allow list, the system can open it, and the
// user confirms. Each of the first two steps fails one gate and must raise no alert; the third
// passes both and waits for the tap.
TEST_F(PassportPageTest, OtherSchemesLeaveOnlyThroughTheAllowListAfterConfirmation) {
    auto page = pushPage("https://passport.example.com/", false);
    ASSERT_NE(page, nullptr);
    auto& application = ui::Application::shared();
    // The application object is shared and may already have opened addresses, so the test measures
    // growth from this count instead of from zero.
    size_t opened = application.openedURLs().size();

    // Allowed, but the system cannot open it: nothing to ask.
    page->webView()->navigateFromPage(ui::WebRequest{"tel:10086", {}});
    time_.runUntilIdle();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(application.openedURLs().size(), opened);

    // weird-app is made openable on purpose: its refusal below can then come only from the allow
    // list, not from the system.
    application.setOpenableSchemes({"http", "https", "tel", "weird-app"});
    page->webView()->navigateFromPage(ui::WebRequest{"weird-app://do?x=1", {}});
    time_.runUntilIdle();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(application.openedURLs().size(), opened);

    page->webView()->navigateFromPage(ui::WebRequest{"tel:10086", {}});
    time_.runUntilIdle();
    auto alerts = ui::AlertView::visibleAlerts();
    // Has to stop the test here, because alerts[0] is read next. The address must still be
    // unopened at this point; button 1 is what releases it.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(application.openedURLs().size(), opened);
    alerts[0]->tapButton(1);
    time_.runUntilIdle();
    ASSERT_EQ(application.openedURLs().size(), opened + 1);
    EXPECT_EQ(application.openedURLs().back().absoluteString(), "tel:10086");
    EXPECT_EQ(navigation_->topViewController(), page);
}

// The page was pushed with needCheck false, yet the check is requested: reaching the mobile home
// page asks for it regardless. One controller left on the stack means that the page has been
// popped.
TEST_F(PassportPageTest, TheMobileHomePageEndsTheFlowAndAsksForATicketCheck) {
    auto page = pushPage("https://passport.example.com/", false);
    ASSERT_NE(page, nullptr);
    page->webView()->navigateFromPage(ui::WebRequest{"https://m.example.com/home", {}});
    time_.advance(1);
    EXPECT_EQ(opener_->checks, 1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(PassportPageTest, ClosingAsksForATicketCheckOnlyWhenTheOpenerWantsOne) {
    for (bool needCheck : {false, true}) {
        SCOPED_TRACE(needCheck);
        // Both rounds share one opener, so the count starts again from zero.
        opener_->checks = 0;
        auto page = pushPage("https://passport.example.com/", needCheck);
        ASSERT_NE(page, nullptr);
        page->returnLastView();
        time_.advance(1);
        EXPECT_EQ(opener_->checks, needCheck ? 1 : 0);
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    }
}

// Finishing notifies the opener exactly once and also pops the page, without a separate call to
// returnLastView().
TEST_F(PassportPageTest, AFinishedPageTellsItsOpenerAndCloses) {
    auto page = pushPage("https://passport.example.com/", false);
    ASSERT_NE(page, nullptr);
    page->controlPluginFinish();
    time_.advance(1);
    EXPECT_EQ(opener_->finished, 1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// The scheme is compared without regard to case, and text with no scheme at all is refused.
TEST_F(PassportPageTest, TheAllowListOfOutsideAddresses) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case kCases[] = {
        {"https://a.example.org/", true}, {"HTTP://a.example.org/", true}, {"tel:123", true},
        {"mailto:a@example.org", true},   {"sms:123", true},               {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},    {"other-app://x", false},        {"not a url", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ZQCOutsideLinks::isAllowedURL(c.address), c.allowed);
    }
    // Here tel: stands behind a path segment and is not the scheme. A search for it anywhere in
    // the text would wrongly accept this address.
    EXPECT_FALSE(ZQCOutsideLinks::isAllowedURL("relative/tel:123"));
}

// The configured text is split at commas, trimmed and compared without regard to case, so "
// Other-App " admits other-app. The entries add to the built-in ones, as mailto shows. The empty
// entry between the two commas must not admit an empty scheme, which is what ":x" probes.
TEST_F(PassportPageTest, TheSettingsAddSchemesToTheAllowList) {
    ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
        {ZQCOutsideLinks::kOutsideSchemesKey, " Other-App ,,second"},
    })));
    EXPECT_TRUE(ZQCOutsideLinks::isAllowedURL("other-app://x"));
    EXPECT_TRUE(ZQCOutsideLinks::isAllowedURL("SECOND:y"));
    EXPECT_TRUE(ZQCOutsideLinks::isAllowedURL("mailto:a@example.org"));
    EXPECT_FALSE(ZQCOutsideLinks::isAllowedURL("third://x"));
    EXPECT_FALSE(ZQCOutsideLinks::isAllowedURL(":x"));
}

} // namespace
