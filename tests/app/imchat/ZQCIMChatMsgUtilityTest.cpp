// Display preparation of chat messages and the small rules the chat side
// shares, as tables of message in / fields out.
#include "ChatTestSupport.h"

#include "app/items/ZQRichTextVO.h"

#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <algorithm>

namespace {

using zqtest::chatMsg;
using zqtest::kChatMe;
using zqtest::kChatPeer;

// Passes messages through the shared chat rules and checks the item afterwards, since setItemData
// and several other calls change it in place. The main path is setItemData: it picks a handler by
// message type, reads the JSON content, and fills the media type, style, read and send state and
// the fields shown in the chat. Content that the handler cannot use turns the item into a plain
// text message with a fixed replacement. The other rules stand alone: time labels, ordered
// insertion, abstracts for the conversation list, read state and the reading of shared content.
class ZQCIMChatMsgUtilityTest : public zqtest::ChatTest {};

TEST_F(ZQCIMChatMsgUtilityTest, HandlersByMessageType) {
    // Held as a std::string for the whole test, because the table keeps its c_str() pointers.
    const std::string tolerant(ZQCIMChatMsgUtility::kTolerantContent);
    struct Case {
        const char* name;
        const char* msgType;
        const char* content;
        const char* sender;
        int32_t mediaType;
        int32_t style;
        const char* msgTypeAfter;
        // nullptr: the content as given.
        const char* contentAfter;
    };
    // A handler that cannot read its content falls back to the same result: type 1, media type 0
    // and the tolerant text. The media type is not the message type; 6 gives 7, 21 gives 10 and 23
    // gives 12. Type 9 with sub type 4 is displayed as text but keeps type 9, so it is not such a
    // fallback. The style is 1 for the user's own messages and 0 for the peer's.
    const Case kCases[] = {
        {"text", "1", R"([{"type":"0","text":"hi"}])", kChatPeer, 0, 0, "1", nullptr},
        {"own text", "1", R"([{"type":"0","text":"hi"}])", kChatMe, 0, 1, "1", nullptr},
        {"typed text as a string", "1", R"(["hello"])", kChatPeer, 0, 0, "1", nullptr},
        {"nested element array", "1", R"([[{"type":"0","text":"x"}]])", kChatPeer, 0, 0, "1", nullptr},
        {"text that is no array", "1", R"({"type":"0"})", kChatPeer, 0, 0, "1", tolerant.c_str()},
        {"big emoticon", "4", R"([{"type":"11"}])", kChatMe, 4, 1, "4", nullptr},
        {"group invitation", "5", R"({"groupId":"11"})", kChatPeer, 5, 0, "5", nullptr},
        {"invitation that is no dictionary", "5", R"([1])", kChatPeer, 0, 0, "1", tolerant.c_str()},
        {"group activity", "6", R"({"eventParam":{"activityId":"9"}})", kChatMe, 7, 0, "6", nullptr},
        {"forum abstract", "7", R"([{"title":"t"}])", kChatPeer, 8, 0, "7", nullptr},
        {"forum abstract with a stray element", "7", R"([{"title":"t"},3])", kChatPeer, 0, 0, "1", tolerant.c_str()},
        {"shared thread", "9", R"(["look","1",{"tid":"5"}])", kChatPeer, 9, 0, "9", nullptr},
        {"extra of sub type 4 shows as content", "9", R"(["look","4",{}])", kChatPeer, 0, 0, "9", nullptr},
        {"extra of two parts", "9", R"(["look","1"])", kChatPeer, 0, 0, "1", tolerant.c_str()},
        {"robot card", "21", R"([{"title":"r"}])", kChatPeer, 10, 0, "21", nullptr},
        {"chat tip card", "23", R"({"tip":"x"})", kChatPeer, 12, 0, "23", nullptr},
        {"room topic", "-999", R"({"topic_title":"T"})", kChatPeer, 6, 0, "-999", nullptr},
        {"type without handler", "8", R"([{"type":"0","text":"hi"}])", kChatPeer, 0, 0, "1", tolerant.c_str()},
        {"read receipt kind", "22", R"({"eventId":22001})", kChatPeer, 0, 0, "1", tolerant.c_str()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = chatMsg("500", "500", c.sender, c.content, c.msgType);
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromServer, 1, false);
        EXPECT_EQ(item->mediaType, c.mediaType);
        EXPECT_EQ(item->style, c.style);
        EXPECT_EQ(item->msgType, c.msgTypeAfter);
        EXPECT_EQ(item->content, c.contentAfter ? c.contentAfter : c.content);
        EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusDelivered);
        EXPECT_EQ(item->isRead, 1);
        // Text needs its layout at once: an item shown as text has a rich text object with a
        // height above 0, also when its text is the replacement.
        if (item->mediaType == ZQCIMMsgItem::kMediaText) {
            EXPECT_TRUE(item->iRichTextVO && item->iRichTextVO->richTextHight > 0);
        }
    }
}

