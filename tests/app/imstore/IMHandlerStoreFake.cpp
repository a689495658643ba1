/*
 * Keeps the IM tables in a map and serves each store request from it. A request logs its name,
 * reads or writes the tables at once, and hands its result to answer(), which delivers it later on
 * the main queue or keeps it while answers are held. Writes therefore show in the tables before
 * the delegate hears of them. Saves go through upsert(), deletions through remove() and queries
 * through rowsWhere(), and all of them compare keys as text.
 */
#include "app/imstore/IMHandlerStoreFake.h"

#include "app/imstore/ZQCIMDBParser.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCNewFriendItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/DispatchQueue.h"

#include <algorithm>
#include <utility>

namespace zqtest {

namespace {

// Lets a number and its text form match, so a uid stored as 55 is found by "55". A missing column
// or a value of another kind reads as an empty string.
std::string fakeText(const base::Value& value) {
    if (const auto* s = value.string())
        return *s;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return {};
}

// An absent value leaves the column out instead of writing an empty one, so a later upsert of this
// row keeps what was stored there.
void fakeSetText(base::Dictionary& row, const char* column, const std::optional<std::string>& value) {
    if (value)
        row.set(column, *value);
}

// Each chat has its own message table: prefix "zq_groupmsg_" and id "11" give "zq_groupmsg_11".
std::string fakeMessageTable(const char* prefix, const std::string& id) {
    return std::string(prefix) + id;
}

} // namespace

// Returns the first match as the stored row itself, not a copy. upsert() depends on that to update
// in place, and a test that changes the result changes the table.
std::shared_ptr<base::Dictionary> IMHandlerStoreFake::row(const std::string& table, const std::string& column,
                                                          const std::string& value) const {
    auto found = tables.find(table);
    if (found == tables.end())
        return nullptr;
    for (const auto& row : found->second) {
        if (fakeText(row->lookup(column)) == value)
            return row;
    }
    return nullptr;
}

// Uses find() rather than the index operator so that asking about an unknown table does not create
// it.
size_t IMHandlerStoreFake::count(const std::string& table) const {
    auto found = tables.find(table);
    return found == tables.end() ? 0 : found->second.size();
}

// The item's class is tested first and the parser kind second; a pair that does not belong
// together gives nullptr. The kind is also stored in the "parser" column so that tests can see
// which one was asked for.
ZQCIMDBHandlerStore::Row IMHandlerStoreFake::dictionaryFromItem(int32_t kind,
                                                                const std::shared_ptr<base::Object>& item) {
    auto row = base::Dictionary::create({{"parser", kind}});
    if (auto message = std::dynamic_pointer_cast<ZQCIMMsgItem>(item)) {
        switch (kind) {
        case kGroupMsgParser:
        case kUserMsgParser:
        case kForumUserMsgParser:
            fakeSetText(*row, "recordId", message->recordId);
            fakeSetText(*row, "msgid", message->msgId);
            fakeSetText(*row, "uid", message->userId);
            fakeSetText(*row, "msgtype", message->msgType);
            fakeSetText(*row, "content", message->content);
            return row;
        // No gid is written here. The caller has to add it before saving, since upsert() refuses a
        // row whose key reads as empty.
        case kGroupListParser:
            fakeSetText(*row, "last_msgid", message->msgId);
            fakeSetText(*row, "last_content", message->content);
            return row;
        case kGroupNewsParser:
            fakeSetText(*row, "notice_id", message->msgId);
            fakeSetText(*row, "content", message->content);
            return row;
        case kUserListParser:
        case kForumUserListParser:
        case kStrangerListParser:
            // The uid of a conversation row comes from the couple id helper, not from the
            // message's sender as in the message rows above.
            row->set("uid", ZQCIMDBParserUtil::getUserMsgChatCoupleId(message.get()));
            fakeSetText(*row, "last_msgid", message->msgId);
            return row;
        default:
            return nullptr;
        }
    }
    if (auto friendItem = std::dynamic_pointer_cast<ZQCNewFriendItem>(item); friendItem && kind == kNewFriendParser) {
        fakeSetText(*row, "uid", friendItem->userId);
        fakeSetText(*row, "uname", friendItem->userName);
        fakeSetText(*row, "ustatus", friendItem->userStatus);
        fakeSetText(*row, "unread", friendItem->unRead);
        return row;
    }
    if (auto contact = std::dynamic_pointer_cast<ZQCMyFriendItem>(item); contact && kind == kContactsParser) {
        fakeSetText(*row, "uid", contact->userID);
        fakeSetText(*row, "uname", contact->userName);
        fakeSetText(*row, "type", contact->type);
        return row;
    }
    return nullptr;
}

// Only new friend rows are turned into items. Any other kind, or null rows, gives an empty array
// rather than nullptr.
ZQCIMDBHandlerStore::Rows IMHandlerStoreFake::arrayFromItemList(int32_t kind, const Rows& rows) {
    auto items = base::Array::create();
    if (kind != kNewFriendParser || !rows)
        return items;
    for (const auto& element : *rows) {
        // Elements that are not dictionaries are skipped, so the result can be shorter than the
        // input.
        auto stored = element.dictionary();
        if (!stored)
            continue;
        auto item = std::make_shared<ZQCNewFriendItem>();
        item->userId = MXPExtension::stringAtPath(stored, "uid");
        item->userName = MXPExtension::stringAtPath(stored, "uname");
        item->userStatus = MXPExtension::stringAtPath(stored, "ustatus");
        items->add(item);
    }
    return items;
}

bool IMHandlerStoreFake::upsert(const std::string& table, const std::string& key, const std::string& keyValue,
                                const Row& values, bool updateOnly) {
    // A missing key column reads as an empty string, so without the empty check unrelated rows
    // lacking a key would be merged into one.
    if (failing || !values || keyValue.empty())
        return false;
    auto stored = row(table, key, keyValue);
    if (!stored) {
        // Updating a row that does not exist counts as success and writes nothing, so the request
        // is answered as done.
        if (updateOnly)
            return true;
        // The key is written first so that the new row can be found again even when the given
        // values do not contain that column.
        stored = base::Dictionary::create({{key, keyValue}});
        tables[table].push_back(stored);
    }
    for (const auto& [column, value] : *values) {
        // The suffix is cut off to get the real column: "unread_count+" with 2 on a stored 3
        // leaves 5 in "unread_count". Without the suffix the value replaces the old one.
        if (column.ends_with('+')) {
            const std::string name = column.substr(0, column.size() - 1);
            stored->set(name, stored->lookup(name).int64Value() + value.int64Value());
        } else {
            stored->set(column, value);
        }
    }
    return true;
}

// Deletes every matching row, not just the first, and reports success even when nothing matched;
// only the failing switch makes it return false.
bool IMHandlerStoreFake::remove(const std::string& table, const std::string& column, const std::string& value) {
    if (failing)
        return false;
    auto& rows = tables[table];
    std::erase_if(rows, [&](const auto& stored) { return fakeText(stored->lookup(column)) == value; });
    return true;
}

// The delegate is held weakly and locked only at delivery, so one destroyed in the meantime is
// skipped. Even an immediate result goes through the queue, so a caller is not called back from
// inside its own request.
void IMHandlerStoreFake::answer(Delegate delegate, base::Value result, UserInfo userInfo) {
    auto deliver = [delegate = std::move(delegate), result = std::move(result), userInfo = std::move(userInfo)] {
        if (auto target = delegate.lock())
            target->handleIMDBResult(result, userInfo);
    };
    // The switch is read when the request is made; turning it on later does not stop answers
    // already queued.
    if (holding)
        held_.push_back(std::move(deliver));
    else
        base::DispatchQueue::main()->async(std::move(deliver));
}

void IMHandlerStoreFake::releaseHeld() {
    holding = false;
    // The list is emptied before the loop, and its answers are queued in request order. They still
    // arrive only when the main queue runs.
    for (auto& deliver : std::exchange(held_, {}))
        base::DispatchQueue::main()->async(std::move(deliver));
}

// An array in wanted matches any of its values, so ["11", "12"] finds both groups; a single value
// must be equal. An unknown table gives an empty array, which callers can tell from the empty
// value of a failed query.
ZQCIMDBHandlerStore::Rows IMHandlerStoreFake::rowsWhere(const std::string& table, const std::string& column,
                                                        const base::Value& wanted) const {
    auto result = base::Array::create();
    auto found = tables.find(table);
    if (found == tables.end())
        return result;
    for (const auto& stored : found->second) {
        const std::string value = fakeText(stored->lookup(column));
        bool match = false;
        if (auto list = wanted.array())
            match = std::any_of(list->begin(), list->end(), [&](const base::Value& v) { return fakeText(v) == value; });
        else
            match = fakeText(wanted) == value;
        // Copies keep an answer that is still waiting from changing with later writes to the
        // table, and keep the receiver's edits to the row out of it.
        if (match)
            result->add(stored->copy());
    }
    return result;
}

// Success is the number 1 and failure an empty value, the form in which the single writes below
// report to their delegate.
static base::Value fakeNumberResult(bool done) {
    return done ? base::Value(1) : base::Value();
}

void IMHandlerStoreFake::getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    calls.push_back("getMutiGroupInGroupList");
    answer(std::move(delegate),
           failing || failingQueries ? base::Value()
                                     : base::Value(rowsWhere("zq_group_list", "gid", condition->lookup("gid"))),
           std::move(userInfo));
}

