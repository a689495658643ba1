// The online answer's handler: the reminder switches it applies and the
// group-list rows it writes, with the stored cursors it must keep.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imstore/ZQCIMDBMessageSyncHandler.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace sync_handler_test {

using zqtest::IMHandlerTest;

// Builds one group entry of an online answer. The handler stores its last message id multiplied by
// 100, so "9" becomes the cursor 900 and "2" becomes 200.
std::shared_ptr<ZQCIMGroupInfo> group(const char* id, const char* type, const char* lastMsgId,
                                      const char* name = "群") {
    auto info = std::make_shared<ZQCIMGroupInfo>();
    info->groupId = id;
    info->groupType = type;
    info->lastMsgId = lastMsgId;
    info->groupName = name;
    return info;
}

// The group array is there even when empty, so tests without groups cover an empty list, not a
// null one.
std::shared_ptr<ZQCIMOnlineIDL> online(std::vector<std::shared_ptr<ZQCIMGroupInfo>> groups,
                                       std::shared_ptr<ZQCIMNotificationSwitchItem> switches = nullptr) {
    auto answer = std::make_shared<ZQCIMOnlineIDL>();
    answer->groupInfo = base::Array::create();
    for (auto& g : groups)
        answer->groupInfo->add(g);
    answer->notificationItem = std::move(switches);
    return answer;
}

class ZQCIMDBMessageSyncHandlerTest : public IMHandlerTest {
protected:
    bool handle(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
        return ZQCIMDBMessageHandlerFactory::handlerWithMessageType(1001)->handleIMDBMessage(info);
    }
    // The stored name differs from the one the answers carry, so a test can tell from gname
    // whether the row was updated.
    void storeGroup(const char* gid, const char* type, const char* lastMsgId) {
        store_->put(
            "zq_group_list",
            base::Dictionary::create({{"gid", gid}, {"gtype", type}, {"last_msgid", lastMsgId}, {"gname", "旧名"}}));
    }
    std::string column(const char* gid, const char* name) {
        auto row = store_->row("zq_group_list", "gid", gid);
        return row ? MXPExtension::stringAtPath(row, name, "<none>") : "<no row>";
    }
};

// Switches are applied inside handle itself, before any store work. With an empty group list the
// handler returns false, and the reminders are read right after that without running the loop.
TEST_F(ZQCIMDBMessageSyncHandlerTest, SwitchesTurnTheirRemindersOffAndAnAnswerWithoutGroupsGoesOnAtOnce) {
    struct Case {
        const char* name;
        // An unset field means the answer says nothing about that switch, which must leave its
        // reminders as they were.
        std::optional<std::string> groupSwitch, allGroups, maskUids, shield, maskFids;
        // One digit per reminder, 1 on: groups 12, 34 and all; private
        // letters of 7 and of all; official forums 88, 7 and all; strangers;
        // replies, mentions, fans; master; selected pushes.
        const char* on;
    };
    // 535 is 512 + 16 + 4 + 2 + 1. It holds the 16 that turns letters and forums off but not the
    // 32 of the selected pushes, so the last digit stays 1. The two cases with 535 differ only in
    // the all-groups switch, and the master reminder goes off only when that is "1". The trailing
    // comma in "88," must not upset the list.
    const Case cases[] = {
        {"groups 12 and 34 off", "12,34", {}, {}, {}, {}, "00111111111111"},
        {"letters and forums off by 16", {}, {}, {}, "16", {}, "11110110111111"},
        {"everything off with all groups off", {}, "1", {}, "535", {}, "11010110000001"},
        {"master stays with groups on", {}, "0", {}, "535", {}, "11110110000011"},
        {"selected pushes off by 32", {}, {}, {}, "32", {}, "11111111111110"},
        {"forum 88 alone, letter masks not on forums", {}, {}, "7", {}, "88,", "11101011111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are shared by the whole process, so each case starts from a reset.
        // Otherwise a reminder turned off by one case would still be off in the next.
        settings().resetForTesting();
        settings().reloadSettings();
        // Every reminder on, so an answer without shield bits leaves them on.
        settings().setReplyMeReminder(true);
        settings().setAtMeReminder(true);
        settings().setNewFansReminder(true);
        settings().setMasterReminder(true);
        settings().setWonderfulPushReminder(true);
        auto switches = std::make_shared<ZQCIMNotificationSwitchItem>();
        switches->groupSwitch = c.groupSwitch;
        switches->allGroupNotificationSwitch = c.allGroups;
        switches->privateLetterMaskUids = c.maskUids;
        switches->shieldStatus = c.shield;
        switches->officalForumSwitch = c.maskFids;
        EXPECT_FALSE(handle(answerInfo(1001, online({}, switches))));
        // The digits follow the order given at the field named on. The id -1000000 stands for the
        // switch over a whole kind, so a single id can be off while its kind is on. In the last
        // case user 7's letters are off, yet forum 7 stays on.
        const std::string on = {
            settings().isReminderOpen("12") ? '1' : '0',
            settings().isReminderOpen("34") ? '1' : '0',
            settings().isReminderOpen("-1000000") ? '1' : '0',
            settings().isPrivateLetterReminderOpen("7") ? '1' : '0',
            settings().isPrivateLetterReminderOpen("-1000000") ? '1' : '0',
            settings().isOfficalForumLetterReminderOpen("88") ? '1' : '0',
            settings().isOfficalForumLetterReminderOpen("7") ? '1' : '0',
            settings().isOfficalForumLetterReminderOpen("-1000000") ? '1' : '0',
            settings().isStrangerMsgReminderOpen("-1000000") ? '1' : '0',
            settings().isReplyMeReminderOpen() ? '1' : '0',
            settings().isAtMeReminderOpen() ? '1' : '0',
            settings().isNewFansReminderOpen() ? '1' : '0',
            settings().isMasterReminderOpen() ? '1' : '0',
            settings().isWonderfulPushReminderOpen() ? '1' : '0',
        };
        EXPECT_EQ(on, c.on);
    }
    time_.runUntilIdle();
    // With no groups there is nothing to query or save, and since handle returned false the finish
    // is left to the caller.
    EXPECT_TRUE(store_->calls.empty());
    EXPECT_TRUE(finishes_.posts().empty());
}

// The cursor marks how far messages were pulled, so moving it forward for a followed group would
// skip the messages in between. Stored 500 stays although the answer says 900. Only -1, a missing
// row or type 14 takes the server's value.
TEST_F(ZQCIMDBMessageSyncHandlerTest, StoredCursorsStayUnlessTheServerOwnsThem) {
    struct Case {
        const char* name;
        const char* storedType; // nullptr: no row yet
        const char* storedLast;
        const char* answerType;
        const char* lastMsgId;
        const char* expectedLast;
        const char* expectedStatus;
        const char* expectedName;
    };
    // Types 7 and 14 get gstatus 1, the others leave it unset. A type 7 room is updated when it
    // has a row, keeping its cursor 500, but a new one gets no row.
    const Case cases[] = {
        {"followed group keeps its cursor", "3", "500", "3", "9", "500", "<none>", "群"},
        {"a cursor not yet known is set", "3", "-1", "3", "9", "900", "<none>", "群"},
        {"operation pushes follow the server", "14", "500", "14", "9", "900", "1", "群"},
        {"a new group starts at the server's last message", nullptr, nullptr, "3", "9", "900", "<none>", "群"},
        {"a stored room is updated and hidden", "7", "500", "7", "9", "500", "1", "群"},
        {"a new room is never added", nullptr, nullptr, "7", "9", "<no row>", "<no row>", "<no row>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_->tables.clear();
        finishes_.clear();
        if (c.storedType)
            storeGroup("5", c.storedType, c.storedLast);
        // A second group keeps the answer from being one with nothing to save.
        auto info = answerInfo(1001, online({group("5", c.answerType, c.lastMsgId), group("6", "3", "2")}));
        ASSERT_TRUE(handle(info));
        // The rows must be queried before the cursors can be decided, so the finish waits for the
        // loop.
        EXPECT_EQ(finishesOf(info), 0u);
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), 1u);
        EXPECT_EQ(column("5", "last_msgid"), c.expectedLast);
        EXPECT_EQ(column("5", "gstatus"), c.expectedStatus);
        EXPECT_EQ(column("5", "gname"), c.expectedName);
        // Group 6 has no row in any case, so it is inserted at 2 * 100 whatever happens to group
        // 5.
        EXPECT_EQ(column("6", "last_msgid"), "200");
    }
}

