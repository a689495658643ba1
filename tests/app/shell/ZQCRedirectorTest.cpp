/*
 * Checks where addresses and links lead, whether they are delivered from outside, tapped inside
 * the application, brought by a push or met on a web page. For delivered addresses the tests read
 * the notification posted and the tab selected in the launched application. In-application links
 * start from a root screen in a navigation controller of the test's own, whose stack shows whether
 * a page opened. Addresses of other applications wait in ZQCOutsideLinks until a confirmation is
 * answered. The share key and the permitted outside schemes come from the server configuration,
 * which the fixture sets before launching.
 */
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ShellTestLaunch.h"
#include "app/shell/ZQCRedirector.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/support/TestLogin.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/uifoundation/ZQCOutsideLinks.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/AlertView.h"

#include "app/items/ItemTestSupport.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/shell/ZQCStartup.h"

#include "mxp/message/MXPMessageManager.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

// What a jump posted: the name and its object as text ("k=v,k=v" for a
// dictionary, "(none)" without one).
std::string describePost(const base::Notification& post) {
    // An object that is an empty text yields just the name and the colon, which is different from
    // having no object: "ftid=9&tag=" posts "kJumpChoicenessNotice:", while "ftid=9" alone posts
    // "kJumpChoicenessNotice:(none)".
    std::string text = post.name() + ":";
    if (auto name = post.objectAs<std::string>())
        return text + *name;
    if (auto dict = post.objectAs<base::Dictionary>()) {
        // The last pair is followed by a comma too, so expected texts end in one. The values must
        // be texts, since the result of string() is dereferenced.
        for (const auto& key : dict->keys())
            text += key + "=" + *dict->lookup(key).string() + ",";
        return text;
    }
    return text + "(none)";
}

// Records the forum pages asked for on the message bus in place of opening
// them; the program's own registrations come back afterwards.
class ForumOpenings {
public:
    ForumOpenings() {
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCFrsMessageDataConfig::kOpenCommand, [this](const std::shared_ptr<MXPRequestMessage>& request) {
                auto config = request->dataConfig.objectAs<ZQCFrsMessageDataConfig>();
                // A request without a forum name is recorded as an empty text and one without a
                // usable configuration as "?", so a faulty request still shows up in the list.
                names.push_back(config ? config->forumName.value_or("") : "?");
                // No page is opened, so there is no response to hand back.
                return std::shared_ptr<MXPResponsedMessage>();
            });
        task->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    }
    ~ForumOpenings() {
        // The reset drops the program's registrations along with this one, so they are made again
        // straight after it. In the opposite order they would be lost at once. It also removes the
        // handler that points to this object before the object is gone.
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCStartup::registerAreas();
    }
    // The registered handler holds the address of this object. A copy would record nothing, and
    // its destructor would reset the message manager while the original is still in use.
    ForumOpenings(const ForumOpenings&) = delete;
    ForumOpenings& operator=(const ForumOpenings&) = delete;

    std::vector<std::string> names;
};

class RedirectorTest : public zqtest::ShellLaunchTest {
protected:
    RedirectorTest() {
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCRedirector::kShareKeyKey, "0123456789abcdef0123456789abcdef"},
            {ZQCOutsideLinks::kOutsideSchemesKey, "otherapp"},
        })));
        launch();
        // The system could open "evil", but the configuration does not list it among the outside
        // schemes. A refusal of it therefore comes from the list and not from a missing
        // application.
        ui::Application::shared().setOpenableSchemes({"http", "https", "otherapp", "evil"});
    }
    ~RedirectorTest() override {
        // The outside links and the configuration outlive the fixture, so both are cleared to keep
        // an unanswered confirmation or the test's schemes from later tests.
        ZQCOutsideLinks::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
    }
};

