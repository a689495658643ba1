// The facade's message tables: one per conversation, paged by record id.
#include "app/imstore/ZQCIMService.h"

#include "app/database/ZQCDBTask.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMServiceTasks.h"
#include "app/items/ZQCIMMsgItem.h"

#include "mxp/core/MXPLog.h"

namespace {

// These words select the family of message tables, so changing one would make the code look for
// other tables than those already on file.
constexpr const char* kGroupKind = "group";
constexpr const char* kUserKind = "user";
constexpr const char* kForumKind = "forum";

// An id that names a message table: decimal, at most 19 digits. Anything else
// is refused like a missing one.
bool isMessageTableId(const ZQCIMService::Id& id) {
    return id && ZQCIMDB::isTableId(*id);
}

// Private and forum-account chats: also never "0".
bool isPeerId(const ZQCIMService::Id& id) {
    return isMessageTableId(id) && *id != "0";
}

// Ties a read, update or delete to one message.
std::shared_ptr<base::Dictionary> byRecord(const std::string& recordId) {
    return base::Dictionary::create({{"recordId", recordId}});
}

// The cursor is exclusive: fromRecordId 120 asks for records below 120, so passing the lowest id
// already received continues without repeating it. The value -1 drops the condition, which gives a
// first page with no upper bound. The operator is part of the key, as in recordId<.
ZQCDBTaskConfig::Config pageQuery(const char* kind, const std::string& id, const std::string& fromRecordId,
                                  int32_t limit, int32_t order) {
    auto condition = fromRecordId == "-1" ? nullptr : base::Dictionary::create({{"recordId<", fromRecordId}});
    return ZQCDBTaskConfig::queryConfigDynamicTableType(kind, id, ZQCDBTaskConfig::Rows, std::nullopt, limit,
                                                        std::nullopt, order, base::Value("recordId"),
                                                        std::move(condition));
}

// Builds the function that turns raw rows into message items, handing the parser the conversation
// id under extraKey. emptyWhenMissing settles what a result without an array gives: an empty list
// for group and private pages, nothing for forum pages.
ZQCIMService::Transform itemsOf(int parserKind, const char* extraKey, std::string id, bool emptyWhenMissing) {
    // The id is moved into the function, but extraKey is kept as a bare pointer and must outlive
    // the query; the callers pass string literals.
    return [parserKind, extraKey, id = std::move(id), emptyWhenMissing](const base::Value& rows) -> base::Value {
        if (!rows.array())
            return emptyWhenMissing ? base::Value(base::Array::create()) : base::Value();
        auto parser = ZQCIMDBParserFactory::parserByType(parserKind);
        return base::Value(parser->arrayFromItemList(rows, *base::Dictionary::create({{extraKey, id}})));
    };
}

} // namespace

// The common path of the message saves. The id is checked because it names the table, and the
// recordId because the update is matched on it; a message that fails either check is refused
// before any task is made.
void ZQCIMService::saveMessage(const char* kind, const Id& id, const Row& msgInfo, bool insertOnly, Delegate delegate,
                               UserInfo userInfo) {
    const auto recordId = ZQCIMServiceTasks::textOf(msgInfo, "recordId");
    // Compared as text, because == on two char pointers would compare addresses.
    const bool group = std::string_view(kind) == kGroupKind;
    // A group needs only a table id, so group 0 is accepted, while a private or forum peer must
    // not be 0. The group's recordId is tested here too, so that one reason covers both.
    if (group ? (!isMessageTableId(id) || !recordId) : !isPeerId(id)) {
        if (group)
            return refuse(delegate, userInfo, "grouId or recordID is nil");
        // Just the wording of the log depends on these branches; they all end in the refusal
        // below.
        if (insertOnly || std::string_view(kind) == kForumKind)
            MXP_WARNING(-1, "userId is nil userid(%@) recordid(%@)", id.value_or("(null)"),
                        recordId.value_or("(null)"));
        else if (!id)
            MXP_WARNING(-1, "userId is nil");
        else if (id->empty())
            MXP_WARNING(-1, "userId is empty");
        else if (*id == "0")
            MXP_WARNING(-1, "userId can not be zero");
        else
            MXP_WARNING(-1, "userId is nil");
        return refuse(delegate, userInfo);
    }
    // Only private and forum saves can still arrive here without a recordId, as a group without
    // one has already been refused.
    if (!recordId) {
        if (insertOnly || std::string_view(kind) == kForumKind)
            MXP_WARNING(-1, "userId is nil userid(%@) recordid(%@)", *id, "(null)");
        return refuse(delegate, userInfo);
    }
    // insertOnly skips the match on recordId. Otherwise, saving record 120 twice leaves one row,
    // with the second save updating the first.
    auto config = insertOnly
                      ? ZQCDBTaskConfig::insertConfigDynamicTableType(kind, *id, msgInfo)
                      : ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(kind, *id, msgInfo, byRecord(*recordId));
    // The sender hears "saved" only once the row is on disk.
    config->sync = true;
    run(std::move(config), kPriority, std::move(delegate), std::move(userInfo));
}

