/*
 * Exercises the game side of a web screen: which bridge messages become share data, what share
 * content and statistics events that data yields, and how the picture fallback, the floating menu
 * and the chat-share toast behave. A test pushes a page, answers its load by hand, then sends it a
 * message or a notification and reads the outcome from the screen. The share data and the logged
 * events live in shared instances that outlast a screen, so they have to be emptied around each
 * test. Results are read after the fixture's clock or loop has run.
 */
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/request/ZQCMessageData.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCDragButton.h"
#include "app/uifoundation/ZQCH5GameModel.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Event = ZQCNewStatisticLogService::Event;

class WebGameTest : public zqtest::WebScreenTest {
protected:
    // The event log is one shared instance, so it is reset before and after: a test that expects
    // exactly one event must not count those of an earlier test.
    WebGameTest() { ZQCNewStatisticLogService::sharedInstance()->resetForTesting(); }
    ~WebGameTest() override { ZQCNewStatisticLogService::sharedInstance()->resetForTesting(); }

    static ZQCH5GameModel& model() { return *ZQCH5GameModel::sharedInstance(); }
    static const std::deque<Event>& events() { return ZQCNewStatisticLogService::sharedInstance()->events(); }

    // A pushed page showing `url`, loaded and answered.
    std::shared_ptr<ZQCWebViewController> pageAt(const std::string& url, bool game) {
        // The two entry points differ in whether the page counts as a game page, which later
        // decides whether its bridge messages are stored.
        bool pushed = game ? ZQCWebViewController::pushGameWebViewController(navigation_, url)
                           : ZQCWebViewController::pushWebViewController(navigation_, url);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. Callers stop on a null screen themselves.
        EXPECT_TRUE(pushed);
        time_.advance(1);
        loader_->answer("<title>game</title>");
        time_.runUntilIdle();
        // Gives null when the top screen is not a web screen, for example after a refused push.
        return std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    }

    // Plays the part of the page's script: it navigates from inside the page to the bridge
    // address. The fragment must already be percent-encoded. The loop is drained so that the
    // stored data can be read right after the call.
    void sendBridge(ZQCWebViewController& screen, const std::string& fragment) {
        screen.webView()->navigateFromPage(ui::WebRequest{"zqjsbridge://message#" + fragment, {}});
        time_.runUntilIdle();
    }
};

