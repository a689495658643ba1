/*
 * Checks the web screen from address to finished page: which addresses are loaded, rewritten or
 * handed to the link router, which cookie and Referer go along, and how titles, failures, history
 * and page actions show. Most tests put a screen on the fixture's navigation controller, let the
 * loop run, and answer or fail the request by hand. The loader's list of requests is the main
 * evidence. The account, the router, the cookies and the pasteboard are shared across tests, so
 * what a test sets there has to be taken back.
 */
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/web/PageEngine.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kTicket = "ticket-0123456789";

// The link router as the shell will install it: it takes over every address
// carrying "jump=" and records what it was asked.
class RecordingLinkHandler : public ZQCWebLinkHandler {
public:
    bool parseURL(const std::shared_ptr<ZQCWebViewController>&, const std::string& address) override {
        // Noted before the answer is given, so asked also counts the addresses the router lets
        // pass.
        asked.push_back(address);
        // True means the router has taken the address over, and the screen then does not load it.
        return address.find("jump=") != std::string::npos;
    }
    std::optional<ZQCWebShareLink> parseShareUrl(const std::shared_ptr<ZQCWebViewController>&,
                                                 const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> asked;
};

class WebViewControllerTest : public zqtest::WebScreenTest {
protected:
    // The account settings are a shared instance. Logging out here also covers a test that stops
    // early at a failed assertion.
    ~WebViewControllerTest() override { logOut(); }

    // The uID has to be the "42" that logOut() removes, or the login would stay behind for later
    // tests.
    void logInWithTicket(std::string ticket) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "42";
        account->NXUSS = std::move(ticket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }
    static void logOut() { ZQCAccountSettings::sharedSettings()->removeUserLogin("42"); }

    // A pushed screen without a page of its own, its view loaded.
    std::shared_ptr<ZQCWebViewController> emptyScreen() {
        auto screen = ZQCWebViewController::create();
        push(screen);
        screen->loadViewIfNeeded();
        return screen;
    }

    // Loads `url` on a fresh screen and answers the page with `html`.
    std::shared_ptr<ZQCWebViewController> screenShowing(const std::string& url, const std::string& html) {
        // The order matters: the loop runs once so that the request reaches the loader, and again
        // after the answer so that the screen can finish the page. The screen returned has its
        // title already read.
        auto screen = emptyScreen();
        screen->loadURL(url);
        time_.runUntilIdle();
        loader_->answer(html);
        time_.runUntilIdle();
        return screen;
    }

