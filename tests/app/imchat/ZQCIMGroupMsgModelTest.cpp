// The group message model's own tables: chat keys, outgoing messages, the
// screen state kept per chat and the clearing of a chat.
#include "ChatTestSupport.h"

#include "app/imtransport/ZQCIMModelFactory.h"

#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "support/TestValues.h"

namespace {

using zqtest::chatMsg;
using zqtest::kChatMe;

// The body is empty because the five-type model, the clock and the other helpers the tests use
// come from the shared ChatTest fixture.
class ZQCIMGroupMsgModelTest : public zqtest::ChatTest {};

// A key is the chat's object id, an underscore and the chat type, so "11_1" splits into "11" and
// 1, and encoding "11" with 3 gives "11_3".
TEST_F(ZQCIMGroupMsgModelTest, ChatKeys) {
    struct Case {
        const char* key;
        const char* objId;
        int32_t type;
    };
    // The malformed keys pin the fallbacks: with no underscore the whole text is the id and the
    // type is 0, and a type that is missing or not a number also reads as 0.
    const Case kCases[] = {{"11_1", "11", 1}, {"", "", 0},    {"_2", "", 2},
                           {"abc", "abc", 0}, {"7_", "7", 0}, {"7_x", "7", 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ZQCIMGroupMsgModel::parseObjIdFromChatInfoKey(c.key), c.objId);
        EXPECT_EQ(ZQCIMGroupMsgModel::parseTypeFromChatInfoKey(c.key), c.type);
    }
    EXPECT_EQ(ZQCIMGroupMsgModel::encodeChatInfoKey(std::string("11"), 3), "11_3");
    // A missing id encodes like an empty one, so parsing "_2" gives back "" and cannot tell the
    // two apart.
    EXPECT_EQ(ZQCIMGroupMsgModel::encodeChatInfoKey(std::nullopt, 2), "_2");
}

TEST_F(ZQCIMGroupMsgModelTest, DataSourcesByChatType) {
    for (int32_t type = 1; type <= 5; ++type)
        EXPECT_EQ(model().getDataSourceByTye(type)->chatType, type);
    // 0 and 6 sit just outside the valid range of 1 to 5 and must give no source rather than a
    // default one.
    EXPECT_EQ(model().getDataSourceByTye(0), nullptr);
    EXPECT_EQ(model().getDataSourceByTye(6), nullptr);
    EXPECT_EQ(model().getDataSource(std::make_shared<ZQCIMChatInfo>()), nullptr);
    EXPECT_EQ(model().getChatMessages(nullptr), nullptr);
    // The factory is emptied first so that the null result does not depend on what was registered
    // earlier, and emptied again at the end so that this registration does not reach later tests.
    ZQCIMModelFactory::resetForTesting();
    EXPECT_EQ(ZQCIMModelFactory::createModel(ZQCIMGroupMsgModel::kModelID), nullptr)
        << "registered by the start-up root only";
    ZQCIMGroupMsgModel::registerModel();
    EXPECT_EQ(ZQCIMModelFactory::createModel(ZQCIMGroupMsgModel::kModelID), ZQCIMGroupMsgModel::sharedInstance());
    ZQCIMModelFactory::resetForTesting();
}

TEST_F(ZQCIMGroupMsgModelTest, OutgoingMessagesByChatType) {
    struct Case {
        const char* name;
        int32_t chatType;
        int32_t mediaType;
        std::optional<std::string> groupId;
        std::optional<std::string> toUid;
        int32_t command;
        int32_t state;
    };
    // Types 1 and 3 put the chat's id, 55, in groupId and leave toUid empty. Types 2, 4 and 5 put
    // 55 in toUid and take groupId from the last argument, 6001.
    const Case kCases[] = {
        {"group", 1, 0, "55", "", 202001, ZQCIMMsgItem::kStatusSending},
        {"room", 3, 1, "55", "", 202001, ZQCIMMsgItem::kStatusSending},
        {"private", 2, 0, "6001", "55", 205001, ZQCIMMsgItem::kStatusSending},
        {"official account", 4, 0, "6001", "55", 205001, ZQCIMMsgItem::kStatusSending},
        {"broadcast tip card", 5, 12, "6001", "55", 205001, ZQCIMMsgItem::kStatusLocalCard},
    };
    // The clock counts from a different epoch than Unix time, hence the subtraction. The fraction
    // .25 is exact in binary, so createTime can be compared as text with its six decimals.
    time_.clock().setAbsoluteTime(1700000000.25 - base::Date::kUnixOffset);
    const auto content = zqtest::jsonArray(R"([{"type":"0","text":"hello"}])");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto chat = ZQCIMChatInfo::chatInfo(std::string("55"), c.chatType);
        auto first = model().createIMMsgItemWithContent(*content, "1", c.mediaType, chat, std::string("10501"),
                                                        std::string("6001"));
        // The clock does not move between the two calls, so the second message falls at the same
        // moment as the first and must not show its time again.
        auto second = model().createIMMsgItemWithContent(*content, "1", c.mediaType, chat, std::string("10502"),
                                                         std::string("6001"));
        EXPECT_EQ(first->groupId, c.groupId);
        EXPECT_EQ(first->toUid, c.toUid);
        EXPECT_EQ(first->messageType, c.command);
        EXPECT_EQ(first->sendingStatus, c.state);
        EXPECT_EQ(first->content, R"([{"type":"0","text":"hello"}])");
        EXPECT_EQ(first->sendText, first->content);
        EXPECT_EQ(first->userId, kChatMe);
        EXPECT_EQ(first->recordId, "10501");
        EXPECT_EQ(first->msgId, "10501");
        EXPECT_EQ(first->style, 1);
        EXPECT_EQ(first->duration, "0");
        EXPECT_EQ(first->isRead, 2);
        EXPECT_EQ(first->createTime, "1700000000.250000");
        EXPECT_EQ(first->mediaType, c.mediaType);
        EXPECT_TRUE(first->canDisplayTime);
        EXPECT_FALSE(second->canDisplayTime);
        // Every case uses chat id 55, so a list of exactly these two records also shows that chats
        // with equal ids but different types keep separate messages.
        EXPECT_EQ(zqtest::recordIds(*model().getChatMessages(chat)), (std::vector<std::string>{"10501", "10502"}));
        EXPECT_EQ(model().getDataSource(chat)->ids.at("10501"), "55");
        EXPECT_EQ(model().getLastItem(chat), second);
    }
    // With no chat to take an address from, the message falls back to command 202001 and group
    // "0".
    auto unlisted = model().createIMMsgItemWithContent(*content, "1", 0, nullptr, std::string("1"), std::nullopt);
    EXPECT_EQ(unlisted->messageType, 202001);
    EXPECT_EQ(unlisted->groupId, "0");
}

