// The IM store facade over the account's database.
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"

#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"
#include "app/items/ZQCIMMsgItem.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Json.h"
#include "platform/base/SqliteDatabase.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Answers = zqtest::IMAnswers;

class IMServiceTest : public testing::Test {
protected:
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        store().resetForTesting();
    }
    void TearDown() override { ZQCIMSettings::sharedInstance()->resetForTesting(); }

    static ZQCIMService& store() { return *ZQCIMService::sharedInstance(); }
    // No login of a test switches the store away from the test's file.
    static bool quietListener() {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        return true;
    }

    zqtest::AppTestHome home_;
    bool quiet_ = quietListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

TEST_F(IMServiceTest, NoticeCountsReadFromTheCountersRow) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        const char* expected;
    };
    const Case kCases[] = {
        {"no record", std::nullopt, R"({"atme":"0","fans":"0","replyme":"0","zan":"0","feed":"0","gift":"0"})"},
        {"object with numbers and text", R"({"replyme":4,"atme":"2","gift":1})",
         R"({"atme":"2","fans":"0","replyme":"4","zan":"0","feed":"0","gift":"1"})"},
        {"array led by the record", R"([{"fans":3,"feed":9},{"fans":8}])",
         R"({"atme":"0","fans":"3","replyme":"0","zan":"0","feed":"9","gift":"0"})"},
        {"damaged record", "{", R"({"atme":"0","fans":"0","replyme":"0","zan":"0","feed":"0","gift":"0"})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        db_.onQueue([](ZQCIMDB& db) { db.delRowInTable("zq_group_list", base::Dictionary()); });
        if (c.content)
            db_.insert("zq_group_list", zqtest::dict({{"gid", "1"}, {"gtype", 8}, {"last_content", *c.content}}));
        auto userInfo = base::Dictionary::create({{"method", "allUnreadNum"}});
        store().getNewMessagesCount(answers_, userInfo);
        time_.runUntilIdle();
        EXPECT_EQ(base::Json::write(answers_->last), base::Json::write(base::Json::parse(c.expected)));
        EXPECT_EQ(answers_->lastUserInfo, userInfo);
    }
}

TEST_F(IMServiceTest, AResetWritesTheMapItReadWithItsKeyAsTheNumberZero) {
    db_.insert("zq_group_list",
               zqtest::dict({{"gid", "1"}, {"gtype", 8}, {"last_content", R"({"atme":"3","replyme":2})"}}));
    store().getNewMessagesCount(answers_, nullptr);
    time_.runUntilIdle();
    store().resetUnreadAtCount(answers_->last.dictionary(), answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last, base::Value(1));
    auto stored = base::Json::parse(db_.text("zq_group_list", zqtest::dict({{"gtype", 8}}), "last_content"));
    EXPECT_EQ(stored.dictionary()->get("atme"), base::Value(0));
    EXPECT_EQ(stored.dictionary()->get("replyme"), base::Value("2"));
    EXPECT_EQ(stored.dictionary()->get("gift"), base::Value("0"));
    // Nothing read yet: nothing is written, and the answer comes at once.
    answers_->count = 0;
    store().resetUnreadAtCount(nullptr, answers_, nullptr);
    EXPECT_EQ(answers_->count, 1);
    EXPECT_FALSE(answers_->last);
}