// Answers the first matching row itself, not an array. No match and a failed query both give an
// empty value, so the delegate cannot tell them apart.
void IMHandlerStoreFake::getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    calls.push_back("getGroupInGroupList");
    auto rows = failing || failingQueries ? nullptr : rowsWhere("zq_group_list", "gid", condition->lookup("gid"));
    answer(std::move(delegate), rows && !rows->empty() ? (*rows)[0] : base::Value(), std::move(userInfo));
}

// The row must not be null: its gid is read before upsert() makes its own null check.
void IMHandlerStoreFake::saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveInfoToGroupList");
    answer(std::move(delegate), fakeNumberResult(upsert("zq_group_list", "gid", fakeText(row->lookup("gid")), row)),
           std::move(userInfo));
}

// The answer is an empty value whatever happened to the rows, so a test has to look at the table
// to see the outcome. Rows sharing a gid end up as one, with later values winning.
void IMHandlerStoreFake::batchSaveInfoToGroupList(const Rows& rows, Delegate delegate, UserInfo userInfo) {
    calls.push_back("batchSaveInfoToGroupList");
    for (const auto& element : *rows) {
        if (auto values = element.dictionary())
            upsert("zq_group_list", "gid", fakeText(values->lookup("gid")), values);
    }
    answer(std::move(delegate), {}, std::move(userInfo));
}