TEST_F(RedirectorTest, ApplicationAddressesPostTheirJumpAndChooseATab) {
    struct Case {
        const char* url;
        bool handled;
        const char* post; // "" for none
        int tab;
    };
    // Stands for an address that selects no tab; the check below then expects the tab the loop
    // chose beforehand.
    constexpr int kNone = -1;
    // The order of the parameters matters: "ftid=9&tag=hot" posts a jump with 9, while
    // "tag=hot&ftid=9" posts nothing and just selects the liked forums. An id and a name are
    // joined by "=" throughout: "groupid=5=groupname=x" splits into four parts, which give groupId
    // 5 and groupName x. Because the query is read in lower case, the name "News" arrives as
    // "news".
    const Case cases[] = {
        {"com.nuvex.zequa://", true, "", ZQCTabBarController::kDiscoverTab},
        {"com.nuvex.zequa://host", true, "", ZQCTabBarController::kLikedForumsTab},
        {"com.nuvex.zequa://x?tag=hot&ftid=9", true, "", ZQCTabBarController::kLikedForumsTab},
        {"com.nuvex.zequa://x?kz=123", true, "kJumpPbFromDesktopNotice:123", ZQCTabBarController::kLikedForumsTab},
        // The desktop checks read the query in lower case.
        {"com.nuvex.zequa://x?tname=ABC", true, "kJumpBarFromDesktopNotice:abc", ZQCTabBarController::kLikedForumsTab},
        {"com.nuvex.zequa://x?tname=%E5%90%A7", true, "kJumpBarFromDesktopNotice:吧",
         ZQCTabBarController::kLikedForumsTab},
        // Three parts at "=": no check takes it.
        {"com.nuvex.zequa://x?groupid=5&groupname=x", false, "", kNone},
        {"com.nuvex.zequa://x?groupid=5=groupname=x", true, "kJumpGroupDetailFromDesktopNotice:groupId=5,groupName=x,",
         ZQCTabBarController::kDiscoverTab},
        {"com.nuvex.zequa://x?forumId=7=forumName=News", true,
         "kJumpOfficialForumChatFromDesktopNotice:forumId=7,forumName=news,", ZQCTabBarController::kDiscoverTab},
        {"com.nuvex.zequa://x?userid=42", true, "kJumpPersonalCenterNotice:42", ZQCTabBarController::kDiscoverTab},
        {"com.nuvex.zequa://x?membership=purchase&statcode=7", true, "kJumpMembershipPurchaseFromDesktopNotice:7",
         kNone},
        {"com.nuvex.zequa://x?membership=purchase", true, "kJumpMembershipPurchaseFromDesktopNotice:(none)", kNone},
        {"com.nuvex.zequa://x?ftid=9&tag=", true, "kJumpChoicenessNotice:", kNone},
        {"com.nuvex.zequa://x?ftid=9&tag=hot", true, "kJumpNewPBNotice:9", kNone},
        {"com.nuvex.zequa://x?ftid=9", true, "kJumpChoicenessNotice:(none)", kNone},
        {"com.nuvex.zequa://x?tail=taillist", true, "kJumpTailList:(none)", kNone},
        {"com.nuvex.zequa://x?tail=other", false, "", kNone},
        {"zequasharesdk1.0://", false, "", kNone},
        {"otherscheme://x?kz=1", false, "", kNone},
    };
    auto& tabBar = *delegate_->getTabBarController();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Each address arrives on a settled main stack: one that arrives
        // while the stack refuses pushes waits, and the check below reads
        // what the address did at once.
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        // No case expects the featured tab as its target, so starting there shows both a change of
        // tab and the lack of one.
        tabBar.setSelectedIndex(ZQCTabBarController::kFeaturedTab);
        // Made anew for each address, so it starts empty. It listens for all the jumps at once, so
        // a second jump, or one under the wrong name, fails the case as well.
        zqtest::NotificationRecorder posts(
            {"kJumpBarFromDesktopNotice", "kJumpPbFromDesktopNotice", "kJumpGroupDetailFromDesktopNotice",
             "kJumpPersonalCenterNotice", "kJumpOfficialForumChatFromDesktopNotice",
             "kJumpMembershipPurchaseFromDesktopNotice", "kJumpNewPBNotice", "kJumpChoicenessNotice", "kJumpTailList"});
        auto url = base::Url::parse(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(ui::Application::shared().deliverOpenURL(*url), c.handled);
        if (*c.post) {
            ASSERT_EQ(posts.posts().size(), 1u);
            EXPECT_EQ(describePost(posts.posts()[0]), c.post);
        } else {
            EXPECT_TRUE(posts.posts().empty());
        }
        EXPECT_EQ(tabBar.selectedIndex(), c.tab == kNone ? int(ZQCTabBarController::kFeaturedTab) : c.tab);
    }
}