TEST_F(IMServiceTest, TheUnreadBatchFollowsTheSwitches) {
    db_.insert("zq_user_list", zqtest::dict({{"uid", "7"}, {"unread_count", 2}, {"friend_type", 1}}));
    db_.insert("zq_user_list", zqtest::dict({{"uid", "8"}, {"unread_count", 5}, {"friend_type", 1}}));
    db_.insert("zq_user_list", zqtest::dict({{"uid", "9"}, {"unread_count", 1}, {"friend_type", 0}}));
    db_.insert("zq_user_list", zqtest::dict({{"uid", "10"}, {"unread_count", 4}, {"friend_type", 0}, {"ustatus", 1}}));
    db_.insert("zq_group_list", zqtest::dict({{"gid", "21"}, {"gtype", 2}, {"unread_count", 5}}));
    db_.insert("zq_group_list", zqtest::dict({{"gid", "22"}, {"gtype", 6}, {"unread_count", 5}}));
    db_.insert("zq_group_list", zqtest::dict({{"gid", "23"}, {"unread_count", 5}}));
    db_.insert("zq_forumuser_list", zqtest::dict({{"uid", "31"}, {"unread_count", 3}, {"user_type", 1}}));
    db_.insert("zq_forumuser_list", zqtest::dict({{"uid", "32"}, {"unread_count", 6}, {"user_type", 2}}));
    db_.insert("zq_group_news", zqtest::dict({{"notice_id", 1}, {"msg_type", 100}, {"content_state", 0}}));
    db_.insert("zq_group_news", zqtest::dict({{"notice_id", 2}, {"msg_type", 1}, {"content_state", 0}}));
    db_.insert("zq_group_news", zqtest::dict({{"notice_id", 3}, {"msg_type", 1}, {"content_state", 1}}));
    db_.insert("zq_newfriend_list", zqtest::dict({{"uid", "41"}, {"unread", 1}}));
    auto& settings = *ZQCIMSettings::sharedInstance();
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* expected;
    };
    const Case kCases[] = {
        {"every switch on", [] {},
         R"({"strangerUnreadCount":1,"userUnreadCount":7,"messageUnreadCount":5,"newsUnreadCount":1,)"
         R"("forumUnreadCount":3,"outForumUnreadCount":6,"knewFriendUnreadCount":1,"applyUnreadCount":1})"},
        {"one chat's reminder off", [&] { settings.setPrivateLetterId("8", false); },
         R"({"strangerUnreadCount":1,"userUnreadCount":2,"messageUnreadCount":5,"newsUnreadCount":1,)"
         R"("forumUnreadCount":3,"outForumUnreadCount":6,"knewFriendUnreadCount":1,"applyUnreadCount":1})"},
        {"news and applies hidden, forum entry visited",
         [&] {
             settings.setNewsHidden(true);
             settings.setApplyHidden(true);
             settings.setClickOfficalForum(true);
         },
         R"({"strangerUnreadCount":1,"userUnreadCount":7,"messageUnreadCount":5,"newsUnreadCount":0,)"
         R"("forumUnreadCount":0,"outForumUnreadCount":6,"knewFriendUnreadCount":1,"applyUnreadCount":0})"},
        {"every global switch off",
         [&] {
             for (const char* id : {"-1000000"}) {
                 settings.setGroupId(id, false);
                 settings.setPrivateLetterId(id, false);
                 settings.setStrangerLetterId(id, false);
                 settings.setOfficalForumLetterId(id, false);
             }
         },
         R"({"strangerUnreadCount":0,"userUnreadCount":0,"messageUnreadCount":0,"newsUnreadCount":0,)"
         R"("forumUnreadCount":0,"outForumUnreadCount":0,"knewFriendUnreadCount":1,"applyUnreadCount":0})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        settings.resetForTesting();
        c.set();
        answers_->last = {};
        store().queryAllUnreadMessagesCount(answers_, nullptr);
        time_.runUntilIdle();
        EXPECT_EQ(base::Json::write(answers_->last), base::Json::write(base::Json::parse(c.expected)));
    }
}

// Warnings said while it lives.
class Warnings {
public:
    Warnings() {
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { lines.push_back(record.message); });
    }
    ~Warnings() { MXPSetLogHandlerForTesting(nullptr); }
    std::vector<std::string> lines;
};

std::vector<std::string> recordIds(const base::Value& items) {
    std::vector<std::string> ids;
    if (auto list = items.array())
        for (const auto& entry : *list)
            ids.push_back(entry.objectAs<ZQCIMMsgItem>()->recordId.value_or("?"));
    return ids;
}

ZQCIMService::Row row(int64_t id, const char* content = "c") {
    return zqtest::dict({{"msgid", id * 100}, {"recordId", id}, {"content", content}});
}

TEST_F(IMServiceTest, PagesComeNewestFirstAndEndAtTheRecordGiven) {
    for (int64_t id = 1; id <= 50; ++id)
        db_.insertMessage("group", "5", row(id));
    store().getMsgInGroup(std::string("5"), std::string("-1"), 20, answers_, nullptr);
    time_.runUntilIdle();
    auto first = recordIds(answers_->last);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first.front(), "50");
    EXPECT_EQ(first.back(), "31");
    EXPECT_EQ((*answers_->last.array())[0].objectAs<ZQCIMMsgItem>()->groupId, "5");
    store().getMsgInGroup(std::string("5"), first.back(), 20, answers_, nullptr);
    time_.runUntilIdle();
    auto second = recordIds(answers_->last);
    EXPECT_EQ(second.front(), "30");
    EXPECT_EQ(second.back(), "11");
    // The forum-account page in ascending order.
    for (int64_t id = 1; id <= 3; ++id)
        db_.insertMessage("forum", "9", row(id));
    store().getMsgOrderAscInForumUser(std::string("9"), std::string("-1"), 2, answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(recordIds(answers_->last), (std::vector<std::string>{"1", "2"}));
}

