/*
 * Checks how the counters manager turns a notice record, rows of the IM store and app-wide
 * notifications into counts, badges and notifications of its own. Counts enter in three ways:
 * setMessageCounts takes the notice record, countUnreadMessages asks the store, and
 * updateChatNumNotice sets the chat counts directly. Store answers arrive on the main queue, so a
 * test calls deliverAnswers before it reads counts that come from the store. Reminder settings,
 * the account and visitor mode decide which counts are taken. The fixture launches without logging
 * anyone in, and several tests rely on a refresh then zeroing the chat counts.
 */
#include "app/services/CountersTestSupport.h"

#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCPostStateIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <functional>

namespace {

using zqtest::NotificationRecorder;
using Manager = ZQCNewMessageManager;

class NewMessageManagerTest : public zqtest::CountersFixture {};

TEST_F(NewMessageManagerTest, NoticeRecordCountsFollowTheReminders) {
    // One record with the three reminder switches, then the four counts expected from it and
    // whether the fans-or-gift notification is due.
    struct Case {
        const char* name;
        const char* record;
        bool replyMe, atMe, newFans;
        int64_t replyme, atme, gift, fans;
        bool fansOrGiftPosted;
    };
    const char* full = R"({"replyme":"2","zan":"3","atme":"4","gift":"1","fans":"5","feed":"9"})";
    // Likes ("zan") are added to replies, so 2 + 3 gives 5, and the reply-me switch governs both.
    // Gifts depend on the at-me switch and on a mention count being present, even "0". A count
    // must be text: with replyme as the number 2 and zan as "3", the result is 3.
    const Case kCases[] = {
        {"all on: likes join replies, feed unused", full, true, true, true, 5, 4, 1, 5, true},
        {"reply-me off keeps replies and likes out", full, false, true, true, 0, 4, 1, 5, true},
        {"at-me off keeps gifts out too", full, true, false, true, 5, 0, 0, 5, true},
        {"neither mentions nor fans taken: no notice", full, true, false, false, 5, 0, 0, 0, false},
        {"counts that are not text are skipped", R"({"replyme":2,"zan":"3","atme":4,"fans":"1"})", true, true, true, 3,
         0, 0, 1, true},
        {"gift follows a mention count", R"({"atme":"0","gift":"6"})", true, true, true, 0, 0, 6, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Manager::resetForTesting();
        imSettings().setReplyMeReminder(c.replyMe);
        imSettings().setAtMeReminder(c.atMe);
        imSettings().setNewFansReminder(c.newFans);
        // Created after the switches are set, so it records only what taking the record posts.
        NotificationRecorder log({Manager::kFansOrGiftUpdateNotification});

        manager().setMessageCounts(base::Json::parse(c.record));
        deliverAnswers();

        EXPECT_EQ(manager().replymeNum(), c.replyme);
        EXPECT_EQ(manager().atmeNum(), c.atme);
        EXPECT_EQ(manager().giftNum(), c.gift);
        EXPECT_EQ(manager().fansNum(), c.fans);
        // At most one notification per record, even when both gifts and fans arrive. Replies alone
        // bring none, as the row with mentions and fans off shows.
        EXPECT_EQ(log.count(Manager::kFansOrGiftUpdateNotification), c.fansOrGiftPosted ? 1u : 0u);
    }
}

TEST_F(NewMessageManagerTest, ChatCountsComeFromTheStoreWithoutOfficialForums) {
    storeChat("11", 2);
    storeChat("12", 1, true);
    // A stranger's chat the user hid counts nothing.
    storeChat("13", 7, true, 1);
    // An official forum, grouped under the official-forum entry, and an
    // account listed on its own (type 2).
    store().insert("zq_forumuser_list", zqtest::dict({{"uid", "21"}, {"unread_count", 4}, {"user_type", 1}}));
    store().insert("zq_forumuser_list", zqtest::dict({{"uid", "22"}, {"unread_count", 3}, {"user_type", 2}}));
    store().insert("zq_group_list", zqtest::dict({{"gid", "41"}, {"gtype", 2}, {"unread_count", 5}}));
    // The private-chat aggregate's count is no group's.
    store().insert("zq_group_list", zqtest::dict({{"gid", "42"}, {"gtype", 6}, {"unread_count", 9}}));
    storeNews(1, false);
    storeNews(2, false);
    storeNews(3, true);
    storeNewFriend("31", 1);
    storeNewFriend("32", 1);
    storeNewFriend("33", 0);
    // The recorder listens to all three names at once, so that their order can be checked as well
    // as their number.
    NotificationRecorder log(
        {Manager::kNewAppMsgNotification, Manager::kNewFriendNotification, Manager::kNewMessageNotification});

    manager().countUnreadMessages();
    // Counting only sends the questions; nothing may be announced before the store has answered.
    EXPECT_TRUE(log.names().empty());
    deliverAnswers();

    EXPECT_EQ(manager().privateChatNum(), 2);
    EXPECT_EQ(manager().strangerChatNum(), 1);
    EXPECT_EQ(manager().officalForumNum(), 4);
    EXPECT_EQ(manager().outOfficalForumNum(), 3);
    EXPECT_EQ(manager().groupNum(), 5);
    EXPECT_EQ(manager().newsNum(), 2);
    EXPECT_EQ(manager().applyNum(), 1);
    EXPECT_EQ(manager().myNewFriendNum(), 2);
    // The total is private 2, stranger 1, accounts listed on their own 3, news 2, applications 1
    // and groups 5, together 14. The 4 of the official forum and the 2 new friends are left out.
    EXPECT_EQ(manager().chatNum(), 2 + 1 + 3 + 2 + 1 + 5);
    EXPECT_EQ(log.names(), (std::vector<std::string>{Manager::kNewAppMsgNotification, Manager::kNewFriendNotification,
                                                     Manager::kNewMessageNotification}));
    // The tab leaves out the news: 14 - 2 = 12.
    EXPECT_EQ(tabBar().badgeValueAtIndex(ZQCTabBarController::kMessagesTab), "12");

    // Hiding news takes effect at the next count: news falls from 2 to 0 and the total from 14 to
    // 12.
    imSettings().setNewsHidden(true);
    manager().countUnreadMessages();
    deliverAnswers();
    EXPECT_EQ(manager().newsNum(), 0);
    EXPECT_EQ(manager().chatNum(), 12);
}

TEST_F(NewMessageManagerTest, FullRefreshWithoutAnAccountPublishesZerosWithoutAskingTheStore) {
    // The rest of the test holds only without an account.
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->userLoginList().empty());
    // Starts from counts above zero, so that the zeros checked below must come from the refresh.
    manager().updateChatNumNotice(6, 1, 2, 1, 1, 1);
    storeChat("11", 9);
    NotificationRecorder log({Manager::kNewMessageNotification});

    manager().getIMUnreadCount();
    // The notification comes during the call itself. The count is still 1 after the queue has run,
    // and the stored chat with 9 unread never shows, so no store answer followed.
    EXPECT_EQ(log.count(Manager::kNewMessageNotification), 1u);
    deliverAnswers();

    EXPECT_EQ(manager().chatNum(), 0);
    EXPECT_EQ(manager().privateChatNum(), 0);
    EXPECT_EQ(log.count(Manager::kNewMessageNotification), 1u);
    EXPECT_EQ(tabBar().badgeValueAtIndex(ZQCTabBarController::kMessagesTab), std::nullopt);
}

TEST_F(NewMessageManagerTest, MessageTabShowsChatsWithoutNewsAndADotForNewsAlone) {
    const int tab = ZQCTabBarController::kMessagesTab;
    // The arguments are the total, news, private chats, official forums, accounts listed on their
    // own, and strangers. Here the tab shows 5 - 2 = 3.
    manager().updateChatNumNotice(5, 2, 3, 0, 0, 0);
    EXPECT_EQ(tabBar().badgeValueAtIndex(tab), "3");
    EXPECT_FALSE(tabBar().hasBadgeDotAtIndex(tab));
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);