// Type 30 is no ordinary group here: its id 77 is written as gid into the rows of the forum
// accounts. Row 41 has no gid yet and row 42 has another one, so both filling in and replacing are
// covered.
TEST_F(ZQCIMDBMessageSyncHandlerTest, TheOfficialForumAggregateNamesEveryForumAccountRow) {
    store_->put("zq_forumuser_list", base::Dictionary::create({{"uid", "41"}}));
    store_->put("zq_forumuser_list", base::Dictionary::create({{"uid", "42"}, {"gid", "1"}}));
    auto info = answerInfo(1001, online({group("77", "30", "4")}));
    ASSERT_TRUE(handle(info));
    time_.runUntilIdle();
    EXPECT_EQ(MXPExtension::stringAtPath(store_->row("zq_forumuser_list", "uid", "41"), "gid"), "77");
    EXPECT_EQ(MXPExtension::stringAtPath(store_->row("zq_forumuser_list", "uid", "42"), "gid"), "77");
    EXPECT_EQ(finishesOf(info), 1u);
}

TEST_F(ZQCIMDBMessageSyncHandlerTest, NothingToSaveAndAFailedQueryFinishOnceWithoutMovingACursor) {
    // Only a room the store has no row for: nothing to write.
    auto rooms = answerInfo(1001, online({group("9", "7", "3")}));
    // The handler returns true because it has to ask the store first. Only the query's answer
    // shows that nothing is left to save, so the finish has to come from that path as well.
    ASSERT_TRUE(handle(rooms));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(rooms), 1u);
    EXPECT_EQ(store_->count("zq_group_list"), 0u);

    // A failed query is no list of missing rows: the stored cursor stays.
    storeGroup("5", "3", "500");
    // Queries fail while writes still work. If the failure were read as an empty result, group 5
    // would look new and its cursor would jump from 500 to 900, and group 6 would be inserted.
    store_->failingQueries = true;
    auto failed = answerInfo(1001, online({group("5", "3", "9"), group("6", "3", "2")}));
    ASSERT_TRUE(handle(failed));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(failed), 1u);
    EXPECT_EQ(column("5", "last_msgid"), "500");
    EXPECT_EQ(column("6", "last_msgid"), "<no row>");

    // A store that fails its writes too still lets the answer go.
    store_->failing = true;
    auto broken = answerInfo(1001, online({group("5", "3", "9")}));
    ASSERT_TRUE(handle(broken));
    time_.runUntilIdle();
    // Exactly one finish even when neither reading nor writing works, so a broken store cannot
    // hold back the online answer.
    EXPECT_EQ(finishesOf(broken), 1u);
}

} // namespace sync_handler_test
