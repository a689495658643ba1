// What the peer's sample conversations leave in the account's IM database
// when they come over the long connection through the real handlers, read
// back from the file with the sqlite3 tool.
#include "../imtransport/IMLongConnectionFixture.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMSettings.h"

#include "peer/im/ImSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using peer::ImConversations;
using peer::ImSamples;

// An object that asks over the long connection and keeps the answers.
struct StoreAsker {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

class IMStoreOverPeerTest : public imtest::LongConnectionPeerFixture {
protected:
    void SetUp() override {
        LongConnectionPeerFixture::SetUp();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMDBMessageHandlerFactory::installStore(nullptr);
        // As the start-up does: the store keeps what an answer carries first.
        ZQCMessageCenter::sharedInstance()->installHandlerFactory(
            &ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
    }
    void TearDown() override {
        LongConnectionPeerFixture::TearDown();
        ZQCIMSettings::sharedInstance()->resetForTesting();
    }

    std::string sql(const std::string& query) const { return storeDb_.committed(query); }
    // Online with the groups stored from their first message on; true once
    // the pull that follows is stored and announced.
    bool pullFromTheStart(const std::vector<std::pair<int32_t, int32_t>>& groups) {
        for (const auto& [groupId, groupType] : groups)
            storeGroup(groupId, 0, groupType);
        start();
        return pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) > 0; });
    }
};

TEST_F(IMStoreOverPeerTest, APullLongerThanTheTrimKeepsTheNewestRowsWithTheCursorUnreadCountAndState) {
    ASSERT_TRUE(pullFromTheStart({{ImSamples::kLongGroupId, 3}}));
    // One pull asked from the start (a client asks from 1 at the least) and
    // brought the group whole.
    const auto cursors = cursorsOf(requestsOf(202003).at(0));
    EXPECT_NE(std::find(cursors.begin(), cursors.end(), "701501:1"), cursors.end());
    // The table keeps its 1,001 newest messages (the 501st to the 1,501st),
    // each sent; the cursor is the newest, and every pulled message counts
    // as unread.
    EXPECT_EQ(sql("SELECT COUNT(*), MIN(msgid), MAX(msgid), MIN(msg_state), MAX(msg_state) FROM zq_groupmsg_701501"),
              "1001|60100|160100|1|1");
    EXPECT_NE(sql("SELECT content FROM zq_groupmsg_701501 ORDER BY msgid LIMIT 1").find("第501张老照片"),
              std::string::npos);
    EXPECT_EQ(sql("SELECT last_msgid, unread_count, gtype FROM zq_group_list WHERE gid = 701501"), "160100|1501|3");
    EXPECT_NE(sql("SELECT last_content FROM zq_group_list WHERE gid = 701501").find("第1501张老照片"),
              std::string::npos);
}

TEST_F(IMStoreOverPeerTest, ANoticeOfAPrivateChatWithoutARowWritesItsRowBeforeThePullStarts) {
    // An account whose private chats the online answer does not list yet.
    im_->conversations().setListed(ImConversations::kPrivateGroupId, false);
    start();
    ASSERT_TRUE(settle([&] { return sql("SELECT COUNT(*) FROM zq_group_list WHERE gid = 701000") == "1"; }));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM zq_group_list WHERE gtype = 6"), "0");

    // The pull's answer waits while the file is read.
    im_->setDelay(202003, std::chrono::milliseconds(1500));
    ImConversations::Message message;
    message.groupId = ImConversations::kPrivateGroupId;
    message.userId = ImConversations::kFriendUid;
    message.userName = "拍拍";
    message.toUid = ImConversations::kReaderUid;
    message.isFriend = 1;
    message.content = R"([{"type":"0","text":"在吗"}])";
    const int64_t id = im_->userWrites(message);
    ASSERT_TRUE(settle([&] { return !requestsOf(202003).empty(); }));
    // The row the notice handler made (written, not yet committed): the
    // cursor just before the noticed message, hidden; the pull asks from it.
    const auto row = zqtest::dict({{"gtype", 6}});
    EXPECT_EQ(storeDb_.text("zq_group_list", row, "gid"), "930006");
    EXPECT_EQ(storeDb_.text("zq_group_list", row, "last_msgid"), std::to_string((id - 1) * 100));
    EXPECT_EQ(storeDb_.text("zq_group_list", row, "gstatus"), "1");
    EXPECT_EQ(cursorsOf(requestsOf(202003)[0]), std::vector<std::string>{"930006:" + std::to_string(id - 1)});

    im_->setDelay(202003, std::chrono::milliseconds(0));
    ASSERT_TRUE(pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) > 0; }));
    EXPECT_EQ(sql("SELECT msgid, uid FROM zq_usermsg_40002"), std::to_string(id * 100) + "|40002");
    EXPECT_EQ(sql("SELECT last_msgid FROM zq_group_list WHERE gid = 930006"), std::to_string(id * 100));
}

