// The IM result items from answer bytes (made with protoc --encode): the
// pull's id scale and content rewriting, the send and history results, the
// session and chat items, and the factories of empty items and requests.
#include "IMTestSupport.h"

#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/items/ZQCIMBaseReqData.h"
#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMIDLFactory.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/items/ZQCQueryHistoryMsgIDL.h"

#include "platform/base/Json.h"

#include "../items/ItemTestSupport.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Decodes an answer body given as hex and returns its "data" entry as a T. The bytes go straight
// to the decoder without packet header or encryption, so these tests need the command transforms
// but no cipher. The result is null when the body does not decode, which is why callers assert it
// before use.
template <class T> std::shared_ptr<T> decodeAnswer(int32_t cmd, std::string_view hex) {
    auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(zqtest::bytes(zqtest::bytesFromHex(hex)), cmd);
    if (!decoded)
        return nullptr;
    const base::Value data = decoded->get("data");
    return data.objectAs<T>();
}

// Gives null for a missing list or an index past its end, so a test can assert on the item instead
// of reading out of range.
template <class T> std::shared_ptr<T> itemAt(const std::shared_ptr<base::Array>& list, size_t index) {
    return list && index < list->count() ? (*list)[index].objectAs<T>() : nullptr;
}

class IMResultItemsTest : public ::testing::Test {
protected:
    void SetUp() override { ZQCIDLTransformFactory::registerCommandTransforms(); }
    void TearDown() override { ZQCGroupMsgIDL::setTextParser(nullptr); }
};

TEST_F(IMResultItemsTest, APullScalesIdsAndRewritesTextsExtrasAndReadReceipts) {
    ZQCGroupMsgIDL::setTextParser([](std::string_view text) {
        return base::Array::create(
            {base::Value(zqtest::dict({{"type", "0"}, {"text", "<" + std::string(text) + ">"}}))});
    });
    auto pull = decodeAnswer<ZQCGroupMsgIDL>(
        202003,
        "12d9010ac9010a05080ba0010112230839100b180120092a0868692074686572654080e2cfaa064839520708091203616e6e1215083a"
        "18092a0f5b226c6f6f6b222c2232222c7b7d5d1217083b18092a115b22746872656164222c2231222c7b7d5d1235083c18162a2f7b22"
        "6576656e744964223a32323030312c226576656e74506172616d223a7b22726561644d73674964223a35377d7d1234083d18162a2e7b"
        "226576656e744964223a32323030312c226576656e74506172616d223a7b22726561644d73674964223a307d7d0a091207080118012a"
        "01781001");
    ASSERT_TRUE(pull);
    EXPECT_EQ(pull->allowEggs, "1");
    auto block = itemAt<ZQCIMGroupItem>(pull->groupMsg, 0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->groupId, "11");
    EXPECT_EQ(block->groupType, "1");
    // This check has to be fatal, because the items below are dereferenced straight from itemAt,
    // which gives null past the end of the list.
    ASSERT_EQ(block->msgList->count(), 5u);

    auto text = itemAt<ZQCIMMsgItem>(block->msgList, 0);
    // Only the message id is scaled by a hundred: it reads 5700 while the record id beside it
    // stays 57.
    EXPECT_EQ(text->msgId, "5700");
    EXPECT_EQ(text->recordId, "57");
    EXPECT_EQ(text->sendingStatus, ZQCIMMsgItem::kStatusDelivered);
    // The content is compared as parsed JSON, so key order and spacing in the rewritten text do
    // not matter.
    EXPECT_EQ(base::Json::parse(text->content.value_or("")), zqtest::json(R"([{"type":"0","text":"<hi there>"}])"));
    ASSERT_TRUE(text->userInfo);
    EXPECT_EQ(text->userInfo->userName, "ann");

    // An extra message other than a shared thread gets its first entry parsed.
    EXPECT_EQ(base::Json::parse(itemAt<ZQCIMMsgItem>(block->msgList, 1)->content.value_or("")),
              zqtest::json(R"([[{"type":"0","text":"<look>"}],"2",{}])"));
    // The shared thread is compared as raw text, since its content must stay exactly as it came:
    // "thread" gets no brackets even though the parser is set.
    EXPECT_EQ(itemAt<ZQCIMMsgItem>(block->msgList, 2)->content, R"(["thread","1",{}])");
    // A read receipt of 57 is the read position 5700; one of 0 sets nothing.
    EXPECT_EQ(itemAt<ZQCIMMsgItem>(block->msgList, 3)->lastReadMsgId, "5700");
    EXPECT_FALSE(itemAt<ZQCIMMsgItem>(block->msgList, 4)->lastReadMsgId);
    // The message's own id is still scaled when its receipt sets no read position.
    EXPECT_EQ(itemAt<ZQCIMMsgItem>(block->msgList, 4)->msgId, "6100");

    // A block without a group record leaves the ids unset.
    auto bare = itemAt<ZQCIMGroupItem>(pull->groupMsg, 1);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->groupId);
    EXPECT_FALSE(bare->groupType);
}

