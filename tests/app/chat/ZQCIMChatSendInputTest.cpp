/*
 * Checks the dictionary built for a send command by writing it out as one string, so that keys,
 * values and their order are compared together. The chat type in the target picks the addressing:
 * types 1 and 3 carry the group id alone, type 2 adds the uid and the target's own user type, and
 * types 4 and 5 add the uid with user type 1. Text, pictures, emoticons and shares are read from a
 * message item, a voice clip from a dictionary plus extra info. A pairing that cannot be sent
 * gives null. The cases share no state and may run in any order.
 */
#include "app/chat/ZQCIMChatSendInput.h"

#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The item's msgType does not decide what goes out: the picture and emoticon cases pass an item of
// type "1" and still expect msgType 2 and 4, taken from the kind.
std::shared_ptr<ZQCIMMsgItem> sentItem(const char* msgType) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgType = msgType;
    item->recordId = "1000005";
    item->duration = "0";
    item->sendText = R"([{"type":"0","text":"hi"}])";
    return item;
}

// Null becomes "(nothing)", which keeps it apart from an empty dictionary, written as an empty
// string. The loop keeps the dictionary's own order, so a key that moves fails the comparison.
std::string keysAndValues(const std::shared_ptr<base::Dictionary>& input) {
    if (!input)
        return "(nothing)";
    std::string text;
    for (const auto& [key, value] : *input)
        text += key + "=" + value.description() + ";";
    return text;
}

// The dictionaries of the send commands by chat kind and message kind, in
// their key order.
TEST(ZQCIMChatSendInput, EachChatKindAndMessageKindGetsItsDictionary) {
    // In order: chat type, group id, uid and user type. The stranger's "4" goes out as
    // toUserType=4, while the forum targets leave it empty and still send 1.
    const ZQCIMChatSendTarget group{1, "2001", "", ""};
    const ZQCIMChatSendTarget friendChat{2, "9001", "30002", "0"};
    const ZQCIMChatSendTarget stranger{2, "9001", "30003", "4"};
    const ZQCIMChatSendTarget forum{4, "9002", "55", ""};
    const ZQCIMChatSendTarget broadcast{5, "9002", "56", ""};
    // The item's sendText goes out under "content" unchanged.
    const std::string text = R"(content=[{"type":"0","text":"hi"}];)";
    struct Case {
        const char* name;
        ZQCIMChatSendTarget target;
        // The message kind, which differs from the msgType sent: 0 goes out as 1, 1 as 2 and 2 as
        // 3, while 4 and 9 keep their number.
        int32_t kind;
        std::string expected;
    };
    const std::vector<Case> kCases = {
        {"group text", group, 0, "groupId=2001;msgType=1;" + text + "duration=0;recordId=1000005;"},
        {"group picture", group, 1, "groupId=2001;msgType=2;" + text + "duration=0;recordId=1000005;"},
        {"group emoticon", group, 4, "groupId=2001;msgType=4;" + text + "duration=0;recordId=1000005;"},
        {"group share", group, 9, "groupId=2001;msgType=9;" + text + "duration=0;recordId=1000005;"},
        {"group tip", group, 3, "(nothing)"},
        {"friend text", friendChat, 0,
         "groupId=9001;toUid=30002;msgType=1;" + text + "duration=0;recordId=1000005;toUserType=0;"},
        {"stranger emoticon", stranger, 4,
         "groupId=9001;toUid=30003;msgType=4;" + text + "duration=0;recordId=1000005;toUserType=4;"},
        {"friend share", friendChat, 9,
         "groupId=9001;toUid=30002;msgType=9;" + text + "duration=0;recordId=1000005;toUserType=0;"},
        {"forum text", forum, 0,
         "groupId=9002;toUid=55;msgType=1;" + text + "duration=0;recordId=1000005;toUserType=1;"},
        {"forum picture", broadcast, 1,
         "groupId=9002;toUid=56;msgType=2;" + text + "duration=0;recordId=1000005;toUserType=1;"},
        {"forum share", forum, 9, "(nothing)"},
        {"broadcast share", broadcast, 9, "(nothing)"},
    };
    for (const auto& c : kCases) {
        auto item = sentItem(c.kind == 9 ? "9" : "1");
        EXPECT_EQ(keysAndValues(ZQCIMChatSendInput::inputFor(c.target, c.kind, base::Value(item),
                                                             base::Dictionary::create({{"duration", "0"}}))),
                  c.expected)
            << c.name;
    }
}