// Both ids are dereferenced without a check, so callers must have refused missing ones first.
void ZQCIMService::getMessagePage(const char* kind, const Id& id, const Id& fromRecordId, int32_t limit, int32_t order,
                                  Transform transform, Delegate delegate, UserInfo userInfo) {
    run(pageQuery(kind, *id, *fromRecordId, limit, order), kPriority, std::move(delegate), std::move(userInfo),
        std::move(transform));
}

void ZQCIMService::saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    saveMessage(kGroupKind, groupId, msgInfo, false, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    saveMessage(kUserKind, userId, msgInfo, false, std::move(delegate), std::move(userInfo));
}

// Differs from saveMsgToUser in making a plain insert, so it is for messages not stored yet.
void ZQCIMService::insertMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    saveMessage(kUserKind, userId, msgInfo, true, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo) {
    saveMessage(kForumKind, userId, msgInfo, false, std::move(delegate), std::move(userInfo));
}

// Three overloads share this name: a cursor with a limit gives a page of parsed items, a recordId
// gives one raw row, and a message type gives the raw rows of that type. The argument types alone
// pick between them, so a record id passed as an integer selects the type query.
void ZQCIMService::getMsgInGroup(const Id& groupId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                 UserInfo userInfo) {
    if (!isMessageTableId(groupId) || !fromRecordId)
        return refuse(delegate, userInfo, "grouId or fromRecordId is nil");
    getMessagePage(kGroupKind, groupId, fromRecordId, limit, 1,
                   itemsOf(ZQCIMDBParserFactory::GroupMsg, "groupId", *groupId, true), std::move(delegate),
                   std::move(userInfo));
}

void ZQCIMService::getMsgInUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                UserInfo userInfo) {
    if (!isMessageTableId(userId) || !fromRecordId)
        return refuse(delegate, userInfo, "userId or fromRecordId is nil");
    getMessagePage(kUserKind, userId, fromRecordId, limit, 1,
                   itemsOf(ZQCIMDBParserFactory::UserMsg, "userId", *userId, true), std::move(delegate),
                   std::move(userInfo));
}

// Gives the same page as getMsgInUser, with the peer's stored read_last_id_in set on its items.
// Both queries travel in one merged batch, so the delegate hears a single answer.
void ZQCIMService::getMsgInUserWithReadMsgLastID(const Id& userId, const Id& fromRecordId, int32_t limit,
                                                 Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId) || !fromRecordId)
        return refuse(delegate, userInfo, "userId or fromRecordId is nil");
    auto mark = ZQCDBTaskConfig::queryConfigTableName(ZQCIMDB::kUserList, ZQCDBTaskConfig::Rows,
                                                      std::vector<std::string>{"read_last_id_in"}, 0, std::nullopt, 0,
                                                      base::Value(), base::Dictionary::create({{"uid", *userId}}));
    auto transform = [uid = *userId](const base::Value& merged) -> base::Value {
        auto entries = merged.array();
        // A missing or empty merged answer gives nothing, whereas a conversation without messages
        // gives an empty list.
        if (!entries || entries->empty())
            return {};
        // Entry 0 is the page and entry 1 the mark, in the order runBatch gets them below, so the
        // two places must change together. Passing true matters as well: it turns a missing page
        // into an empty array, which the loop below needs.
        auto items = itemsOf(ZQCIMDBParserFactory::UserMsg, "userId", uid, true)((*entries)[0]);
        if (entries->count() > 1) {
            auto mark = ZQCIMServiceTasks::firstRowOf((*entries)[1]);
            const auto lastRead = mark ? ZQCDBStatement::textOf(*mark, "read_last_id_in") : std::nullopt;
            if (lastRead && !lastRead->empty()) {
                // The same mark goes on the items without any comparison: if it is 340, messages
                // 338 and 345 both carry 340, and whoever reads them decides which count as read.
                for (const auto& entry : *items.array())
                    if (auto item = entry.objectAs<ZQCIMMsgItem>())
                        item->lastReadMsgId = lastRead;
            }
        }
        return items;
    };
    runBatch({pageQuery(kUserKind, *userId, *fromRecordId, limit, 1), std::move(mark)}, true, kPriority,
             std::move(delegate), std::move(userInfo), std::move(transform));
}

