// Send answers: the message's state and server id, its place in the list and
// the one response posted for the chat it belongs to.
#include "ChatTestSupport.h"

#include "app/imchat/ZQCIMChatMsgError.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Date.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

namespace {

using zqtest::chatMsg;
using zqtest::kChatMe;

// The recorder subscribes to this name, and the number of its posts tells whether handleMessage
// accepted an answer or ignored it.
constexpr const char* kGroupChatResponse = "ZQCIMGroupChatMsgResponseNotification";

enum class SendAnswer { Delivered, Failed };

// Builds the message handed to handleMessage. The request goes back in as reqParm, so the tests
// steer the match by what they put in it. A failed answer returns early with an error and no
// response item, which means serverMsgId is dropped for it.
std::shared_ptr<ZQCMessageData> sendAnswer(int32_t cmd, std::shared_ptr<base::Dictionary> request, SendAnswer kind,
                                           std::optional<std::string> serverMsgId) {
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = cmd;
    message->reqParm = std::move(request);
    if (kind == SendAnswer::Failed) {
        message->error =
            base::Error("com.nuvex.zequa", 3160001, zqtest::dict({{"usermsg", "refused"}, {"errmsg", "refused"}}));
        return message;
    }
    // Held as the group type because the personal item converts to it and both take the same
    // msgId. Any command but 205001 gets the group item, including 202003, which the table uses as
    // a command that must not match.
    std::shared_ptr<ZQCGroupMsgSendIDL> item;
    if (cmd == 205001)
        item = std::make_shared<ZQCIMPersonalMsgSendIDL>();
    else
        item = std::make_shared<ZQCGroupMsgSendIDL>();
    item->msgId = std::move(serverMsgId);
    message->rspItem = item;
    return message;
}

// The record id is also given as msgId, since a message that is still being sent carries its
// record id in both fields.
std::shared_ptr<base::Dictionary> groupSendRequest(const char* groupId, const char* recordId) {
    return zqtest::dict({{"groupId", groupId}, {"recordId", recordId}, {"msgId", recordId}});
}

// Each test follows the same path: send() puts a message in the sending state into the model,
// sendAnswer() builds the server's reply, handleMessage() matches the two, and recorder_ keeps
// what was posted. The checks then compare the message itself, the model's list and ids, and the
// last response.
class ZQCIMGroupMsgAnswersTest : public zqtest::ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Pins the clock to Unix time 1700000000. The clock counts from another epoch, hence the
        // subtracted offset. The exact createTime expected after a delivery depends on this.
        time_.clock().setAbsoluteTime(1700000000 - base::Date::kUnixOffset);
    }

    // The returned item is the object the model keeps, so a test can watch its state and ids
    // change after the answer. The last argument, "6001", is passed for every chat kind and equals
    // the groupId used by the private requests.
    std::shared_ptr<ZQCIMMsgItem> send(const std::shared_ptr<ZQCIMChatInfo>& chat, const char* recordId,
                                       int32_t mediaType = 0) {
        return model().createIMMsgItemWithContent(*zqtest::jsonArray(R"([{"type":"0","text":"hi"}])"), "1", mediaType,
                                                  chat, std::string(recordId), std::string("6001"));
    }
    // Call this only after a post has been counted, because back() needs a non-empty list. The
    // reference points into the recorded post, so read it before the recorder is cleared.
    const base::Dictionary& lastResponse() { return *recorder_.posts().back().objectAs<base::Dictionary>(); }

    std::shared_ptr<ZQCIMChatInfo> group_ = ZQCIMChatInfo::chatInfo(std::string("11"), 1);
    zqtest::NotificationRecorder recorder_{{kGroupChatResponse}};
};