TEST_F(IMServiceTest, ANeverWrittenConversationReadsAsEmpty) {
    store().getMsgInGroup(std::string("77"), std::string("-1"), 20, answers_, nullptr);
    time_.runUntilIdle();
    ASSERT_TRUE(answers_->last.array());
    EXPECT_TRUE(answers_->last.array()->empty());
    store().getMsgInUserWithReadMsgLastID(std::string("78"), std::string("-1"), 20, answers_, nullptr);
    time_.runUntilIdle();
    ASSERT_TRUE(answers_->last.array());
    EXPECT_TRUE(answers_->last.array()->empty());
    EXPECT_TRUE(db_.rows("sqlite_master", zqtest::dict({{"name", "zq_groupmsg_77"}})).empty());
}

TEST_F(IMServiceTest, SavesReplaceByRecordIdAndCarryTheReadMark) {
    store().saveMsgToUser(std::string("7"), row(1, "first"), answers_, nullptr);
    store().saveMsgToUser(std::string("7"), row(1, "second"), answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last, base::Value(1));
    auto stored = db_.rows("zq_usermsg_7");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->get("content"), base::Value("second"));
    db_.insert("zq_user_list", zqtest::dict({{"uid", "7"}, {"read_last_id_in", "100"}}));
    store().getMsgInUserWithReadMsgLastID(std::string("7"), std::string("-1"), 20, answers_, nullptr);
    time_.runUntilIdle();
    ASSERT_TRUE(answers_->last.array());
    auto item = (*answers_->last.array())[0].objectAs<ZQCIMMsgItem>();
    EXPECT_EQ(item->lastReadMsgId, "100");
    EXPECT_EQ(item->toUid, "7");
}

TEST_F(IMServiceTest, RefusedCallsAnswerNothingAtOnceWithTheirWarning) {
    const std::string tooLong(20, '1');
    struct Case {
        const char* name;
        std::function<void(ZQCIMService&, ZQCIMService::Delegate)> call;
        const char* warning; // nullptr: none
    };
    const Case kCases[] = {
        {"group without id", [](auto& s, auto d) { s.saveMsgToGroup(std::nullopt, row(1), d, nullptr); },
         "grouId or recordID is nil"},
        {"group row without record id",
         [](auto& s, auto d) {
             s.saveMsgToGroup(std::string("5"), zqtest::dict({{"content", "c"}}), d, nullptr);
         },
         "grouId or recordID is nil"},
        {"group id that names no table",
         [](auto& s, auto d) { s.saveMsgToGroup(std::string("5 OR 1"), row(1), d, nullptr); },
         "grouId or recordID is nil"},
        {"group id of twenty digits",
         [tooLong](auto& s, auto d) { s.getMsgInGroup(tooLong, std::string("-1"), 20, d, nullptr); },
         "grouId or fromRecordId is nil"},
        {"user id missing", [](auto& s, auto d) { s.saveMsgToUser(std::nullopt, row(1), d, nullptr); },
         "userId is nil"},
        {"user id empty", [](auto& s, auto d) { s.saveMsgToUser(std::string(), row(1), d, nullptr); },
         "userId is empty"},
        {"user id zero", [](auto& s, auto d) { s.saveMsgToUser(std::string("0"), row(1), d, nullptr); },
         "userId can not be zero"},
        {"user row without record id",
         [](auto& s, auto d) {
             s.saveMsgToUser(std::string("7"), zqtest::dict({{"content", "c"}}), d, nullptr);
         },
         nullptr},
        {"forum user zero", [](auto& s, auto d) { s.saveMsgToForumUser(std::string("0"), row(1), d, nullptr); },
         "userId is nil userid(0) recordid(1)"},
        {"group type empty", [](auto& s, auto d) { s.delRowInGroupListByGroupType(std::string(), d, nullptr); },
         "groupType is not allow empty"},
        {"user list uid 000",
         [](auto& s, auto d) {
             s.saveInfoToUserList(zqtest::dict({{"uid", "000"}}), d, nullptr);
         },
         "uid is error 000"},
        {"background save of nothing", [](auto& s, auto d) { s.saveMsgInBackGround({}, d, nullptr); }, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Warnings warnings;
        answers_->count = 0;
        answers_->last = base::Value("stale");
        c.call(store(), answers_);
        EXPECT_EQ(answers_->count, 1);
        EXPECT_FALSE(answers_->last);
        if (c.warning)
            EXPECT_EQ(warnings.lines, (std::vector<std::string>{c.warning}));
        else
            EXPECT_TRUE(warnings.lines.empty());
        time_.runUntilIdle();
        EXPECT_EQ(answers_->count, 1);
    }
    EXPECT_TRUE(db_.rows("zq_usermsg_0").empty());
    EXPECT_TRUE(db_.rows("zq_group_list").empty());
}

TEST_F(IMServiceTest, AGoneDelegateHearsNothingAndOthersStillDo) {
    auto gone = std::make_shared<Answers>();
    store().saveMsgToGroup(std::string("5"), row(1), gone, nullptr);
    store().saveMsgToGroup(std::string("5"), row(2), answers_, nullptr);
    gone.reset();
    time_.runUntilIdle();
    EXPECT_EQ(answers_->count, 1);
    EXPECT_EQ(db_.rows("zq_groupmsg_5").size(), 2u);
}

TEST_F(IMServiceTest, BulkSavesWaitForEveryOtherPriority) {
    std::vector<std::string> order;
    class Named : public ZQCIMServiceDelegate {
    public:
        Named(std::vector<std::string>& order) : order_(order) {}
        void handleIMDBResult(const base::Value&, const std::shared_ptr<base::Dictionary>& info) override {
            order_.push_back(info->get("method").stringOr());
        }
        std::vector<std::string>& order_;
    };
    auto named = std::make_shared<Named>(order);
    auto info = [](const char* name) {
        return zqtest::dict({{"method", name}});
    };
    auto item = std::make_shared<ZQCIMDBMessageGroupMsgCacheItem>();
    item->tableType = ZQCIMDBMessageGroupMsgCacheItem::MessageTable;
    item->chatObjId = "5";
    item->param = row(1);
    // The first task starts at once; the rest wait by priority.
    store().queryLastTask(named, info("first"));
    store().saveMsgInBackGround({item}, named, info("bulk"));
    store().batchUpdateMsgToForumUser(std::string("9"), base::Array::create({base::Value(row(1))}), named,
                                      info("bulk2"));
    store().getGroupList(named, info("read"));
    store().saveMsgToUser(std::string("7"), row(1), named, info("write"));
    time_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "read", "write", "bulk", "bulk2"}));
}

