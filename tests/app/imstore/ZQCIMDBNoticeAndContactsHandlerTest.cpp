// The new-message notice's handler and the contacts answer's handler.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/items/ZQCContactsListIDL.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <utility>

namespace notice_contacts_handler_test {

using zqtest::IMHandlerTest;

// Runs two handlers, fetched from the factory by message type (202006 for a new-message notice,
// 304001 for a contacts answer), against the fixture's store and settings. Each test builds an
// info, hands it to handleIMDBMessage and reads the returned bool straight away. The store work is
// deferred, so a test must drain time_ with runUntilIdle before it looks at rows, store calls or
// finishes. An info that was taken (true) finishes once after that; where a refused one (false) is
// counted, it has no finish.
class ZQCIMDBNoticeHandlerTest : public IMHandlerTest {
protected:
    // Only the three fields that decide the outcome vary between tests. msgId is the id as the
    // server sends it, before it is scaled for the row.
    static std::shared_ptr<ZQCIMDBMsgHandlerInfo> notice(const char* groupId, const char* type, const char* msgId) {
        auto item = std::make_shared<ZQCIMNewMessageNoticeIDL>();
        item->messageType = 202006;
        item->groupId = groupId;
        item->groupType = type;
        item->msgID = msgId;
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->pushItem = item;
        return info;
    }
    bool handle(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
        return ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202006)->handleIMDBMessage(info);
    }
};

TEST_F(ZQCIMDBNoticeHandlerTest, APrivateChatNoticeWithoutARowWritesItsCursorBeforeThePull) {
    auto info = notice("900", "6", "57");
    ASSERT_TRUE(handle(info));
    // Taken but not finished: the info is held until the queued row lookup and write have run, so
    // whatever waits for the finish finds the cursor in place.
    EXPECT_EQ(finishesOf(info), 0u);
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    auto row = store_->row("zq_group_list", "gid", "900");
    ASSERT_TRUE(row);
    EXPECT_EQ(MXPExtension::stringAtPath(row, "gtype"), "6");
    // The stored cursor is the notice's id times 100, so 57 becomes 5600. Comparing a raw id with
    // last_msgid would be wrong by that factor.
    EXPECT_EQ(MXPExtension::stringAtPath(row, "last_msgid"), "5600");
    EXPECT_EQ(MXPExtension::stringAtPath(row, "gstatus"), "1");
}

TEST_F(ZQCIMDBNoticeHandlerTest, AStoredRowAFailedQueryOrNoMessageIdWriteNothing) {
    struct Case {
        const char* name;
        bool stored;
        bool failingQueries;
        const char* msgId;
    };
    // Each case is still taken and finished once; only the write is skipped. A failed query must
    // not count as "no row", or the stored cursor 12300 would be replaced by 5600. Ids of 0 and
    // below give no usable cursor, so no row is made for them.
    const Case cases[] = {
        {"row exists", true, false, "57"},           {"query failed", true, true, "57"},
        {"query failed, no row", false, true, "57"}, {"message id 0", false, false, "0"},
        {"negative message id", false, false, "-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the rows and the failure switch are set afresh for each; a
        // row left by an earlier case would hide an unwanted write.
        store_->tables.clear();
        store_->failingQueries = c.failingQueries;
        if (c.stored)
            store_->put("zq_group_list", base::Dictionary::create({{"gid", "900"}, {"last_msgid", "12300"}}));
        auto info = notice("900", "6", c.msgId);
        ASSERT_TRUE(handle(info));
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), 1u);
        // failingQueries may still be on here, and the case with a stored row expects 12300 even
        // then, so this lookup has to work in spite of the switch.
        auto row = store_->row("zq_group_list", "gid", "900");
        EXPECT_EQ(row ? MXPExtension::stringAtPath(row, "last_msgid", "") : "<no row>",
                  c.stored ? "12300" : "<no row>");
    }
}

TEST_F(ZQCIMDBNoticeHandlerTest, OtherNoticesGoOnAtOnce) {
    // Group types 1 and 3, a missing group id and a missing push item are all refused
    // synchronously. The empty call list after the drain shows that not even a lookup was queued
    // for them.
    EXPECT_FALSE(handle(notice("900", "1", "57")));
    EXPECT_FALSE(handle(notice("900", "3", "57")));
    auto noGroup = notice("900", "6", "57");
    // notice() stores the item through the info's general pushItem pointer. The static cast is
    // valid only because notice() always puts this type there.
    std::static_pointer_cast<ZQCIMNewMessageNoticeIDL>(noGroup->pushItem)->groupId.reset();
    EXPECT_FALSE(handle(noGroup));
    EXPECT_FALSE(handle(std::make_shared<ZQCIMDBMsgHandlerInfo>()));
    time_.runUntilIdle();
    EXPECT_TRUE(store_->calls.empty());
}

class ZQCIMDBGetContactsHandlerTest : public IMHandlerTest {
protected:
    // A null id leaves userID unset, which is a different input from "" or "0"; the case of
    // contacts without ids uses all three.
    static std::shared_ptr<ZQCContactsIDL> section(const char* title,
                                                   std::vector<std::pair<const char*, const char*>> contacts) {
        auto result = std::make_shared<ZQCContactsIDL>();
        result->groupTitle = title;
        result->contactsList = base::Array::create();
        for (const auto& [id, name] : contacts) {
            auto contact = std::make_shared<ZQCMyFriendItem>();
            if (id)
                contact->userID = id;
            contact->userName = name;
            result->contactsList->add(contact);
        }
        return result;
    }
    // An empty list gives an empty array and not a null one, so the "empty lists" case tests a
    // list that is present but has nothing in it.
    static std::shared_ptr<base::Array> sections(std::vector<std::shared_ptr<ZQCContactsIDL>> list) {
        auto result = base::Array::create();
        for (auto& s : list)
            result->add(s);
        return result;
    }
    bool handle(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
        return ZQCIMDBMessageHandlerFactory::handlerWithMessageType(304001)->handleIMDBMessage(info);
    }
};