    // All 3 unread are news, so the number would be 0: the tab gets a dot instead, and the news
    // count is remembered.
    manager().updateChatNumNotice(3, 3, 0, 0, 0, 0);
    EXPECT_EQ(tabBar().badgeValueAtIndex(tab), std::nullopt);
    EXPECT_TRUE(tabBar().hasBadgeDotAtIndex(tab));
    EXPECT_EQ(manager().lastNewsNum(), 3);

    // The user looked at the tab; the same news count brings no new dot.
    tabBar().dismissBadgeAtIndex(tab);
    manager().notifyUnreadCount();
    EXPECT_FALSE(tabBar().hasBadgeDotAtIndex(tab));

    // 4 differs from the remembered 3, so the dismissed dot returns.
    manager().updateChatNumNotice(4, 4, 0, 0, 0, 0);
    EXPECT_TRUE(tabBar().hasBadgeDotAtIndex(tab));
    EXPECT_EQ(manager().lastNewsNum(), 4);

    // Back to a number: the dot goes and the news memory is cleared.
    manager().updateChatNumNotice(6, 4, 2, 0, 0, 0);
    // The number is 6 - 4 = 2, and a number and a dot never show together in this test.
    EXPECT_FALSE(tabBar().hasBadgeDotAtIndex(tab));
    EXPECT_EQ(tabBar().badgeValueAtIndex(tab), "2");
    EXPECT_EQ(manager().lastNewsNum(), 0);
}