    // Tells a missing Referer from an empty one by answering nullopt. The name is compared
    // exactly, including its case.
    static std::optional<std::string> refererOf(const ui::WebRequest& request) {
        for (const auto& [name, value] : request.headers) {
            if (name == "Referer")
                return value;
        }
        return std::nullopt;
    }
};

// Each row loads one address on a new screen with a user logged in, then compares four traces: the
// request, its Referer, the ticket cookie and the number of questions to the router.
TEST_F(WebViewControllerTest, NavigationDecisionsByAddress) {
    struct Case {
        const char* name;
        std::string url;
        // What reaches the loader; nothing when the address is not loaded.
        std::optional<std::string> loaded;
        // Goes with a request that the screen rewrites, and with foreign pages. An own page that
        // already carries the version is loaded as it stands and gets none.
        bool refererAdded;
        // The cookie comes with the rewrite of an own https page. Plain http gets the version but
        // no cookie, and neither an address the router takes over nor one that already has the
        // version sets it.
        bool ticketCookie;
        // The rewritten copy of an own page comes back through the router.
        size_t routerAsks;
    };
    // The version is joined with "?" or "&", depending on whether a query exists, and goes before
    // the fragment.
    const std::string v = "_client_version=6.8.0.1";
    // In "a?b=1#c?d" the question mark after "#" belongs to the fragment, so the result is
    // "a?b=1&" plus the version plus "#c?d". The game centre redirect gets the version twice:
    // escaped as %26 inside its "to" value for the target page, and plain for the redirect itself.
    // The look-alike hosts show that neither a shared beginning nor a shared ending makes a host
    // an own one; "evilexample.com" lacks the dot before the domain.
    const Case kCases[] = {
        {"own https page", "https://www.example.com/a?x=1", "https://www.example.com/a?x=1&" + v, true, true, 2},
        {"own domain itself", "https://example.com/a", "https://example.com/a?" + v, true, true, 2},
        {"fragment stays last", "https://www.example.com/a#top", "https://www.example.com/a?" + v + "#top", true, true,
         2},
        {"query and fragment", "https://www.example.com/a?b=1#c?d", "https://www.example.com/a?b=1&" + v + "#c?d",
         true, true, 2},
        {"game centre redirect", "https://game.example.com/gamecenterredirect?to=x",
         "https://game.example.com/gamecenterredirect?to=x%26" + v + "&" + v, true, true, 2},
        {"own plain http page: version, no ticket", "http://www.example.com/p", "http://www.example.com/p?" + v, true,
         false, 2},
        {"version already there", "https://www.example.com/a?" + v + "&b=2",
         "https://www.example.com/a?" + v + "&b=2", false, false, 1},
        {"foreign page: Referer only", "https://news.example.org/s", "https://news.example.org/s", true, false, 0},
        {"look-alike suffix", "https://example.com.evil.example.org/", "https://example.com.evil.example.org/", true,
         false, 0},
        {"look-alike prefix", "https://evilexample.com/", "https://evilexample.com/", true, false, 0},
        {"router takes over an own page", "https://www.example.com/x?jump=outer", std::nullopt, false, false, 1},
        {"foreign page never reaches the router", "https://news.example.org/x?jump=outer",
         "https://news.example.org/x?jump=outer", true, false, 0},
        {"bridge message", "zqjsbridge://message#%7B%7D", std::nullopt, false, false, 0},
        {"other bridge host goes to the view, which cannot show it", "zqjsbridge://other", std::nullopt, false, false,
         0},
    };
    auto router = std::make_shared<RecordingLinkHandler>();
    ZQCWebLinkHandler::install(router);
    logInWithTicket(kTicket);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        router->asked.clear();
        // Emptied for each row, so that a size of 1 and index 0 refer to this address alone.
        loader_->requests.clear();
        clearShared();
        // Installed again after clearShared(), so the router is in place for this row whatever
        // that call resets.
        ZQCWebLinkHandler::install(router);
        auto screen = emptyScreen();
        screen->loadURL(c.url);
        time_.runUntilIdle();
        if (c.loaded) {
            // Has to stop the test on a mismatch, because the next lines index the list.
            ASSERT_EQ(loader_->requests.size(), 1u);
            EXPECT_EQ(loader_->requests[0].url, *c.loaded);
            EXPECT_EQ(refererOf(loader_->requests[0]),
                      c.refererAdded ? std::optional<std::string>("https://c.example.com/") : std::nullopt);
        } else {
            EXPECT_TRUE(loader_->requests.empty());
        }
        EXPECT_EQ(cookieNamed("NXUSS").has_value(), c.ticketCookie);
        EXPECT_EQ(router->asked.size(), c.routerAsks);
        // An address that is refused or taken over is not a failure, so the no-data page stays
        // hidden in every row.
        EXPECT_TRUE(screen->nodataHintView()->isHidden());
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(WebViewControllerTest, AForeignPageCannotDriveTheRouterThroughAnOwnAddress) {
    auto router = std::make_shared<RecordingLinkHandler>();
    ZQCWebLinkHandler::install(router);
    auto screen = screenShowing("https://news.example.org/", "<title>elsewhere</title>");
    // The same address is taken over by the router in the table above, where the app itself opened
    // it. Here a foreign page navigates to it, so it is loaded as an ordinary page and the router
    // is not asked.
    screen->webView()->navigateFromPage(ui::WebRequest{"https://www.example.com/x?jump=outer", {}});
    time_.runUntilIdle();
    EXPECT_TRUE(router->asked.empty());
    EXPECT_EQ(loader_->requests.back().url, "https://www.example.com/x?jump=outer");
}

TEST_F(WebViewControllerTest, TheTicketCookieIsASessionSecretOfTheServiceDomain) {
    // Made longer than the cookie may be. With one repeated letter, the comparison below comes
    // down to the length kept.
    std::string longTicket(300, 'k');
    logInWithTicket(longTicket);
    auto screen = emptyScreen();
    screen->loadURL("https://www.example.com/");
    time_.runUntilIdle();
    auto cookie = cookieNamed("NXUSS");
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->value, std::string(ZQCWebViewController::kTicketCookieLength, 'k'));
    EXPECT_EQ(cookie->domain, "example.com");
    // A cookie that is not host-only also goes to subdomains, which is why m.example.com gets it
    // below.
    EXPECT_FALSE(cookie->hostOnly);
    EXPECT_TRUE(cookie->secure);
    EXPECT_TRUE(cookie->httpOnly);
    // No expiry makes it a session cookie.
    EXPECT_FALSE(cookie->expires);
    // Sent to the service's https pages only.
    EXPECT_EQ(net::CookieStore::shared().cookiesForUrl(*base::Url::parse("https://m.example.com/x")).size(), 1u);
    // The secure flag keeps it from the http address, and the domain keeps it from the other host.
    EXPECT_TRUE(net::CookieStore::shared().cookiesForUrl(*base::Url::parse("http://m.example.com/x")).empty());
    EXPECT_TRUE(net::CookieStore::shared().cookiesForUrl(*base::Url::parse("https://other.example.org/")).empty());

    // A second navigation of the screen loads unchanged.
    loader_->requests.clear();
    // Unlike the first load, this address gets no version added although it is an own page.
    screen->webView()->navigateFromPage(ui::WebRequest{"https://www.example.com/next", {}});
    time_.runUntilIdle();
    EXPECT_EQ(loader_->urls(), std::vector<std::string>{"https://www.example.com/next"});

    // Logging out takes the ticket away.
    logOut();
    // Read straight after logging out, without running the loop: the cookie must be gone by the
    // time the call returns.
    EXPECT_FALSE(cookieNamed("NXUSS"));
}

TEST_F(WebViewControllerTest, WithoutATicketThePageGetsTheVersionButNoCookie) {
    auto screen = emptyScreen();
    screen->loadURL("https://www.example.com/a");
    time_.runUntilIdle();
    EXPECT_EQ(loader_->urls(), std::vector<std::string>{"https://www.example.com/a?_client_version=6.8.0.1"});
    // Looks at the whole store, so a cookie under any other name would fail the test too.
    EXPECT_TRUE(net::CookieStore::shared().allCookies().empty());
}

TEST_F(WebViewControllerTest, URLCheckWrapsOnceAndEscapesTheAddress) {
    const std::string prefix = "https://www.example.com/mo/q/checkurl?url=";
    struct Case {
        const char* name;
        std::string address;
        // Three states: nullopt means nothing was synchronised and the default prefix applies, a
        // text replaces that prefix, and an empty text turns the wrapping off.
        std::optional<std::string> syncPrefix;
        std::string expected;
    };
    // Escaping "&" as %26 keeps "z=2" inside the url parameter; left plain, it would become a
    // parameter of the check page. With wrapping off the blank still becomes %20. An address that
    // starts with the prefix is returned unchanged, so its escapes are not escaped again.
    const Case kCases[] = {
        {"default prefix", "https://a.example.org/x?y=1&z=2", std::nullopt,
         prefix + "https%3A%2F%2Fa.example.org%2Fx%3Fy%3D1%26z%3D2"},
        {"synchronised prefix", "http://b.example.org/", "https://chk.example.com/c?u=",
         "https://chk.example.com/c?u=http%3A%2F%2Fb.example.org%2F"},
        {"empty prefix opens directly", "https://a.example.org/x y", "", "https://a.example.org/x%20y"},
        {"already wrapped", prefix + "https%3A%2F%2Fa.example.org", std::nullopt,
         prefix + "https%3A%2F%2Fa.example.org"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCWebNavigation::checkUrl(c.address, c.syncPrefix), c.expected);
    }
}

TEST_F(WebViewControllerTest, PushReadsTheGameFlagsOnlyOnGameAddresses) {
    struct Case {
        const char* url;
        bool game, landscape, fullScreen, animated;
    };
    // The third address has both display flags but no zqgametype=1, so neither counts. The
    // landscape row is the one pushed without animation.
    const Case kCases[] = {
        {"https://g.example.com/?zqgametype=1&zqorientation=1", true, true, false, false},
        {"https://g.example.com/?zqgametype=1&zqfullscreen=1", true, false, true, true},
        {"https://g.example.com/?zqorientation=1&zqfullscreen=1", false, false, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(ZQCWebViewController::pushWebViewController(navigation_, c.url));
        auto screen = std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->isGameURL(), c.game);
        EXPECT_EQ(screen->showScreenLandscape(), c.landscape);
        EXPECT_EQ(screen->showScreenFull(), c.fullScreen);
        // Must be read before the clock moves, since an animated push is still in transition only
        // until then.
        EXPECT_EQ(navigation_->isTransitioning(), c.animated);
        // Lets a running push finish before the screen is popped.
        time_.advance(1);
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(WebViewControllerTest, FinishedPageTitlesTheScreen) {
    auto titled = screenShowing("https://news.example.org/", "<html><title> Hello &amp; bye </title></html>");
    // The blanks around the title are trimmed and &amp; is turned into "&".
    EXPECT_EQ(titled->shareTitle(), "Hello & bye");
    auto untitled = screenShowing("https://news.example.org/", "<html></html>");
    EXPECT_EQ(untitled->shareTitle(), ZQCWebViewController::kDefaultTitle);
}

TEST_F(WebViewControllerTest, MetaTagsTurnOnFullScreen) {
    auto screen = emptyScreen();
    auto engine = std::make_shared<ui::ScriptedPageEngine>();
    // The engine answers by script text, so this has to match the script the screen evaluates
    // character for character.
    engine->answer("document.getElementsByName(\"full-screen\")[0].content", "yes");
    // Set before the load, because the tags are read when the page has finished.
    screen->webView()->setPageEngine(engine);
    screen->loadURL("https://news.example.org/");
    time_.runUntilIdle();
    loader_->answer("<html></html>");
    time_.runUntilIdle();
    EXPECT_TRUE(screen->showScreenFull());
    EXPECT_TRUE(navigation_->isNavigationBarHidden());
    EXPECT_TRUE(screen->hiddenToolBar());
}

TEST_F(WebViewControllerTest, FailuresShowTheNoDataPageExceptCancelsAndBridgeAddresses) {
    auto screen = emptyScreen();
    screen->loadURL("https://news.example.org/");
    time_.runUntilIdle();
    // A cancelled load is no failure to the user, so the no-data page stays away. The second load
    // below, on the same screen, fails for real and brings it up.
    loader_->fail(ui::WebLoader::kCancelled);
    time_.runUntilIdle();
    EXPECT_TRUE(screen->nodataHintView()->isHidden());

    screen->loadURL("https://news.example.org/");
    time_.runUntilIdle();
    loader_->fail(ui::WebLoader::kCannotConnectToHost);
    time_.runUntilIdle();
    EXPECT_FALSE(screen->nodataHintView()->isHidden());
    EXPECT_TRUE(screen->webView()->isHidden());
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCWebViewController::kLoadFailedToast);
}

TEST_F(WebViewControllerTest, ReloadAfterAFailedFirstLoadLoadsTheScreensAddress) {
    auto screen = ZQCWebViewController::create("https://news.example.org/first");
    ASSERT_NE(screen, nullptr);
    push(screen);
    time_.runUntilIdle();
    // The very first load fails, so the web view has no page it could reload. The button has to go
    // back to the address the screen was created with.
    loader_->fail(ui::WebLoader::kTimedOut);
    time_.runUntilIdle();
    ASSERT_FALSE(screen->nodataHintView()->isHidden());
    // Drops the failed request, so that the list below holds the button's request alone.
    loader_->requests.clear();
    screen->clickNoDataViewButton();
    time_.runUntilIdle();
    EXPECT_EQ(loader_->urls(), std::vector<std::string>{"https://news.example.org/first"});
    loader_->answer("<title>ok</title>");
    time_.runUntilIdle();
    EXPECT_TRUE(screen->nodataHintView()->isHidden());
    EXPECT_FALSE(screen->webView()->isHidden());
}

TEST_F(WebViewControllerTest, BackGoesThroughTheHistoryFirst) {
    ASSERT_TRUE(ZQCWebViewController::presentWebViewController(navigation_, "https://news.example.org/1"));
    time_.advance(1);
    // Presenting wraps the screen in a navigation controller of its own, so the screen is found
    // one level further down.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto screen = std::dynamic_pointer_cast<ZQCWebViewController>(presented->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isPresentViewController());
    loader_->answer("<title>1</title>");
    time_.runUntilIdle();
    screen->webView()->navigateFromPage(ui::WebRequest{"https://news.example.org/2", {}});
    time_.runUntilIdle();
    loader_->answer("<title>2</title>");
    time_.runUntilIdle();
    // Two pages are in the history now, so this first call goes back to page 1 and keeps the
    // screen. That page is requested again, which is why the loader must answer once more.
    screen->dismissOrReturnWebViewController();
    time_.runUntilIdle();
    loader_->answer("<title>1</title>");
    time_.runUntilIdle();
    EXPECT_EQ(navigation_->presentedViewController(), presented);
    // No earlier page is left, so the same call now dismisses the screen.
    screen->dismissOrReturnWebViewController();
    time_.advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

TEST_F(WebViewControllerTest, ReturningPostsItsNotification) {
    // Has to exist before the call, or the notification would pass unrecorded.
    zqtest::NotificationRecorder recorder({ZQCWebViewController::kReturnLastNotification});
    auto screen = emptyScreen();
    screen->returnLastView();
    time_.advance(1);
    EXPECT_EQ(recorder.count(ZQCWebViewController::kReturnLastNotification), 1u);
    // The one controller left is the root; the web screen has been popped.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(WebViewControllerTest, PageActionsOfferWhatTheCallerAllows) {
    auto screen = screenShowing("https://news.example.org/a", "<title>a</title>");
    screen->setAvailableActions(ZQCWebViewController::kCopyLink | ZQCWebViewController::kOpenInSafari |
                                ZQCWebViewController::kOpenInChrome);
    screen->actionButtonClicked();
    auto sheet = screen->pageActionSheet();
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> titles;
    // The cancel button is counted as well. It appears without any flag asking for it.
    for (long i = 0; i < sheet->numberOfButtons(); ++i)
        titles.push_back(sheet->buttonTitleAtIndex(i));
    // No browser of that kind is installed here.
    EXPECT_EQ(titles, (std::vector<std::string>{"复制链接", "在Safari中打开", "取消"}));
    screen->actionButtonClicked();
    EXPECT_EQ(screen->pageActionSheet(), sheet) << "one sheet at a time";
    // Index 0 is the copy action, as the list of titles shows.
    sheet->tapButton(0);
    time_.advance(1);
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>("https://news.example.org/a"));
    EXPECT_EQ(screen->pageActionSheet(), nullptr);
    // The general pasteboard outlives the test, so the copied address is removed.
    ui::Pasteboard::general().clear();
}

} // namespace