TEST_F(IMServiceTest, ABackgroundSaveTurnsItemsIntoOneCommittedBatch) {
    using Item = ZQCIMDBMessageGroupMsgCacheItem;
    auto make = [](uint64_t table, uint64_t cache, uint64_t oper, const char* id, ZQCIMService::Row param) {
        auto item = std::make_shared<Item>();
        item->tableType = table;
        item->cacheType = cache;
        item->operType = oper;
        item->chatObjId = id;
        item->param = std::move(param);
        return item;
    };
    std::vector<std::shared_ptr<Item>> items = {
        make(Item::ListTable, Item::Group, Item::InsertOrUpdate, "5",
             zqtest::dict({{"gid", "5"}, {"last_msgid", 300}, {"unread_count+", 1}})),
        make(Item::MessageTable, Item::Group, Item::InsertOrUpdate, "5", row(3)),
        make(Item::MessageTable, Item::Group, Item::InsertOrUpdate, "5", zqtest::dict({{"content", "no record"}})),
        make(2, Item::Group, Item::InsertOrUpdate, "5", row(4)),
        make(Item::MessageTable, Item::Group, Item::InsertOrUpdate, "", row(5)),
        make(Item::MessageTable, Item::User, Item::Update, "8", row(6)),
    };
    EXPECT_EQ(ZQCIMService::convertMsgBgItems2TaskConfigs(items).size(), 3u);
    store().saveMsgInBackGround(items, answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(base::Json::write(answers_->last), "[1,1,1]");
    // Committed with the answer: another connection sees the cursor and its
    // message together.
    auto raw = base::SqliteDatabase::open(db_.path()).value();
    auto statement = raw.prepare("SELECT last_msgid, unread_count, (SELECT count(*) FROM zq_groupmsg_5) "
                                 "FROM zq_group_list WHERE gid = 5")
                         .value();
    ASSERT_TRUE(statement.step().value());
    EXPECT_EQ(statement.columnInt64(0), 300);
    EXPECT_EQ(statement.columnInt64(1), 1);
    EXPECT_EQ(statement.columnInt64(2), 1);
    // An update of a table not yet there makes it and changes nothing.
    EXPECT_TRUE(db_.rows("zq_usermsg_8").empty());
}

TEST_F(IMServiceTest, ClearingAKindsHistoryEmptiesItsTablesAndBlanksItsSummaries) {
    db_.insert("zq_user_list",
               zqtest::dict({{"uid", "7"}, {"uname", "A"}, {"last_content", "x"}, {"unread_count", 3}}));
    db_.insert("zq_user_list",
               zqtest::dict({{"uid", "8"}, {"uname", "B"}, {"last_content", "y"}, {"unread_count", 1}}));
    db_.insertMessage("user", "7", row(1));
    db_.insertMessage("user", "8", row(1));
    store().clearUserMsgHistoryWithUserList(
        base::Array::create({base::Value(zqtest::dict({{"uid", "7"}})), base::Value(zqtest::dict({{"uid", "8"}}))}),
        answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last, base::Value(1));
    EXPECT_TRUE(db_.rows("zq_usermsg_7").empty());
    EXPECT_TRUE(db_.rows("zq_usermsg_8").empty());
    for (const char* uid : {"7", "8"}) {
        auto where = zqtest::dict({{"uid", uid}});
        EXPECT_EQ(db_.text("zq_user_list", where, "last_content"), "");
        EXPECT_EQ(db_.text("zq_user_list", where, "last_content_time"), "-1");
        EXPECT_EQ(db_.text("zq_user_list", where, "unread_count"), "0");
        EXPECT_NE(db_.text("zq_user_list", where, "uname"), "");
    }
    // An empty list: nothing at once, no news deleted.
    db_.insert("zq_group_news", zqtest::dict({{"notice_id", 1}}));
    answers_->count = 0;
    store().clearGroupMsgHistoryWithGroupList(base::Array::create(), answers_, nullptr);
    EXPECT_EQ(answers_->count, 1);
    time_.runUntilIdle();
    EXPECT_EQ(db_.rows("zq_group_news").size(), 1u);
}

TEST_F(IMServiceTest, TheAggregateIdIsLookedUpOnceAndThenCached) {
    zqtest::TestLogin login("5");
    store().getPrivateUserMsgGroupId(answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last, base::Value("0"));
    db_.insert("zq_group_list", zqtest::dict({{"gid", "123"}, {"gtype", 6}}));
    store().getPrivateUserMsgGroupId(answers_, nullptr);
    time_.runUntilIdle();
    EXPECT_EQ(answers_->last, base::Value("123"));
    // From the cache: at once, without a task.
    answers_->count = 0;
    store().getPrivateUserMsgGroupId(answers_, nullptr);
    EXPECT_EQ(answers_->count, 1);
    EXPECT_EQ(answers_->last, base::Value("123"));
    answers_->count = 0;
    store().getMsgGroupId(answers_, nullptr, 3);
    EXPECT_EQ(answers_->count, 1);
    EXPECT_FALSE(answers_->last);
}

TEST_F(IMServiceTest, AFacadeLooksTheAggregateIdsUpWhenMadeAndAtAnAccountChange) {
    zqtest::TestLogin login("5");
    db_.insert("zq_group_list", zqtest::dict({{"gid", "930006"}, {"gtype", 6}}));
    db_.insert("zq_group_list", zqtest::dict({{"gid", "930030"}, {"gtype", 30}}));
    // Made anew, the facade asks for both ids itself.
    store().resetForTesting();
    time_.runUntilIdle();
    db_.onQueue([](ZQCIMDB& db) { db.delRowInTable("zq_group_list", base::Dictionary()); });
    // So a caller hears them from the cache, at once, though the rows went.
    store().getPrivateUserMsgGroupId(answers_, nullptr);
    EXPECT_EQ(answers_->count, 1);
    EXPECT_EQ(answers_->last, base::Value("930006"));
    store().getForumMsgGroupId(answers_, nullptr);
    EXPECT_EQ(answers_->count, 2);
    EXPECT_EQ(answers_->last, base::Value("930030"));

    // Another account's ids are looked up when it comes.
    login.logInAs("6");
    db_.insert("zq_group_list", zqtest::dict({{"gid", "940006"}, {"gtype", 6}}));
    store().accountChanged();
    time_.runUntilIdle();
    db_.onQueue([](ZQCIMDB& db) { db.delRowInTable("zq_group_list", base::Dictionary()); });
    store().getPrivateUserMsgGroupId(answers_, nullptr);
    EXPECT_EQ(answers_->count, 3);
    EXPECT_EQ(answers_->last, base::Value("940006"));
}

} // namespace
