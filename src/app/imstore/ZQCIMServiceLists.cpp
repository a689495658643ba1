// The facade's conversation lists: groups (and the aggregate and counters
// rows), private chats and official-forum accounts.
#include "app/imstore/ZQCIMService.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMServiceTasks.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringNumbers.h"

namespace tasks = ZQCIMServiceTasks;

namespace {

// The number is checked as well as the text, so 0 and 000 are both turned away, along with a
// missing or empty uid. saveInfoToForumUserList makes its own test, on the text alone.
bool isUsableUid(const std::optional<std::string>& uid) {
    return uid && !uid->empty() && base::longLongValue(*uid) != 0;
}

} // namespace

// Group list.

void ZQCIMService::saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo) {
    // The gid is both a column of the row and the key the write is matched on: a stored row with
    // that gid is updated, otherwise a new one is inserted. Without it there is nothing to match,
    // so the request is refused.
    auto gid = tasks::textOf(row, "gid");
    if (!gid)
        return refuse(delegate, userInfo, "gid is nil");
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kGroupList, row, tasks::where("gid", *gid)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// Rows without a gid are dropped and the rest are still written: of three rows with gids 5, none
// and 8, two writes go out. A missing array leaves the batch empty and is not refused, unlike a
// missing gid in the single save.
void ZQCIMService::batchSaveInfoToGroupList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                            UserInfo userInfo) {
    std::vector<tasks::Config> configs;
    if (rowsIn) {
        for (const auto& entry : *rowsIn) {
            auto row = entry.dictionary();
            if (auto gid = tasks::textOf(row, "gid"))
                configs.push_back(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kGroupList, row,
                                                                                 tasks::where("gid", *gid)));
        }
    }
    // The false asks for an unmerged answer; getMsgInUserWithReadMsgLastID passes true there to
    // receive one entry per task.
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

// The null condition applies the values to the whole group list and not to one group, so pass only
// columns that should become the same in all rows. An empty dictionary would leave the update with
// nothing to set, hence the refusal.
void ZQCIMService::saveAllInfoToGroupList(const Row& values, Delegate delegate, UserInfo userInfo) {
    if (!values || values->empty())
        return refuse(delegate, userInfo);
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kGroupList, values, nullptr), kPriority, std::move(delegate),
        std::move(userInfo));
}

// Resets the three columns in all groups but keeps the rows, so gid, gtype and gstatus survive.
// The numbers are written as text here, while resetUnreadCountInGroupList writes an integer 0.
void ZQCIMService::invalidateAllInfoToGroupList(Delegate delegate, UserInfo userInfo) {
    saveAllInfoToGroupList(
        base::Dictionary::create({{"last_content", ""}, {"last_content_time", "-1"}, {"unread_count", "0"}}),
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getGroupList(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kGroupList), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getGroupIdAndLastMsgId(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kGroupList, nullptr, std::vector<std::string>{"gid", "last_msgid"}), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kGroupList, condition), kPriority, std::move(delegate), std::move(userInfo));
}

// Same query as getMutiGroupInGroupList; firstRow then reduces the list to one row before the
// delegate hears it. No order is given, so use a condition that matches a single group.
void ZQCIMService::getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kGroupList, condition), kPriority, std::move(delegate), std::move(userInfo),
        tasks::firstRow);
}

// Touches unread_count only, so a group hidden by hideGroupInGroupList stays hidden.
void ZQCIMService::resetUnreadCountInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId)
        return refuse(delegate, userInfo, "grouId is nil");
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kGroupList, tasks::where("unread_count", int64_t{0}),
                                               tasks::where("gid", *groupId)),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Hiding is a flag and not a delete: the row stays, and getGroupList still returns it because it
// does not filter on gstatus. Readers have to look at that column themselves.
void ZQCIMService::hideGroupInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId)
        return refuse(delegate, userInfo, "grouId is nil");
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kGroupList, tasks::where("gstatus", int64_t{1}),
                                               tasks::where("gid", *groupId)),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Removes the list row alone; the group's messages sit in a table of their own, which