TEST_F(ZQCIMGroupMsgModelTest, ScreenStateAndPictureUploadsPerChat) {
    const auto group = ZQCIMChatInfo::chatInfo(std::string("11"), 1);
    const auto other = ZQCIMChatInfo::chatInfo(std::string("12"), 1);
    model().setInformation("draft", ZQCIMGroupMsgModel::kInputTextFieldStatus, group);
    model().setInformation(true, ZQCIMGroupMsgModel::kVoiceButtonStatus, group);
    // Neither an empty key nor a null chat may disturb what is stored; the draft read back below
    // must still be the first one.
    model().setInformation("ignored", "", group);
    model().setInformation("ignored", ZQCIMGroupMsgModel::kInputTextFieldStatus, nullptr);
    EXPECT_EQ(model().getInformation(group, ZQCIMGroupMsgModel::kInputTextFieldStatus), base::Value("draft"));
    EXPECT_EQ(model().getInformation(group, ZQCIMGroupMsgModel::kVoiceButtonStatus), base::Value(true));
    EXPECT_FALSE(model().getInformation(other, ZQCIMGroupMsgModel::kInputTextFieldStatus).hasValue());

    auto picture = chatMsg("105", "105", std::string(kChatMe));
    model().savePicUploadingStatus(picture, group);
    EXPECT_EQ(model().getPicUploadingStatus(picture, group), "11");
    // A message built without its second id must leave no upload mark, so the count below stays at
    // the one made for the picture.
    model().savePicUploadingStatus(chatMsg("1", std::nullopt), group);
    EXPECT_EQ(model().getDataSource(group)->picUploadingStatus.size(), 1u);

    // Clearing one chat keeps the others' ids; the wider clear also forgets
    // every upload mark of the type.
    auto kept = chatMsg("900", "900");
    // Both chats are type 1 and share one data source, which is why the id saved through the
    // second chat is later looked up through the first.
    model().getChatMessages(other)->push_back(kept);
    model().saveId(kept, other);
    model().saveId(picture, group);
    model().getChatMessages(group)->push_back(picture);
    model().clearChatMsg(group);
    EXPECT_EQ(model().getPicUploadingStatus(picture, group), "11");
    EXPECT_FALSE(model().getDataSource(group)->ids.contains("105"));
    EXPECT_TRUE(model().getDataSource(group)->ids.contains("900"));
    EXPECT_TRUE(model().getChatMessages(group)->empty());
    // Upload marks belong to the type, so clearing chat 12 drops the mark set for chat 11, while
    // chat 11's draft stays.
    model().clearChatMsgEx(other);
    EXPECT_FALSE(model().getPicUploadingStatus(picture, group));
    EXPECT_EQ(model().getInformation(group, ZQCIMGroupMsgModel::kInputTextFieldStatus), base::Value("draft"));
    // The mark is already gone at this point, so this call covers deleting one that does not
    // exist.
    model().deletePicUploadingStatus(picture, group);
}

} // namespace