void IMHandlerStoreFake::delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    calls.push_back("delRowInGroupList");
    answer(std::move(delegate), fakeNumberResult(remove("zq_group_list", "gid", groupId.value_or(""))),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveGroupIdToForumUserList");
    // This write does not pass through upsert(), so it has to check the failing switch itself. It
    // sets the gid on every row of the table.
    if (!failing) {
        for (auto& stored : tables["zq_forumuser_list"])
            stored->set("gid", groupId.value_or(""));
    }
    answer(std::move(delegate), fakeNumberResult(!failing), std::move(userInfo));
}

void IMHandlerStoreFake::saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveMsgToGroup");
    // The id is tested before it is dereferenced, so a missing one answers as a failure. Saving
    // the same recordId again updates the row instead of adding a second.
    answer(std::move(delegate),
           fakeNumberResult(groupId && upsert(fakeMessageTable("zq_groupmsg_", *groupId), "recordId",
                                              fakeText(msgInfo->lookup("recordId")), msgInfo)),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveMsgToUser");
    answer(std::move(delegate),
           fakeNumberResult(userId && upsert(fakeMessageTable("zq_usermsg_", *userId), "recordId",
                                             fakeText(msgInfo->lookup("recordId")), msgInfo)),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate,
                                            UserInfo userInfo) {
    calls.push_back("saveMsgToForumUser");
    answer(std::move(delegate),
           fakeNumberResult(userId && upsert(fakeMessageTable("zq_forumusermsg_", *userId), "recordId",
                                             fakeText(msgInfo->lookup("recordId")), msgInfo)),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveInfoToUserList");
    answer(std::move(delegate), fakeNumberResult(upsert("zq_user_list", "uid", fakeText(row->lookup("uid")), row)),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveInfoToForumUserList");
    answer(std::move(delegate), fakeNumberResult(upsert("zq_forumuser_list", "uid", fakeText(row->lookup("uid")), row)),
           std::move(userInfo));
}

// Update only, so hiding a user who has no row creates none and is still answered with 1.
void IMHandlerStoreFake::hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    calls.push_back("hideUserItemInUserList");
    answer(std::move(delegate),
           fakeNumberResult(
               upsert("zq_user_list", "uid", userId.value_or(""), base::Dictionary::create({{"ustatus", 1}}), true)),
           std::move(userInfo));
}

void IMHandlerStoreFake::resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    calls.push_back("resetUnreadCountInUserList");
    // The column name has no plus suffix, so 0 replaces the count instead of being added to it.
    answer(std::move(delegate),
           fakeNumberResult(upsert("zq_user_list", "uid", userId.value_or(""),
                                   base::Dictionary::create({{"unread_count", 0}}), true)),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveSystemMsg");
    answer(std::move(delegate),
           fakeNumberResult(upsert("zq_group_news", "notice_id", fakeText(row->lookup("notice_id")), row)),
           std::move(userInfo));
}

// Notices are keyed by notice_id but deleted by gid here, so one call removes all notices of the
// group.
void IMHandlerStoreFake::delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    calls.push_back("delSystemMsgByGid");
    answer(std::move(delegate), fakeNumberResult(remove("zq_group_news", "gid", groupId.value_or(""))),
           std::move(userInfo));
}

void IMHandlerStoreFake::saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) {
    calls.push_back("saveInfoToNewFriendList");
    // A null row becomes an empty uid, which upsert() refuses; the uid "0" is refused just below.
    // Both are answered as failures.
    const std::string uid = row ? fakeText(row->lookup("uid")) : "";
    answer(std::move(delegate), fakeNumberResult(uid != "0" && upsert("zq_newfriend_list", "uid", uid, row)),
           std::move(userInfo));
}