TEST_F(IMStoreOverPeerTest, OwnMessagesFromAnotherDeviceAndStrangersAreStoredUnderTheirPeer) {
    ASSERT_TRUE(pullFromTheStart({{ImConversations::kPrivateGroupId, 6}}));
    // After message 1 (a client asks from 1 at the least): the account's own
    // answer, sent from another device, and the friend's reply, in the
    // friend's table; the friend's read notice is no message.
    EXPECT_EQ(sql("SELECT msgid, uid FROM zq_usermsg_40002 ORDER BY msgid"), "200|8001;400|40002");
    EXPECT_EQ(sql("SELECT msgid, uid FROM zq_usermsg_40003"), "500|40003");
    // Own messages raise no unread count; the friend read up to the answer.
    EXPECT_EQ(sql("SELECT unread_count, read_last_id_in FROM zq_user_list WHERE uid = 40002"), "1|200");
    EXPECT_EQ(sql("SELECT unread_count, friend_type FROM zq_user_list WHERE uid = 40003"), "1|0");
    EXPECT_EQ(sql("SELECT last_msgid, unread_count FROM zq_group_list WHERE gid = 930006"), "500|0");
}

TEST_F(IMStoreOverPeerTest, TheContactsAnswerIsStoredBeforeItsAskerHearsIt) {
    start();
    ASSERT_TRUE(settle([] { return session().isOnline(); }));
    auto asker = std::make_shared<StoreAsker>();
    std::string atAnswer;
    auto listen = [&] {
        if (!asker->answers.empty() && atAnswer.empty())
            atAnswer = sql("SELECT uid, ufirstletter, type FROM zq_contacts_list ORDER BY uid");
        return !asker->answers.empty();
    };
    ZQCMessageCenter::sharedInstance()->sendMessage(304001, 0, base::Value(zqtest::dict({{"timestamp", "0"}})),
                                                    std::weak_ptr<StoreAsker>(asker));
    ASSERT_TRUE(pumpUntil(listen));
    // The official account is marked as one; the friends carry no type.
    EXPECT_EQ(atAnswer, "40001|G|;40002|P|;2000000017|#|1");
    EXPECT_EQ(ZQCIMSettings::sharedInstance()->getServerLastGetContactsTime(), "1418000000");
}

TEST_F(IMStoreOverPeerTest, EveryBlockTypeOfAPullIsStoredAsItsKindSays) {
    ASSERT_TRUE(pullFromTheStart({{ImSamples::kSystemGroupId, 1},
                                  {ImSamples::kRoomGroupId, 7},
                                  {ImSamples::kNoticeGroupId, 8},
                                  {ImSamples::kOperationGroupId, 14},
                                  {ImSamples::kPromotionGroupId, 15},
                                  {ImConversations::kOfficialAccountGroupId, 30},
                                  {ImSamples::kPagingGroupId, 3}}));
    // The events' follow-ups (a dismissal, a friend removed) end later.
    ASSERT_TRUE(settle([&] {
        return sql("SELECT COUNT(*) FROM zq_group_news WHERE gid = 701004") == "0" &&
               sql("SELECT ustatus FROM zq_newfriend_list WHERE uid = 40004") == "0";
    }));
    struct Case {
        const char* what;
        const char* query;
        const char* rows;
    };
    const Case kCases[] = {
        // Group chat (3): 300 messages of ten types; the account's own
        // hundred and the 25 events raise no unread count.
        {"group chat messages", "SELECT COUNT(*), COUNT(DISTINCT msgtype) FROM zq_groupmsg_701300", "300|10"},
        {"group chat row", "SELECT last_msgid, unread_count FROM zq_group_list WHERE gid = 701300", "40000|175"},
        // System events (1): news rows but for the dismissed group's.
        {"group news", "SELECT gid, msg_type, content_state FROM zq_group_news ORDER BY notice_id",
         "701000|1|0;701000|100|0;701002|101|0;701002|108|0;701000|106|0"},
        {"application's user", "SELECT uid FROM zq_group_news WHERE msg_type = 1", "40001"},
        {"new friends", "SELECT uid, ustatus FROM zq_newfriend_list ORDER BY uid",
         "40004|0;40005|4;40006|0;40007|3;40008|2;40009|1;40010|3"},
        {"joined, renamed, new picture",
         "SELECT gname, gportrait, unread_count, gstatus FROM zq_group_list WHERE gid = 701002",
         "夜景与星空摄影群|im/group-stars.jpg|0|0"},
        {"left, with its text", "SELECT last_msgid, gstatus FROM zq_group_list WHERE gid = 701003", "-1|0"},
        {"left group's chat", "SELECT COUNT(*), msgtype FROM zq_groupmsg_701003", "1|11"},
        {"dismissed", "SELECT COUNT(*) FROM zq_group_list WHERE gid = 701004", "0"},
        {"system row", "SELECT last_msgid, unread_count FROM zq_group_list WHERE gid = 930001", "11700|0"},
        // A room (7) only updates its row, hidden; operation pushes (14,
        // 15) are hidden rows; the counters (8) are the notice row's content.
        {"room", "SELECT gstatus, unread_count FROM zq_group_list WHERE gid = 960007", "1|0"},
        {"operation pushes",
         "SELECT gid, gstatus, unread_count FROM zq_group_list WHERE gtype IN (14, 15) ORDER BY gid",
         "930014|1|0;930015|1|0"},
        {"counters",
         "SELECT unread_count, json_extract(last_content, '$.replyme'), json_extract(last_content, '$.zan') FROM "
         "zq_group_list WHERE gid = 930008",
         "0|2|5"},
        // The official account (30) in the forum-user tables.
        {"forum account messages", "SELECT msgid, uid FROM zq_forumusermsg_2000000017", "200|2000000017"},
        {"forum account row", "SELECT unread_count, gid FROM zq_forumuser_list WHERE uid = 2000000017", "1|930030"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(sql(c.query), c.rows) << c.what;
}

} // namespace
