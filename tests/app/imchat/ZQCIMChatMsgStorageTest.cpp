// The per-chat-type storages and their adapter over the real IM store.
#include "IMChatStoreFixture.h"

#include "app/imchat/ZQCIMChatMsgForumBroadcastStorage.h"
#include "app/imchat/ZQCIMChatMsgStorageAdapter.h"

#include <gtest/gtest.h>

namespace chatstoragetest {

using imchattest::IMChatStoreFixture;

// Sends reads, saves and deletes through the adapter, which picks a storage by chat type, and
// checks the answers and the table rows. A request carries an answer object and a user info
// dictionary; database work is queued, so its answer is in answers_ after runUntilIdle(). Requests
// that need no database work are answered inside the call. Where two chat types share a table, a
// change made through one is visible through the other.
class ZQCIMChatMsgStorageTest : public IMChatStoreFixture {
protected:
    ZQCIMChatMsgStorageAdapter adapter_;
    // Tags a request; the dictionary comes back with the answer, so a test can tell which request
    // was answered.
    static std::shared_ptr<base::Dictionary> ui(const char* method) {
        return base::Dictionary::create({{"method", method}});
    }
};

TEST_F(ZQCIMChatMsgStorageTest, StoragesExistForTheTypesThatKeepMessages) {
    struct Case {
        int32_t type;
        bool stored;
    };
    // Types 1, 2, 4 and 5 have a storage, while 0, 3 and 6 give null. The factory and the adapter
    // are checked side by side so that they cannot disagree.
    for (const Case c :
         {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, true}, Case{6, false}}) {
        SCOPED_TRACE(c.type);
        auto storage = ZQCIMChatMsgBaseStorage::chatMsgStorageWithType(c.type);
        EXPECT_EQ(static_cast<bool>(storage), c.stored);
        if (storage) {
            EXPECT_EQ(storage->chatMsgStorageType(), c.type);
        }
        EXPECT_EQ(adapter_.getChatMsgStorageWithType(c.type) != nullptr, c.stored);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCIMChatMsgForumUserStorage>(adapter_.getChatMsgStorageWithType(5)));
}

TEST_F(ZQCIMChatMsgStorageTest, PagesReadNewestFirstBelowTheRecordId) {
    for (int64_t i = 1; i <= 25; ++i)
        ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(i * 100)));
    // recordId is an exclusive upper bound: 1100 with limit 4 gives 1000 down to 700, and 300 with
    // limit 20 gives just 200 and 100. A missing and an empty id both mean no bound.
    struct Case {
        const char* name;
        std::optional<std::string> recordId;
        int32_t limit;
        std::vector<std::string> expected;
    };
    const Case kCases[] = {
        {"no record id: the newest", std::nullopt, 3, {"2500", "2400", "2300"}},
        {"empty record id: the newest", "", 2, {"2500", "2400"}},
        {"below a record id", "1100", 4, {"1000", "900", "800", "700"}},
        {"the oldest page runs short", "300", 20, {"200", "100"}},
    };
    auto group = chat("810001", 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        adapter_.getChatMsgs(group, c.recordId, c.limit, answers_, ui("page"));
        time_.runUntilIdle();
        EXPECT_EQ(recordIds(answers_->last), c.expected);
        EXPECT_EQ(answers_->lastUserInfo->lookup("method").stringOr(), "page");
    }
    // The short form takes neither a record id nor a limit and reads the newest 20 of the 25 rows.
    adapter_.getChatMsgs(group, answers_, ui("newest"));
    time_.runUntilIdle();
    EXPECT_EQ(recordIds(answers_->last).size(), 20u);
    EXPECT_EQ(recordIds(answers_->last).front(), "2500");
}