// The scale depends on the command. A sent group message gets its id times a hundred, as in a
// pull, while its record id, the committed read id and the history ids keep the number they came
// with.
TEST_F(IMResultItemsTest, SendAndHistoryResultsKeepTheirScales) {
    auto sent = decodeAnswer<ZQCGroupMsgSendIDL>(202001, "1207087b100b18b109");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->msgId, "12300");
    EXPECT_EQ(sent->recordId, "1201");
    EXPECT_EQ(sent->groupID, "11");
    // Without a message id the id is "0".
    auto personal = decodeAnswer<ZQCIMPersonalMsgSendIDL>(205001, "120718b20920582800");
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->msgId, "0");
    EXPECT_EQ(personal->toUid, "88");
    EXPECT_EQ(personal->toUserType, "0");

    auto read = decodeAnswer<ZQCCommitReceivedMsgIDL>(205006, "12020839");
    ASSERT_TRUE(read);
    // This id is 57 and not 5700, unlike the read position that a pull takes from a receipt.
    EXPECT_EQ(read->readMsgID, "57");

    auto history = decodeAnswer<ZQCQueryHistoryMsgIDL>(208002, "1218080212100880e2cfaa0610031a0463617264202912022028");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->total, "2");
    auto first = itemAt<ZQCHistoryMsgInfoItem>(history->historyInfo, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->messageId, "41");
    EXPECT_EQ(first->msgType, "3");
    EXPECT_EQ(first->content, "card");
    // The second entry checks that the history keeps the order of the answer, 41 before 40.
    EXPECT_EQ(itemAt<ZQCHistoryMsgInfoItem>(history->historyInfo, 1)->messageId, "40");
}

TEST_F(IMResultItemsTest, SessionAndChatAnswersFillTheirItems) {
    auto online =
        decodeAnswer<ZQCIMOnlineIDL>(1001, "12220a0e080b1a01672a0170a00101a8013c1a0b120531312c31321801281020b401201e");
    ASSERT_TRUE(online);
    auto group = itemAt<ZQCIMGroupInfo>(online->groupInfo, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupId, "11");
    // The session's last message id is not scaled, unlike the message ids of a pull.
    EXPECT_EQ(group->lastMsgId, "60");
    EXPECT_EQ(group->groupName, "g");
    EXPECT_EQ(group->groupPortrait, "p");
    ASSERT_TRUE(online->heartbeat);
    // The heartbeat numbers become strings and keep their order, so a swapped pair would fail here
    // as well.
    EXPECT_EQ(base::Value(online->heartbeat), base::Value(base::Array::create({"180", "30"})));
    ASSERT_TRUE(online->notificationItem);
    EXPECT_EQ(online->notificationItem->groupSwitch, "11,12");
    EXPECT_EQ(online->notificationItem->allGroupNotificationSwitch, "1");
    EXPECT_EQ(online->notificationItem->shieldStatus, "16");

    // No isAllowed field reads as "0" and refuses the chat; a fresh item allows it.
    auto peer = decodeAnswer<ZQCIMGetPeerInfoIDL>(205004, "1203120178");
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->isAllowed, "0");
    EXPECT_FALSE(peer->isAllowedToChat());
    // A default-made item starts out allowed, so the refusal above comes from decoding an answer
    // and not from the item's initial value.
    EXPECT_TRUE(ZQCIMGetPeerInfoIDL().isAllowedToChat());

    auto location = decodeAnswer<ZQCIMLBSInfoItem>(205101, "12110a0f0a05312e326b6d1080e2cfaa061800");
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->lbsInfo);
    EXPECT_EQ(location->lbsInfo->isHide, "0");

    auto masked = decodeAnswer<ZQCChatBlackListIDL>(104103, "121308011203352c361a0a0a02626f120270701805");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->isMask, "1");
    auto user = itemAt<ZQCChatBlackListUser>(masked->users, 0);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "5");
    EXPECT_EQ(user->name, "bo");
}