TEST_F(ZQCIMChatMsgUtilityTest, ActivityAndTopicFieldsComeFromTheContent) {
    // The activity's fields are nested in eventParam, and its image address ends up in
    // createrPortrait. A topic's fields lie at the top level of its content.
    auto activity = chatMsg("1", "1", kChatPeer,
                            R"({"eventParam":{"groupId":"11","activityId":"9","activityTitle":"Walk",)"
                            R"("activityTime":"Sun","activityArea":"Park","activityImage":"http://a.example.com/p"}})",
                            "6");
    ZQCIMChatMsgUtility::setItemData(activity, ZQCIMChatMsgUtility::kFromServer, 1, false);
    ASSERT_TRUE(activity->createGroupActivitiesItem);
    EXPECT_EQ(activity->createGroupActivitiesItem->groupId, "11");
    EXPECT_EQ(activity->createGroupActivitiesItem->activityId, "9");
    EXPECT_EQ(activity->createGroupActivitiesItem->gActivityTitle, "Walk");
    EXPECT_EQ(activity->createGroupActivitiesItem->gActivityTime, "Sun");
    EXPECT_EQ(activity->createGroupActivitiesItem->gActivityArea, "Park");
    EXPECT_EQ(activity->createGroupActivitiesItem->createrPortrait, "http://a.example.com/p");

    auto topic = chatMsg("2", "2", kChatPeer, R"({"topic_title":"T","topic_content":"C"})", "-999");
    ZQCIMChatMsgUtility::setItemData(topic, ZQCIMChatMsgUtility::kFromServer, 3, false);
    EXPECT_EQ(topic->chatTopicTitle, "T");
    EXPECT_EQ(topic->chatTopicContent, "C");
}