TEST_F(ZQCIMChatMsgStorageTest, ChatsWithoutStorageAnswerAtOnceWithNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCIMChatInfo> chatInfo;
    };
    const Case kCases[] = {{"a random chat room", chat("77", 3)}, {"no identity", nullptr}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh answer object per case lets the counts start at 0. The queue is not run before
        // they are checked, so each answer must arrive inside its call.
        auto answers = std::make_shared<zqtest::IMAnswers>();
        adapter_.getChatMsgs(c.chatInfo, answers, ui("page"));
        ASSERT_EQ(answers->count, 1);
        EXPECT_FALSE(answers->last.hasValue());
        adapter_.getUnreadCount(c.chatInfo, answers, ui("unread"));
        ASSERT_EQ(answers->count, 2);
        EXPECT_EQ(answers->last.int64Value(), 0);
        // The unread answer is a number 0 and not an empty value, unlike the answers to the page
        // and group id requests here.
        EXPECT_TRUE(answers->last.isNumber());
        adapter_.getChatMsgs(c.chatInfo, 2, answers, ui("kind"));
        adapter_.getPrivateUserMsgGroupId(c.chatInfo, answers, ui("group id"));
        EXPECT_EQ(answers->count, 4);
        EXPECT_FALSE(answers->last.hasValue());
    }
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->recordId = "1";
    item->msgId = "1";
    // A save for a chat without storage is dropped: the table name can still be looked up, but no
    // row is there.
    adapter_.saveMsg(chat("77", 3), item);
    time_.runUntilIdle();
    auto tables = db_.onQueue([](ZQCIMDB& db) { return db.dynamicTableNameWithType("group", "77"); });
    ASSERT_TRUE(tables);
    EXPECT_TRUE(db_.rows(*tables).empty());
}

TEST_F(ZQCIMChatMsgStorageTest, AGroupMessageSavedWithARecordIdAlsoUpdatesItsConversationRow) {
    // The row's cursor, 900, lies below the saved message's id, 1001. The save rewrites the last
    // content and its time but must leave last_msgid at 900.
    ASSERT_TRUE(db_.insert(
        "zq_group_list",
        zqtest::dict({{"gid", "810001"}, {"gtype", 1}, {"last_msgid", "900"}, {"uid", "70"}, {"gstatus", "0"}})));
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->recordId = "1001";
    item->msgId = "1001";
    item->msgType = "1";
    item->content = R"([{"type":"0","text":"mine"}])";
    item->createTime = "1418000100";
    item->userId = "8";
    adapter_.saveMsg(chat("810001", 1), item);
    time_.runUntilIdle();
    auto table = db_.onQueue([](ZQCIMDB& db) { return db.dynamicTableNameWithType("group", "810001"); });
    ASSERT_TRUE(table);
    auto saved = db_.rows(*table);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(ZQCDBStatement::textOf(*saved.front(), "content").value_or(""), *item->content);
    const auto gid = zqtest::dict({{"gid", "810001"}});
    EXPECT_EQ(db_.text("zq_group_list", gid, "last_content"), *item->content);
    EXPECT_EQ(db_.text("zq_group_list", gid, "last_content_time"), "1418000100");
    EXPECT_EQ(db_.text("zq_group_list", gid, "last_msgid"), "900");
    auto row = db_.rows("zq_group_list", gid);
    ASSERT_EQ(row.size(), 1u);
    // The column may be absent from the row or null; either way the save has written no user info.
    const auto* userInfo = row.front()->find("user_info");
    EXPECT_TRUE(!userInfo || userInfo->isNull());

    // A private message leaves its conversation row alone.
    ASSERT_TRUE(db_.insert("zq_user_list", zqtest::dict({{"uid", "70"}, {"last_content", "before"}})));
    adapter_.saveMsg(chat("70", 2), item);
    time_.runUntilIdle();
    EXPECT_EQ(db_.text("zq_user_list", zqtest::dict({{"uid", "70"}}), "last_content"), "before");
    auto userTable = db_.onQueue([](ZQCIMDB& db) { return db.dynamicTableNameWithType("user", "70"); });
    ASSERT_TRUE(userTable);
    EXPECT_EQ(db_.rows(*userTable).size(), 1u);
}

TEST_F(ZQCIMChatMsgStorageTest, BroadcastsUseTheOfficialForumTables) {
    for (int64_t id : {100, 200})
        ASSERT_TRUE(db_.insertMessage("forum", "4401", messageRow(id)));
    // Both types read the same rows, and the message deleted through type 5 is gone when read
    // through type 4.
    for (int32_t type : {4, 5}) {
        SCOPED_TRACE(type);
        adapter_.getChatMsgs(chat("4401", type), answers_, ui("page"));
        time_.runUntilIdle();
        EXPECT_EQ(recordIds(answers_->last), (std::vector<std::string>{"200", "100"}));
    }
    adapter_.deleteChatMsg(chat("4401", 5), std::string("200"));
    time_.runUntilIdle();
    adapter_.getChatMsgs(chat("4401", 4), answers_, ui("page"));
    time_.runUntilIdle();
    EXPECT_EQ(recordIds(answers_->last), (std::vector<std::string>{"100"}));
}