TEST_F(ZQCIMGroupMsgAnswersTest, AnswersByKind) {
    struct Case {
        const char* name;
        int32_t chatType;
        int32_t cmd;
        std::shared_ptr<base::Dictionary> request;
        SendAnswer kind;
        // Expected sendingStatus: 1 after a delivery, 2 after a refusal, and 3 when the answer is
        // ignored and the message stays as it was sent.
        int32_t state;
        const char* msgId;
        size_t posts;
    };
    // Only toUserType varies. In the table "0" is answered for chat type 2, "2" for type 4 and "3"
    // for type 5, so the user type selects which chat with peer 55 is meant.
    const auto privateRequest = [](const char* userType) {
        return zqtest::dict({{"groupId", "6001"}, {"toUid", "55"}, {"recordId", "10501"}, {"toUserType", userType}});
    };
    // The first six rows match their message; the other five each miss. For example, a private
    // request with user type "2" points to chat type 4, so the message sent in the type 2 chat
    // keeps state 3 and id "10501", and nothing is posted.
    const Case kCases[] = {
        {"group delivered", 1, 202001, groupSendRequest("55", "10501"), SendAnswer::Delivered, 1, "20000", 1},
        {"room delivered", 3, 202001, groupSendRequest("55", "10501"), SendAnswer::Delivered, 1, "20000", 1},
        {"group refused", 1, 202001, groupSendRequest("55", "10501"), SendAnswer::Failed, 2, "10501", 1},
        {"private delivered", 2, 205001, privateRequest("0"), SendAnswer::Delivered, 1, "20000", 1},
        {"official account delivered", 4, 205001, privateRequest("2"), SendAnswer::Delivered, 1, "20000", 1},
        {"broadcast refused", 5, 205001, privateRequest("3"), SendAnswer::Failed, 2, "10501", 1},
        {"private without a user type", 2, 205001, zqtest::dict({{"toUid", "55"}, {"recordId", "10501"}}),
         SendAnswer::Delivered, 3, "10501", 0},
        {"private sendAnswer for another chat type", 2, 205001, privateRequest("2"), SendAnswer::Delivered, 3, "10501",
         0},
        {"another record id", 1, 202001, groupSendRequest("55", "10599"), SendAnswer::Delivered, 3, "10501", 0},
        {"another group", 1, 202001, groupSendRequest("56", "10501"), SendAnswer::Delivered, 3, "10501", 0},
        {"another command", 1, 202003, groupSendRequest("55", "10501"), SendAnswer::Delivered, 3, "10501", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every row reuses chat "55" and record id "10501", so a message or post left from the
        // previous row would be matched or counted in this one.
        model().resetForTesting();
        recorder_.clear();
        const auto chat = ZQCIMChatInfo::chatInfo(std::string("55"), c.chatType);
        auto item = send(chat, "10501");
        model().handleMessage(sendAnswer(c.cmd, c.request, c.kind, std::string("20000")));
        EXPECT_EQ(item->sendingStatus, c.state);
        EXPECT_EQ(item->msgId, c.msgId);
        // This must stop the test on a mismatch: the lines below read the last response, which
        // exists only if something was posted. Rows expecting no post leave the loop body here.
        ASSERT_EQ(recorder_.count(kGroupChatResponse), c.posts);
        if (!c.posts)
            continue;
        const auto& response = lastResponse();
        EXPECT_EQ(response.get("chatObjIdKey").stringOr(), "55");
        EXPECT_EQ(response.get("chatTypeKey").stringOr(), std::to_string(c.chatType));
        // Compares pointers, so the response has to carry the very item that was sent and not a
        // copy.
        EXPECT_EQ(response.lookup("item").objectAs<ZQCIMMsgItem>(), item);
        // The chat holds a single message, so the answer cannot change its place.
        EXPECT_EQ(response.get("needReload"), base::Value(false));
        EXPECT_EQ(response.get("lastMsgId").stringOr(), c.msgId);
        // A private chat is keyed by the peer, "55", while its response names the group the
        // message went through, "6001". For groups and rooms both are "55".
        EXPECT_EQ(response.get("groupId").stringOr(), c.cmd == 205001 ? "6001" : "55");
        const auto error = response.lookup("error").objectAs<ZQCIMChatMsgError>();
        EXPECT_EQ(error != nullptr, c.kind == SendAnswer::Failed);
        if (error) {
            EXPECT_EQ(error->error->userInfoValue("usermsg").stringOr(), "refused");
        }
        if (c.kind == SendAnswer::Delivered) {
            EXPECT_EQ(item->createTime, "1700000000");
            // The ids map a message id to its chat. Delivery swaps the key: "10501" goes and
            // "20000" takes its place, both standing for chat "55".
            EXPECT_EQ(model().getDataSource(chat)->ids.at("20000"), "55");
            EXPECT_FALSE(model().getDataSource(chat)->ids.contains("10501"));
        }
    }
}

// After the first answer the message is delivered and its id is "20000" instead of "10501", so
// replaying the same answer must change nothing and the count stays at 1.
TEST_F(ZQCIMGroupMsgAnswersTest, TheSameAnswerTwicePostsOnce) {
    auto item = send(group_, "10501");
    const auto delivered =
        sendAnswer(202001, groupSendRequest("11", "10501"), SendAnswer::Delivered, std::string("20000"));
    model().handleMessage(delivered);
    model().handleMessage(delivered);
    EXPECT_EQ(recorder_.count(kGroupChatResponse), 1u);
    EXPECT_EQ(item->msgId, "20000");
}

TEST_F(ZQCIMGroupMsgAnswersTest, APulledCopyBeforeItsAnswerLeavesNothingToAnswer) {
    // Group chats: the record id left the ids with the sending copy.
    send(group_, "10501");
    auto pulled = chatMsg("20000", "10501", std::string(kChatMe));
    pulled->groupId = "11";
    pulled->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
    // The pull overtakes the answer: message "20000" with record id "10501" replaces the sending
    // copy. If the merge did not report that change, the missing post below would prove nothing.
    ASSERT_TRUE(model().mergeNewNotifyChatMessagesItem({pulled}, std::string("11"), 1));
    model().handleMessage(
        sendAnswer(202001, groupSendRequest("11", "10501"), SendAnswer::Delivered, std::string("20000")));
    EXPECT_EQ(recorder_.count(kGroupChatResponse), 0u);

    // Private chats: the message found is already delivered.
    const auto peer = ZQCIMChatInfo::chatInfo(std::string("55"), 2);
    send(peer, "10601");
    auto pulledPrivate = chatMsg("20100", "10601", std::string(kChatMe));
    pulledPrivate->groupId = "6001";
    pulledPrivate->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
    ASSERT_TRUE(model().mergeNewNotifyChatMessagesItem({pulledPrivate}, std::string("55"), 2));
    model().handleMessage(sendAnswer(
        205001, zqtest::dict({{"groupId", "6001"}, {"toUid", "55"}, {"recordId", "10601"}, {"toUserType", "0"}}),
        SendAnswer::Delivered, std::string("20100")));
    EXPECT_EQ(recorder_.count(kGroupChatResponse), 0u);
    EXPECT_EQ(pulledPrivate->msgId, "20100");
}

// The list starts as 10501, 10502, 10400. Answering 10502 moves it behind 10400, and answering
// 10501 then moves that one between them, giving 10400, 10501, 10502. Each move has to ask for a
// reload.
TEST_F(ZQCIMGroupMsgAnswersTest, ADeliveredMessagePastASmallerRecordIdMovesAndAsksForAReload) {
    auto first = send(group_, "10501", ZQCIMMsgItem::kMediaPicture);
    auto later = send(group_, "10502");
    // A message of a smaller record id that arrived behind the sending ones.
    auto earlier = chatMsg("10400", "10400");
    earlier->createTime = "1700001000";
    // Appended directly, because a merge would have put it in order by record id and left no move
    // to test.
    model().getChatMessages(group_)->push_back(earlier);
    // Delivery stamps the message with the current time. With the clock at 1700002000, the
    // answered message ends up 1000 s after the one created at 1700001000, enough for a time
    // label.
    time_.clock().setAbsoluteTime(1700002000 - base::Date::kUnixOffset);

    model().handleMessage(
        sendAnswer(202001, groupSendRequest("11", "10502"), SendAnswer::Delivered, std::string("20002")));
    EXPECT_EQ(zqtest::recordIds(*model().getChatMessages(group_)),
              (std::vector<std::string>{"10501", "10400", "10502"}));
    EXPECT_EQ(lastResponse().get("needReload"), base::Value(true));
    EXPECT_EQ(lastResponse().get("lastMsgId").stringOr(), "20002");
    EXPECT_TRUE(later->canDisplayTime) << "1000 s after the one now before it";
    // Its predecessor was 10502 and is 10501 after the move, so its label has to be worked out
    // again as well.
    EXPECT_TRUE(earlier->canDisplayTime) << "relabelled against its new predecessor";

    // Cleared so that the 202001 checked below can only have come from the answer.
    first->messageType = 0;
    model().handleMessage(
        sendAnswer(202001, groupSendRequest("11", "10501"), SendAnswer::Delivered, std::string("20001")));
    EXPECT_EQ(zqtest::recordIds(*model().getChatMessages(group_)),
              (std::vector<std::string>{"10400", "10501", "10502"}));
    EXPECT_EQ(first->messageType, 202001) << "a moved picture takes the sendAnswer's command";
    EXPECT_EQ(lastResponse().get("needReload"), base::Value(true));

    // A failure is not moved.
    auto failing = send(group_, "10503");
    // Placed behind 10503, so a delivered answer would have moved the message past it. The failure
    // must leave 10450 last.
    model().getChatMessages(group_)->push_back(chatMsg("10450", "10450"));
    model().handleMessage(sendAnswer(202001, groupSendRequest("11", "10503"), SendAnswer::Failed, std::nullopt));
    EXPECT_EQ(failing->sendingStatus, ZQCIMMsgItem::kStatusFailed);
    EXPECT_EQ(lastResponse().get("needReload"), base::Value(false));
    EXPECT_EQ(zqtest::recordIds(*model().getChatMessages(group_)).back(), "10450");
}

TEST_F(ZQCIMGroupMsgAnswersTest, AnAnswerForAClearedChatGoesNowhere) {
    auto item = send(group_, "10501");
    model().clearChatMsgEx(group_);
    model().handleMessage(
        sendAnswer(202001, groupSendRequest("11", "10501"), SendAnswer::Delivered, std::string("20000")));
    EXPECT_EQ(recorder_.count(kGroupChatResponse), 0u);
    // The test's own pointer keeps the item alive after the clear. Since the model no longer finds
    // it, it stays in the sending state.
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusSending);
    // A null message has to be tolerated; getting past this call is the whole check.
    model().handleMessage(nullptr);
}

} // namespace
