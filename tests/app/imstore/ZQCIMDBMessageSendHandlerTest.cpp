// The send answers' handler: the stored row of the record id gets the
// server's id and the sent state, the list row is touched, and the answer
// goes on once both are written.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/items/ZQCGroupMsgSendIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace send_handler_test {

using zqtest::IMHandlerTest;

// Sends answers through the factory, as the app's dispatch by command would, and reads the
// resulting rows back as text.
class ZQCIMDBMessageSendHandlerTest : public IMHandlerTest {
protected:
    bool handle(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info, int32_t command) {
        return ZQCIMDBMessageHandlerFactory::handlerWithMessageType(command)->handleIMDBMessage(info);
    }
    static std::string text(const std::shared_ptr<base::Dictionary>& row, const char* column) {
        if (!row)
            return "<no row>";
        const auto& value = row->lookup(column);
        return value.isNull() ? "<null>" : MXPExtension::stringAtPath(row, column, "<none>");
    }
};

// The receiver's user type picks the pair of tables. Types 2 and 3 go to the forum tables, while 0
// and a missing type go to the ordinary user's. The row is found by record id 3101, gets msgid
// 880000, and its msg_state goes from 3 to 1.
TEST_F(ZQCIMDBMessageSendHandlerTest, PrivateAnswersMarkTheirRowInTheTablesOfTheReceiversKind) {
    struct Case {
        const char* name;
        std::optional<std::string> toUserType;
        const char* messageTable;
        const char* listTable;
    };
    const Case cases[] = {
        {"official forum account", "2", "zq_forumusermsg_42", "zq_forumuser_list"},
        {"forum account of type 3", "3", "zq_forumusermsg_42", "zq_forumuser_list"},
        {"ordinary user", "0", "zq_usermsg_42", "zq_user_list"},
        {"no user type", std::nullopt, "zq_usermsg_42", "zq_user_list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_->tables.clear();
        store_->put(c.messageTable,
                    base::Dictionary::create({{"recordId", "3101"}, {"msg_state", 3}, {"content", "x"}}));
        auto answer = std::make_shared<ZQCIMPersonalMsgSendIDL>();
        answer->msgId = "880000";
        answer->recordId = "3101";
        answer->groupID = "66";
        answer->toUid = "42";
        answer->toUserType = c.toUserType;
        auto info = answerInfo(205001, answer);
        ASSERT_TRUE(handle(info, 205001));
        // The handler has taken the answer, but the writes are still queued, so the finish must
        // not have been posted yet.
        EXPECT_EQ(finishesOf(info), 0u);
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), 1u);
        auto row = store_->row(c.messageTable, "recordId", "3101");
        EXPECT_EQ(text(row, "msgid"), "880000");
        EXPECT_EQ(text(row, "msg_state"), "1");
        EXPECT_EQ(text(row, "content"), "x");
        auto list = store_->row(c.listTable, "uid", "42");
        EXPECT_EQ(text(list, "gid"), "66");
        EXPECT_EQ(text(list, "last_user_info"), "<null>");
        // One message table and one list table. A third would mean that a row was also written for
        // the other kind of receiver.
        EXPECT_EQ(store_->tables.size(), 2u);
    }
}

// The answer sets no group type, so the handler has to take it from the stored list row. Types 7
// and 8 stop the write, and a group without a list row is written like an ordinary one.
TEST_F(ZQCIMDBMessageSendHandlerTest, GroupAnswersWriteUnlessTheGroupKeepsNoSentRows) {
    struct Case {
        const char* name;
        const char* storedType; // nullptr: the group has no list row
        bool written;
    };
    const Case cases[] = {
        {"group chat", "3", true},
        {"no list row yet", nullptr, true},
        {"random room", "7", false},
        {"notice record", "8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_->tables.clear();
        if (c.storedType)
            store_->put(
                "zq_group_list",
                base::Dictionary::create(
                    {{"gid", "5"}, {"gtype", c.storedType}, {"gname", "群"}, {"uid", "9"}, {"user_info", "u"}}));
        auto answer = std::make_shared<ZQCGroupMsgSendIDL>();
        answer->msgId = "1200";
        answer->recordId = "77";
        answer->groupID = "5";
        auto info = answerInfo(202001, answer);
        ASSERT_TRUE(handle(info, 202001));
        time_.runUntilIdle();
        // Holds for the unwritten cases too: skipping the save must not hold the answer back.
        EXPECT_EQ(finishesOf(info), 1u);
        auto message = store_->row("zq_groupmsg_5", "recordId", "77");
        auto list = store_->row("zq_group_list", "gid", "5");
        if (!c.written) {
            EXPECT_FALSE(message);
            // The list row put in before keeps its old uid, which shows it was not touched.
            EXPECT_EQ(text(list, "uid"), "9");
            continue;
        }
        EXPECT_EQ(text(message, "msgid"), "1200");
        EXPECT_EQ(text(message, "msg_state"), "1");
        // The stored uid 9 and user_info belonged to the previous last message, so they are
        // replaced by -1 and null.
        EXPECT_EQ(text(list, "uid"), "-1");
        EXPECT_EQ(text(list, "user_info"), "<null>");
        // Touching the list row merges columns into it. A stored name survives, and a row made by
        // this write has no gname column.
        EXPECT_EQ(text(list, "gname"), c.storedType ? "群" : "<none>");
    }
}

TEST_F(ZQCIMDBMessageSendHandlerTest, OtherItemsGoOnAtOnceAndAFailingStoreStillLetsTheAnswerGo) {
    auto withoutGroup = std::make_shared<ZQCGroupMsgSendIDL>();
    withoutGroup->recordId = "1";
    // False means the handler keeps nothing back and the caller goes on itself. That covers a send
    // answer without a group id, an item of another type and an info without an item.
    EXPECT_FALSE(handle(answerInfo(202001, withoutGroup), 202001));
    EXPECT_FALSE(handle(answerInfo(202001, std::make_shared<ZQCIMMsgItem>()), 202001));
    EXPECT_FALSE(handle(std::make_shared<ZQCIMDBMsgHandlerInfo>(), 202001));
    time_.runUntilIdle();
    EXPECT_TRUE(store_->calls.empty());

    store_->failing = true;
    auto group = std::make_shared<ZQCGroupMsgSendIDL>();
    group->groupID = "5";
    group->recordId = "1";
    auto personal = std::make_shared<ZQCIMPersonalMsgSendIDL>();
    personal->toUid = "42";
    personal->recordId = "2";
    for (const auto& info : {answerInfo(202001, group), answerInfo(205001, personal)}) {
        // Both infos go in under 202001, although the second was made for 205001. The handler goes
        // by the type of the item, not by the command it was looked up with.
        ASSERT_TRUE(handle(info, 202001));
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), 1u);
    }
    EXPECT_TRUE(store_->tables.empty());
}

} // namespace send_handler_test