TEST_F(RedirectorTest, LinksThatNameNoForumOpenNothingAndSaySo) {
    auto& tabBar = *delegate_->getTabBarController();
    tabBar.setSelectedIndex(ZQCTabBarController::kFeaturedTab);
    // A root of the test's own, so that links parsed for it do not touch the stack of the launched
    // application.
    auto root = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(root);
    ForumOpenings opened;
    zqtest::NotificationRecorder posts({"kJumpBarFromDesktopNotice"});
    zqtest::WarningRecorder warnings;
    // Taken as forum links, each refused with a line in the log.
    for (const char* address : {"com.nuvex.zequa://x?tname=", "com.nuvex.zequa://x?tname=%e6%91"}) {
        SCOPED_TRACE(address);
        // The first address has an empty name; the second ends after two bytes of a three-byte
        // UTF-8 character, so it yields no name either. Both still answer true, because the
        // address was recognised even though it leads nowhere.
        EXPECT_TRUE(ui::Application::shared().deliverOpenURL(*base::Url::parse(address)));
    }
    ZQCRedirector::parseLink(root, "frs:");
    // The flag asks for a jump but the name is empty, so the address is not taken over and remains
    // an ordinary web page.
    EXPECT_FALSE(ZQCRedirector::parseURL(root, "http://www.example.com/p?jump_zequa_native=1&kw="));
    // "%zz" is not a valid escape, so the push's name cannot be decoded.
    ZQCRedirector::parsePushLink(root, "frs:%zz");
    time_.advance(1);
    EXPECT_TRUE(posts.posts().empty());
    // An address with a proper name selects the liked forums; a refused one must leave the tab
    // alone too.
    EXPECT_EQ(tabBar.selectedIndex(), int(ZQCTabBarController::kFeaturedTab));
    EXPECT_TRUE(opened.names.empty());
    const auto refusals = std::count_if(warnings.messages().begin(), warnings.messages().end(), [](const auto& m) {
        return m.find("a link to a forum") != std::string::npos && m.find("nothing opens") != std::string::npos;
    });
    // One line for each attempt: two delivered addresses, the in-application link, the web address
    // and the push.
    EXPECT_EQ(refusals, 5);

    // A name opens its page; a push's comes escaped, an in-application link's as it is.
    ZQCRedirector::parsePushLink(root, "frs:%E6%91%84%E5%BD%B1");
    // A lone "%" would not be a valid escape. It gets through because the name in an
    // in-application link is not decoded.
    ZQCRedirector::parseLink(root, "frs:100%");
    time_.advance(1);
    EXPECT_EQ(opened.names, (std::vector<std::string>{"摄影", "100%"}));
}

TEST_F(RedirectorTest, ShareRequestsDecipherTheirKeyAsDataOnly) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string plain = "app-key-of-sender";
    // DES takes a key of 8 bytes, so only the first 8 of the configured text are used. ECB has no
    // initialization vector, hence the empty span.
    auto sealed = base::Cipher::encrypt(base::Cipher::Algorithm::DesEcb,
                                        std::span(reinterpret_cast<const uint8_t*>(key.data()), 8), {},
                                        std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    ASSERT_TRUE(sealed.ok());
    // Base64 can contain "+", "/" and "=", which have meanings of their own in a query. Encoded
    // once, a "=" becomes "%3D"; encoded twice, "%253D". Senders' keys are accepted in both forms.
    const std::string once = base::Url::percentEncode(base::base64Encode(sealed.value()));
    const std::string twice = base::Url::percentEncode(once);
    auto values = ZQCRedirector::shareParameters("title=%E5%90%A7&apiKey=" + twice + "&broken");
    ASSERT_TRUE(values);
    EXPECT_EQ(*values->lookup("apiKey").string(), plain);
    EXPECT_EQ(*values->lookup("title").string(), "吧");
    // A piece without "=" is left out and does not spoil the pairs around it. When no pair is
    // found at all, the answer is null, as the next check shows.
    EXPECT_FALSE(values->contains("broken"));
    EXPECT_FALSE(ZQCRedirector::shareParameters("nothing"));
    // Encoded once, the key reads the same.
    auto onceEncoded = ZQCRedirector::shareParameters("apiKey=" + once);
    ASSERT_TRUE(onceEncoded);
    EXPECT_EQ(*onceEncoded->lookup("apiKey").string(), plain);
    // A key that is not Base64 of a sealed text is left out; the share goes on.
    auto bad = ZQCRedirector::shareParameters("apiKey=%25%25%25&fname=x");
    // "%25%25%25" decodes to "%%%", which is not Base64. Only the key is dropped; the other pair
    // keeps the result from being null.
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->contains("apiKey"));

    // Without a key in the settings the key stays unread; nothing is built in.
    ZQCServerConfig::setCurrent(base::Value());
    // The key was the only pair in the query, so leaving it out makes the whole answer null.
    EXPECT_FALSE(ZQCRedirector::shareParameters("apiKey=" + twice));
}

