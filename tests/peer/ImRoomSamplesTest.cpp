// The random chat rooms' sample users on the peer's clock: the rooms'
// members in the room answers and the events and texts of the rooms'
// conversations.
#include "peer/im/ImConversations.h"
#include "peer/im/ImGroups.h"
#include "peer/im/ImRoomSamples.h"
#include "peer/im/ImSamples.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using peer::ImRoomSamples;
using peer::ImSamples;

// Asks for the room as user 30001 and returns the user ids in the order of its userList. No answer
// or no list gives an empty vector, so a failed request shows up as a missing member in the
// comparison.
std::vector<std::string> membersOf(peer::ImGroups& groups, int32_t roomId) {
    const auto answer = groups.answer(106001, "30001", R"({"data":{"groupId":)" + std::to_string(roomId) + "}}");
    std::vector<std::string> ids;
    if (!answer)
        return ids;
    const base::Value parsed = base::Json::parse(*answer);
    const auto* root = parsed.dictionaryView();
    const base::Value data = root ? root->lookup("data") : base::Value();
    const auto* list = data.dictionaryView() ? data.dictionaryView()->lookup("userList").arrayView() : nullptr;
    for (size_t i = 0; list && i < list->count(); ++i)
        ids.push_back((*list)[i].dictionaryView()->lookup("userId").stringOr());
    return ids;
}

// The member list follows the clock: 40020 is there from the start, 40021 and 40022 are in by +50,
// and 40021 is gone at +60. The second half checks that the conversation log tells the same story
// as these lists.
TEST(ImRoomSamples, SampleUsersEnterTalkAndLeaveOnTheClock) {
    peer::ImGroups groups;
    groups.setNow(ImSamples::kClockStart);
    EXPECT_EQ(membersOf(groups, 960002), (std::vector<std::string>{"40020"}));
    groups.setNow(ImSamples::kClockStart + 50);
    EXPECT_EQ(membersOf(groups, 960002), (std::vector<std::string>{"40020", "40021", "40022"}));
    groups.setNow(ImSamples::kClockStart + 60);
    EXPECT_EQ(membersOf(groups, 960002), (std::vector<std::string>{"40020", "40022"}));
    EXPECT_EQ(membersOf(groups, 960001), (std::vector<std::string>{"40011", "40012", "40013"}));

    peer::ImConversations conversations;
    // Nothing of the rooms before the first step.
    for (const auto& early : conversations.due(ImSamples::kClockStart + 39))
        EXPECT_NE(early.groupId, 960002);
    std::vector<std::string> room;
    for (const auto& message : conversations.due(ImSamples::kClockStart + 60)) {
        if (message.groupId != 960002)
            continue;
        const base::Value content = base::Json::parse(message.content);
        // Type 11 is a room event and is noted as event id, user and user count; other messages
        // are noted as "text" and their sender. Flattening both into strings lets one comparison
        // check the contents and the order together.
        if (message.msgType == 11) {
            const auto* event = content.dictionaryView();
            ASSERT_TRUE(event);
            const base::Value param = event->lookup("eventParam");
            room.push_back(std::to_string(event->lookup("eventId").int64Value()) + " " +
                           param.dictionaryView()->lookup("userId").stringOr() + " " +
                           std::to_string(param.dictionaryView()->lookup("userNum").int64Value()));
        } else {
            room.push_back("text " + std::to_string(message.userId));
        }
    }
    // The user count already includes the change it reports: 40021 joins 40020 and makes 2, 40022
    // makes 3, and when 40021 leaves the count is 2 again.
    EXPECT_EQ(room,
              (std::vector<std::string>{"201 40021 2", "text 40021", "201 40022 3", "text 40020", "202 40021 2"}));
}

} // namespace