// delAllMsgInGroup clears.
void ZQCIMService::delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId)
        return refuse(delegate, userInfo, "grouId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupList, tasks::where("gid", *groupId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// One call can remove several groups, since the match is on gtype and not on gid. An empty type is
// refused separately because it is still a text and would otherwise go into the condition.
void ZQCIMService::delRowInGroupListByGroupType(const Id& groupType, Delegate delegate, UserInfo userInfo) {
    if (!groupType)
        return refuse(delegate, userInfo, "grouId is nil");
    if (groupType->empty())
        return refuse(delegate, userInfo, "groupType is not allow empty");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupList, tasks::where("gtype", *groupType)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// Runs an Exists query on the group list with no columns, order or condition, so the delegate gets
// the answer to that and not a list of rows.
void ZQCIMService::queryLastTask(Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::queryConfigTableName(ZQCIMDB::kGroupList, ZQCDBTaskConfig::Exists, std::nullopt, 0,
                                              std::nullopt, 0, base::Value(), nullptr),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo) {
    getMsgGroupId(std::move(delegate), std::move(userInfo), ZQCIMServiceDBHandlerFactory::PrivateGid);
}

void ZQCIMService::getForumMsgGroupId(Delegate delegate, UserInfo userInfo) {
    getMsgGroupId(std::move(delegate), std::move(userInfo), ZQCIMServiceDBHandlerFactory::ForumGid);
}

// Looks for the aggregate's group id in the cache under the account's uid, then falls back to the
// group list table. The delegate hears nothing when there is no uid or the type is unknown, 0 when
// the table has no such row, an empty text when rows exist but none has a gid, and otherwise the
// gid.
void ZQCIMService::getMsgGroupId(Delegate delegate, UserInfo userInfo, int64_t type) {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!uid || uid->empty())
        return refuse(delegate, userInfo);
    auto cached = dbHandlerManager_->queryResultFromCache(base::Value(*uid), type);
    // refuse doubles as the direct answer here: it carries the cached id as the result, and no
    // database task is started.
    if (const auto* text = cached.string(); text && !text->empty())
        return refuse(delegate, userInfo, nullptr, cached);
    // The cache type and the stored gtype are separate numbers: type 1 looks for gtype 6, and type
    // 2 for gtype 30.
    const char* gtype = type == ZQCIMServiceDBHandlerFactory::PrivateGid ? "6"
                        : type == ZQCIMServiceDBHandlerFactory::ForumGid ? "30"
                                                                         : nullptr;
    if (!gtype)
        return refuse(delegate, userInfo);
    // The uid is copied so that the id is cached under the account that asked, even if another one
    // is current when the rows arrive. The weak reference keeps a pending query from prolonging
    // the service's life; if the service is gone, the id is still returned and just the caching is
    // skipped.
    auto transform = [weak = base::weakFrom(*this), uid = *uid, type](const base::Value& result) -> base::Value {
        // The 0 for an empty list is not cached, so the next call asks the table again and can
        // find an aggregate created meanwhile.
        auto list = result.array();
        if (!list || list->empty())
            return base::Value("0");
        std::string last;
        for (const auto& entry : *list) {
            auto row = entry.dictionary();
            last = tasks::textOf(row, "gid").value_or("");
            // Rows without a gid are passed over: an empty gid followed by 77 gives 77, which is
            // cached, while a lone empty gid ends the loop and returns the empty text uncached.
            if (last.empty())
                continue;
            // The cache belongs to the main thread, so this function has to run there.
            if (auto self = weak.lock())
                self->dbHandlerManager_->updateQueryResultToCache(base::Value(last), base::Value(uid), type);
            return base::Value(last);
        }
        return base::Value(last);
    };
    run(tasks::rows(ZQCIMDB::kGroupList, tasks::where("gtype", gtype), std::vector<std::string>{"gid"}), kPriority,
        std::move(delegate), std::move(userInfo), std::move(transform));
}

// Private conversations.

void ZQCIMService::saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    auto uid = tasks::textOf(row, "uid");
    if (!isUsableUid(uid)) {
        MXP_WARNING(-1, "uid is error %@", uid.value_or("(null)"));
        return refuse(delegate, userInfo);
    }
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kUserList, row, tasks::where("uid", *uid)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// Plain inserts, without the match on uid that saveInfoToUserList makes, so this is meant for rows
// the table does not hold yet. Rows with an unusable uid are dropped without a warning.
void ZQCIMService::batchInsertToUserList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                         UserInfo userInfo) {
    std::vector<tasks::Config> configs;
    if (rowsIn) {
        for (const auto& entry : *rowsIn) {
            auto row = entry.dictionary();
            if (isUsableUid(tasks::textOf(row, "uid")))
                configs.push_back(ZQCDBTaskConfig::insertConfigTableName(ZQCIMDB::kUserList, row));
        }
    }
    // Calling back() on an empty vector is undefined, and the vector is empty when no row had a
    // usable uid. Only the last write of the batch carries the flag.
    if (!configs.empty())
        configs.back()->sync = true;
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

// There is no condition, so friends and strangers alike get the values.
void ZQCIMService::saveAllInfoToUserList(const Row& values, Delegate delegate, UserInfo userInfo) {
    if (!values || values->empty())
        return refuse(delegate, userInfo);
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kUserList, values, nullptr), kPriority, std::move(delegate),
        std::move(userInfo));
}

