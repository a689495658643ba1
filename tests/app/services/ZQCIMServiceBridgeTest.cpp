/*
 * Checks a bridge that starts writes in the chat database and calls a block once they have ended.
 * Each write takes a user info dictionary along, and its "method" entry decides in
 * handleIMDBResult which block is called. Answers arrive through the main loop, so the tests run
 * it until idle before they look at the recorded calls and the tables.
 */
#include "app/imstore/ZQCIMService.h"
#include "app/services/ZQCIMServiceBridge.h"
#include "app/support/IMStoreTestDB.h"

#include "support/TestValues.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A bridge whose blocks record what they were called with.
class IMServiceBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ZQCIMService::sharedInstance()->resetForTesting();
        // The starting values differ from what the writes should leave: unread counts of 3 and 2
        // must become 0, five forum messages must disappear, and status 1 of friend 8 must become
        // 2.
        store_.insert("zq_user_list", zqtest::dict({{"uid", "7"}, {"unread_count", 3}}));
        store_.insert("zq_forumuser_list", zqtest::dict({{"uid", "9"}, {"unread_count", 2}}));
        for (const char* record : {"1", "2", "3", "4", "5"})
            store_.insertMessage("forum", "9", zqtest::dict({{"msgid", record}, {"recordId", record}}));
        store_.insert("zq_newfriend_list", zqtest::dict({{"uid", "8"}, {"ustatus", "1"}}));
        bridge_ = ZQCIMServiceBridge::create();
        // Records the uid from the dictionary it is given, so a test can tell which "param" came
        // through.
        bridge_->setUpdateNewFriendInfoBlock([this](const std::shared_ptr<base::Dictionary>& param) {
            calls_.push_back("newFriend:" + param->get("uid").stringOr());
        });
        bridge_->setResetUnreadCountInUserListBlock([this] { calls_.push_back("resetUnread"); });
        bridge_->setDelAllMsgInForumUserBlock([this] { calls_.push_back("delForumUser"); });
    }

    static std::shared_ptr<base::Dictionary> info(const char* method) {
        return base::Dictionary::create({{"method", method}});
    }
    std::string userColumn(const char* column) {
        return store_.text("zq_user_list", zqtest::dict({{"uid", "7"}}), column);
    }

    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB store_;
    std::shared_ptr<ZQCIMServiceBridge> bridge_;
    std::vector<std::string> calls_;
};

TEST_F(IMServiceBridgeTest, WritesAnswerThroughTheirBlockOnTheMainLoop) {
    auto row = base::Dictionary::create({{"uid", "8"}, {"ustatus", "2"}});
    auto newFriendInfo = info("updateNewFriendInfo");
    // The block gets its dictionary from this entry, so the row is passed twice: once to be
    // written and once to be handed back.
    newFriendInfo->set("param", row);

    bridge_->updateNewFriendInfo(row, newFriendInfo);
    bridge_->resetUnreadCountInUserList(std::string("7"), info("kResetUnreadCountInUserList"));
    bridge_->delAllMsgInForumUser(std::string("9"), info("kDelAllMsgInForumUser"));
    // No block may run inside the call itself; callers can rely on the answer coming later.
    EXPECT_TRUE(calls_.empty());
    time_.runUntilIdle();

    EXPECT_EQ(calls_, (std::vector<std::string>{"newFriend:8", "resetUnread", "delForumUser"}));
    EXPECT_EQ(store_.text("zq_newfriend_list", zqtest::dict({{"uid", "8"}}), "ustatus"), "2");
    EXPECT_EQ(userColumn("unread_count"), "0");
    EXPECT_TRUE(store_.rows("zq_forumusermsg_9").empty());
    auto forumUser = zqtest::dict({{"uid", "9"}});
    // Deleting a forum user's messages keeps the row in the list, with status 1 and nothing
    // unread, while the message table ends up empty.
    EXPECT_EQ(store_.text("zq_forumuser_list", forumUser, "ustatus"), "1");
    EXPECT_EQ(store_.text("zq_forumuser_list", forumUser, "unread_count"), "0");
}

TEST_F(IMServiceBridgeTest, OnlyTheUserInfoChoosesTheBlock) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> userInfo;
        std::vector<std::string> calls;
    };
    auto withParam = [](base::Value param) {
        auto userInfo = info("updateNewFriendInfo");
        userInfo->set("param", std::move(param));
        return userInfo;
    };
    // The new-friend block needs a "param" that is a dictionary; with the text "uid=1" it is not
    // called at all. A missing dictionary, a missing method or one without a block is passed over
    // quietly.
    const Case kCases[] = {
        {"no user info", nullptr, {}},
        {"no method", base::Dictionary::create({{"param", base::Dictionary::create({{"uid", "1"}})}}), {}},
        {"param is not a dictionary", withParam("uid=1"), {}},
        {"param is a dictionary", withParam(base::Dictionary::create({{"uid", "1"}})), {"newFriend:1"}},
        {"reset unread", info("kResetUnreadCountInUserList"), {"resetUnread"}},
        {"forum user", info("kDelAllMsgInForumUser"), {"delForumUser"}},
        {"another method", info("hideUserItemInUserList"), {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        // Called directly with an empty database result each time, which shows that the result
        // plays no part in the choice.
        bridge_->handleIMDBResult({}, c.userInfo);
        EXPECT_EQ(calls_, c.calls);
    }
}

TEST_F(IMServiceBridgeTest, HidingAUserNeverAnswers) {
    // The info names a method that has a block, so the silence comes from hiding itself and not
    // from an unknown name. The row is kept and marked with status 1.
    bridge_->hideUserItemInUserList(std::string("7"), info("kResetUnreadCountInUserList"));
    time_.runUntilIdle();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(userColumn("ustatus"), "1");
}

TEST_F(IMServiceBridgeTest, FailedWritesStillEndThroughTheBlock) {
    // A missing uid, an unknown user and a row that is not a dictionary all end in a block call,
    // so a block must not take being called as proof that something was written.
    bridge_->resetUnreadCountInUserList(std::nullopt, info("kResetUnreadCountInUserList"));
    bridge_->delAllMsgInForumUser(std::string("unknown"), info("kDelAllMsgInForumUser"));
    // Carries the reset method on purpose: the block called is resetUnread although the write was
    // for a new friend, which accounts for its second entry below.
    bridge_->updateNewFriendInfo(base::Value("not a row"), info("kResetUnreadCountInUserList"));
    time_.runUntilIdle();
    EXPECT_EQ(calls_, (std::vector<std::string>{"resetUnread", "delForumUser", "resetUnread"}));
    EXPECT_EQ(userColumn("unread_count"), "3");
}

TEST_F(IMServiceBridgeTest, AnswerAfterTheBridgeIsGoneCallsNothing) {
    bridge_->resetUnreadCountInUserList(std::string("7"), info("kResetUnreadCountInUserList"));
    // The write is already under way and still sets the count to 0; only the answer is dropped. A
    // pending answer therefore must neither keep the bridge alive nor reach into it once it is
    // gone.
    bridge_.reset();
    time_.runUntilIdle();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(userColumn("unread_count"), "0");
}

} // namespace