TEST_F(ZQCIMDBGetContactsHandlerTest, AddedContactsAreWrittenOfficialOnesMarkedAndDeletedOnesRemoved) {
    // The row of 31 exists beforehand, so its absence at the end proves the deletion.
    store_->put("zq_contacts_list", base::Dictionary::create({{"uid", "31"}, {"uname", "走了"}}));
    auto answer = std::make_shared<ZQCContactsListIDL>();
    // 11 is in both the added and the official list, 12 only in the added one. The official list
    // serves as a lookup while the added rows are built: 11 gets type "1" and 12 gets no type at
    // all.
    answer->addContactsGroupList = sections({section("a", {{"11", "官方"}, {"12", "阿明"}})});
    answer->deleteContactsGroupList = sections({section("z", {{"31", "走了"}})});
    answer->officialAccountList = sections({section("g", {{"11", "官方"}})});
    answer->contactsTime = "1700000000";
    auto info = answerInfo(304001, answer);
    ASSERT_TRUE(handle(info));
    // Checked before the clock runs: the time is stored during handleIMDBMessage itself and does
    // not wait for the two batches.
    EXPECT_EQ(settings().getServerLastGetContactsTime(), "1700000000");
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    // The order counts as well as the names: the save batch runs before the delete batch.
    EXPECT_EQ(store_->calls,
              (std::vector<std::string>{"batchSaveInfoToContactsList", "batchDeleteInfoToContactsList"}));
    auto official = store_->row("zq_contacts_list", "uid", "11");
    auto friendRow = store_->row("zq_contacts_list", "uid", "12");
    ASSERT_TRUE(official && friendRow);
    // The letter comes from the section title, raised to upper case: "a" is stored as "A".
    EXPECT_EQ(MXPExtension::stringAtPath(official, "ufirstletter"), "A");
    EXPECT_EQ(MXPExtension::stringAtPath(friendRow, "ufirstletter"), "A");
    EXPECT_EQ(MXPExtension::stringAtPath(official, "type"), "1");
    EXPECT_FALSE(MXPExtension::stringAtPath(friendRow, "type"));
    EXPECT_FALSE(store_->row("zq_contacts_list", "uid", "31"));
}

TEST_F(ZQCIMDBGetContactsHandlerTest, WhatTheAnswerCarriesDecidesTheWritesAndTheTime) {
    // taken and timeStored are separate expectations because a refused answer can still move the
    // stored time.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ZQCContactsIDL>> added, deleted;
        bool taken;
        std::vector<std::string> calls;
        bool timeStored;
    };
    // The time is stored as soon as some added or deleted section exists, even if no contact in it
    // can be used; with both lists empty it stays unset. Contacts whose id is unset, "" or "0" are
    // dropped, and a side with none left makes no store call, so an answer with neither side is
    // refused.
    const Case cases[] = {
        {"only deletions", {}, {section("b", {{"31", "走了"}})}, true, {"batchDeleteInfoToContactsList"}, true},
        {"only additions", {section("b", {{"12", "阿明"}})}, {}, true, {"batchSaveInfoToContactsList"}, true},
        {"empty lists", {}, {}, false, {}, false},
        {"sections without contacts", {section("b", {})}, {section("c", {})}, false, {}, true},
        {"contacts without ids",
         {section("b", {{nullptr, "无名"}, {"0", "零"}})},
         {section("c", {{"", "空"}})},
         false,
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored time, the call log and the finishes outlive a pass of the loop, so each is
        // reset here; otherwise a time from the case before would satisfy timeStored.
        settings().resetForTesting();
        store_->calls.clear();
        finishes_.clear();
        auto answer = std::make_shared<ZQCContactsListIDL>();
        answer->addContactsGroupList = sections(c.added);
        answer->deleteContactsGroupList = sections(c.deleted);
        // Official accounts are present in every case, which shows that they alone cause neither a
        // write nor a stored time: "empty lists" has them too and expects nothing.
        answer->officialAccountList = sections({section("g", {{"11", "官方"}})});
        answer->contactsTime = "1700000000";
        auto info = answerInfo(304001, answer);
        EXPECT_EQ(handle(info), c.taken);
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), c.taken ? 1u : 0u);
        EXPECT_EQ(store_->calls, c.calls);
        EXPECT_EQ(settings().getServerLastGetContactsTime().has_value(), c.timeStored);
    }
}

TEST_F(ZQCIMDBGetContactsHandlerTest, AFailingStoreStillLetsTheAnswerGo) {
    // Both batches fail, yet the info must finish once, or whatever waits for this answer would
    // stay blocked.
    store_->failing = true;
    auto answer = std::make_shared<ZQCContactsListIDL>();
    answer->addContactsGroupList = sections({section("a", {{"12", "阿明"}})});
    answer->deleteContactsGroupList = sections({section("z", {{"31", "走了"}})});
    auto info = answerInfo(304001, answer);
    ASSERT_TRUE(handle(info));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    // An answer item of another type is refused rather than read as a contacts list.
    EXPECT_FALSE(handle(answerInfo(304001, std::make_shared<ZQCIMMsgItem>())));
}

} // namespace notice_contacts_handler_test
