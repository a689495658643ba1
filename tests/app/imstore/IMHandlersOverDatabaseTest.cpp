// The handlers over the account's real IM database: what a pull, a send
// answer and a notice leave in the file, read back with the sqlite3 tool.
#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"

#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace handlers_over_database_test {

// Members are built before SetUp runs, so the home folder, the database helper and the login
// already exist when the singletons are reset here. No fake store is used: the checks read the
// tables themselves.
class IMHandlersOverDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        // Takes out a store that an earlier test in the same process may have installed, so the
        // handlers work on the account's database.
        ZQCIMDBMessageHandlerFactory::installStore(nullptr);
    }
    void TearDown() override { ZQCIMSettings::sharedInstance()->resetForTesting(); }

    // Returns a value only so that it can initialise a member, which places the listener's reset
    // at a fixed point among the constructors.
    static bool quietListener() {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        return true;
    }
    std::string sqlite(const std::string& query) const { return db_.committed(query); }
    // The id is the index times 100, so index 7 gives "700". Passing `to` makes it a private
    // message, with the receiver and both user infos filled in; without it the item fits a group
    // block.
    static std::shared_ptr<ZQCIMMsgItem> message(int64_t index, const char* sender, const char* to = nullptr) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = std::to_string(index * 100);
        item->recordId = std::to_string(index * 100);
        item->userId = sender;
        item->msgType = "1";
        item->content = R"([{"type":"0","text":"hi"}])";
        item->createTime = "1700000000";
        if (to) {
            item->toUid = to;
            item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
            item->userInfo->userId = sender;
            item->toUserInfo = std::make_shared<ZQCIMMsgUserItem>();
            item->toUserInfo->userId = to;
        }
        return item;
    }
    // Passes the item to the handler the factory picks for the command, and fails the test if that
    // handler declines it. The returned info is what finishesOf looks for; callers run the virtual
    // time before they check what was stored.
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> handle(int32_t command, std::shared_ptr<ZQCIMBaseMessageItem> item) {
        auto data = std::make_shared<ZQCMessageData>();
        data->messageType = command;
        data->rspItem = std::move(item);
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->msgData = data;
        EXPECT_TRUE(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(command)->handleIMDBMessage(info));
        return info;
    }
    size_t finishesOf(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) const {
        size_t count = 0;
        // Matches by pointer, so each handled info is counted apart from the others.
        for (const auto& post : finishes_.posts())
            count += post.objectAs<ZQCIMDBMsgHandlerInfo>() == info ? 1 : 0;
        return count;
    }

    // The order of these members matters, since C++ constructs them as declared: the home folder
    // comes first, the listener is reset inside it, and the database helper and the login follow
    // once virtual time is in place.
    zqtest::AppTestHome home_;
    bool quiet_ = quietListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    zqtest::TestLogin login_{"100"};
    zqtest::NotificationRecorder finishes_{{ZQCIMDBMsgHandlerInfo::kFinishNotification}};
};

// 1501 messages carry the ids 100 to 150100. Keeping 1001 of them drops the first 500, so the
// oldest one left is index 501 with id 50100. The unread count is still 1501, because it counts
// what was pulled and not what was kept.
TEST_F(IMHandlersOverDatabaseTest, APullLongerThanTheTrimIsOnDiskWhenItsFinishComes) {
    auto group = std::make_shared<ZQCIMGroupItem>();
    group->groupId = "5";
    group->groupType = "3";
    group->msgList = base::Array::create();
    for (int64_t i = 1; i <= 1501; ++i)
        group->msgList->add(message(i, "8"));
    // The account's own reply to 8, sent from another device, and 8's message.
    auto privates = std::make_shared<ZQCIMGroupItem>();
    // The block's id 600 names no message table: both directions go to zq_usermsg_8, after the
    // other person. Of the two messages only 700, written by 8, raises the unread count, which
    // gives "8|1".
    privates->groupId = "600";
    privates->groupType = "6";
    privates->msgList = base::Array::create({message(7, "8", "100"), message(9, "100", "8")});
    auto answer = std::make_shared<ZQCGroupMsgIDL>();
    answer->groupMsg = base::Array::create({group, privates});

    // Filled by the observer through a reference, so it is declared before the observer is added.
    // Reading inside the notification shows the tables as they are at the finish; a read after
    // runUntilIdle would also pass if the rows came late.
    std::string atFinish;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCIMDBMsgHandlerInfo::kFinishNotification, nullptr, [&](const base::Notification&) {
            atFinish = sqlite("SELECT COUNT(*), MIN(msgid), MAX(msgid) FROM zq_groupmsg_5") + " / " +
                       sqlite("SELECT last_msgid, unread_count FROM zq_group_list WHERE gid = 5") + " / " +
                       sqlite("SELECT recordId, uid FROM zq_usermsg_8 ORDER BY recordId") + " / " +
                       sqlite("SELECT uid, unread_count FROM zq_user_list WHERE uid = 8");
        });
    auto info = handle(202003, answer);
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    // The trim keeps the 1001 newest messages; the cursor is the newest one.
    EXPECT_EQ(atFinish, "1001|50100|150100 / 150100|1501 / 700|8;900|100 / 8|1");
}

