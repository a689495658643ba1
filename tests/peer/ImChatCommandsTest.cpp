// The chat screens' commands of the peer's IM service, read as its
// protobuf replies: the official account's menu and message action, the
// accept of a friend request and the sample groups' prize query.
#include "peer/ProtobufCommands.h"
#include "peer/im/ImChatCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImSamples.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using peer::ImChatCommands;
using peer::ImConversations;

// Runs one command for `uid`, with `data` being the text of a JSON object, and returns the parsed
// answer, or null when the command is not answered. When `writes` is given, it receives the chat
// message the command causes, if there is one.
std::shared_ptr<base::Dictionary> chatAnswerOf(uint32_t cmd, const std::string& uid, const std::string& data,
                                               std::optional<ImConversations::Message>* writes = nullptr) {
    auto json = ImChatCommands::answer(cmd, uid, R"({"data": )" + data + "}", writes);
    if (!json)
        return nullptr;
    // Every answer fits the command's reply message.
    EXPECT_TRUE(peer::ProtobufCommands::replyBytes(cmd, *json)) << *json;
    const base::Value parsed = base::Json::parse(*json);
    return parsed.dictionary();
}

// The result is 0 both for an answer without an error and for no answer at all, so a test that
// expects 0 has to assert the answer first.
int64_t chatErrorOf(const std::shared_ptr<base::Dictionary>& answer) {
    auto error = answer ? answer->lookup("error").dictionary() : nullptr;
    return error ? error->lookup("errorno").int64Value() : 0;
}

// The update time sent, 5, is not echoed: the menu comes with its own kMenuUpdateTime. Forum
// 2000000017 has the menu, while forum 52 still gets an answer, with has_menu 0 instead of an
// error.
TEST(ImChatCommands, TheSampleForumsAccountHasATwoLevelMenuOthersNone) {
    auto menu = chatAnswerOf(303006, "30001", R"({"forum_id": 2000000017, "update_time": 5})");
    ASSERT_TRUE(menu);
    auto data = menu->lookup("data").dictionary();
    EXPECT_EQ(data->lookup("has_menu").int64Value(), 1);
    EXPECT_EQ(data->lookup("update_time").int64Value(), ImChatCommands::kMenuUpdateTime);
    auto bar = data->lookup("parent_menu").array();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->count(), 3u);
    size_t subEntries = 0;
    for (const auto& entry : *bar) {
        EXPECT_EQ(entry.dictionary()->lookup("level").int64Value(), 1);
        auto list = entry.dictionary()->lookup("sub_menu").array();
        // A top-level entry may have no sub_menu at all; the check on `list` then skips it, and it
        // adds nothing to the count.
        for (size_t i = 0; list && i < list->count(); ++i) {
            EXPECT_EQ((*list)[i].dictionary()->lookup("level").int64Value(), 2);
            ++subEntries;
        }
    }
    // Counted over the whole bar, so this fixes the total of second-level entries under the three
    // parents but not how they are divided among them.
    EXPECT_EQ(subEntries, 5u);

    auto none = chatAnswerOf(303006, "30001", R"({"forum_id": 52})");
    EXPECT_EQ(none->lookup("data").dictionary()->lookup("has_menu").int64Value(), 0);
}

