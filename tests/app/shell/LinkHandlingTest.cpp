/*
 * Checks where links lead. Links tapped in a post go through the thread page controller and
 * in-application links through the redirector; both end in a request for a thread, a pushed web
 * screen or nothing at all. The fixture records thread requests from the message bus and keeps a
 * real navigation stack for the web screens, and popToRoot() brings both back to their starting
 * state between cases. The last test covers the address built for adding a forum to the home
 * screen.
 */
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCPBNromalController.h"
#include "app/shell/ZQCRedirector.h"
#include "app/uifoundation/AddToScreenHelper.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

namespace {

// A navigation stack on screen, a thread page that writes down what it is
// asked to open, and the web host "www.zequa.com".
class LinkTest : public zqtest::UiTest {
protected:
    // The bus is emptied before the recording task is registered, so thread requests end in
    // openedThreads_ and not in a real page. The server settings come first: the web host tells
    // which links are the service's own, and the forum server is the base of the home screen
    // address.
    LinkTest() {
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCServerConfig::kForumServerKey, "https://c.zequa.com"},
            {ZQCPBNromalController::kWebHostKey, "www.zequa.com"},
        })));
        bus().resetForTesting();
        bus().registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCPbMessageDataConfig::kOpenCommand, [this](const std::shared_ptr<MXPRequestMessage>& request) {
                auto config = request->dataConfig.objectAs<ZQCPbMessageDataConfig>();
                EXPECT_NE(config, nullptr);
                if (config) {
                    // The page must be opened from the stack on screen, and without a post ID:
                    // these links name a thread, not a place in it.
                    EXPECT_EQ(config->navigationController.lock(), navigation_);
                    EXPECT_EQ(config->postID, std::nullopt);
                    // A missing ID is written down as an empty string, so it fails the comparison
                    // instead of going unnoticed.
                    openedThreads_.push_back(config->themeID.value_or(""));
                }
                return nullptr;
            }));
        window_->setRootViewController(navigation_);
        // The controller reaches the navigation stack through this screen, so without it there
        // would be no given place to open a page from.
        controller_->setFromViewController(root_);
    }
    ~LinkTest() override {
        // The task holds a pointer to this test and must be off the bus before the members go. The
        // settings are emptied as well, so the hosts used here do not carry over.
        bus().resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
    }

    static MXPMessageManager& bus() { return *MXPMessageManager::sharedInstance(); }

    // The web screen on top, if the last action pushed one.
    std::shared_ptr<ZQCWebViewController> topWebScreen() const {
        return std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    }

    // Ends a case. A page just pushed gets a second of test time to settle before it is taken off
    // without animation; the next case then starts with the root alone and an empty list.
    void popToRoot() {
        time_.runUntilIdle();
        time_.advance(1);
        navigation_->popToRootViewController(false);
        openedThreads_.clear();
    }

    // The order of these members matters: navigation_ is built from root_, so root_ has to be
    // declared, and thereby created, before it.
    std::shared_ptr<ui::ViewController> root_ = ui::ViewController::create();
    std::shared_ptr<ui::NavigationController> navigation_ = ui::NavigationController::create(root_);
    std::shared_ptr<ZQCPBNromalController> controller_ = ZQCPBNromalController::create();
    std::vector<std::string> openedThreads_;
};

// What a link should lead to. Game is the same web screen as Web, but marked as a game page and
// shown without the bottom bar.
enum class Opens { Thread, Web, Game, Nothing };

// Writes down the pages asked for and never answers.
class RecordingLoader : public ui::WebLoader {
public:
    // The handle is the length of the list after adding, so the first one is 1. The completion is
    // dropped, which leaves the page loading for good.
    Handle load(const ui::WebRequest& request, Completion) override {
        urls.push_back(request.url);
        return urls.size();
    }
    void cancel(Handle) override {}
    std::vector<std::string> urls;
};