TEST_F(ZQCIMChatMsgUtilityTest, SystemEventTexts) {
    // text is the content left after the call, and nullopt means the item has none. groupId is
    // compared only where a case names it.
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> text;
        std::optional<std::string> groupId;
    };
    const std::string me = std::string(R"("userId":")") + kChatMe + "\"";
    // Events 105 and 106 replace the server's userMsg with a fixed text when they concern the
    // current user and keep it otherwise. Event 3 uses a fixed text too, event 2 has none even
    // though userMsg is given, and an id without a rule of its own, such as 999, shows userMsg.
    // The id may be a number or a string, as "106" shows.
    const Case kCases[] = {
        {"no event id", R"({"userMsg":"x"})", std::nullopt, std::nullopt},
        {"empty event id", R"({"eventId":"","userMsg":"x"})", std::nullopt, std::nullopt},
        {"2: no text, the group", R"({"eventId":2,"eventParam":{"groupId":"11"},"userMsg":"x"})", std::nullopt, "11"},
        {"3: removed", R"({"eventId":3,"eventParam":{"groupId":"12"},"userMsg":"x"})", "你已被管理员移出本群", "12"},
        {"105 about me", R"({"eventId":105,"eventParam":{)" + me + R"(},"userMsg":"A joined"})", "你已加入本群",
         std::nullopt},
        {"105 about another", R"({"eventId":105,"eventParam":{"userId":"7"},"userMsg":"A joined"})", "A joined",
         std::nullopt},
        {"106 about me", R"({"eventId":106,"eventParam":{)" + me + R"(},"userMsg":"A left"})", "你已退出本群",
         std::nullopt},
        {"106 about another", R"({"eventId":"106","eventParam":{"userId":"7"},"userMsg":"A left"})", "A left",
         std::nullopt},
        {"any other", R"({"eventId":999,"userMsg":"note"})", "note", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = chatMsg("300", "300", kChatPeer, c.content, "11");
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, 1, false);
        EXPECT_EQ(item->mediaType, ZQCIMMsgItem::kMediaSystem);
        // A system event without text stays without it: callers drop it.
        EXPECT_EQ(item->content, c.text);
        EXPECT_EQ(item->msgType, "11");
        if (c.groupId) {
            EXPECT_EQ(item->groupId, c.groupId);
        }
    }

    auto interest =
        chatMsg("301", "301", kChatPeer, R"({"eventId":202,"eventParam":{"userId":"7"},"userMsg":"hi"})", "11");
    ZQCIMChatMsgUtility::setItemData(interest, ZQCIMChatMsgUtility::kFromServer, 3, false);
    ASSERT_TRUE(interest->interestEventItem);
    EXPECT_TRUE(interest->interestEventItem->isInterestEvent);
    EXPECT_EQ(interest->interestEventItem->interestEventId, 202);
    EXPECT_EQ(interest->interestEventItem->interestUserId, "7");
    EXPECT_EQ(ZQCIMChatMsgUtility::getSysEventId(interest), -1) << "its content is now the text";

    auto friendButton =
        chatMsg("302", "302", kChatPeer, R"({"eventId":406,"eventParam":{"button_type":"2"},"userMsg":"add"})", "11");
    // The event id is read before setItemData, because that call replaces the JSON content with
    // its text and the id cannot be found afterwards.
    EXPECT_EQ(ZQCIMChatMsgUtility::getSysEventId(friendButton), 406);
    ZQCIMChatMsgUtility::setItemData(friendButton, ZQCIMChatMsgUtility::kFromServer, 2, false);
    EXPECT_EQ(friendButton->msgAddFriendButtonType, "2");
    EXPECT_EQ(friendButton->content, "add");
    EXPECT_EQ(ZQCIMChatMsgUtility::getSysEventId(chatMsg("1", "1")), -1);
}

TEST_F(ZQCIMChatMsgUtilityTest, FillFromStorageFailsAnInterruptedSend) {
    // onUpload tells that a picture is still being uploaded. A stored message in the sending state
    // with neither an upload nor a queued send has nothing left to complete it, so it is loaded as
    // failed. Chat type 0 gives no address to look for a queued send, and the state is left alone.
    struct Case {
        const char* name;
        int32_t stored;
        bool onUpload;
        int32_t chatType;
        int32_t after;
    };
    const Case kCases[] = {
        {"sending, nothing queued", ZQCIMMsgItem::kStatusSending, false, 1, ZQCIMMsgItem::kStatusFailed},
        {"private sending, nothing queued", ZQCIMMsgItem::kStatusSending, false, 2, ZQCIMMsgItem::kStatusFailed},
        {"picture still uploading", ZQCIMMsgItem::kStatusSending, true, 1, ZQCIMMsgItem::kStatusSending},
        {"delivered", ZQCIMMsgItem::kStatusDelivered, false, 1, ZQCIMMsgItem::kStatusDelivered},
        {"chat type without an address", ZQCIMMsgItem::kStatusSending, false, 0, ZQCIMMsgItem::kStatusSending},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = chatMsg("105", "105", kChatMe);
        item->groupId = "11";
        item->sendingStatus = c.stored;
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, c.chatType, c.onUpload);
        EXPECT_EQ(item->sendingStatus, c.after);
    }
}

TEST_F(ZQCIMChatMsgUtilityTest, FillSetsUserTypesRecordIdAndTime) {
    auto item = chatMsg("700", std::nullopt);
    item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
    item->userInfo->userType = "2";
    item->toUserInfo = std::make_shared<ZQCIMMsgUserItem>();
    item->toUserInfo->userType = "3";
    // Starts at 9 so that the change to 1 is visible. The sender's user type 2 maps to 1, while
    // the receiver's type 3 is kept as 3, both as number and as string.
    item->msgUserType = 9;
    ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromServer, 2, false);
    EXPECT_EQ(item->msgUserType, 1);
    EXPECT_EQ(item->msgToUserType, 3);
    EXPECT_EQ(item->toUserType, "3");
    EXPECT_EQ(item->recordId, "700");
    EXPECT_TRUE(item->timeStr && !item->timeStr->empty());

    auto other = chatMsg("701", "701");
    other->userInfo = std::make_shared<ZQCIMMsgUserItem>();
    other->userInfo->userType = "7";
    other->msgUserType = 4;
    ZQCIMChatMsgUtility::setItemData(other, ZQCIMChatMsgUtility::kFromServer, 2, false);
    EXPECT_EQ(other->msgUserType, 4) << "an unknown user type leaves the field";
    EXPECT_EQ(other->toUserType, std::nullopt);
}

