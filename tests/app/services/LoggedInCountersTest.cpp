/*
 * Checks the counters manager for a logged-in account: how a full refresh combines the stored
 * counters row, chats and group news, and when the red points show. Rows are written to the store
 * first, the manager is asked to count, and deliverAnswers() lets the store's replies arrive.
 * Until then the manager shows zeros. The master reminder and the login then decide which counts
 * are visible.
 */
#include "app/services/CountersTestSupport.h"
#include "app/support/TestLogin.h"

#include "platform/base/Json.h"

namespace {

using zqtest::NotificationRecorder;
using Manager = ZQCNewMessageManager;

// The counters of a logged-in account, whose reminders the fixture turned on.
class LoggedInCountersTest : public zqtest::CountersFixture {
protected:
    // A member is built before SetUp launches the application, so the launch already finds this
    // account.
    zqtest::TestLogin login_{"42", "ticket-42"};
};

// With the master reminder on, replyme is 2 plus the 3 of zan, which makes 5. The icon badge is 2
// unread chats + 5 + 4 = 11, without gifts, fans or group news. With it off, the notice counts
// stay at 0 and only the 2 chats reach the badge.
TEST_F(LoggedInCountersTest, FullRefreshAsksTheStoreAndTheMasterReminderGatesNotices) {
    struct Case {
        const char* name;
        bool master;
        int64_t replyme, atme, gift, fans;
        size_t fansOrGiftPosted;
        int iconBadge;
    };
    const Case kCases[] = {
        {"master on: notices and chats", true, 2 + 3, 4, 1, 5, 1, 2 + 5 + 4},
        {"master off: chats only", false, 0, 0, 0, 0, 0, 2},
    };
    storeCounters(R"([{"replyme":"2","zan":"3","atme":"4","gift":"1","fans":"5","feed":"9"}])");
    storeChat("11", 2);
    storeNews(1, false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the manager but not the store, so both cases count the same rows.
        Manager::resetForTesting();
        imSettings().setMasterReminder(c.master);
        // Counts left from before the refresh.
        manager().setMessageCounts(base::Json::parse(R"({"replyme":"7","atme":"7","fans":"7","gift":"7"})"));
        deliverAnswers();
        manager().updateChatNumNotice(9, 0, 9, 0, 0, 0);
        // Created after the old counts are in place, so notices about those are not recorded.
        NotificationRecorder log({Manager::kFansOrGiftUpdateNotification, Manager::kNewMessageNotification});

        manager().getIMUnreadCount();
        // Zeroed at once; the store answers later.
        EXPECT_EQ(manager().chatNum(), 0);
        EXPECT_EQ(manager().replymeNum(), 0);
        EXPECT_EQ(manager().fansNum(), 0);
        EXPECT_TRUE(log.names().empty());
        deliverAnswers();

        EXPECT_EQ(manager().replymeNum(), c.replyme);
        EXPECT_EQ(manager().atmeNum(), c.atme);
        EXPECT_EQ(manager().giftNum(), c.gift);
        EXPECT_EQ(manager().fansNum(), c.fans);
        EXPECT_EQ(manager().privateChatNum(), 2);
        EXPECT_EQ(manager().newsNum(), 1);
        // The 2 private messages and the 1 piece of group news; the tab's badge below shows the
        // private ones alone.
        EXPECT_EQ(manager().chatNum(), 3);
        EXPECT_EQ(log.count(Manager::kFansOrGiftUpdateNotification), c.fansOrGiftPosted);
        EXPECT_EQ(log.count(Manager::kNewMessageNotification), 1u);
        EXPECT_EQ(tabBar().badgeValueAtIndex(ZQCTabBarController::kMessagesTab), "2");
        EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), c.iconBadge);
    }
}

// A gift shows with or without the master reminder, while fans need it on.
TEST_F(LoggedInCountersTest, PersonalRedPointShowsGiftsAndFansWhileRemindersAllow) {
    struct Case {
        const char* name;
        const char* gift;
        const char* fans;
        bool master;
        bool shown;
    };
    const Case kCases[] = {
        {"nothing new", "0", "0", true, false},
        {"a gift", "1", "0", true, true},
        {"a gift with the master reminder off", "1", "0", false, true},
        {"fans", "0", "2", true, true},
        {"fans with the master reminder off", "0", "2", false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Manager::resetForTesting();
        // The counts are taken over with the reminder on and it is switched afterwards, so the
        // case tests what the red point does with counts already there.
        imSettings().setMasterReminder(true);
        manager().setMessageCounts(
            base::Value(base::Dictionary::create({{"atme", "0"}, {"gift", c.gift}, {"fans", c.fans}})));
        imSettings().setMasterReminder(c.master);
        EXPECT_EQ(manager().checkPersonalCellRedPoint(), c.shown);
    }
}

TEST_F(LoggedInCountersTest, NewFriendAndBookmarkRedPointsFollowTheCountsAndTheLogin) {
    storeNewFriend("31", 1);
    // The row is in the store, but the red point follows the manager's count, which is still 0
    // until countUnreadMessages() has its answer.
    EXPECT_FALSE(Manager::checkNewFriendRedPoint());
    EXPECT_FALSE(Manager::checkBookMarkNumAndShowRedPoint());

    manager().countUnreadMessages();
    deliverAnswers();
    manager().setBookmarkNum(1);
    manager().setMessageCounts(base::Value(base::Dictionary::create({{"atme", "0"}, {"gift", "1"}})));
    EXPECT_TRUE(Manager::checkNewFriendRedPoint());
    EXPECT_TRUE(Manager::checkBookMarkNumAndShowRedPoint());
    EXPECT_TRUE(manager().checkPersonalCellRedPoint());

    manager().resetNewFriendNum();
    manager().resetBookMarkNum();
    EXPECT_FALSE(Manager::checkNewFriendRedPoint());
    EXPECT_FALSE(Manager::checkBookMarkNumAndShowRedPoint());

    // Logged out, the counts no longer show.
    manager().setBookmarkNum(3);
    login_.logInAs(std::nullopt);
    // Logging out leaves the count of 3 in place, so the hidden red point comes from the missing
    // account.
    EXPECT_EQ(manager().bookmarkNum(), 3);
    EXPECT_FALSE(Manager::checkBookMarkNumAndShowRedPoint());
}

} // namespace
