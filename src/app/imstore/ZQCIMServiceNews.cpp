// The facade's group news, contacts and new-friend requests.
#include "app/imstore/ZQCIMService.h"

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMServiceTasks.h"

#include "mxp/core/MXPLog.h"

namespace tasks = ZQCIMServiceTasks;

namespace {

// Both news readers pass this to run() as the converter for their query result. A result that
// holds no array becomes an empty array, so the delegate gets an array either way and cannot tell
// such a result from one without rows.
base::Value newsItems(const base::Value& result) {
    if (!result.array())
        return base::Value(base::Array::create());
    return base::Value(ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::GroupNews)->arrayFromItemList(result));
}

// The presence test comes first because the later tests dereference the optional. A missing uid,
// "" and "0" are rejected, while "42" passes; callers dereference the uid themselves once this
// returns true.
bool isListRowUid(const std::optional<std::string>& uid) {
    return uid && !uid->empty() && *uid != "0";
}

} // namespace

// Group news.

void ZQCIMService::saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo) {
    // notice_id is the one required column because it is also the match key: saving the same
    // notice twice updates its row instead of adding a second one.
    auto noticeId = tasks::textOf(row, "notice_id");
    if (!noticeId)
        return refuse(delegate, userInfo);
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kGroupNews, row, tasks::where("notice_id", *noticeId)),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getApplySystemMsg(int32_t limit, Delegate delegate, UserInfo userInfo) {
    // Type 1 is not among newsKinds(), so a row returned here does not also appear in
    // getNewsSystemMsg(). The 1 after the sort column is the order, and the limit follows it.
    run(tasks::rows(ZQCIMDB::kGroupNews, tasks::where("msg_type", int64_t{1}), std::nullopt, base::Value("notice_id"),
                    1, limit),
        kPriority, std::move(delegate), std::move(userInfo), newsItems);
}

void ZQCIMService::getNewsSystemMsg(int32_t limit, Delegate delegate, UserInfo userInfo) {
    // The condition value is an array here, so a row qualifies when its msg_type is one of the
    // listed kinds: 107 is included, 1 is not.
    run(tasks::rows(ZQCIMDB::kGroupNews, tasks::where("msg_type", tasks::newsKinds()), std::nullopt,
                    base::Value("notice_id"), 1, limit),
        kPriority, std::move(delegate), std::move(userInfo), newsItems);
}

void ZQCIMService::setContentState(int64_t state, const Id& msgId, Delegate delegate, UserInfo userInfo) {
    if (!msgId)
        return refuse(delegate, userInfo, "msgId is nil");
    // notice_id is part of the written row as well as the condition, because a notice that has no
    // row yet is inserted from this dictionary and needs its key.
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(
            ZQCIMDB::kGroupNews, base::Dictionary::create({{"notice_id", *msgId}, {"content_state", state}}),
            tasks::where("notice_id", *msgId)),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::setUnreadApplyCountToRead(Delegate delegate, UserInfo userInfo) {
    // The second argument holds the new values and the third the condition: rows with msg_type 1
    // and content_state 0 get content_state 1. Swapping the two would turn read rows back into
    // unread ones.
    run(ZQCDBTaskConfig::updateConfigTableName(
            ZQCIMDB::kGroupNews, tasks::where("content_state", int64_t{1}),
            base::Dictionary::create({{"msg_type", int64_t{1}}, {"content_state", int64_t{0}}})),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::setUnreadNewsCountToRead(Delegate delegate, UserInfo userInfo) {
    // Makes the same change of content_state from 0 to 1, but the condition is limited to
    // newsKinds(), so unread applications keep their state.
    run(ZQCDBTaskConfig::updateConfigTableName(
            ZQCIMDB::kGroupNews, tasks::where("content_state", int64_t{1}),
            base::Dictionary::create({{"msg_type", tasks::newsKinds()}, {"content_state", int64_t{0}}})),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delSystemMsg(const Id& msgId, Delegate delegate, UserInfo userInfo) {
    // The id must be present before it is dereferenced for the condition, since a delete config
    // without a condition covers the whole table, as delAllGroupNews() uses it.
    if (!msgId)
        return refuse(delegate, userInfo, "msgId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupNews, tasks::where("notice_id", *msgId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId)
        return refuse(delegate, userInfo, "gid is nil");
    // One gid can match many rows, so news and applications of the group go together. The group's
    // own row in the group list is left to delAllGroupInfo().
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupNews, tasks::where("gid", *groupId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delAllGroupNews(Delegate delegate, UserInfo userInfo) {
    // The null condition matches every row, so join applications are removed along with the news.
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupNews, nullptr), kPriority, std::move(delegate),
        std::move(userInfo));
}

void ZQCIMService::delAllGroupInfo(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId)
        return refuse(delegate, userInfo);
    // The two deletes share one gid and go out as one batch, so the delegate and userInfo are
    // handed over once for the pair.
    runBatch({ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupNews, tasks::where("gid", *groupId)),
              ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kGroupList, tasks::where("gid", *groupId))},
             false, kPriority, std::move(delegate), std::move(userInfo));
}

// Contacts.

void ZQCIMService::getContactsList(Delegate delegate, UserInfo userInfo) {
    // No limit is passed, so the default 0 of rows() applies, and the sort order is 0 where the
    // news queries use 1.
    run(tasks::rows(ZQCIMDB::kContactsList, nullptr, std::nullopt, base::Value("ufirstletter"), 0), kPriority,
        std::move(delegate), std::move(userInfo), [](const base::Value& result) -> base::Value {
            // Without an array the converter returns an empty Value, not the empty array that
            // newsItems() gives, so a receiver must check the type before it reads items.
            if (!result.array())
                return {};
            return base::Value(
                ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::Contacts)->arrayFromItemList(result));
        });
}

void ZQCIMService::saveInfoToContactsList(const Row& row, Delegate delegate, UserInfo userInfo) {
    auto uid = tasks::textOf(row, "uid");
    if (!isListRowUid(uid)) {
        // value_or supplies a text for a missing uid, because this branch is also reached when the
        // optional is empty and must not be dereferenced.
        MXP_WARNING(-1, "uid is error %@", uid.value_or("(null)"));
        return refuse(delegate, userInfo);
    }
    // The uid is the match key, so saving a contact again updates the row already stored for that
    // user.
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kContactsList, row, tasks::where("uid", *uid)),
        kPriority, std::move(delegate), std::move(userInfo));
}

