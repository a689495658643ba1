// The pull answer's handler and its write cache: where each block's rows go,
// the peers' list rows, the batches, and the finish after the last of them.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMMsgUserItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace group_msg_handler_test {

using zqtest::IMHandlerTest;
using Item = ZQCIMDBMessageGroupMsgCacheItem;

// Builds one conversation of a pull answer. The messages keep the order given, which matters to
// the tests: the block's list row is taken from its last element, so a read notice placed last
// leaves last_msgid at "0".
std::shared_ptr<ZQCIMGroupItem> block(const char* groupId, const char* type,
                                      std::vector<std::shared_ptr<ZQCIMMsgItem>> messages) {
    auto result = std::make_shared<ZQCIMGroupItem>();
    result->groupId = groupId;
    result->groupType = type;
    result->msgList = base::Array::create();
    for (auto& m : messages)
        result->msgList->add(m);
    return result;
}

// Wraps the blocks, in the order given, into the answer the handler receives. `eggs` is a text
// flag that the handler copies into the settings, even when the answer holds no block.
std::shared_ptr<ZQCGroupMsgIDL> pull(std::vector<std::shared_ptr<ZQCIMGroupItem>> blocks, const char* eggs = "0") {
    auto answer = std::make_shared<ZQCGroupMsgIDL>();
    answer->groupMsg = base::Array::create();
    for (auto& b : blocks)
        answer->groupMsg->add(b);
    answer->allowEggs = eggs;
    return answer;
}

// With no `type` the user's type field is left as constructed rather than set to an empty text.
std::shared_ptr<ZQCIMMsgUserItem> user(const char* id, const char* type = nullptr) {
    auto result = std::make_shared<ZQCIMMsgUserItem>();
    result->userId = id;
    if (type)
        result->userType = type;
    return result;
}