TEST_F(RedirectorTest, InAppLinksOpenTheirScreensAndOtherApplicationsOnlyAfterConfirmation) {
    auto root = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(root);
    struct Case {
        const char* link;
        // 2 means the root and the page that was opened, 1 the root alone.
        size_t stack;      // screens on the stack afterwards
        const char* opens; // the other application's address asked to confirm, or ""
    };
    const Case cases[] = {
        {"opfeature:www.example.com/a", 2, ""},
        {"http://www.example.com/b", 2, ""},
        {"nokind", 1, ""},
        {"unknown:abc", 1, ""},
        // A featured-post query is a jump, not a page.
        {"web:www.example.com/c?ftid=1&tag=2", 1, ""},
        {"game:detail:ZQCGameID=0", 1, ""},
        {"game:detail:ZQCGameID=", 1, ""},
        {"game:otherapp://run?ZQCGameID=12", 1, "otherapp://run"},
        // Not on the allow-list: never offered to the system.
        {"game:evil://run?ZQCGameID=12", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Takes away the page of the case before, so that each count starts from the root alone.
        navigation->popToRootViewController(false);
        time_.advance(1);
        // The list of opened addresses is not cleared between cases, so each one is measured
        // against its length beforehand.
        const size_t openedBefore = ui::Application::shared().openedURLs().size();
        ZQCRedirector::parseLink(root, c.link);
        time_.advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), c.stack);
        // Presses the confirming button if a question is waiting and tells whether there was one.
        // It runs for every link, so a question nobody expected is noticed as well.
        const bool asked = ZQCOutsideLinks::answerPendingConfirmation(1);
        EXPECT_EQ(asked, *c.opens != 0);
        const auto& opened = ui::Application::shared().openedURLs();
        if (*c.opens) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            EXPECT_EQ(opened.back().absoluteString(), c.opens);
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
    }
}

TEST_F(RedirectorTest, WebPageAddressesAreTakenOverByTheirFlags) {
    auto root = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(root);
    struct Case {
        const char* address;
        bool takenOver;
    };
    // The flag alone is not enough: a personal page also needs its userid, and a name must decode,
    // which "%ZZ" does not. The value 2 goes with "jump=outer", which asks before leaving, while
    // "jump=finish_this_page" is taken over without the flag.
    const Case cases[] = {
        {"http://www.example.com/p", false},
        {"http://www.example.com/p?jump_zequa_native=1&kz=5&kw=x", true},
        {"http://www.example.com/p?jump_zequa_native=1&kw=%ZZ", false},
        {"http://www.example.com/p?jump_zequa_native=1&jump_personalCenter=1", false},
        {"http://www.example.com/p?jump_zequa_native=1&jump_personalCenter=1&userid=3", true},
        {"http://www.example.com/p?jump_zequa_native=1&ZQCGameID=4", false},
        {"http://www.example.com/p?jump_zequa_native=2&jump=outer", true},
        {"http://www.example.com/p?jump=finish_this_page", true},
        {"http://www.example.com/p?jump=other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ZQCRedirector::parseURL(root, c.address), c.takenOver);
    }
    // "outer" asked before leaving; the user said no.
    EXPECT_TRUE(ZQCOutsideLinks::answerPendingConfirmation(0));
    // The answer above is true because a question was waiting, not because it was accepted: button
    // 0 declines. The list is still empty, so none of the other addresses opened anything outside
    // either.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(RedirectorTest, OutsideSchemesAndUpdateAddresses) {
    // Schemes are compared without regard to case. HTTPS passes although the configuration lists
    // just "otherapp".
    EXPECT_TRUE(ZQCOutsideLinks::isAllowedScheme("HTTPS"));
    EXPECT_TRUE(ZQCOutsideLinks::isAllowedScheme("otherapp"));
    EXPECT_FALSE(ZQCOutsideLinks::isAllowedScheme("evil"));
    EXPECT_FALSE(ZQCOutsideLinks::isAllowedScheme(""));
    EXPECT_TRUE(ZQCOutsideLinks::updateUrl("https://store.example.com/app"));
    EXPECT_FALSE(ZQCOutsideLinks::updateUrl("http://store.example.com/app"));
    // Update addresses are held to a narrower rule, https alone: a scheme that is allowed for
    // other outside links, as shown above, is still refused here.
    EXPECT_FALSE(ZQCOutsideLinks::updateUrl("otherapp://update"));
}

TEST_F(RedirectorTest, AShareAddressWithoutTheChatApplicationAnswersNothing) {
    // The launch may have left alerts on screen, so the test compares with the number there
    // before.
    const size_t before = ui::AlertView::visibleAlerts().size();
    EXPECT_FALSE(ZQCRedirector::parseShareUrl("http://www.example.com/s?jump_weixin=0&jump_friends=1"));
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_NE(alerts.back()->message().find("没有安装微信"), std::string::npos);
    EXPECT_FALSE(ZQCRedirector::parseShareUrl("http://www.example.com/s?jump_weixin=0"));
    // The second address differs by having no "jump_friends". It also answers false, but it brings
    // up no alert of its own.
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), before + 1);
    // Closes the alert, so that it is not left on screen for a later test to count.
    alerts.back()->tapButton(0);
    time_.advance(1);
}