TEST_F(ZQCIMChatMsgStorageTest, RowsOfOneKindComeOldestFirstAsDictionaries) {
    // Rows are inserted as 100, 300, 200, with 300 and 200 of kind 2. The answer is 200, 300:
    // filtered by kind and ordered by record id, not by insertion, and in the opposite direction
    // to the paged reads.
    auto picture = messageRow(300);
    picture->set("msgtype", "2");
    ASSERT_TRUE(db_.insertMessage("user", "70", messageRow(100)));
    ASSERT_TRUE(db_.insertMessage("user", "70", picture));
    picture = messageRow(200);
    picture->set("msgtype", "2");
    ASSERT_TRUE(db_.insertMessage("user", "70", picture));
    adapter_.getChatMsgs(chat("70", 2), 2, answers_, ui("kind"));
    time_.runUntilIdle();
    const auto* rows = answers_->last.arrayView();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 2u);
    EXPECT_EQ(ZQCDBStatement::textOf(*(*rows)[0].dictionaryView(), "recordId").value_or(""), "200");
    EXPECT_EQ(ZQCDBStatement::textOf(*(*rows)[1].dictionaryView(), "recordId").value_or(""), "300");
}

TEST_F(ZQCIMChatMsgStorageTest, ConversationRowsAreHiddenResetAndRewrittenWithoutMovingTheirCursor) {
    ASSERT_TRUE(db_.insert(
        "zq_group_list",
        zqtest::dict({{"gid", "810001"}, {"gtype", 1}, {"last_msgid", "900"}, {"gstatus", "0"}, {"unread_count", 4}})));
    ASSERT_TRUE(db_.insert("zq_user_list",
                           zqtest::dict({{"uid", "70"}, {"ustatus", "0"}, {"friend_type", 0}, {"unread_count", 3}})));
    auto group = chat("810001", 1);
    auto user = chat("70", 2);
    adapter_.getUnreadCount(group, answers_, ui("unread"));
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last.int64Value(), 4);

    // This message, 800, is older than the row's cursor at 900, as when the newest message is
    // deleted and the next one takes its place in the list. The rewrite must not take the cursor
    // back to 800.
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->recordId = item->msgId = "800";
    item->groupId = "810001";
    item->msgType = "1";
    item->content = R"([{"type":"0","text":"next newest"}])";
    item->createTime = "1418000050";
    item->userId = "70";
    // All five calls are made before the queue is run. The hide of the group follows its rewrite,
    // and gstatus ends at 1, while the user row, which is not hidden, keeps ustatus 0.
    adapter_.saveToInfoList(group, item);
    adapter_.saveToInfoList(user, item);
    adapter_.resetUnreadCount(group);
    adapter_.resetUnreadCount(user);
    adapter_.hideChatObjInInfoList(group);
    time_.runUntilIdle();

    const auto gid = zqtest::dict({{"gid", "810001"}});
    EXPECT_EQ(db_.text("zq_group_list", gid, "last_content"), *item->content);
    EXPECT_EQ(db_.text("zq_group_list", gid, "last_msgid"), "900");
    EXPECT_EQ(db_.text("zq_group_list", gid, "unread_count"), "0");
    EXPECT_EQ(db_.text("zq_group_list", gid, "gstatus"), "1");
    const auto uid = zqtest::dict({{"uid", "70"}});
    EXPECT_EQ(db_.text("zq_user_list", uid, "last_content"), *item->content);
    EXPECT_EQ(db_.text("zq_user_list", uid, "friend_type"), "0");
    EXPECT_EQ(db_.text("zq_user_list", uid, "ustatus"), "0");
    EXPECT_EQ(db_.text("zq_user_list", uid, "unread_count"), "0");

    adapter_.getChatObjInInfoList(user, answers_, ui("row"));
    time_.runUntilIdle();
    ASSERT_TRUE(answers_->last.dictionaryView());
    EXPECT_EQ(ZQCDBStatement::textOf(*answers_->last.dictionaryView(), "uid").value_or(""), "70");
}

TEST_F(ZQCIMChatMsgStorageTest, TheGroupStorageHasNoPrivateMessageGroup) {
    // A row of gtype 6 exists, yet the group storage answers with an empty value. The answer comes
    // inside the call, as no queue is run before the check.
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "6001"}, {"gtype", 6}})));
    adapter_.getPrivateUserMsgGroupId(chat("810001", 1), answers_, ui("group id"));
    EXPECT_EQ(answers_->count, 1);
    EXPECT_FALSE(answers_->last.hasValue());
}

} // namespace chatstoragetest