class ZQCIMDBMessageGroupMsgHandlerTest : public IMHandlerTest {
protected:
    // Runs the answer through the handler the factory gives for the pull's message type. Unless
    // there was nothing to store, the finish is still outstanding on return, so callers run time_
    // until idle before they look at rows or count finishes for the returned info.
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> handle(std::shared_ptr<ZQCGroupMsgIDL> answer) {
        auto info = answerInfo(202003, std::move(answer));
        EXPECT_TRUE(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202003)->handleIMDBMessage(info));
        return info;
    }
    // A private message between the account and `peer`.
    static std::shared_ptr<ZQCIMMsgItem> privateMessage(const char* msgId, const char* sender, const char* to,
                                                        const char* peerType = nullptr) {
        auto item = message(msgId, sender);
        item->toUid = to;
        // The type goes on the peer's side whichever way the message went; the account's own user
        // stays untyped. A forum message from the account to 8 thus has its type on toUserInfo,
        // and the reply has it on userInfo.
        item->userInfo = user(sender, std::string(sender) == kAccount ? nullptr : peerType);
        item->toUserInfo = user(to, std::string(to) == kAccount ? nullptr : peerType);
        return item;
    }
    std::string column(const char* table, const char* key, const char* value, const char* name) {
        auto row = store_->row(table, key, value);
        return row ? MXPExtension::stringAtPath(row, name, "<none>") : "<no row>";
    }
};

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, EachBlockTypeGoesToItsTablesAndListRow) {
    struct Case {
        const char* name;
        const char* type;
        // Rows of the block's own message table, and what its list row gets.
        const char* messageTable;
        size_t messageRows;
        const char* unread;
        const char* status;
    };
    // Each case sends one message of the account and one from peer 8, so an unread count of "1"
    // means the own message was not counted. The private case reads "0" because its unread count
    // is kept on the peer's row in zq_user_list, not on the group's row.
    const Case cases[] = {
        {"group chat", "3", "zq_groupmsg_5", 2, "1", "<none>"},
        {"other group kinds are group chats", "31", "zq_groupmsg_5", 2, "1", "<none>"},
        {"system events", "1", "zq_groupmsg_5", 0, "1", "<none>"},
        {"private chats", "6", "zq_usermsg_8", 2, "0", "<none>"},
        {"official forums", "30", "zq_forumusermsg_8", 2, "1", "<none>"},
        {"random room: updated, never added", "7", "zq_groupmsg_5", 0, "<no row>", "<no row>"},
        {"reply notices", "8", "zq_groupmsg_5", 0, "0", "<none>"},
        {"operation pushes", "14", "zq_groupmsg_5", 0, "0", "1"},
        {"operation pushes of the second kind", "15", "zq_groupmsg_5", 0, "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share group 5 and peer 8. A row left by an earlier case would break the room
        // case, which expects that an update alone creates no row.
        store_->tables.clear();
        finishes_.clear();
        const bool forum = std::string(c.type) == "30";
        auto mine = privateMessage("2100", kAccount, "8", forum ? "1" : nullptr);
        auto theirs = privateMessage("2200", "8", kAccount, forum ? "1" : nullptr);
        auto info = handle(pull({block("5", c.type, {mine, theirs})}));
        // The rows are already handed to the store, but the finish waits for the store's answer on
        // the main queue, which has not run yet.
        EXPECT_EQ(finishesOf(info), 0u);
        time_.runUntilIdle();
        EXPECT_EQ(finishesOf(info), 1u);
        EXPECT_EQ(store_->count(c.messageTable), c.messageRows);
        EXPECT_EQ(column("zq_group_list", "gid", "5", "unread_count"), c.unread);
        EXPECT_EQ(column("zq_group_list", "gid", "5", "gstatus"), c.status);
    }
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, APrivateBlockKeepsOwnMessagesFromAnotherDeviceAndSumsThePeersUnread) {
    // Three messages from friend 8 and the account's own reply to 8, sent
    // from another device; then stranger 9.
    auto stranger = privateMessage("2500", "9", kAccount);
    // This flag makes 9 a stranger: the list row then comes from parser 7 instead of the friend's
    // parser 4, and the arrival clears the click-stranger setting, which is switched on first so
    // that the change shows.
    stranger->isFriend = "0";
    settings().setClickStranger(true);
    auto info =
        handle(pull({block("600", "6",
                           {privateMessage("2100", "8", kAccount), privateMessage("2300", "8", kAccount),
                            privateMessage("2200", "8", kAccount), privateMessage("2400", kAccount, "8"), stranger})}));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    // The account's reply is filed in the peer's table with the three received messages, under the
    // account's own uid. It adds nothing to the unread count, which stays at 3, but still moves
    // last_msgid to 2400.
    EXPECT_EQ(store_->count("zq_usermsg_8"), 4u);
    EXPECT_EQ(column("zq_usermsg_8", "recordId", "2400", "uid"), kAccount);
    EXPECT_EQ(column("zq_user_list", "uid", "8", "unread_count"), "3");
    EXPECT_EQ(column("zq_user_list", "uid", "8", "last_msgid"), "2400");
    EXPECT_EQ(column("zq_user_list", "uid", "8", "parser"), "4");
    EXPECT_EQ(column("zq_user_list", "uid", "9", "parser"), "7");
    EXPECT_FALSE(settings().isClickStranger());
    EXPECT_EQ(column("zq_group_list", "gid", "600", "unread_count"), "0");
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, ReadNoticesKeepThePeersFurthestPosition) {
    // The position is carried in lastReadMsgId. The content names a different one, "1", so the
    // expected 5000 and 700 can only have come from the field.
    auto notice = [](const char* sender, const char* position) {
        auto item = message("0", sender, "22", R"({"eventId":22001,"eventParam":{"readMsgId":"1"}})");
        item->lastReadMsgId = position;
        return item;
    };
    // A read position by itself updates an existing row and adds none, so 9 needs its row
    // beforehand. Peer 10 gets none and must still have none at the end.
    store_->put("zq_user_list", base::Dictionary::create({{"uid", "9"}}));
    // Peer 8's higher position comes first, so keeping simply the latest notice would store 4000
    // instead of 5000.
    auto info = handle(pull({block("600", "6",
                                   {privateMessage("2100", "8", kAccount), notice("8", "5000"), notice("8", "4000"),
                                    notice("9", "700"), notice("10", "800")})}));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    // With the peer's list row of the answer, as its own update, and an
    // update that finds no row.
    EXPECT_EQ(column("zq_user_list", "uid", "8", "read_last_id_in"), "5000");
    EXPECT_EQ(column("zq_user_list", "uid", "9", "read_last_id_in"), "700");
    EXPECT_EQ(column("zq_user_list", "uid", "10", "read_last_id_in"), "<no row>");
    // One row, from message 2100: the read notices are not stored as messages.
    EXPECT_EQ(store_->count("zq_usermsg_8"), 1u);
    // The block's list row comes from its last element, a read notice.
    EXPECT_EQ(column("zq_group_list", "gid", "600", "last_msgid"), "0");
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, OfficialForumPeersLogTheirArrivalAndClearTheEntryFlags) {
    std::vector<std::string> logged;
    // The process keeps the start-up root's log for the tests that follow.
    struct RestoredLog {
        // The setter returns the log it replaces, and the destructor puts that back even when the
        // test ends early. `restored` is declared after `logged`, so it is destroyed first and the
        // lambda is uninstalled before the vector it refers to is gone.
        ZQCIMDBMessageGroupMsgHandler::ArrivalLog previous;
        ~RestoredLog() { ZQCIMDBMessageGroupMsgHandler::setOfficalForumArriveLog(std::move(previous)); }
    } restored{ZQCIMDBMessageGroupMsgHandler::setOfficalForumArriveLog(
        [&](const std::string& id) { logged.push_back(id); })};
    settings().setClickOfficalForum(true);
    settings().setOfficalForumNewsHidden(true);
    auto info = handle(pull({block("700", "30", {privateMessage("2100", "44", kAccount, "2")})}));
    time_.runUntilIdle();
    EXPECT_EQ(logged, (std::vector<std::string>{"44"}));
    // A peer of type 2 is logged and gets its list row, but leaves the click flag on; the peer of
    // type 1 in the next pull turns both flags off.
    EXPECT_TRUE(settings().isClickOfficalForum());
    EXPECT_EQ(column("zq_forumuser_list", "uid", "44", "user_type"), "2");

    handle(pull({block("700", "30", {privateMessage("2200", "45", kAccount, "1")})}));
    time_.runUntilIdle();
    EXPECT_FALSE(settings().isClickOfficalForum());
    EXPECT_FALSE(settings().isHiddeOfficalForumNews());
    // The second pull has an info of its own and must not finish the first one again.
    EXPECT_EQ(finishesOf(info), 1u);
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, EventMessagesWithoutAnEventIdAreSkippedAndDoNotActivateTheGroup) {
    settings().setActive("5", false);
    auto info = handle(
        pull({block("5", "3", {message("100", "8", "11", R"({"text":"x"})"), message("200", "8", "11", "not json")})}));
    // Neither content yields an event id: the first is JSON without the key, the second does not
    // parse. The group's list row is written all the same, with nothing unread.
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    EXPECT_EQ(store_->count("zq_groupmsg_5"), 0u);
    EXPECT_FALSE(settings().isActive("5"));
    EXPECT_EQ(column("zq_group_list", "gid", "5", "unread_count"), "0");

    // Here the event id sits in an object inside an array, which is accepted too, so the event is
    // stored beside the ordinary message and the group becomes active.
    handle(pull({block("5", "3", {message("300", "8", "11", R"([{"eventId":"7"}])"), message("400", "8")})}));
    time_.runUntilIdle();
    EXPECT_EQ(store_->count("zq_groupmsg_5"), 2u);
    EXPECT_TRUE(settings().isActive("5"));
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, AnEmptyOrForeignAnswerFinishesBeforeTheHandlerReturns) {
    settings().setAllowEggs(false);
    auto empty = handle(pull({}, "1"));
    // Checked without running the queue: with nothing to store there is no answer to wait for, so
    // the finish comes within the handler call.
    EXPECT_EQ(finishesOf(empty), 1u);
    EXPECT_TRUE(settings().allowEggs());
    auto foreign = handle(std::shared_ptr<ZQCGroupMsgIDL>());
    EXPECT_EQ(finishesOf(foreign), 1u);
    // Two elements that are passed over: one that is not a group block, and a block whose type is
    // empty although it has a message. The pull must finish as if it were empty.
    auto skipped = pull({});
    skipped->groupMsg->add(std::make_shared<ZQCIMMsgItem>());
    skipped->groupMsg->add(block("5", "", {message("1", "8")}));
    EXPECT_EQ(finishesOf(handle(skipped)), 1u);
    time_.runUntilIdle();
    EXPECT_TRUE(store_->calls.empty());
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, BatchesCarryAtMostTheStepInMessagesAndTheFinishRidesTheLast) {
    const size_t step = ZQCIMDBMessageGroupMsgCache::getMsgStepInBatch();
    std::vector<std::shared_ptr<ZQCIMMsgItem>> many;
    // Two full batches and a remainder: the 20 messages left over plus the group's list row make
    // the 21 items of the third batch.
    for (size_t i = 1; i <= 2 * step + 20; ++i)
        many.push_back(message(std::to_string(i * 100).c_str(), "8"));
    auto info = handle(pull({block("5", "3", many)}));
    ASSERT_EQ(store_->batches.size(), 3u);
    EXPECT_EQ(store_->batches[0].size(), step);
    EXPECT_EQ(store_->batches[1].size(), step);
    ASSERT_EQ(store_->batches[2].size(), 21u);
    EXPECT_EQ(store_->batches[2][20]->tableType, Item::ListTable);
    // Only the last batch names a delegate. As the store answers in request order, the finish
    // cannot come before the earlier batches are written.
    EXPECT_EQ(store_->batchHasDelegate, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(finishesOf(info), 0u);
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    EXPECT_EQ(store_->count("zq_groupmsg_5"), 2 * step + 20);
    EXPECT_EQ(column("zq_group_list", "gid", "5", "unread_count"), std::to_string(2 * step + 20));
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, ConversationsAreOrderedPrivateThenGroupsWithListRowsLast) {
    auto info = handle(pull({block("600", "6",
                                   {privateMessage("2100", "8", kAccount), privateMessage("2200", "8", kAccount),
                                    privateMessage("2300", "8", kAccount)}),
                             block("5", "3", {message("100", "7"), message("200", "7")})}));
    ASSERT_EQ(store_->batches.size(), 1u);
    std::vector<std::string> order;
    // Each entry reads cache type/table type/conversation id, so "1/0/8" is the list row of
    // private peer 8 and "0/1/5" a message of group 5.
    for (const auto& item : store_->batches[0])
        order.push_back(std::to_string(item->cacheType) + "/" + std::to_string(item->tableType) + "/" +
                        item->chatObjId);
    // Private block 600 splits in two: its messages and the peer's row go under 8 in the private
    // cache, while its own row goes to the group cache, which has no messages for it, and so lands
    // at the very end.
    EXPECT_EQ(order,
              (std::vector<std::string>{"1/1/8", "1/1/8", "1/1/8", "1/0/8", "0/1/5", "0/1/5", "0/0/5", "0/0/600"}));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, AFailingStoreStillFinishesThePullOnce) {
    // Requests now write nothing but are still answered, and that answer must end the pull just as
    // a successful one does.
    store_->failing = true;
    auto info = handle(pull({block("5", "3", {message("100", "7")})}));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(info), 1u);
    EXPECT_TRUE(store_->tables.empty());
}

TEST_F(ZQCIMDBMessageGroupMsgHandlerTest, TheCacheDropsRowsNoTaskCouldWrite) {
    auto cache = ZQCIMDBMessageGroupMsgCache::create();
    auto row = base::Dictionary::create({{"recordId", "1"}});
    // Each of these five calls has one fault: an unknown cache kind, table type or operation, an
    // empty conversation id, and a row without a recordId.
    cache->addData(3, "5", Item::MessageTable, Item::InsertOrUpdate, row, nullptr);
    cache->addData(Item::Group, "5", 2, Item::InsertOrUpdate, row, nullptr);
    cache->addData(Item::Group, "5", Item::MessageTable, 3, row, nullptr);
    cache->addData(Item::Group, "", Item::MessageTable, Item::InsertOrUpdate, row, nullptr);
    cache->addData(Item::Group, "5", Item::MessageTable, Item::InsertOrUpdate,
                   base::Dictionary::create({{"msgid", "1"}}), nullptr);
    for (uint64_t kind = 0; kind < 3; ++kind) {
        EXPECT_TRUE(cache->msgCaches(kind).empty());
        EXPECT_TRUE(cache->msgListCaches(kind).empty());
    }
    // The same row with valid arguments is kept, which shows that the earlier calls were dropped
    // for their one changed argument.
    cache->addData(Item::Group, "5", Item::MessageTable, Item::InsertOrUpdate, row, nullptr);
    EXPECT_EQ(cache->msgCaches(Item::Group).size(), 1u);
}

} // namespace group_msg_handler_test