TEST_F(NewMessageManagerTest, IconBadgeCountsRepliesAndMentionsOnlyWhileActive) {
    manager().setMessageCounts(base::Json::parse(R"({"replyme":"2","atme":"1"})"));
    manager().updateChatNumNotice(5, 2, 3, 0, 0, 0);
    // The icon adds mentions and replies to the chats without news: (5 - 2) + 1 + 2 = 6.
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3 + 1 + 2);
    // Replies make the number path win over news alone.
    manager().updateChatNumNotice(3, 3, 0, 0, 0, 0);
    EXPECT_EQ(tabBar().badgeValueAtIndex(ZQCTabBarController::kMessagesTab), std::nullopt);
    EXPECT_FALSE(tabBar().hasBadgeDotAtIndex(ZQCTabBarController::kMessagesTab));

    ui::Application::shared().resignActive();
    // While the app is inactive, the 9 chats do not reach the icon. It reads 3, the sum for the
    // update before: no chats besides news, 1 mention and 2 replies.
    manager().updateChatNumNotice(9, 0, 9, 0, 0, 0);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);
}

TEST_F(NewMessageManagerTest, LoweringNeverGoesBelowZero) {
    manager().updateChatNumNotice(5, 2, 2, 4, 1, 1);
    // Each part is lowered on its own and stops at zero: strangers 1 - 3 gives 0, news 2 - 1 gives
    // 1, private chats 2 - 5 gives 0, official forums 4 - 1 gives 3.
    manager().reduceStrangeNumWith(3);
    manager().reduceNewsNumWith(1);
    manager().reducePrivateChatNumWith(5);
    manager().reduceOfficalForumNumWith(1);
    EXPECT_EQ(manager().strangerChatNum(), 0);
    EXPECT_EQ(manager().newsNum(), 1);
    EXPECT_EQ(manager().privateChatNum(), 0);
    EXPECT_EQ(manager().officalForumNum(), 3);

    manager().updateChatNumNotice(5, 2, 2, 4, 1, 1);
    // Lowering the total reaches the parts too: 5 - 6 stops at 0, and news, private chats,
    // official forums and strangers end at 0 as well. The accounts listed on their own keep their
    // 1.
    manager().reduceChatNumWith(6);
    EXPECT_EQ(manager().chatNum(), 0);
    EXPECT_EQ(manager().newsNum(), 0);
    EXPECT_EQ(manager().privateChatNum(), 0);
    EXPECT_EQ(manager().officalForumNum(), 0);
    EXPECT_EQ(manager().strangerChatNum(), 0);
    EXPECT_EQ(manager().outOfficalForumNum(), 1);
}