// The description is wrapped as the single element of a JSON array. The length comes from "during"
// in the extra info, so "3.5" goes out as duration, and the record id comes from there as well,
// since a plain dictionary has no item to supply it.
TEST(ZQCIMChatSendInput, AVoiceClipSendsItsDescriptionWithTheUploadsRecordId) {
    auto voice = base::Dictionary::create({{"type", "10"}, {"during_time", "3.5"}, {"voice_md5", "abc"}});
    auto extra = base::Dictionary::create({{"during", "3.5"}, {"recordId", "1000006"}});
    const std::string content = R"(content=[{"type":"10","during_time":"3.5","voice_md5":"abc"}];)";
    EXPECT_EQ(keysAndValues(ZQCIMChatSendInput::inputFor({1, "2001", "", ""}, 2, base::Value(voice), extra)),
              "groupId=2001;msgType=3;" + content + "duration=3.5;recordId=1000006;");
    EXPECT_EQ(keysAndValues(ZQCIMChatSendInput::inputFor({2, "9001", "30002", "0"}, 2, base::Value(voice), extra)),
              "groupId=9001;toUid=30002;msgType=3;" + content + "duration=3.5;recordId=1000006;toUserType=0;");
    EXPECT_EQ(keysAndValues(ZQCIMChatSendInput::inputFor({4, "9002", "55", ""}, 2, base::Value(voice), extra)),
              "groupId=9002;toUid=55;msgType=3;" + content + "duration=3.5;recordId=1000006;toUserType=1;");
}

TEST(ZQCIMChatSendInput, WrongShapesSendNothing) {
    const ZQCIMChatSendTarget group{1, "2001", "", ""};
    auto voice = base::Dictionary::create({{"type", "10"}});
    // A voice clip needs both the record id and the length.
    EXPECT_FALSE(
        ZQCIMChatSendInput::inputFor(group, 2, base::Value(voice), base::Dictionary::create({{"recordId", "1"}})));
    EXPECT_FALSE(ZQCIMChatSendInput::inputFor(group, 2, base::Value(voice), nullptr));
    // An item where a voice dictionary belongs, and the other way round.
    EXPECT_FALSE(ZQCIMChatSendInput::inputFor(group, 2, base::Value(sentItem("3")),
                                              base::Dictionary::create({{"recordId", "1"}, {"during", "2"}})));
    // A text needs an item, so the voice dictionary is turned down even though its content would
    // be valid JSON.
    EXPECT_FALSE(ZQCIMChatSendInput::inputFor(group, 0, base::Value(voice), nullptr));
    // Without extra info the item's own length goes out.
    auto item = sentItem("1");
    // A value other than the usual "0" shows that the length really comes from the item.
    item->duration = "7";
    auto input = ZQCIMChatSendInput::inputFor(group, 0, base::Value(item), nullptr);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->lookup("duration").stringOr(), "7");
}

// A room speaks like a group, under its own id, but takes no shares: they
// would stay sending for ever, as the room never sends them.
TEST(ZQCIMChatSendInput, ARoomSendsLikeAGroupButTakesNoShares) {
    const ZQCIMChatSendTarget room{3, "3001", "", ""};
    const std::string text = R"(content=[{"type":"0","text":"hi"}];)";
    const std::pair<int32_t, std::string> kCases[] = {
        {0, "groupId=3001;msgType=1;" + text + "duration=0;recordId=1000005;"},
        {1, "groupId=3001;msgType=2;" + text + "duration=0;recordId=1000005;"},
        {4, "groupId=3001;msgType=4;" + text + "duration=0;recordId=1000005;"},
        {9, "(nothing)"},
        {5, "(nothing)"},
    };
    // No extra info is passed, so the duration of 0 in the expected strings is the item's own.
    for (const auto& [kind, expected] : kCases)
        EXPECT_EQ(keysAndValues(ZQCIMChatSendInput::inputFor(room, kind, base::Value(sentItem(kind == 9 ? "9" : "1")),
                                                             nullptr)),
                  expected)
            << kind;
    // Agrees with inputFor, which returns nothing for kind 9 in chat types 3, 4 and 5. If the two
    // drift apart, a share could be accepted that has no command to go out on.
    const std::pair<int32_t, bool> kShares[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
    for (const auto& [chatType, accepts] : kShares)
        EXPECT_EQ(ZQCIMChatSendInput::acceptsShare(chatType), accepts) << chatType;
}

} // namespace