// The entry is chosen by rid: 2 and 12 have a text to send, while 11 is refused like a wrong
// forum. The user_id in the data must also be the asking account, so 30001 asking as 30002 gets
// 110001. An empty uid is a visitor and gets error 1.
TEST(ImChatCommands, TheMessageActionIsAnsweredByTheAccountInItsChat) {
    struct Case {
        const char* name;
        std::string uid;
        std::string data;
        int64_t error;
        const char* written;
    };
    const Case cases[] = {
        {"the daily entry", "30001", R"({"rid": 2, "user_id": "30001", "forum_id": "2000000017"})", 0,
         ImChatCommands::kDailyText},
        {"the appeal entry", "30001", R"({"rid": 12, "user_id": "30001", "forum_id": "2000000017"})", 0,
         ImChatCommands::kAppealText},
        {"a link entry", "30001", R"({"rid": 11, "user_id": "30001", "forum_id": "2000000017"})", 110001, nullptr},
        {"another forum", "30001", R"({"rid": 2, "user_id": "30001", "forum_id": "52"})", 110001, nullptr},
        {"someone else's id", "30001", R"({"rid": 2, "user_id": "30002", "forum_id": "2000000017"})", 110001, nullptr},
        {"a visitor", "", R"({"rid": 2, "user_id": "0", "forum_id": "2000000017"})", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a message written by an earlier row cannot pass for one
        // written by this row.
        std::optional<ImConversations::Message> writes;
        auto answer = chatAnswerOf(208003, c.uid, c.data, &writes);
        ASSERT_TRUE(answer);
        EXPECT_EQ(chatErrorOf(answer), c.error);
        // Checked in both directions: a refused action must write nothing, and an accepted one
        // must write. The assertion also guards the dereferences below.
        ASSERT_EQ(writes.has_value(), c.written != nullptr);
        if (c.written) {
            // The text is put in the official account's chat under the account's own uid, not
            // under the uid of the user who chose the entry.
            EXPECT_EQ(writes->groupId, ImConversations::kOfficialAccountGroupId);
            EXPECT_EQ(writes->userId, ImConversations::kOfficialAccountUid);
            EXPECT_EQ(writes->content, c.written);
        }
    }
}

// User 40009 is the one whose request is waiting. Naming another user gives kNoRequestCode,
// leaving out st_type gives 110001, and a visitor gets 1, so the three kinds of refusal can be
// told apart by their code.
TEST(ImChatCommands, OnlyAWaitingRequestIsAccepted) {
    auto accepted = chatAnswerOf(304101, "30001", R"({"friend_id": "40009", "st_type": "new_frd"})");
    ASSERT_TRUE(accepted);
    auto info = accepted->lookup("data").dictionary()->lookup("friend_info").dictionary();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lookup("user_id").int64Value(), ImChatCommands::kRequesterUid);
    EXPECT_EQ(info->lookup("user_name").stringOr(), "阿强");
    EXPECT_EQ(info->lookup("key").stringOr(), "A");
    // The uid is spliced between two raw strings; for 40003 the data reads {"friend_id": "40003",
    // "st_type": "new_frd"}, which differs from the accepted request in the id alone.
    for (const char* other : {"40003", "40004"})
        EXPECT_EQ(chatErrorOf(chatAnswerOf(304101, "30001",
                                           std::string(R"({"friend_id": ")") + other + R"(", "st_type": "new_frd"})")),
                  ImChatCommands::kNoRequestCode);
    EXPECT_EQ(chatErrorOf(chatAnswerOf(304101, "30001", R"({"friend_id": "40009"})")), 110001);
    EXPECT_EQ(chatErrorOf(chatAnswerOf(304101, "", R"({"friend_id": "40009", "st_type": "new_frd"})")), 1);
}

// The three sample groups give three outcomes: 701000 has a prize and a message within the day,
// 701001 is answered with a count of 0, and 701300 gets an error that carries its own text for the
// user.
TEST(ImChatCommands, ThePrizeOfEachSampleChatGroup) {
    auto prize = chatAnswerOf(103013, "30001", R"({"groupId": 701000})");
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->lookup("data").dictionary()->lookup("msgInOneDay").int64Value(), 1);
    EXPECT_TRUE(prize->lookup("data").dictionary()->lookup("prize").dictionary());
    auto quiet = chatAnswerOf(103013, "30001", R"({"groupId": 701001})");
    EXPECT_EQ(quiet->lookup("data").dictionary()->lookup("msgInOneDay").int64Value(), 0);
    auto ended = chatAnswerOf(103013, "30001", R"({"groupId": 701300})");
    EXPECT_EQ(chatErrorOf(ended), ImChatCommands::kPrizeEndedCode);
    EXPECT_EQ(ended->lookup("error").dictionary()->lookup("usermsg").stringOr(), ImChatCommands::kPrizeEndedText);
    // The groups service answers its own groups.
    EXPECT_FALSE(ImChatCommands::answer(103013, "30001", R"({"data": {"groupId": 810001}})", nullptr));
}

TEST(ImChatCommands, ThePartnersLocationAfterTheAccountsOwn) {
    // This is the tail of the data object, starting with a comma. It is appended to an opening
    // such as {"toUid": "40002" that is deliberately left unclosed, so the position stays the same
    // while the partner changes.
    const std::string at = R"(, "lat": "39.900000", "lng": "116.400000"})";
    auto shared = chatAnswerOf(205101, "30001", R"({"toUid": "40002")" + at);
    auto location = shared->lookup("data").dictionary()->lookup("location").dictionary();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->lookup("distance").stringOr(), ImChatCommands::kFriendDistance);
    EXPECT_EQ(location->lookup("isHide").int64Value(), 0);
    // A partner who hides still gets a location record, with isHide 1, whereas 40001 has no record
    // at all. A reader has to handle these as two separate cases.
    auto hidden = chatAnswerOf(205101, "30001", R"({"toUid": "40003")" + at);
    EXPECT_EQ(hidden->lookup("data").dictionary()->lookup("location").dictionary()->lookup("isHide").int64Value(), 1);
    auto none = chatAnswerOf(205101, "30001", R"({"toUid": "40001")" + at);
    EXPECT_FALSE(none->lookup("data").dictionary()->lookup("location").dictionary());
    // The same partner as in the first request, now without lat and lng: the request is refused
    // before a location is given, so the account has to share its own position first.
    EXPECT_EQ(chatErrorOf(chatAnswerOf(205101, "30001", R"({"toUid": "40002"})")), 110001);
}

TEST(ImChatCommands, TheSamplesHoldTheFriendBarsPrivateChatsOnTheClock) {
    ImConversations conversations;
    bool requester = false;
    bool digest = false;
    // All messages due in the first 60 seconds are scanned and each finding is kept in its own
    // flag, so the test depends neither on their order nor on other messages among them. The
    // requester's message must also be marked as not from a friend.
    for (const auto& message : conversations.due(peer::ImSamples::kClockStart + 60)) {
        requester = requester || (message.userId == ImChatCommands::kRequesterUid && message.isFriend == 0);
        digest = digest || message.msgType == 23;
    }
    EXPECT_TRUE(requester);
    EXPECT_TRUE(digest);
}

} // namespace