TEST_F(NewMessageManagerTest, BookmarkCountAnnouncesOnlyChanges) {
    NotificationRecorder log({Manager::kBookMarkUpdateNotification});
    manager().setBookmarkNum(2);
    manager().setBookmarkNum(2);
    EXPECT_EQ(log.count(Manager::kBookMarkUpdateNotification), 1u);
    // A negative count is stored as 0. Going from 2 to 0 is a change, so a second notification
    // follows.
    manager().setBookmarkNum(-4);
    EXPECT_EQ(manager().bookmarkNum(), 0);
    EXPECT_EQ(log.count(Manager::kBookMarkUpdateNotification), 2u);
    // Without an account there is no red point whatever the count.
    manager().setBookmarkNum(3);
    EXPECT_FALSE(Manager::checkBookMarkNumAndShowRedPoint());
}

TEST_F(NewMessageManagerTest, ClearingWritesTheNoticeRecordBackThenPublishes) {
    // The two member pointers pair a clearing method with the count it clears, so one loop body
    // serves all four counters.
    struct Case {
        const char* name;
        void (Manager::*clear)();
        int64_t (Manager::*count)() const;
        const char* storedKey;
    };
    const Case kCases[] = {
        {"replies", &Manager::resetReplyNumCount, &Manager::replymeNum, "replyme"},
        {"mentions", &Manager::resetAtNumCount, &Manager::atmeNum, "atme"},
        {"gifts", &Manager::resetGiftNum, &Manager::giftNum, "gift"},
        {"fans", &Manager::resetFansNumCount, &Manager::fansNum, "fans"},
    };
    const char* record = R"({"replyme":"2","zan":"1","atme":"3","fans":"4","gift":"5"})";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Manager::resetForTesting();
        // Removes the counters row of the case before, so that each case reads back the record
        // stored next.
        store().onQueue([](ZQCIMDB& db) {
            db.delRowInTable("zq_group_list", base::Dictionary());
            db.sync();
        });
        storeCounters(record);
        // The same record goes to the store and to the manager, because clearing changes both: the
        // count in memory and the text in the store.
        manager().setMessageCounts(base::Json::parse(record));
        deliverAnswers();
        NotificationRecorder log({Manager::kNewMessageNotification});

        (manager().*c.clear)();
        // The count in memory is zero at once, but the notification waits for the answer to the
        // write-back.
        EXPECT_EQ((manager().*c.count)(), 0);
        EXPECT_TRUE(log.names().empty());
        deliverAnswers();

        auto stored = zqtest::jsonDictionary(storedCounters());
        ASSERT_TRUE(stored);
        // The cleared count is written as the text "0", not as a number; setMessageCounts skips
        // counts that are not text.
        EXPECT_EQ(MXPExtension::stringAtPath(stored, c.storedKey), "0");
        // Likes are kept in the record.
        EXPECT_EQ(MXPExtension::stringAtPath(stored, "zan"), "1");
        EXPECT_EQ(log.count(Manager::kNewMessageNotification), 1u);
    }
}