TEST_F(IMHandlersOverDatabaseTest, ANoticeForAGroupWithoutARowWritesItsCursorAndLeavesAStoredOneAlone) {
    // A notice travels in pushItem, whereas handle() puts an answer in msgData, so this test
    // builds its own infos.
    auto notice = [](const char* groupId, const char* msgId) {
        auto item = std::make_shared<ZQCIMNewMessageNoticeIDL>();
        item->groupId = groupId;
        item->groupType = "6";
        item->msgID = msgId;
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->pushItem = item;
        return info;
    };
    // Group 601 has its row before the notice comes, with a cursor of 12300, well past the noticed
    // message.
    ASSERT_TRUE(
        db_.insert("zq_group_list", base::Dictionary::create({{"gid", "601"}, {"gtype", 6}, {"last_msgid", "12300"}})));
    auto fresh = notice("600", "57");
    auto stored = notice("601", "57");
    auto* handler = ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202006).get();
    ASSERT_TRUE(handler->handleIMDBMessage(fresh));
    ASSERT_TRUE(handler->handleIMDBMessage(stored));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(fresh), 1u);
    EXPECT_EQ(finishesOf(stored), 1u);
    // The new cursor stands just before the noticed message, so that message is still to be
    // pulled: (57 - 1) * 100 = 5600.
    EXPECT_EQ(db_.text("zq_group_list", base::Dictionary::create({{"gid", "600"}}), "last_msgid"), "5600");
    EXPECT_EQ(db_.text("zq_group_list", base::Dictionary::create({{"gid", "600"}}), "gstatus"), "1");
    // Writing 5600 here too would move the cursor back and have old messages pulled again.
    EXPECT_EQ(db_.text("zq_group_list", base::Dictionary::create({{"gid", "601"}}), "last_msgid"), "12300");
}

TEST_F(IMHandlersOverDatabaseTest, FriendEventsKeepTheNewFriendRowAndARemovalHidesTheChat) {
    // Wraps one event in a system block and runs it to the end, so the next event finds the rows
    // this one wrote. The content's eventId tells the events apart; the index keeps the message
    // ids rising, 100 and then 200.
    auto event = [&](const char* content, int64_t index) {
        auto item = message(index, "1");
        item->msgType = "11";
        item->content = content;
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = "1";
        block->groupType = "1";
        block->msgList = base::Array::create({item});
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({block});
        handle(202003, answer);
        time_.runUntilIdle();
    };
    // The chat starts with three unread messages, so that the 0 checked at the end shows a real
    // change.
    ASSERT_TRUE(db_.insert("zq_user_list", base::Dictionary::create({{"uid", "7"}, {"unread_count", 3}})));
    event(R"({"eventId":401,"eventParam":{"user_id":"7","user_name":"七","portrait":"p7","message":"你好"}})", 1);
    const auto row = base::Dictionary::create({{"uid", "7"}});
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "ustatus"), "1");
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "uname"), "七");
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "umsg"), "你好");
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "unread"), "1");
    // The expected time comes from the clock, cut to whole seconds, and not from the createTime
    // that message() sets.
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "utimestamp"),
              std::to_string(static_cast<int64_t>(base::Clock::current().unixTime())));

    // This event names the friend by friend_id and carries no user name, so the name checked below
    // can only come from the row stored by the first event.
    event(R"({"eventId":405,"eventParam":{"friend_id":"7"}})", 2);
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "ustatus"), "0");
    EXPECT_EQ(db_.text("zq_newfriend_list", row, "uname"), "七");
    // The removal leaves the chat's row in place, but marks it and clears its count from 3 to 0.
    EXPECT_EQ(db_.text("zq_user_list", row, "ustatus"), "1");
    EXPECT_EQ(db_.text("zq_user_list", row, "unread_count"), "0");
}

} // namespace handlers_over_database_test
