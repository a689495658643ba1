// The facade's bulk work: background saves of a pulled answer and clearing
// the history of a kind of conversation.
#include "app/imstore/ZQCIMService.h"

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"
#include "app/imstore/ZQCIMServiceTasks.h"

namespace tasks = ZQCIMServiceTasks;
using BgItem = ZQCIMDBMessageGroupMsgCacheItem;

namespace {

// The result is the type part of a per-conversation table, not a whole table name;
// taskConfigForBgSaveItem passes it on together with the conversation's id. An unknown cache type
// gives null, which makes that function return no config.
const char* msgTableNameForBgSaveItem(uint64_t cacheType) {
    switch (cacheType) {
    case BgItem::Group:
        return "group";
    case BgItem::User:
        return "user";
    case BgItem::Forum:
        return "forum";
    default:
        return nullptr;
    }
}

// A list table is shared by the conversations of its kind, so a full table name is returned here,
// and the row is picked later by the chat object's id.
const char* msgListTableNameForBgSaveItem(uint64_t cacheType) {
    switch (cacheType) {
    case BgItem::Group:
        return ZQCIMDB::kGroupList;
    case BgItem::User:
        return ZQCIMDB::kUserList;
    case BgItem::Forum:
        return ZQCIMDB::kForumUserList;
    default:
        return nullptr;
    }
}

// Column that holds the conversation's id in the list table. It has to agree with
// msgListTableNameForBgSaveItem on the cache type, since a null from either one drops the item.
const char* taskConfigConditionForBgSavelistItem(uint64_t cacheType) {
    return cacheType == BgItem::Group ? "gid" : cacheType <= BgItem::Forum ? "uid" : nullptr;
}

// Builds the write of one message row, matched by the recordId found in the values themselves.
// With type "group", chat id 42 and recordId 7, an Update goes to the group table of conversation
// 42 where recordId is 7. A null type, an empty id, a missing recordId or an unknown operation
// gives null, so no write goes out without a target.
tasks::Config taskConfigForBgSaveItem(const tasks::Dict& values, const std::string& chatObjId, const char* type,
                                      uint64_t operType) {
    auto recordId = tasks::textOf(values, "recordId");
    if (!type || chatObjId.empty() || !recordId)
        return nullptr;
    switch (operType) {
    case BgItem::InsertOrUpdate:
        return ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(type, chatObjId, values,
                                                                     tasks::where("recordId", *recordId));
    case BgItem::Update:
        return ZQCDBTaskConfig::updateConfigDynamicTableType(type, chatObjId, values,
                                                             tasks::where("recordId", *recordId));
    // A delete needs just the recordId; the other values are not passed on.
    case BgItem::Delete:
        return ZQCDBTaskConfig::deleteConfigDynamicTableType(type, chatObjId, tasks::where("recordId", *recordId));
    default:
        return nullptr;
    }
}

// Builds the write of one list row. The row is matched by chatObjId under the key column, so the
// item's id decides which row changes, even if the values carry an id of their own.
tasks::Config taskConfigForBgSavelistItem(const tasks::Dict& values, const std::string& chatObjId, const char* table,
                                          uint64_t operType, const char* key) {
    if (!table || !key || chatObjId.empty())
        return nullptr;
    switch (operType) {
    case BgItem::InsertOrUpdate:
        return ZQCDBTaskConfig::insertOrUpdateConfigTableName(table, values, tasks::where(key, chatObjId));
    case BgItem::Update:
        return ZQCDBTaskConfig::updateConfigTableName(table, values, tasks::where(key, chatObjId));
    case BgItem::Delete:
        return ZQCDBTaskConfig::deleteConfigTableName(table, tasks::where(key, chatObjId));
    default:
        return nullptr;
    }
}

} // namespace

// Turns each usable item into one config and keeps the input order, so an insert and a later
// delete of the same row stay in that order. An item that can't be mapped is dropped without
// stopping the others: five items, one of them with an unknown operation, give four configs.
std::vector<tasks::Config>
ZQCIMService::convertMsgBgItems2TaskConfigs(const std::vector<std::shared_ptr<BgItem>>& items) {
    std::vector<tasks::Config> configs;
    for (const auto& item : items) {
        if (!item || item->chatObjId.empty())
            continue;
        tasks::Config config;
        // A table type other than these two leaves config null, and the check below skips the
        // item.
        if (item->tableType == BgItem::MessageTable)
            config = taskConfigForBgSaveItem(item->param, item->chatObjId, msgTableNameForBgSaveItem(item->cacheType),
                                             item->operType);
        else if (item->tableType == BgItem::ListTable)
            config = taskConfigForBgSavelistItem(item->param, item->chatObjId,
                                                 msgListTableNameForBgSaveItem(item->cacheType), item->operType,
                                                 taskConfigConditionForBgSavelistItem(item->cacheType));
        if (config)
            configs.push_back(std::move(config));
    }
    return configs;
}