// friend_type 1 leaves out the strangers, who share this table under friend_type 0;
// getAllFromUserList does not filter.
void ZQCIMService::getUserList(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("friend_type", int64_t{1})), kPriority, std::move(delegate),
        std::move(userInfo));
}

void ZQCIMService::getAllFromUserList(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kUserList), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getUserItemInUserList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kUserList, condition), kPriority, std::move(delegate), std::move(userInfo),
        tasks::firstRow);
}

namespace {

// Sets a single column for one uid in whichever list table is named, so private and forum methods
// can share it. It only updates: a uid missing from the list gets no new row.
ZQCIMServiceTasks::Config updateByUid(const char* table, const char* column, base::Value value,
                                      const std::string& uid) {
    return ZQCDBTaskConfig::updateConfigTableName(table, tasks::where(column, std::move(value)),
                                                  tasks::where("uid", uid));
}

} // namespace

void ZQCIMService::resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(updateByUid(ZQCIMDB::kUserList, "unread_count", int64_t{0}, *userId), kPriority, std::move(delegate),
        std::move(userInfo));
}

// Changes ustatus alone. The unread count keeps its value, so a caller that wants it cleared also
// calls resetUnreadCountInUserList.
void ZQCIMService::hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(updateByUid(ZQCIMDB::kUserList, "ustatus", int64_t{1}, *userId), kPriority, std::move(delegate),
        std::move(userInfo));
}

// The conversation's messages are kept in another table and are not removed with the row;
// delAllMsgInUser clears those.
void ZQCIMService::delRowInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kUserList, tasks::where("uid", *userId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// Matches uid 0, which saveInfoToUserList and batchInsertToUserList do not accept for new rows.
void ZQCIMService::deleteZeroUidRowFromUList(Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kUserList, tasks::where("uid", "0")), kPriority,
        std::move(delegate), std::move(userInfo));
}

namespace {

// Reduces a query's rows to the bare text of one column, so the delegate gets the id itself and
// not a dictionary, or nothing when there is no such text. The column name is moved into the
// returned function, which may run after the caller has returned.
ZQCIMService::Transform columnOfFirstRow(std::string column) {
    return [column = std::move(column)](const base::Value& result) -> base::Value {
        auto row = tasks::firstRowOf(result);
        auto text = tasks::textOf(row, column);
        return text ? base::Value(*text) : base::Value();
    };
}

} // namespace

// Reads the mark that updateLastIdInUserList writes. The other direction, read_last_id_out, is
// read by loadReportReadMsgLastID and written by updateReportLastMsgID; the two columns must not
// be mixed up.
void ZQCIMService::loadReceiveReadMsgLastID(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId || userId->empty())
        return refuse(delegate, userInfo);
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("uid", *userId), std::vector<std::string>{"read_last_id_in"}),
        kPriority, std::move(delegate), std::move(userInfo), columnOfFirstRow("read_last_id_in"));
}

void ZQCIMService::loadReportReadMsgLastID(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId || userId->empty())
        return refuse(delegate, userInfo);
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("uid", *userId), std::vector<std::string>{"read_last_id_out"}),
        kPriority, std::move(delegate), std::move(userInfo), columnOfFirstRow("read_last_id_out"));
}

// Overwrites the stored id without comparing, so writing 340 and then 300 leaves 300. Callers have
// to keep the ids in order.
void ZQCIMService::updateReportLastMsgID(const Id& msgId, const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!msgId || msgId->empty() || !userId || userId->empty())
        return refuse(delegate, userInfo);
    run(updateByUid(ZQCIMDB::kUserList, "read_last_id_out", *msgId, *userId), kPriority, std::move(delegate),
        std::move(userInfo));
}