TEST_F(RedirectorTest, AnAddressThatChoosesATabLaysOutThatTabsBarButtons) {
    // The bar buttons are checked for a logged-in user, so both the login and the end of visitor
    // mode come before the first tab is selected.
    zqtest::TestLogin login("7003");
    // A login leaves visitor mode.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    auto& tabBar = *delegate_->getTabBarController();
    // Whether a visible button of the navigation bar's right side shows the picture.
    auto shows = [&tabBar](const char* picture) {
        const auto image = ZQCSkinImage::imageForKey(picture);
        for (const auto& view : tabBar.navigationItem()->rightBarButtonItem()->customView()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            // Hidden buttons do not count, since one may stay in the bar while another is shown in
            // its place. Views that are not buttons drop out through the cast, which gives null
            // for them.
            if (button && !button->isHidden() && button->imageForState(ui::ControlState::Normal) == image)
                return true;
        }
        return false;
    };
    // Fixes the starting point: the featured tab shows the search picture and not the edit one, so
    // the swap below can only come from the address.
    tabBar.selectTab(ZQCTabBarController::kFeaturedTab);
    EXPECT_TRUE(shows("icon_nav_search"));
    EXPECT_FALSE(shows("icon_nav_edit"));

    // The liked forums sign in where the other tabs search.
    ASSERT_TRUE(ui::Application::shared().deliverOpenURL(*base::Url::parse("com.nuvex.zequa://host")));
    // The tab alone would not be proof enough. The test asks for no layout itself, so the pictures
    // checked next must have been changed by the delivery.
    EXPECT_EQ(tabBar.selectedIndex(), int(ZQCTabBarController::kLikedForumsTab));
    EXPECT_TRUE(shows("icon_nav_edit"));
    EXPECT_FALSE(shows("icon_nav_search"));
}

TEST_F(RedirectorTest, ALivePageOpensWithoutTheWebPagesBottomBar) {
    auto root = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(root);
    for (const char* link : {"zb:www.example.com/live", "opfeature:www.example.com/live"}) {
        SCOPED_TRACE(link);
        navigation->popToRootViewController(false);
        time_.advance(1);
        ZQCRedirector::parseLink(root, link);
        time_.advance(1);
        // Gives null when the top screen is not a web page, which includes the case that nothing
        // opened and the root is still on top.
        auto page = std::dynamic_pointer_cast<ZQCWebViewController>(navigation->topViewController());
        ASSERT_TRUE(page);
        // Both links name the same page, so it is the kind of link that decides: "zb:" opens it
        // without the bar, "opfeature:" with it.
        EXPECT_EQ(page->showsBottomBar(), std::string_view(link).starts_with("opfeature"));
    }
}

} // namespace