// An empty batch is still handed to runBatch together with the delegate. Items dropped in the
// conversion are not reported to it.
void ZQCIMService::saveMsgInBackGround(const std::vector<std::shared_ptr<BgItem>>& items, Delegate delegate,
                                       UserInfo userInfo) {
    auto configs = convertMsgBgItems2TaskConfigs(items);
    // The batch's rows and the cursors in it are committed together before
    // the answer: a pull reported stored is on disk.
    if (!configs.empty())
        configs.back()->sync = true;
    runBatch(std::move(configs), true, kBulkPriority, std::move(delegate), std::move(userInfo));
}

namespace {

// Makes one delete per row, with no condition, so it is aimed at the conversation's whole table
// and not at chosen messages. The key names the id in the rows: gid for groups, uid for the other
// kinds. Null rows give an empty list.
std::vector<tasks::Config> emptyTables(const char* type, const char* key, const std::shared_ptr<base::Array>& rowsIn) {
    std::vector<tasks::Config> configs;
    if (!rowsIn)
        return configs;
    for (const auto& entry : *rowsIn) {
        auto id = tasks::textOf(entry.dictionary(), key);
        // A row without its id gives no table; the others are still emptied.
        if (id)
            configs.push_back(ZQCDBTaskConfig::deleteConfigDynamicTableType(type, *id, nullptr));
    }
    return configs;
}

// What a conversation row holds once its messages are gone. Just these three columns are written,
// so the row itself stays in the list; the time becomes -1, not 0.
tasks::Dict blankSummary() {
    return base::Dictionary::create({{"last_content", ""}, {"last_content_time", "-1"}, {"unread_count", "0"}});
}

} // namespace

// Empties message tables and leaves the group list alone: last content and unread count stay as
// they were, unlike in clearHistory. Of each row, just the gid is read.
void ZQCIMService::batchDeleteAllGroupMsgWithGroupIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rowsIn,
                                                                  Delegate delegate, UserInfo userInfo) {
    runBatch(emptyTables("group", "gid", rowsIn), false, kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::batchDeleteAllUserMsgWithUserIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rowsIn,
                                                                Delegate delegate, UserInfo userInfo) {
    runBatch(emptyTables("user", "uid", rowsIn), false, kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::batchDeleteAllForumUserMsgWithUserIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rowsIn,
                                                                     Delegate delegate, UserInfo userInfo) {
    runBatch(emptyTables("forum", "uid", rowsIn), false, kPriority, std::move(delegate), std::move(userInfo));
}

// Issues the deletes, then the blank summary, then, for groups, the delete of the news. The
// delegate goes with the last request alone, so the caller gets one answer and not one per step.
void ZQCIMService::clearHistory(const char* kind, const char* key, const char* listTable,
                                const std::shared_ptr<base::Array>& rowsIn, bool withNews, Delegate delegate,
                                UserInfo userInfo) {
    // The summary update below is not limited to the given rows. Without this check an empty list
    // would empty no message table and still blank the summaries.
    if (!rowsIn || rowsIn->empty())
        return refuse(delegate, userInfo);
    runBatch(emptyTables(kind, key, rowsIn), false, kPriority, {}, nullptr);
    auto summary = ZQCDBTaskConfig::updateConfigTableName(listTable, blankSummary(), nullptr);
    if (withNews) {
        // This step carries no delegate because the news delete after it does; userInfo is
        // likewise moved just once, into the last request.
        run(std::move(summary), kPriority, {}, nullptr);
        run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupNews, nullptr), kPriority, std::move(delegate),
            std::move(userInfo));
        return;
    }
    // The names are compared as text, since equal names need not share a pointer. Of the lists
    // cleared here, the forum one asks for sync, and the flag must be set before the config is
    // moved away.
    summary->sync = std::string_view(listTable) == ZQCIMDB::kForumUserList;
    run(std::move(summary), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::clearGroupMsgHistoryWithGroupList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                                     UserInfo userInfo) {
    clearHistory("group", "gid", ZQCIMDB::kGroupList, rowsIn, true, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::clearUserMsgHistoryWithUserList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                                   UserInfo userInfo) {
    clearHistory("user", "uid", ZQCIMDB::kUserList, rowsIn, false, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::clearForumUserMsgHistoryWithUserList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                                        UserInfo userInfo) {
    clearHistory("forum", "uid", ZQCIMDB::kForumUserList, rowsIn, false, std::move(delegate), std::move(userInfo));
}