// The dictionary maps a uid to a last id, and each usable pair becomes its own update: with 12
// mapped to 340 and 15 to an empty text, uid 12 gets 340 and uid 15 keeps its old mark.
void ZQCIMService::updateLastIdInUserList(const Row& lastIds, Delegate delegate, UserInfo userInfo) {
    if (!lastIds)
        return refuse(delegate, userInfo);
    std::vector<tasks::Config> configs;
    for (const auto& [uid, value] : *lastIds) {
        auto id = ZQCDBStatement::textOf(*lastIds, uid);
        if (!uid.empty() && id && !id->empty())
            configs.push_back(updateByUid(ZQCIMDB::kUserList, "read_last_id_in", *id, uid));
    }
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

// Sorted by last_content_time and answered as a list; no firstRow is applied, so a caller after
// the top entry takes it from the list.
void ZQCIMService::getRecentlyStrangerMsg(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("friend_type", int64_t{0}), std::nullopt,
                    base::Value("last_content_time"), 1),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getAllStrangerMsgListIds(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("friend_type", int64_t{0}), std::vector<std::string>{"uid"}),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Strangers are rows of the user list, so the three stranger methods here simply pass on. None of
// them checks friend_type: given a friend's uid, they act on the friend's row.
void ZQCIMService::resetUnreadCountInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    resetUnreadCountInUserList(userId, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::hideStrangerInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    hideUserItemInUserList(userId, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delRowInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    delRowInUserList(userId, std::move(delegate), std::move(userInfo));
}

// Matched on friend_type and not on uid, so a single write hides the strangers and leaves friends
// as they were.
void ZQCIMService::hideAllStrangerInList(Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kUserList, tasks::where("ustatus", int64_t{1}),
                                               tasks::where("friend_type", int64_t{0})),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Reads the separate stranger table, not the friend_type 0 rows of the user list that the methods
// above work on. No order is set, so the limit alone does not promise the latest entries.
void ZQCIMService::loadStrangerMsgLimit(int32_t limit, Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kStrangerList, nullptr, std::nullopt, base::Value(), 0, limit), kPriority,
        std::move(delegate), std::move(userInfo));
}

// The null condition empties the stranger table; strangers held in the user list are not touched.
void ZQCIMService::delStrangerList(Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kStrangerList, nullptr), kPriority, std::move(delegate),
        std::move(userInfo));
}

// Official-forum accounts.

void ZQCIMService::saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo) {
    auto uid = tasks::textOf(row, "uid");
    if (!uid || uid->empty() || *uid == "0") {
        MXP_WARNING(-1, "uid is error %@", uid.value_or("(null)"));
        return refuse(delegate, userInfo);
    }
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kForumUserList, row, tasks::where("uid", *uid)),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Without a condition, the one group id goes into the gid column of the whole forum list and not
// of a single account.
void ZQCIMService::saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::updateConfigTableName(
            ZQCIMDB::kForumUserList, tasks::where("gid", groupId ? base::Value(*groupId) : base::Value()), nullptr),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::saveAllInfoToForumUserList(const Row& values, Delegate delegate, UserInfo userInfo) {
    if (!values || values->empty())
        return refuse(delegate, userInfo);
    // The flag has to be set before the config is moved into run. The matching updates of the
    // group list and the user list do not set it.
    auto config = ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kForumUserList, values, nullptr);
    config->sync = true;
    run(std::move(config), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getForumUserList(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kForumUserList), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getForumUserItemInForumUserList(const Row& condition, Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kForumUserList, condition), kPriority, std::move(delegate), std::move(userInfo),
        tasks::firstRow);
}

// The operator is part of the key: user_type!= asks for rows whose type is not 2, the counterpart
// of getOutOfficialForumMsg, which asks for type 2. Both answer a list sorted by
// last_content_time.
void ZQCIMService::getRecentlyOfficalForumMsg(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kForumUserList, tasks::where("user_type!=", "2"), std::nullopt,
                    base::Value("last_content_time"), 1),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getOutOfficialForumMsg(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kForumUserList, tasks::where("user_type", "2"), std::nullopt,
                    base::Value("last_content_time"), 1),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Answers the first row as a dictionary holding user_type, and not the bare text that the
// columnOfFirstRow queries give.
void ZQCIMService::getOfficialForumUserType(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId || userId->empty())
        return refuse(delegate, userInfo);
    run(tasks::rows(ZQCIMDB::kForumUserList, tasks::where("uid", *userId), std::vector<std::string>{"user_type"}),
        kPriority, std::move(delegate), std::move(userInfo), tasks::firstRow);
}

void ZQCIMService::resetUnreadCountInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(updateByUid(ZQCIMDB::kForumUserList, "unread_count", int64_t{0}, *userId), kPriority, std::move(delegate),
        std::move(userInfo));
}

// Also sets ustatus to 1, the value hideForumUserItemInForumUserList writes, so this hides the
// accounts as well as clearing their counts.
void ZQCIMService::resetAllUnreadCountInForumUserList(Delegate delegate, UserInfo userInfo) {
    run(ZQCDBTaskConfig::updateConfigTableName(
            ZQCIMDB::kForumUserList, base::Dictionary::create({{"unread_count", int64_t{0}}, {"ustatus", int64_t{1}}}),
            nullptr),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::hideForumUserItemInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(updateByUid(ZQCIMDB::kForumUserList, "ustatus", int64_t{1}, *userId), kPriority, std::move(delegate),
        std::move(userInfo));
}

// Removes the account's list row only; its messages stay until delAllMsgInForumUser clears them.
void ZQCIMService::delRowInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kForumUserList, tasks::where("uid", *userId)), kPriority,
        std::move(delegate), std::move(userInfo));
}