// A result without rows answers nothing here, where group and private pages answer an empty list,
// so callers must handle both.
void ZQCIMService::getMsgInForumUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                     UserInfo userInfo) {
    if (!isMessageTableId(userId) || !fromRecordId)
        return refuse(delegate, userInfo, "userId or fromRecordId is nil");
    getMessagePage(kForumKind, userId, fromRecordId, limit, 1,
                   itemsOf(ZQCIMDBParserFactory::ForumUserMsg, "userId", *userId, false), std::move(delegate),
                   std::move(userInfo));
}

// Differs from getMsgInForumUser in passing order 0 in place of 1; the cursor still keeps to
// records below fromRecordId.
void ZQCIMService::getMsgOrderAscInForumUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                             UserInfo userInfo) {
    if (!isMessageTableId(userId) || !fromRecordId)
        return refuse(delegate, userInfo, "userId or fromRecordId is nil");
    getMessagePage(kForumKind, userId, fromRecordId, limit, 0,
                   itemsOf(ZQCIMDBParserFactory::ForumUserMsg, "userId", *userId, false), std::move(delegate),
                   std::move(userInfo));
}

namespace {

// The limit of 1 caps the answer at a single row, still wrapped in a list unless the caller adds
// firstRow.
ZQCDBTaskConfig::Config recordQuery(const char* kind, const std::string& id, const std::string& recordId) {
    return ZQCDBTaskConfig::queryConfigDynamicTableType(kind, id, ZQCDBTaskConfig::Rows, std::nullopt, 1, std::nullopt,
                                                        0, base::Value("recordId"), byRecord(recordId));
}

// There is no cursor, so this cannot be paged by record id. The type is widened to 64 bits to form
// an integer value for the condition.
ZQCDBTaskConfig::Config typeQuery(const char* kind, const std::string& id, int32_t msgType) {
    return ZQCDBTaskConfig::queryConfigDynamicTableType(kind, id, ZQCDBTaskConfig::Rows, std::nullopt, 0, std::nullopt,
                                                        0, base::Value("recordId"),
                                                        base::Dictionary::create({{"msgtype", int64_t{msgType}}}));
}

} // namespace

void ZQCIMService::getMsgInGroup(const Id& groupId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(groupId) || !recordId)
        return refuse(delegate, userInfo, "grouId or recordId is nil");
    run(recordQuery(kGroupKind, *groupId, *recordId), kPriority, std::move(delegate), std::move(userInfo),
        ZQCIMServiceTasks::firstRow);
}

// No firstRow is applied, so the answer is a list of at most one row, where the group and forum
// versions answer the row itself.
void ZQCIMService::getMsgInUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId) || !recordId)
        return refuse(delegate, userInfo, "userId or recordId is nil");
    run(recordQuery(kUserKind, *userId, *recordId), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getMsgInForumUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId) || !recordId)
        return refuse(delegate, userInfo, "userId or recordId is nil");
    run(recordQuery(kForumKind, *userId, *recordId), kPriority, std::move(delegate), std::move(userInfo),
        ZQCIMServiceTasks::firstRow);
}

void ZQCIMService::getMsgInGroup(const Id& groupId, int32_t msgType, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(groupId))
        return refuse(delegate, userInfo, "grouId is nil");
    run(typeQuery(kGroupKind, *groupId, msgType), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getMsgInUser(const Id& userId, int32_t msgType, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId))
        return refuse(delegate, userInfo, "userid is nil");
    run(typeQuery(kUserKind, *userId, msgType), kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getMsgInForumUser(const Id& userId, int32_t msgType, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId))
        return refuse(delegate, userInfo, "userId is nil");
    run(typeQuery(kForumKind, *userId, msgType), kPriority, std::move(delegate), std::move(userInfo));
}