TEST_F(IMResultItemsTest, GroupAndRoomItemsFillByTheirRules) {
    // Each case gives a label, the class to fill, the input and the expected item. The inputs use
    // the server's keys and the expected items the class's own, so the renaming is checked too:
    // "intro" ends up in groupInfo and "authorId" in groupOwnerID. The first case expects no
    // member list at all when the input has none.
    const zqtest::FillCase kCases[] = {
        {"member list without members", "ZQCIMGroupUserListIDL", R"({"memberNum": "0"})",
         R"({"@class": "ZQCIMGroupUserListIDL", "memberNum": "0"})"},
        {"search result", "ZQCSearchGroupIDL",
         R"({"group": {"groupId": "7", "name": "n", "intro": "i", "authorId": "3", "authorName": "a"}})",
         R"({"@class": "ZQCSearchGroupIDL", "group": {"@class": "ZQCSearchGroupItem", "groupID": "7",
             "groupName": "n", "groupInfo": "i", "groupOwnerID": "3", "groupOwnerName": "a"}})"},
        {"room entered", "ZQCEnterChatRoomIDL",
         R"({"groupId": "70", "lastMsgId": "9", "topicList": [{"title": "t", "content": "c"}]})",
         R"({"@class": "ZQCEnterChatRoomIDL", "groupID": "70", "lastID": "9",
             "topicList": [{"@class": "ZQCChatroomTopicItem", "title": "t", "content": "c"}]})"},
    };
    zqtest::expectFills(kCases);
}

TEST_F(IMResultItemsTest, EmptyItemsByCommandAndRequestRecordsAsDictionaries) {
    struct Case {
        int32_t cmd;
        const char* className;
    };
    // The last two commands expect the plain base item: the factory still returns an object for
    // them, not null, so callers get something to fill even without a class of its own for the
    // command.
    for (const Case& c :
         {Case{202003, "ZQCGroupMsgIDL"}, Case{208001, "ZQCOfficialForumDetailItem"},
          Case{103006, "ZQCIMGroupGradeIDL"}, Case{103008, "ZQCIMBaseMessageItem"}, Case{1, "ZQCIMBaseMessageItem"}}) {
        // Adds the command number to a failure message, since the assertions are shared by all the
        // cases in the loop.
        SCOPED_TRACE(c.cmd);
        auto item = ZQCIMIDLFactory::createIDLItem(c.cmd);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->classInfo().name(), c.className);
    }
}

} // namespace

// A request record of two levels, as the group commands build them.
class ZQCTestMemberReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;

    BASE_OBJECT(ZQCTestMemberReqData, ZQCIMBaseReqData, groupId)
};

class ZQCTestInviteReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;
    // Stays unset in the test below, to show that an absent property leaves no key behind.
    std::optional<std::string> note;
    std::shared_ptr<ZQCTestMemberReqData> nested;
    // Holds records and plain values side by side, so the conversion has to decide for each
    // element.
    std::shared_ptr<base::Array> members;

    BASE_OBJECT(ZQCTestInviteReqData, ZQCIMBaseReqData, groupId, note, nested, members)
};

// getPropDic() uses the property names as keys and leaves out unset ones, so an empty record gives
// an empty dictionary. Records inside it are converted too, both as a property and as a list
// element, while a plain string such as "9" is kept as it is.
TEST(ZQCIMBaseReqData, PresentPropertiesBecomeTheRequestDictionary) {
    ZQCTestInviteReqData empty;
    EXPECT_TRUE(empty.getPropDic()->empty());

    auto inner = std::make_shared<ZQCTestMemberReqData>();
    inner->groupId = "2";
    ZQCTestInviteReqData record;
    record.groupId = "1";
    // The same inner record is used here and in the list, and has to come out as {"groupId": "2"}
    // in both places.
    record.nested = inner;
    record.members = base::Array::create({base::Value(inner), base::Value("9")});
    EXPECT_EQ(base::Value(record.getPropDic()),
              zqtest::json(R"({"groupId": "1", "nested": {"groupId": "2"}, "members": [{"groupId": "2"}, "9"]})"));
}