// The limit is ignored and every matching row is answered, as an array that is empty when nothing
// matches.
void IMHandlerStoreFake::getNewFriendList(int32_t /*limit*/, const Row& condition, Delegate delegate,
                                          UserInfo userInfo) {
    calls.push_back("getNewFriendList");
    answer(std::move(delegate),
           failing || failingQueries ? base::Value()
                                     : base::Value(rowsWhere("zq_newfriend_list", "uid", condition->lookup("uid"))),
           std::move(userInfo));
}

void IMHandlerStoreFake::batchSaveInfoToContactsList(const Rows& rows, Delegate delegate, UserInfo userInfo) {
    calls.push_back("batchSaveInfoToContactsList");
    for (const auto& element : *rows) {
        if (auto values = element.dictionary())
            upsert("zq_contacts_list", "uid", fakeText(values->lookup("uid")), values);
    }
    answer(std::move(delegate), {}, std::move(userInfo));
}

void IMHandlerStoreFake::batchDeleteInfoToContactsList(const Rows& userIds, Delegate delegate, UserInfo userInfo) {
    calls.push_back("batchDeleteInfoToContactsList");
    // The list holds bare ids, not rows, and they may be text or numbers because they are compared
    // as text.
    for (const auto& id : *userIds)
        remove("zq_contacts_list", "uid", fakeText(id));
    answer(std::move(delegate), {}, std::move(userInfo));
}

void IMHandlerStoreFake::saveMsgInBackGround(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items,
                                             Delegate delegate, UserInfo userInfo) {
    using Item = ZQCIMDBMessageGroupMsgCacheItem;
    calls.push_back("saveMsgInBackGround");
    // The batch is recorded even when it is empty or the store is failing, so tests can check what
    // was sent apart from what was written. The reference stays valid because nothing else is
    // added to batches during the loop.
    auto& batch = batches.emplace_back();
    // This has to be read before the delegate is moved into answer(). A delegate that was never
    // set and one already destroyed both count as none.
    batchHasDelegate.push_back(!delegate.expired());
    // cacheType indexes both arrays, so their order must follow its values: group, user, forum
    // user.
    static const char* const kMessageTables[] = {"zq_groupmsg_", "zq_usermsg_", "zq_forumusermsg_"};
    static const char* const kListTables[] = {"zq_group_list", "zq_user_list", "zq_forumuser_list"};
    for (const auto& item : items) {
        if (!item)
            continue;
        batch.push_back(item);
        // Messages go to the chat's own table under their recordId, while list rows use the chat's
        // id as key. A list item marked Update changes an existing row but does not create one.
        if (item->tableType == Item::MessageTable)
            upsert(fakeMessageTable(kMessageTables[item->cacheType], item->chatObjId), "recordId",
                   fakeText(item->param->lookup("recordId")), item->param);
        else
            upsert(kListTables[item->cacheType], item->cacheType == Item::Group ? "gid" : "uid", item->chatObjId,
                   item->param, item->operType == Item::Update);
    }
    // Success is an empty array here, not the number 1 of the single writes. The results of the
    // separate upserts are not reported.
    answer(std::move(delegate), failing ? base::Value() : base::Value(base::Array::create()), std::move(userInfo));
}

} // namespace zqtest