// byRecord limits the delete to one message; with a null condition, as in delAllMsg, the same call
// would empty the table. The group's list row keeps its unread count and last content.
void ZQCIMService::delMsgInGroup(const Id& groupId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(groupId) || !recordId)
        return refuse(delegate, userInfo, "grouId or recordId is nil");
    run(ZQCDBTaskConfig::deleteConfigDynamicTableType(kGroupKind, *groupId, byRecord(*recordId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delMsgInUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId) || !recordId)
        return refuse(delegate, userInfo, "userId or recordId is nil");
    run(ZQCDBTaskConfig::deleteConfigDynamicTableType(kUserKind, *userId, byRecord(*recordId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delMsgInForumUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(userId) || !recordId)
        return refuse(delegate, userInfo, "userId or recordId is nil");
    run(ZQCDBTaskConfig::deleteConfigDynamicTableType(kForumKind, *userId, byRecord(*recordId)), kPriority,
        std::move(delegate), std::move(userInfo));
}

// Clears a conversation in three writes: empty its message table, hide its row in the list and
// zero the row's unread count. The row itself stays, last_content included. listTable and listKey
// must fit the kind, as nothing here compares them: gid goes with the group list, uid with the
// other two.
void ZQCIMService::delAllMsg(const char* kind, const Id& id, const char* listTable, const char* listKey,
                             Delegate delegate, UserInfo userInfo) {
    if (!isMessageTableId(id))
        return refuse(delegate, userInfo, std::string_view(kind) == kGroupKind ? "grouId is nil" : "userId is nil");
    const bool group = std::string_view(kind) == kGroupKind;
    // Makes a new dictionary on each call, so the two updates do not share one condition object.
    auto where = [&] {
        return base::Dictionary::create({{listKey, *id}});
    };
    // The merged entries follow this order: messages, then status, then unread count.
    runBatch({ZQCDBTaskConfig::deleteConfigDynamicTableType(kind, *id, nullptr),
              ZQCDBTaskConfig::updateConfigTableName(
                  listTable, base::Dictionary::create({{group ? "gstatus" : "ustatus", int64_t{1}}}), where()),
              ZQCDBTaskConfig::updateConfigTableName(
                  listTable, base::Dictionary::create({{"unread_count", int64_t{0}}}), where())},
             // Merged, the answer carries each write's flag: a caller can tell
             // a cleared history from one the file did not take.
             true, kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delAllMsgInGroup(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    delAllMsg(kGroupKind, groupId, ZQCIMDB::kGroupList, "gid", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delAllMsgInUser(const Id& userId, Delegate delegate, UserInfo userInfo) {
    delAllMsg(kUserKind, userId, ZQCIMDB::kUserList, "uid", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::delAllMsgInForumUser(const Id& userId, Delegate delegate, UserInfo userInfo) {
    delAllMsg(kForumKind, userId, ZQCIMDB::kForumUserList, "uid", std::move(delegate), std::move(userInfo));
}

// Updates stored messages and inserts none, so a recordId unknown to the table adds no row.
// Entries without a recordId are skipped, since their update could not be tied to one message. As
// with the saves, an id of 0 is refused.
void ZQCIMService::batchUpdateMsgToForumUser(const Id& userId, const std::shared_ptr<base::Array>& dataArr,
                                             Delegate delegate, UserInfo userInfo) {
    if (!isPeerId(userId) || !dataArr || dataArr->empty())
        return refuse(delegate, userInfo);
    std::vector<ZQCDBTaskConfig::Config> configs;
    for (const auto& entry : *dataArr) {
        auto row = entry.dictionary();
        auto recordId = ZQCIMServiceTasks::textOf(row, "recordId");
        if (recordId && !recordId->empty())
            configs.push_back(
                ZQCDBTaskConfig::updateConfigDynamicTableType(kForumKind, *userId, row, byRecord(*recordId)));
    }
    // Runs at kBulkPriority, where the single-message calls use kPriority, and unlike saveMessage
    // it sets no sync flag on its writes.
    runBatch(std::move(configs), false, kBulkPriority, std::move(delegate), std::move(userInfo));
}