TEST_F(NewMessageManagerTest, ClearingNewFriendsClearsTheListAndAnnouncesIt) {
    storeNewFriend("31", 1);
    manager().countUnreadMessages();
    deliverAnswers();
    ASSERT_EQ(manager().myNewFriendNum(), 1);
    NotificationRecorder log({Manager::kNewFriendNotification, Manager::kNewMessageNotification});

    manager().resetNewFriendNum();
    // As with the other counters, the count drops before the store has answered.
    EXPECT_EQ(manager().myNewFriendNum(), 0);
    deliverAnswers();

    // The friend's row stays in the list; only its unread count is set to 0.
    EXPECT_EQ(store().text("zq_newfriend_list", zqtest::dict({{"uid", "31"}}), "unread"), "0");
    EXPECT_EQ(log.names(),
              (std::vector<std::string>{Manager::kNewFriendNotification, Manager::kNewMessageNotification}));
}

// Calls the answer handler directly, so that answers can be tried that the store would not give in
// an ordinary run.
TEST_F(NewMessageManagerTest, StoreAnswersAreToldApartByMethod) {
    struct Case {
        const char* name;
        base::Value userInfo;
        base::Value result;
        bool publishes;
    };
    // Takes a value, not a string, so that a method which is not text, such as 7, can be built
    // too.
    auto info = [](const base::Value& method) {
        return base::Value(base::Dictionary::create({{"method", method}}));
    };
    auto record = base::Value(base::Dictionary::create({{"replyme", "1"}}));
    // Without a readable method nothing is published. For an unknown method the result decides: a
    // dictionary is ignored, anything else publishes. The known methods publish even when the read
    // failed or when the write-back answers with a dictionary.
    const Case kCases[] = {
        {"no user info", {}, {}, false},
        {"method that is not text", info(7), {}, false},
        {"unknown method with a dictionary", info("other"), record, false},
        {"unknown method without a dictionary", info("other"), true, true},
        {"failed notice read only publishes", info("allUnreadNum"), {}, true},
        {"write-back answer publishes", info("resetFansNum"), record, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NotificationRecorder log({Manager::kNewMessageNotification});
        manager().handleIMDBResult(c.result, c.userInfo.dictionary());
        EXPECT_EQ(log.count(Manager::kNewMessageNotification), c.publishes ? 1u : 0u);
    }
}

TEST_F(NewMessageManagerTest, RefreshesOnGroupMessagePullsAndAccountChanges) {
    struct Case {
        const char* name;
        std::function<void()> post;
        bool refreshes;
    };
    auto& center = base::NotificationCenter::defaultCenter();
    // The type of the pushed object matters, not only the notification's name: a ZQCGroupMsgIDL
    // refreshes and a ZQCPostStateIDL under the same name does not.
    const Case kCases[] = {
        {"group-message pull",
         [&] { center.post(ZQCIMMessageManager::kPushMessageNotificationName, std::make_shared<ZQCGroupMsgIDL>()); },
         true},
        {"another pushed item",
         [&] { center.post(ZQCIMMessageManager::kPushMessageNotificationName, std::make_shared<ZQCPostStateIDL>()); },
         false},
        {"account changed", [&] { center.post(ZQCAccountSettings::kAccountInfoUpdateNotification); }, true},
        {"inactive account removed",
         [&] {
             // The same account notification as in the row above, but the delInactiveUser entry
             // keeps it from refreshing.
             center.post(ZQCAccountSettings::kAccountInfoUpdateNotification,
                         base::Dictionary::create({{"delInactiveUser", true}}));
         },
         false},
        {"group unread changed", [&] { center.post(Manager::kGroupChatUnReadChangedNotification); }, true},
        {"application active",
         [] {
             // Resigns first, so that becoming active is a real change of state.
             ui::Application::shared().resignActive();
             ui::Application::shared().becomeActive();
         },
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The 4 serves as a marker: it survives when nothing refreshes and turns to 0 when
        // something does. The zeroing happens while the notification is being posted, so the queue
        // need not run.
        manager().updateChatNumNotice(4, 0, 4, 0, 0, 0);
        c.post();
        // Without an account a refresh zeroes the counts.
        EXPECT_EQ(manager().chatNum(), c.refreshes ? 0 : 4);
    }
}

TEST_F(NewMessageManagerTest, VisitorModeZeroesOnceAndStopsChatCounting) {
    storeChat("11", 2);
    manager().setMessageCounts(base::Json::parse(R"({"atme":"3","fans":"1"})"));
    deliverAnswers();
    // Gives the part counts values as well: news 1, private chats 2, official forums 1 and
    // accounts listed on their own 1.
    manager().updateChatNumNotice(4, 1, 2, 1, 1, 0);
    ASSERT_EQ(manager().atmeNum(), 3);

    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    // The mode is set before the notification is posted, so that an observer reading the setting
    // finds visitor mode on.
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kVisitorModeChangedNotification);
    EXPECT_EQ(manager().atmeNum(), 0);
    EXPECT_EQ(manager().fansNum(), 0);
    EXPECT_EQ(manager().chatNum(), 0);
    // The one count here that entering visitor mode leaves alone.
    EXPECT_EQ(manager().outOfficalForumNum(), 1);

    // The store holds a chat with 2 unread, yet a visitor's count stays at 0.
    manager().countUnreadMessages();
    deliverAnswers();
    EXPECT_EQ(manager().privateChatNum(), 0);
    // A visitor sees no number on the tab.
    manager().updateChatNumNotice(3, 0, 3, 0, 0, 0);
    EXPECT_EQ(tabBar().badgeValueAtIndex(ZQCTabBarController::kMessagesTab), std::nullopt);
}

TEST_F(NewMessageManagerTest, SettingAndMembershipBadgesFollowTheirStoredFlags) {
    // The function pointer lets one loop check both badges; an empty stored value means that the
    // key is absent.
    struct Case {
        const char* name;
        const char* nameSpace;
        const char* key;
        base::Value stored;
        bool (*isShown)();
        bool shown;
    };
    // Only a stored zero shows a badge. An absent key hides both, and so does "1"; the membership
    // flag may also be the number 0.
    const Case kCases[] = {
        {"setting: absent", "UpdateInfo", "setup_update", {}, &Manager::isShowSettingBadge, false},
        {"setting: empty", "UpdateInfo", "setup_update", "", &Manager::isShowSettingBadge, false},
        {"setting: new", "UpdateInfo", "setup_update", "0", &Manager::isShowSettingBadge, true},
        {"setting: seen", "UpdateInfo", "setup_update", "1", &Manager::isShowSettingBadge, false},
        {"membership: absent",
         "ZQCMoreItemsVCDataSource",
         "VIPIntroductionAccessed",
         {},
         &Manager::isShowVIPCenterBadge,
         false},
        {"membership: new", "ZQCMoreItemsVCDataSource", "VIPIntroductionAccessed", "0", &Manager::isShowVIPCenterBadge,
         true},
        {"membership: new as a number", "ZQCMoreItemsVCDataSource", "VIPIntroductionAccessed", 0,
         &Manager::isShowVIPCenterBadge, true},
        {"membership: opened", "ZQCMoreItemsVCDataSource", "VIPIntroductionAccessed", "1",
         &Manager::isShowVIPCenterBadge, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MXPConfig config(c.nameSpace);
        // Removes what the row before stored under the same key, since the rows for an absent key
        // write nothing themselves.
        config.removeObjectForKey(c.key);
        if (c.stored.hasValue()) {
            ASSERT_TRUE(config.setObject(c.stored, c.key).ok());
        }
        EXPECT_EQ(c.isShown(), c.shown);
    }
    Manager::updateSettingBadge();
    Manager::updateVIPCenterBadge();
    EXPECT_FALSE(Manager::isShowSettingBadge());
    EXPECT_EQ(MXPConfig("ZQCMoreItemsVCDataSource").stringForKey("VIPIntroductionAccessed"), "1");
}

} // namespace
