// The responder of sent chat messages: a failed send is marked failed in its
// chat's own table before the chat screen hears of it.
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/support/IMStoreTestDB.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// Has no base class: the model reaches it only through the function stored in the message, which
// turns the untyped asker back into this type.
struct SendChatScreen {
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
};

class ZQCIMGroupSendMsgModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is shared by the process, so what an earlier test left in it is cleared
        // before the new database opens.
        ZQCIMService::sharedInstance()->resetForTesting();
        store_ = std::make_unique<zqtest::IMStoreTestDB>();
        store_->insert("zq_group_list", zqtest::dict({{"gid", "11"}, {"gtype", 1}}));
        // The group type matters: a failed send in a group of type 7 is not marked. Groups 12 and
        // 6001 have no row here, and 12 is still marked like an ordinary group.
        store_->insert("zq_group_list", zqtest::dict({{"gid", "70"}, {"gtype", 7}}));
    }
    void TearDown() override {
        store_.reset();
        ZQCIMService::sharedInstance()->resetForTesting();
    }

    // The answer as the request queue hands it over: it lets the asker go
    // once the answer has been announced.
    void deliver(int32_t cmd, std::shared_ptr<base::Dictionary> request, bool failed) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = cmd;
        message->reqParm = request;
        // The error is what makes this a failed send; a delivered message differs in nothing else.
        if (failed)
            message->error = base::Error("com.nuvex.zequa", -1);
        message->rsponderUI = std::weak_ptr(screen_);
        message->rsponderUIHandle = [](const std::shared_ptr<void>& asker, const std::shared_ptr<ZQCMessageData>& m) {
            // The cast is valid because the asker set above is always a SendChatScreen; nothing
            // checks the type at run time.
            static_cast<SendChatScreen*>(asker.get())->handleMessage(m);
        };
        ZQCIMGroupSendMsgModel::sharedInstance()->handleMessage(message);
        // Let go before the loop runs. If the model answered from queued work, it would have to
        // take hold of the asker while handleMessage is still running.
        message->rsponderUI.reset();
        time_.runUntilIdle();
    }
    // The message's state in the chat's own table; "" when it is not there.
    std::string stateIn(const std::string& table, const std::string& record) {
        return store_->text(table, zqtest::dict({{"recordId", record}}), "msg_state");
    }

    zqtest::VirtualTime time_;
    std::unique_ptr<zqtest::IMStoreTestDB> store_;
    std::shared_ptr<SendChatScreen> screen_ = std::make_shared<SendChatScreen>();
};

TEST_F(ZQCIMGroupSendMsgModelTest, FailuresAreMarkedInTheChatsOwnTableThenPassedOn) {
    struct Case {
        const char* name;
        int32_t cmd;
        const char* groupId;
        const char* toUid;
        const char* toUserType;
        bool failed;
        const char* groupMark;
        const char* userMark;
        const char* forumMark;
    };
    // "2" is the failed state, and "" means no mark in that table. Command 202001 marks by
    // groupId. Command 205001 ignores group 6001 and marks by toUid, in zq_usermsg_88 for user
    // type 0 and zq_forumusermsg_88 for type 2.
    const Case kCases[] = {
        {"group send", 202001, "11", nullptr, nullptr, true, "2", "", ""},
        {"group without a row", 202001, "12", nullptr, nullptr, true, "2", "", ""},
        {"random chat room", 202001, "70", nullptr, nullptr, true, "", "", ""},
        {"private send: the partner's table", 205001, "6001", "88", "0", true, "", "2", ""},
        {"official forum send", 205001, "6001", "88", "2", true, "", "", "2"},
        {"delivered", 202001, "11", nullptr, nullptr, false, "", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case uses record 1201, and some share a table, so the database is rebuilt by hand;
        // a mark left from "group send" would otherwise show up under "delivered".
        TearDown();
        SetUp();
        screen_->answers.clear();
        auto request = zqtest::dict({{"groupId", c.groupId}, {"recordId", "1201"}});
        if (c.toUid) {
            request->set("toUid", c.toUid);
            request->set("toUserType", c.toUserType);
        }
        deliver(c.cmd, request, c.failed);
        EXPECT_EQ(stateIn(std::string("zq_groupmsg_") + c.groupId, "1201"), c.groupMark);
        EXPECT_EQ(stateIn("zq_usermsg_88", "1201"), c.userMark);
        EXPECT_EQ(stateIn("zq_forumusermsg_88", "1201"), c.forumMark);
        // Exactly one answer in each case: the screen hears of the message whether it was marked,
        // left unmarked or delivered.
        EXPECT_EQ(screen_->answers.size(), 1u);
    }
    // A failure without a record id is passed on untouched.
    screen_->answers.clear();
    // Without a record id there is no row to mark, but the screen must still learn of the failure.
    deliver(202001, zqtest::dict({{"groupId", "11"}}), true);
    EXPECT_EQ(screen_->answers.size(), 1u);
}

TEST_F(ZQCIMGroupSendMsgModelTest, ItIsTheFactorysModelOfItsId) {
    ZQCIMModelFactory::resetForTesting();
    ZQCIMGroupSendMsgModel::registerModel();
    // Compares pointers, so the factory has to hand out the shared instance and not a new model.
    // The resets around it keep this registration out of other tests.
    EXPECT_EQ(ZQCIMModelFactory::createModel(1005), ZQCIMGroupSendMsgModel::sharedInstance());
    ZQCIMModelFactory::resetForTesting();
}

} // namespace