TEST_F(ZQCIMChatMsgUtilityTest, TimeLabelAt180Seconds) {
    struct Case {
        const char* name;
        const char* ahead;
        const char* time;
        bool shown;
    };
    // The label appears from a gap of 180 seconds on. Fractions count: 1700000180.4 minus
    // 1700000000.5 is 179.9, which is too short. The gap is signed, so a message 500 seconds
    // earlier than the one before gets no label, and a message with none before it gets one.
    const Case kCases[] = {
        {"179.9 s apart", "1700000000", "1700000179.9", false},
        {"180 s apart", "1700000000", "1700000180", true},
        {"fractional start", "1700000000.5", "1700000180.4", false},
        {"earlier than the one before", "1700000500", "1700000000", false},
        {"no message before", nullptr, "1700000000", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = chatMsg("2", "2");
        item->createTime = c.time;
        std::shared_ptr<ZQCIMMsgItem> ahead;
        if (c.ahead) {
            ahead = chatMsg("1", "1");
            ahead->createTime = c.ahead;
        }
        // The field starts at the opposite of the expected value, so the call must write it in
        // both directions.
        item->canDisplayTime = !c.shown;
        ZQCIMChatMsgUtility::canDisplayTimeLabel(item, ahead);
        EXPECT_EQ(item->canDisplayTime, c.shown);
    }
}

TEST_F(ZQCIMChatMsgUtilityTest, SendCommandByChatType) {
    // Types 2, 4 and 5 use 205001. The others in the table, including 0 and 9, fall to 202001.
    const std::pair<int32_t, int32_t> kCases[] = {{1, 202001}, {2, 205001}, {3, 202001}, {4, 205001},
                                                  {5, 205001}, {0, 202001}, {9, 202001}};
    for (const auto& [chatType, command] : kCases)
        EXPECT_EQ(ZQCIMChatMsgUtility::getSendMessageCmdType(chatType), command) << chatType;
}

TEST_F(ZQCIMChatMsgUtilityTest, OrderedInsertion) {
    // after lists record ids, with "new" for the inserted item where its place has to be told
    // apart from its id, and "-" for an element without an id.
    struct Case {
        const char* name;
        bool ascending;
        std::vector<std::optional<std::string>> before;
        std::optional<std::string> inserted;
        std::vector<std::string> after;
    };
    // In ascending order the item goes before the first element that is not smaller, so 5 lands
    // before an existing 5, and an element without a record id stops the search as well. The long
    // ids need 64 bits; both are below the signed limit of 9223372036854775807. An item without a
    // record id is not inserted.
    const Case kCases[] = {
        {"ascending to the front", true, {"7", "9"}, "5", {"5", "7", "9"}},
        {"ascending in the middle", true, {"3", "9"}, "5", {"3", "5", "9"}},
        {"ascending at the end", true, {"3", "4"}, "5", {"3", "4", "5"}},
        {"ascending before equal ones", true, {"3", "5", "7"}, "5", {"3", "new", "5", "7"}},
        {"ascending over 64-bit ids",
         true,
         {"9000000000000000001"},
         "9000000000000000000",
         {"new", "9000000000000000001"}},
        {"elements without record id are never smaller", true, {std::nullopt}, "5", {"new", "-"}},
        {"descending in the middle", false, {"9", "3"}, "5", {"9", "5", "3"}},
        {"descending at the end", false, {"9", "7"}, "5", {"9", "7", "5"}},
        {"descending to the front", false, {"3", "1"}, "5", {"5", "3", "1"}},
        {"no record id: nothing", true, {"3"}, std::nullopt, {"3"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCIMMsgList list;
        for (const auto& id : c.before)
            list.push_back(chatMsg(id, id));
        auto item = chatMsg(c.inserted, c.inserted);
        ZQCIMChatMsgUtility::insertMsgItem(item, &list, c.ascending);
        const bool marked = std::find(c.after.begin(), c.after.end(), "new") != c.after.end();
        std::vector<std::string> seen;
        for (const auto& element : list)
            seen.push_back(element == item && marked ? "new" : element->recordId.value_or("-"));
        EXPECT_EQ(seen, c.after);
    }
    ZQCIMChatMsgUtility::insertMsgItem(chatMsg("1", "1"), nullptr, true);
}

TEST_F(ZQCIMChatMsgUtilityTest, ConversationListAbstracts) {
    // All cases share these elements. The text abstract joins "Hi ", "#(smile)" and the link, and
    // skips the element of type 9 and the bare string "x".
    const auto elements = zqtest::jsonArray(R"([{"type":"0","text":"Hi "},{"type":"2","c":"smile"},)"
                                            R"({"type":"1","link":"http://a.example.com"},{"type":"9"},"x"])");
    // first is the element handed over on its own, and together with msgType it selects the form
    // of the abstract. A null result, written as nullopt, differs from an abstract with empty
    // text, as for a forum message without a title.
    struct Case {
        const char* name;
        const char* first;
        int64_t msgType;
        std::optional<std::string> abstract;
    };
    const Case kCases[] = {
        {"invitation", R"({})", 5, "Ann:[邀请]"},
        {"chat tip card", R"({})", 23, "Ann:[聊天提示卡]"},
        {"big emoticon", R"({"face_name":"[哈]"})", 4, "Ann:[哈]"},
        {"big emoticon without a name", R"({})", 4, "Ann:"},
        {"forum message: its title alone", R"({"title":"News"})", 7, "News"},
        {"forum message without a title", R"({})", 7, ""},
        {"voice", R"({"type":"10"})", 3, "Ann:[语音]"},
        {"picture", R"({"type":3})", 2, "Ann:[图片]"},
        {"text, emoticon and link", R"({"type":"0"})", 1, "Ann:Hi #(smile)http://a.example.com"},
        {"emoticon first", R"({"type":"2"})", 1, "Ann:Hi #(smile)http://a.example.com"},
        {"another element type", R"({"type":"9"})", 1, std::nullopt},
        {"no type", R"({})", 1, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto result = ZQCIMChatMsgUtility::getAbstractInNormalGroup(base::Json::parse(c.first), elements.get(),
                                                                          "Ann:", c.msgType);
        if (!c.abstract) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_TRUE(result);
        ASSERT_EQ(result->count(), 1u);
        EXPECT_EQ((*result)[0].dictionaryView()->get("text").stringOr(), *c.abstract);
    }
}

TEST_F(ZQCIMChatMsgUtilityTest, ReadStateOnlyForOwnDeliveredMessages) {
    struct Case {
        const char* name;
        const char* sender;
        int32_t state;
        std::optional<std::string> lastRead;
        bool changed;
    };
    // The read position must reach the message's own id, 500: positions 600 and 500 mark it read,
    // 499 does not. The comparison counts only for an own message in the delivered state, so a
    // failed or sending one is not shown as read.
    const Case kCases[] = {
        {"own, delivered, read past it", kChatMe, ZQCIMMsgItem::kStatusDelivered, "600", true},
        {"own, delivered, read up to it", kChatMe, ZQCIMMsgItem::kStatusDelivered, "500", true},
        {"own, delivered, read before it", kChatMe, ZQCIMMsgItem::kStatusDelivered, "499", false},
        {"own, failed", kChatMe, ZQCIMMsgItem::kStatusFailed, "600", false},
        {"own, sending", kChatMe, ZQCIMMsgItem::kStatusSending, "600", false},
        {"the peer's", kChatPeer, ZQCIMMsgItem::kStatusDelivered, "600", false},
        {"no read position", kChatMe, ZQCIMMsgItem::kStatusDelivered, std::nullopt, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = chatMsg("500", "500", c.sender);
        item->style = std::string(c.sender) == kChatMe ? 1 : 0;
        item->sendingStatus = c.state;
        item->lastReadMsgId = c.lastRead;
        EXPECT_EQ(ZQCIMChatMsgUtility::changeMsgSendingStatusRead(item), c.changed);
        EXPECT_EQ(item->sendingStatus, c.changed ? ZQCIMMsgItem::kStatusRead : c.state);
    }
}

TEST_F(ZQCIMChatMsgUtilityTest, OwnMessagesAndContentReadings) {
    // The message ids differ, 900 and 901, while the record id 105 is shared. Own copies are
    // matched by record id, so these two are equal; the peer's message has the same record id but
    // another sender.
    auto own = chatMsg("900", "105", kChatMe);
    auto copy = chatMsg("901", "105", kChatMe);
    auto peers = chatMsg("105", "105", kChatPeer);
    EXPECT_TRUE(ZQCIMChatMsgUtility::isMySend(own, std::string("105")));
    EXPECT_FALSE(ZQCIMChatMsgUtility::isMySend(peers, std::string("105")));
    EXPECT_TRUE(ZQCIMChatMsgUtility::isEqualMySendItem(own, copy));
    EXPECT_FALSE(ZQCIMChatMsgUtility::isEqualMySendItem(own, peers));
    EXPECT_FALSE(ZQCIMChatMsgUtility::isEqualMySendItem(own, nullptr));
    EXPECT_TRUE(ZQCIMChatMsgUtility::isValidMySendItem(own));
    EXPECT_FALSE(ZQCIMChatMsgUtility::isValidMySendItem(chatMsg("", "105", kChatMe)));
    EXPECT_EQ(ZQCIMChatMsgUtility::safeGetMyUserIdInAsync(), kChatMe) << "on the main thread it reads directly";

    // An own message keeps its record id, 105, although its message id is 900. The item below,
    // made with the default sender, takes its message id, 800, in place of record id 3.
    ZQCIMChatMsgUtility::changeMsgItemRecorId(own);
    EXPECT_EQ(own->recordId, "105");
    ZQCIMChatMsgUtility::changeMsgItemRecorId(chatMsg("1", "2"));
    auto other = chatMsg("800", "3");
    ZQCIMChatMsgUtility::changeMsgItemRecorId(other);
    EXPECT_EQ(other->recordId, "800");

    // An array stands for its first element, and that element must be a dictionary; [1,{"a":1}]
    // gives null though a dictionary follows. Text that is no JSON and missing content give null
    // too.
    EXPECT_EQ(ZQCIMChatMsgUtility::convertContent2Dic(std::string(R"([{"a":1}])"))->get("a").int64Value(), 1);
    EXPECT_EQ(ZQCIMChatMsgUtility::convertContent2Dic(std::string(R"([1,{"a":1}])")), nullptr);
    EXPECT_EQ(ZQCIMChatMsgUtility::convertContent2Dic(std::string("not json")), nullptr);
    EXPECT_EQ(ZQCIMChatMsgUtility::convertContent2Dic(std::nullopt), nullptr);
    EXPECT_EQ(ZQCIMChatMsgUtility::convertContent2Arr(std::string(R"({"a":1})")), nullptr);

    // The parts are the text, the sub type as a string, and the dictionary. A missing part is left
    // out and not written as null, so a sub type of 2 alone gives ["2"] and the positions move up.
    const auto extra = ZQCIMChatMsgUtility::extraIMMsg(std::string("look"), 1, zqtest::dict({{"tid", "5"}}));
    EXPECT_EQ(base::Json::write(extra), R"(["look","1",{"tid":"5"}])");
    EXPECT_EQ(base::Json::write(ZQCIMChatMsgUtility::extraIMMsg(std::nullopt, 2, nullptr)), R"(["2"])");
    auto share = chatMsg("1", "1", kChatPeer, *base::Json::write(extra), "9");
    EXPECT_EQ(ZQCIMChatMsgUtility::extarIMMsgContentDict(share)->get("tid").stringOr(), "5");
    // The dictionary is read from the third place, so content of two parts yields null.
    EXPECT_EQ(ZQCIMChatMsgUtility::extarIMMsgContentDict(chatMsg("1", "1", kChatPeer, R"(["a","1"])")), nullptr);
}

} // namespace