// Despite the name, it works on kContactsList, the same table that saveInfoToContactsList() fills.
void ZQCIMService::delRowInForumContactsList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kContactsList, tasks::where("uid", *userId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::batchSaveInfoToContactsList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                               UserInfo userInfo) {
    if (!rowsIn || rowsIn->empty())
        return refuse(delegate, userInfo);
    std::vector<tasks::Config> configs;
    for (size_t at = 0; at < rowsIn->count(); ++at) {
        // An entry that is not a dictionary gives a null row, for which textOf() returns no uid.
        // It is then skipped like an entry with a bad uid, and the other entries are still saved.
        auto row = (*rowsIn)[at].dictionary();
        auto uid = tasks::textOf(row, "uid");
        if (!isListRowUid(uid))
            continue;
        configs.push_back(
            ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kContactsList, row, tasks::where("uid", *uid)));
        // The position counts input entries, so the flag is true just for a config built from the
        // last of them: three valid rows give false, false, true.
        configs.back()->sync = at + 1 == rowsIn->count();
    }
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::batchDeleteInfoToContactsList(const std::shared_ptr<base::Array>& uids, Delegate delegate,
                                                 UserInfo userInfo) {
    if (!uids || uids->empty())
        return refuse(delegate, userInfo);
    std::vector<tasks::Config> configs;
    for (size_t at = 0; at < uids->count(); ++at) {
        // string() yields a null pointer for an element that holds no string, so the pointer is
        // tested before its text is compared.
        const auto* uid = (*uids)[at].string();
        if (!uid || uid->empty() || *uid == "0")
            continue;
        configs.push_back(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kContactsList, tasks::where("uid", *uid)));
        configs.back()->sync = at + 1 == uids->count();
    }
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

// New friends.

void ZQCIMService::saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo) {
    auto uid = tasks::textOf(row, "uid");
    // Applies the same uid rule as the contacts, since the uid is the match key of this table too.
    if (!isListRowUid(uid)) {
        MXP_WARNING(-1, "uid is error %@", uid.value_or("(null)"));
        return refuse(delegate, userInfo);
    }
    run(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kNewFriendList, row, tasks::where("uid", *uid)),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::batchInsertNewFriendsToNewFriendList(const std::shared_ptr<base::Array>& rowsIn, Delegate delegate,
                                                        UserInfo userInfo) {
    if (!rowsIn || rowsIn->empty())
        return refuse(delegate, userInfo);
    std::vector<tasks::Config> configs;
    for (const auto& entry : *rowsIn) {
        auto row = entry.dictionary();
        auto uid = tasks::textOf(row, "uid");
        // An entry without a uid text is dropped without failing the batch. The configs keep their
        // default sync value here.
        if (uid && !uid->empty())
            configs.push_back(ZQCDBTaskConfig::insertOrUpdateConfigTableName(ZQCIMDB::kNewFriendList, row,
                                                                             tasks::where("uid", *uid)));
    }
    runBatch(std::move(configs), false, kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getNewFriendList(int32_t limit, const Row& condition, Delegate delegate, UserInfo userInfo) {
    // The caller's condition goes to the query unchanged, and no converter is given, so the
    // delegate receives the rows as the query returns them, sorted by utimestamp.
    run(tasks::rows(ZQCIMDB::kNewFriendList, condition, std::nullopt, base::Value("utimestamp"), 1, limit), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::updateNewFriendInfo(const base::Value& row, Delegate delegate, UserInfo userInfo) {
    auto values = row.dictionary();
    // A value that is not a dictionary yields null here, and textOf() turns that into a missing
    // uid, so one check covers both cases.
    auto uid = tasks::textOf(values, "uid");
    if (!uid)
        return refuse(delegate, userInfo);
    // This is a plain update, not an insert-or-update: a uid that matches no stored row adds none.
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kNewFriendList, values, tasks::where("uid", *uid)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::deleteNewFriendInfo(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId)
        return refuse(delegate, userInfo, "userId is nil");
    run(ZQCDBTaskConfig::deleteConfigTableName(ZQCIMDB::kNewFriendList, tasks::where("uid", *userId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::clearNewFriendUnRead(Delegate delegate, UserInfo userInfo) {
    // The second argument is the new value and the null condition selects every row, so all
    // requests count as seen afterwards.
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kNewFriendList, tasks::where("unread", "0"), nullptr),
        kPriority, std::move(delegate), std::move(userInfo));
}
