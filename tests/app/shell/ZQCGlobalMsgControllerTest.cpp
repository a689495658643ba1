/*
 * Follows a push payload from its arrival to what it sets off. A payload with a link under "ext"
 * goes through parserPushMsg, which keeps the link and its id pending and, depending on the state
 * of the application, posts a notification to open it. A payload with a "tp" is turned into a
 * message type instead, which depends on whether the push is addressed to the logged-in user. The
 * tests share one controller inside a launched application, so pending values outlive a call and
 * are set or reset around it.
 */
#include "app/services/ZQCApnsPushManager.h"
#include "app/shell/ShellTestLaunch.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/base/Json.h"
#include "platform/ui/application/Application.h"

#include "app/support/TestLogin.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

class PushRoutingTest : public zqtest::ShellLaunchTest {
protected:
    PushRoutingTest() {
        launch();
        // Comes after the launch, so that nothing the launch left pending is taken for the result
        // of a test.
        controller().resetForTesting();
    }
    ~PushRoutingTest() override { controller().resetForTesting(); }
    static ZQCGlobalMsgController& controller() { return *ZQCGlobalMsgController::sharedInstance(); }
};

TEST_F(PushRoutingTest, PayloadsKeepTheirLinkPendingAndOpenItWhenTapped) {
    struct Case {
        const char* payload;
        bool active;
        // A link is posted at once only when this and "active" are both false; with either of them
        // true it just stays pending.
        bool firstLaunch;
        // What the payload itself should leave behind, before an immediate opening clears it:
        // std::nullopt for a cleared value, "old" for one not touched.
        std::optional<std::string> pushUrl;
        std::optional<std::string> msgID;
        bool postedNow;
    };
    const Case cases[] = {
        {R"({"ext":{"url":"frs:abc","id":7,"stat":"s"}})", true, false, "frs:abc", "7", false},
        {R"({"ext":{"url":"frs:abc","id":"7"}})", false, false, "frs:abc", "7", true},
        {R"({"ext":{"url":"frs:abc","id":"7"}})", false, true, "frs:abc", "7", false},
        {R"({"ext":{"url":"http://www.example.com/x/p/123","id":"1"}})", false, false, "http://www.example.com/x/p/123",
         "1", true},
        // A trailing "/" leaves the id as the next-to-last part: refused.
        {R"({"ext":{"url":"http://www.example.com/x/p/123/","id":"1"}})", false, false, std::nullopt, "old", false},
        {R"({"ext":{"url":"http://www.example.com/OPFeature_9","id":"2"}})", false, false,
         "http://www.example.com/OPFeature_9", "2", true},
        {R"({"ext":{"url":"https://www.example.com/x/p/1","id":"3"}})", false, false, std::nullopt, "old", false},
        {R"({"ext":{"url":"tab://0"}})", false, false, "tab://0", "", true},
        {R"({"ext":{"url":"game:detail:ZQCGameID=3"}})", true, false, "game:detail:ZQCGameID=3", "", false},
        {R"({"ext":{"url":"web:www.example.com"}})", true, false, "web:www.example.com", "", false},
        {R"j({"ext":{"url":"javascript:alert(1)"}})j", false, false, std::nullopt, "old", false},
        // Without a link both are cleared and nothing opens.
        {R"({"ext":{"id":"9"}})", false, false, std::nullopt, std::nullopt, false},
        // No "ext": ignored, the pending link stays.
        {R"({"aps":{"alert":"x"}})", false, false, "old", "old", false},
        // A typed push keeps nothing pending and leaves the link alone.
        {R"({"ext":{"tp":"17","url":"frs:x","to":"5"}})", false, false, "old", "old", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // Both start as "old", so that a value left alone can be told from one that was cleared or
        // replaced.
        controller().setPushUrl("old");
        controller().setMsgID("old");
        zqtest::NotificationRecorder posts({ZQCGlobalMsgController::kPushMsgNoticeNotification});
        auto payload = zqtest::jsonDictionary(c.payload);
        controller().parserPushMsg(payload, c.active, c.firstLaunch);
        // A link posted now is opened by the tab bar at once, which clears it.
        EXPECT_EQ(controller().pushUrl(), c.postedNow ? std::nullopt : c.pushUrl);
        // Opening the link clears the link alone: in the second case pushUrl() is empty
        // afterwards, while the id still reads "7".
        EXPECT_EQ(controller().msgID(), c.msgID);
        ASSERT_EQ(posts.posts().size(), c.postedNow ? 1u : 0u);
        if (c.postedNow) {
            EXPECT_EQ(*posts.posts()[0].objectAs<std::string>(), *c.pushUrl);
            EXPECT_EQ(posts.posts()[0].userInfo(), payload);
        }
    }
}

TEST_F(PushRoutingTest, TypedPushesBecomeTheirMessageTypeForTheRightUser) {
    struct Case {
        const char* tp;
        bool toCurrentUser;
        std::optional<int> msgType;
    };
    // The type depends on both columns. A tp of "1" gives 3 for the current user and nothing for
    // another, while "17" gives 7 for another user and nothing for the current one. A tp that is
    // not known, such as "0" or "99", gives nothing.
    const Case cases[] = {
        {"1", true, 3},
        {"4", true, 4},
        {"9", true, 2},
        {"13", true, 5},
        {"17", false, 7},
        {"18", true, 11},
        {"19", false, 12},
        {"23", true, 9},
        {"1", false, std::nullopt},
        {"17", true, std::nullopt},
        {"0", true, std::nullopt},
        {"99", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tp) + (c.toCurrentUser ? " to me" : " to another"));
        EXPECT_EQ(ZQCApnsPushManager::msgTypeOf(c.tp, c.toCurrentUser), c.msgType);
    }
    // Without a login no push is addressed to the current user.
    zqtest::NotificationRecorder posts({ZQCApnsPushManager::kPushNotification});
    // Nobody is logged in, so "5" cannot be the current user and tp 17 becomes type 7. In the next
    // test, with user 5 logged in, the same payload posts nothing.
    controller().parserPushMsg(zqtest::jsonDictionary(R"({"ext":{"tp":"17","to":"5"}})"), false);
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(posts.posts()[0].userInfoValue(ZQCApnsPushManager::kMsgTypeKey).int64Value(), 7);
    EXPECT_FALSE(posts.posts()[0].userInfoValue(ZQCApnsPushManager::kAppStatusKey).boolValue());
}

TEST_F(PushRoutingTest, AMembersTappedPushOpensAfterTheMemberPictureAndTypedPushesFindTheirUser) {
    // The id matches the "to" of the typed pushes further down, which makes them pushes to the
    // current user.
    zqtest::TestLogin login("5");
    ZQCAccountSettings::sharedSettings()->setUserIsMemToLogin("1");
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin());
    zqtest::NotificationRecorder posts({ZQCGlobalMsgController::kPushMsgNoticeNotification});
    controller().parserPushMsg(zqtest::jsonDictionary(R"({"ext":{"url":"frs:abc","id":"1"}})"), false);
    // With these arguments the link would be posted at once for someone who is not a member; for a
    // member it is held back, so nothing may have been posted yet.
    EXPECT_TRUE(posts.posts().empty());
    // A later push's link is the one opened.
    controller().parserPushMsg(zqtest::jsonDictionary(R"({"ext":{"url":"frs:xyz","id":"2"}})"), true);
    // One post comes out of the two pushes, and it carries the second link. The waiting opening
    // therefore has to use the link pending when it runs, not the one it was started for.
    time_.advance(2);
    time_.runUntilIdle();
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(*posts.posts()[0].objectAs<std::string>(), "frs:xyz");

    zqtest::NotificationRecorder typed({ZQCApnsPushManager::kPushNotification});
    controller().parserPushMsg(zqtest::jsonDictionary(R"({"ext":{"tp":"4","to":"5"}})"), false);
    // Both pushes name the logged-in user. Type 4 is meant for that user and is posted; 17 counts
    // only for somebody else, so one post remains.
    controller().parserPushMsg(zqtest::jsonDictionary(R"({"ext":{"tp":"17","to":"5"}})"), false);
    ASSERT_EQ(typed.posts().size(), 1u);
    EXPECT_EQ(typed.posts()[0].userInfoValue(ZQCApnsPushManager::kMsgTypeKey).int64Value(), 4);
}

TEST_F(PushRoutingTest, APushDeliveredByTheSystemReachesTheRouterAndKeepsTheBadge) {
    auto& application = ui::Application::shared();
    application.setApplicationIconBadgeNumber(4);
    // Enters through the application instead of calling the controller, so the way from the
    // system's delivery to the router is covered too. The link stays pending because the
    // application is active.
    application.deliverRemoteNotification(zqtest::jsonDictionary(R"({"ext":{"url":"frs:abc","id":"1"}})"));
    EXPECT_EQ(application.applicationIconBadgeNumber(), 4);
    EXPECT_EQ(controller().pushUrl(), "frs:abc");
    EXPECT_TRUE(delegate_->isActiveStatus());
}

} // namespace