TEST_F(WebGameTest, BridgeMessagesReachTheShareDataOnlyFromTheServicesGamePages) {
    const std::string message = "%7B%22title%22%3A%22T%22%2C%22app_key%22%3A12%7D"; // {"title":"T","app_key":12}
    struct Case {
        const char* name;
        const char* url;
        bool game;
        bool stored;
    };
    const Case kCases[] = {
        {"own game page", "https://game.example.com/play", true, true},
        {"own plain page", "https://www.example.com/read", false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first case stores the title "T". Left in place, it would make the second case, which
        // expects nothing stored, fail for the wrong reason.
        clearShared();
        auto screen = pageAt(c.url, c.game);
        ASSERT_NE(screen, nullptr);
        sendBridge(*screen, message);
        EXPECT_EQ(model().stringOf("title"), c.stored ? std::optional<std::string>("T") : std::nullopt);
        // The message carries app_key as the number 12, yet stringOf() answers the text "12".
        EXPECT_EQ(model().stringOf("app_key"), c.stored ? std::optional<std::string>("12") : std::nullopt);
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(WebGameTest, AForeignGamePageIsNotHeard) {
    // A game page whose URL check is switched off, so it shows the foreign
    // address itself.
    auto screen = ZQCWebViewController::create("https://games.example.org/play?zqgametype=1");
    push(screen);
    time_.runUntilIdle();
    loader_->answer("<title>x</title>");
    time_.runUntilIdle();
    sendBridge(*screen, "%7B%22title%22%3A%22T%22%7D");
    // The game flag in the query is not enough. The host games.example.org lies outside the
    // service's domain, so a well-formed message leaves the data empty.
    EXPECT_TRUE(model().h5GameShareData()->empty());
}

TEST_F(WebGameTest, BridgeMessagesThatDoNotParseLeaveEmptyShareData) {
    // Decoded, these are no text at all, an opening brace, the array [1,2], a bare string, a
    // broken escape, and {"a":1} with one brace too many. Valid JSON is refused too when its top
    // level is not an object.
    const char* kFragments[] = {"", "%7B", "%5B1%2C2%5D", "%22text%22", "%ZZ", "%7B%22a%22%3A1%7D%7D"};
    for (const char* fragment : kFragments) {
        SCOPED_TRACE(fragment);
        auto data = ZQCH5GameModel::shareDataOfBridgeMessage(std::string("zqjsbridge://message#") + fragment);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->empty());
    }
    // Here the address has no fragment mark at all, unlike the empty fragment above. Both end in
    // an empty dictionary rather than null.
    EXPECT_TRUE(ZQCH5GameModel::shareDataOfBridgeMessage("zqjsbridge://message")->empty());
    // The counterpart that does parse: %E5%9B%BE are the three UTF-8 bytes of a single character,
    // which must come back whole.
    auto object = ZQCH5GameModel::shareDataOfBridgeMessage("zqjsbridge://message#%7B%22img%22%3A%22%E5%9B%BE%22%7D");
    EXPECT_EQ(MXPExtension::stringAtPath(object, "img"), std::optional<std::string>("图"));
}

TEST_F(WebGameTest, GameShareContentFallsBackToTheDefaults) {
    auto screen = pageAt("https://game.example.com/play", true);
    ASSERT_NE(screen, nullptr);
    // Only app_key is given, and as "0", so title, text and link all have to come from the
    // defaults.
    model().setH5GameShareData(base::Dictionary::create({{"app_key", "0"}}));
    ShareContent content = screen->contentForType(3);
    EXPECT_EQ(content.title, "Zequa游戏中心为吧友梦想而生");
    EXPECT_EQ(content.displayText, "Zequa游戏中心为吧友梦想而生 来自[@NuvexZequa]");
    EXPECT_EQ(content.shareText, content.displayText);
    EXPECT_EQ(content.linkUrl, "https://www.example.com/");
    // The share-sheet event is logged with the defaults, never the model's own.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events().back(), (Event{"game_share_wx", 100, {{"dev_id", "0"}, {"share_type", "0"}}}));
    // With app_key "0" the success report adds nothing and the count stays at one. The next test
    // has app_key "7", and there a success report is logged.
    model().statWeiXinShareOk();
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(WebGameTest, InAppCardCutsTheContentAndNamesItsSource) {
    auto screen = pageAt("https://game.example.com/play", true);
    ASSERT_NE(screen, nullptr);
    // Sixty characters of three UTF-8 bytes each, 180 bytes in all. The card keeps 50 characters,
    // hence the 150 bytes expected below; a cut counted in bytes would give a different text.
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "游";
    model().setH5GameShareData(
        base::Dictionary::create({{"app_key", "7"}, {"type", "5"}, {"content", sixty}, {"title", "G"}}));
    ZQCForumShareContent card = screen->createForumShareContentWithType(1);
    EXPECT_EQ(card.themeContent, sixty.substr(0, 50 * 3));
    EXPECT_EQ(card.themeID, "7");
    EXPECT_EQ(card.shareSourceUrl, "game:detail:ZQCGameID=7");
    EXPECT_EQ(card.shareSource, "Zequa游戏中心");
    // The button text is present but empty, which is not the same as having none.
    EXPECT_EQ(card.button, std::optional<std::string>(""));
    // Sending the card logs the event, with dev_id taken from app_key and share_type from type.
    screen->sendForumShareContent(card);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events().back(), (Event{"game_share_zqg", 100, {{"dev_id", "7"}, {"share_type", "5"}}}));
    model().statSinaBlogShareOk();
    EXPECT_EQ(events().back(), (Event{"game_share_sina_ok", 100, {{"dev_id", "7"}, {"share_type", "5"}}}));
}

TEST_F(WebGameTest, AFailedGamePictureFallsBackToTheShareIcon) {
    auto screen = pageAt("https://game.example.com/play", true);
    ASSERT_NE(screen, nullptr);
    // Calls the picture answer directly with a failure and no description, so that no download is
    // needed.
    screen->loadFinish(false, nullptr);
    ASSERT_NE(screen->gameImage(), nullptr);
    EXPECT_EQ(screen->gameImage()->size(), ZQCSkinImage::imageForKey("shareIcon")->size());
    EXPECT_EQ(screen->contentForType(0).image, screen->gameImage());
}

TEST_F(WebGameTest, FloatingMenuOpensOverThePageAndCloses) {
    // The address carries both the game flag and the full-screen flag; the drag button is expected
    // to show on such a page.
    auto screen = pageAt("https://game.example.com/play?zqgametype=1&zqfullscreen=1", true);
    ASSERT_NE(screen, nullptr);
    screen->viewWillAppear(false);
    time_.advance(1);
    ASSERT_FALSE(screen->dragButton()->isHidden());
    screen->dragButtonClick();
    ASSERT_NE(screen->floatMenuView(), nullptr);
    EXPECT_TRUE(screen->dragButton()->isHidden());
    time_.advance(1);
    // The size is read after the clock has moved, once the opening has had time to finish.
    EXPECT_EQ(screen->floatMenuView()->frame().size, (ui::Size{240, 240}));
    screen->buttonClicked(2);
    time_.advance(1);
    // Closing hides the menu and the misty view but keeps the menu object, so floatMenuView() can
    // still be used here.
    EXPECT_TRUE(screen->floatMenuView()->isHidden());
    EXPECT_TRUE(screen->mistyView()->isHidden());
    EXPECT_FALSE(screen->dragButton()->isHidden());
}

TEST_F(WebGameTest, ChatShareAnswersShowTheirToastOnEveryWebPage) {
    auto screen = pageAt("https://game.example.com/play", true);
    ASSERT_NE(screen, nullptr);
    // The error in the message selects the toast: with one set it reports failure, and the message
    // without one below reports success.
    auto failed = std::make_shared<ZQCMessageData>();
    failed->error = base::Error("test", 1);
    base::NotificationCenter::defaultCenter().post(ZQCWebViewController::kGameShareUpdateNotification, failed);
    EXPECT_EQ(ZQCProgressHUD::current().text, "分享失败");
    EXPECT_EQ(ZQCProgressHUD::current().imageKey, "icon_warning_date");
    base::NotificationCenter::defaultCenter().post(ZQCWebViewController::kGameShareUpdateNotification,
                                                   std::make_shared<ZQCMessageData>());
    EXPECT_EQ(ZQCProgressHUD::current().text, "已分享");
    // The success toast has to go first, or the check for Hidden would see it. A payload of
    // another type, here an int, must then bring up no toast.
    ZQCProgressHUD::dismiss();
    base::NotificationCenter::defaultCenter().post(ZQCWebViewController::kGameShareUpdateNotification,
                                                   std::make_shared<int>(3));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
}

} // namespace