// A thread ID is read from the path /p/ or from the query value kz, provided that the scheme is a
// web one and the host is the configured one, whatever its case.
TEST_F(LinkTest, ThreadIDsOnlyOnTheServicesOwnHost) {
    struct Case {
        const char* url;
        std::optional<std::string> threadID;
    };
    // Digits are taken up to the first other character, so /p/123abc gives 123, while /p/ has none
    // and gives no ID. The path must start with /p/: /x/p/12345 gives nothing. kz may stand
    // anywhere in the query.
    const Case kCases[] = {
        {"http://www.zequa.com/p/12345", "12345"},
        {"https://WWW.Zequa.com/p/12345?see_lz=1#top", "12345"},
        {"http://www.zequa.com/p/123abc", "123"},
        {"http://www.zequa.com/f?kz=678&pn=2", "678"},
        {"http://www.zequa.com/f?ie=utf-8&kz=678", "678"},
        {"http://www.zequa.com/p/", std::nullopt},
        {"http://www.zequa.com/f?kw=forum", std::nullopt},
        {"http://www.zequa.com/x/p/12345", std::nullopt},
        // The host somewhere else in the link is not the link's host.
        {"http://evil.example/www.zequa.com/p/12345", std::nullopt},
        {"http://evil.example/?u=www.zequa.com/p/12345", std::nullopt},
        {"http://www.zequa.com.evil.example/p/12345", std::nullopt},
        {"http://evil.example/f?kz=1&www.zequa.com/f?kz=2", std::nullopt},
        {"zqjsbridge://www.zequa.com/p/12345", std::nullopt},
        {"not a link", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ZQCPBNromalController::threadIDOfLink(c.url), c.threadID);
    }
}

// Follows a tap through to the page that opens, in contrast to the test above, which looks at the
// reading of the ID alone.
TEST_F(LinkTest, TappedLinksInAPost) {
    struct Case {
        const char* url;
        Opens opens;
    };
    // The order of the rules shows in the second entry: a thread link stays a thread link even
    // with zqgametype=1. The last entry has the right host but no scheme, and opens nothing.
    const Case kCases[] = {
        {"http://www.zequa.com/p/12345", Opens::Thread},
        {"http://www.zequa.com/p/12345?zqgametype=1", Opens::Thread},
        {"http://news.example/story", Opens::Web},
        {"https://games.example/play?zqgametype=1", Opens::Game},
        {"http://evil.example/?u=www.zequa.com/p/12345", Opens::Web},
        // Only web pages reach the web view.
        {"javascript:alert(1)", Opens::Nothing},
        {"file:///etc/passwd", Opens::Nothing},
        {"zqjsbridge://call?zqgametype=1", Opens::Nothing},
        {"www.zequa.com/p/12345", Opens::Nothing},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        controller_->clickUrlWithUrl(c.url);
        auto web = topWebScreen();
        // The whole list is compared, so a web link that also asked for a thread would fail.
        EXPECT_EQ(openedThreads_,
                  c.opens == Opens::Thread ? std::vector<std::string>{"12345"} : std::vector<std::string>{});
        EXPECT_EQ(web != nullptr, c.opens == Opens::Web || c.opens == Opens::Game);
        if (web) {
            // The expected address is passed through checkUrl() too, because the screen holds the
            // address in its checked form.
            EXPECT_EQ(web->url(), ZQCWebNavigation::checkUrl(c.url));
            EXPECT_EQ(web->isGameURL(), c.opens == Opens::Game);
            EXPECT_EQ(web->showsBottomBar(), c.opens == Opens::Web);
        } else {
            // Just the root is on the stack: no other kind of screen was pushed either.
            EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        }
        popToRoot();
    }
    // A tap without an address must be ignored.
    controller_->clickUrlWithUrl(std::nullopt);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// The recording loader is put in place before the push, so the page's request ends in its list and
// nothing goes out to the network.
TEST_F(LinkTest, TheWebScreenLoadsItsPage) {
    auto loader = std::make_shared<RecordingLoader>();
    ui::WebLoader::setShared(loader);
    ASSERT_TRUE(ZQCWebViewController::pushWebViewController(navigation_, "https://news.example/a?b=c"));
    time_.runUntilIdle();
    auto web = topWebScreen();
    ASSERT_NE(web, nullptr);
    // The web view comes with the screen's view, so that view has to be loaded before the web view
    // can be looked at.
    web->loadViewIfNeeded();
    ASSERT_NE(web->webView(), nullptr);
    EXPECT_EQ(web->webView()->superview(), web->view());
    // Exactly one request, so a page loaded twice would fail.
    EXPECT_EQ(loader->urls, std::vector<std::string>{ZQCWebNavigation::checkUrl("https://news.example/a?b=c")});
    // The loader is shared, so it is taken out again before the test ends.
    ui::WebLoader::setShared(nullptr);
    // An address of a scheme the web screen does not take gives no screen at all, and a push
    // without a navigation controller answers false instead of failing.
    EXPECT_EQ(ZQCWebViewController::create("paqi://login"), nullptr);
    EXPECT_FALSE(ZQCWebViewController::pushWebViewController(nullptr, "https://news.example/"));
}

// The part before the first colon is the kind of link and the rest is its target. A web address
// needs no kind in front and opens as it stands.
TEST_F(LinkTest, InAppLinks) {
    struct Case {
        const char* link;
        Opens opens;
        const char* target;
    };
    const Case kCases[] = {
        {"pb:4242", Opens::Thread, "4242"},
        {"opfeature:m.example/act", Opens::Web, "http://m.example/act"},
        {"opfeature:https://m.example/act", Opens::Web, "https://m.example/act"},
        {"https://m.example/x", Opens::Web, "https://m.example/x"},
        {"http://m.example/g?zqgametype=1", Opens::Game, "http://m.example/g?zqgametype=1"},
        {"opfeature:javascript:alert(1)", Opens::Nothing, ""},
        {"nokind", Opens::Nothing, ""},
        {"unknown:thing", Opens::Nothing, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.link);
        // The redirector is given a screen, not a stack, and has to find the navigation controller
        // through it.
        ZQCRedirector::parseLink(root_, c.link);
        EXPECT_EQ(openedThreads_,
                  c.opens == Opens::Thread ? std::vector<std::string>{c.target} : std::vector<std::string>{});
        auto web = topWebScreen();
        // Stops the test on a mismatch, since the cases after it would start from a wrong stack.
        ASSERT_EQ(web != nullptr, c.opens == Opens::Web || c.opens == Opens::Game);
        if (web) {
            EXPECT_EQ(web->url(), ZQCWebNavigation::checkUrl(c.target));
            EXPECT_EQ(web->isGameURL(), c.opens == Opens::Game);
        }
        popToRoot();
    }
}

// Name and icon are escaped separately before they are joined. In the last case & becomes %26, =
// becomes %3D and # becomes %23, so the whole text stays within tname and the real icon is still
// "i".
TEST_F(LinkTest, AddToHomeScreenEscapesEachValue) {
    struct Case {
        const char* name;
        const char* forum;
        const char* icon;
        const char* url;
    };
    const Case kCases[] = {
        {"plain", "lol", "https://i.example/a.png",
         "https://c.zequa.com/c/s/mainscreen?tname=lol&icon=https%3A%2F%2Fi.example%2Fa.png"},
        {"Chinese name", "李毅", "", "https://c.zequa.com/c/s/mainscreen?tname=%E6%9D%8E%E6%AF%85&icon="},
        // A name cannot add or replace parameters.
        {"name with parameters", "a&icon=http://evil.example/#x", "i",
         "https://c.zequa.com/c/s/mainscreen?tname=a%26icon%3Dhttp%3A%2F%2Fevil.example%2F%23x&icon=i"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto url = AddToScreenHelper::addToScreenURL(c.forum, c.icon);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.url);
        // Reading the query back must give two items with the original values, which shows that
        // the escaping loses nothing and adds no parameter.
        auto items = url->queryItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"tname", c.forum}));
        EXPECT_EQ(items[1], (std::pair<std::string, std::string>{"icon", c.icon}));
    }

    // Opening an address is recorded by the shared application object. It is reset first, so that
    // the count of 1 covers this call alone, and then told that https can be opened.
    ui::Application::shared().resetForTesting();
    ui::Application::shared().setOpenableSchemes({"https"});
    EXPECT_TRUE(AddToScreenHelper::openAddToScreenOnSafari("lol", "i"));
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs()[0].absoluteString(),
              "https://c.zequa.com/c/s/mainscreen?tname=lol&icon=i");
    ui::Application::shared().resetForTesting();
}

} // namespace
