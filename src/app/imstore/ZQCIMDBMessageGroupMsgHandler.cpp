/*
 * Turns the blocks of one pull answer into rows for a background save and into notifications. A
 * block's type decides whether its messages are queued as group, private or forum rows, posted to
 * observers, or passed over; a group-list row is then built from the block's last message. Private
 * and forum messages are first gathered by peer, so a peer gets one list row with a summed unread
 * count. Rows collect in a single cache, which is emptied when a run starts, holds the run's
 * handler info, and is written out once after the last block.
 */
#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"

#include "app/imstore/ZQCIMDBParser.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCGroupMsgIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <utility>

namespace {

using Item = ZQCIMDBMessageGroupMsgCacheItem;

// An event message is stored only if its content holds an "eventId", and it does not add to unread
// counts.
constexpr const char* kMsgTypeEvent = "11";
constexpr const char* kMsgTypeReadNotice = "22";
// In a private or forum block, a read notice moves a read position only when its content's
// "eventId" equals this number.
constexpr int64_t kReadNoticeEvent = 22001;

// The log is a function-local static, made on first use and shared by the whole process rather
// than held by the handler.
ZQCIMDBMessageGroupMsgHandler::ArrivalLog& pullArrivalLog() {
    static ZQCIMDBMessageGroupMsgHandler::ArrivalLog log;
    return log;
}

// Missing text counts as 0, so callers for which absence differs from zero must test the optional
// themselves.
int64_t pullInteger(const std::optional<std::string>& text) {
    return text ? base::longLongValue(*text) : 0;
}

// The content object of an event message: the JSON dictionary, or the first
// element of a JSON array when that is one.
std::shared_ptr<base::Dictionary> pullEventContent(const ZQCIMMsgItem& message) {
    if (!message.content)
        return nullptr;
    auto value = base::Json::parse(*message.content);
    if (auto array = value.array())
        return array->empty() ? nullptr : (*array)[0].dictionary();
    return value.dictionary();
}

// Only the presence of "eventId" is tested here, not its value.
bool pullHasEventId(const ZQCIMMsgItem& message) {
    return MXPExtension::stringAtPath(pullEventContent(message), "eventId").has_value();
}

// List elements that are not messages are skipped. A return inside the visitor moves on to the
// next message; it cannot end the walk.
template <class Visit> void eachPulledMessage(const ZQCIMGroupItem& block, Visit visit) {
    // The count is read again each turn: a step may add to the list.
    for (size_t index = 0; block.msgList && index < block.msgList->count(); ++index) {
        if (auto message = (*block.msgList)[index].objectAs<ZQCIMMsgItem>())
            visit(message);
    }
}

// Last means last in list order, not highest message id. If that element is not a message the
// result is nullptr; earlier elements are not tried.
std::shared_ptr<ZQCIMMsgItem> lastPulledMessage(const ZQCIMGroupItem& block) {
    if (!block.msgList || block.msgList->empty())
        return nullptr;
    return (*block.msgList)[block.msgList->count() - 1].objectAs<ZQCIMMsgItem>();
}

// Observers run in a later turn of the main queue, not in the middle of the block loop. The block
// holds the object alive until then but copies only the pointer of the name, which must therefore
// outlive it, as a string constant does.
void postPullLater(const char* name, std::shared_ptr<base::Object> object) {
    base::DispatchQueue::main()->async(
        [name, object = std::move(object)] { base::NotificationCenter::defaultCenter().post(name, object); });
}

} // namespace

ZQCIMDBMessageGroupMsgHandler::ZQCIMDBMessageGroupMsgHandler() : groupMsgCache_(ZQCIMDBMessageGroupMsgCache::create()) {
}

// Returns the log that was set before, so a caller can put it back afterwards.
ZQCIMDBMessageGroupMsgHandler::ArrivalLog ZQCIMDBMessageGroupMsgHandler::setOfficalForumArriveLog(ArrivalLog log) {
    return std::exchange(pullArrivalLog(), std::move(log));
}

// Takes every answer over, even one with no usable result item or with no store. In those cases no
// rows are queued, but the cache still gets the info and the save call.
bool ZQCIMDBMessageGroupMsgHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    auto& cache = *groupMsgCache_;
    // The cache outlives a run, so rows and info of an earlier answer are dropped first. The new
    // info has to be set after both clears.
    cache.clear();
    cache.clearKeepGroupMsg();
    cache.keepGroupMsgForNotify(info);
    // Read once for the run and reset at its end; the unread counts compare senders with it.
    accountId_ = ZQCAccountSettings::sharedSettings()->getUserUID();

    if (auto answer = std::dynamic_pointer_cast<ZQCGroupMsgIDL>(rspItem(info)); answer && store()) {
        const double start = base::Clock::current().absoluteTime();
        for (size_t index = 0; answer->groupMsg && index < answer->groupMsg->count(); ++index) {
            auto block = (*answer->groupMsg)[index].objectAs<ZQCIMGroupItem>();
            // The code below dereferences the group id and type without testing them again, so
            // incomplete blocks must stop here.
            if (!block || !block->groupId || !block->groupType || block->groupType->empty())
                continue;
            const int64_t type = base::longLongValue(*block->groupType);
            switch (type) {
            case 1:
                saveSystemMsg(block);
                break;
            case 6:
            case 30:
                saveUserOrForumMsg(block);
                break;
            // No message rows are queued for this type, but its list row still is, further down.
            case 7:
                break;
            case 8:
                postReplyAtNotification(block);
                break;
            case 14:
            case 15:
                if (auto last = lastPulledMessage(*block))
                    postPullLater(kOperationPushNotification, last);
                break;
            default:
                saveNormalMsg(block, *block->groupId);
                break;
            }
            // Messages from the account itself and events are left out: of five messages, two of
            // them own and one an event from someone else, two are counted.
            int64_t counted = 0;
            eachPulledMessage(*block, [&](const std::shared_ptr<ZQCIMMsgItem>& message) {
                if (message->userId != accountId_ && message->msgType != kMsgTypeEvent)
                    ++counted;
            });
            queueListRow(block, type, counted);
        }
        // Covers sorting and queueing only, since the cache is handed to the database after this
        // point.
        answer->dbCost = base::Clock::current().absoluteTime() - start;
        // An answer without the field turns the setting off.
        ZQCIMSettings::sharedInstance()->setAllowEggs(pullInteger(answer->allowEggs) != 0);
    }
    cache.saveAllCacheToDB();
    cache.clear();
    accountId_.reset();
    return true;
}

// Relies on the caller having checked that there is a store and that the block has a group id. A
// block without a last message gets no list row.
void ZQCIMDBMessageGroupMsgHandler::queueListRow(const std::shared_ptr<ZQCIMGroupItem>& block, int64_t groupType,
                                                 int64_t counted) {
    auto last = lastPulledMessage(*block);
    if (!last)
        return;
    auto parsed = store()->dictionaryFromItem(ZQCIMDBHandlerStore::kGroupListParser, last);
    // The row is changed below, so a copy is taken and the parser's dictionary stays as it was;
    // without a parsed one the row starts empty.
    auto row = parsed ? parsed->copy() : base::Dictionary::create();
    // The block's id replaces whatever the parser set, so the row and its conversation in the
    // cache carry the same id.
    row->set("gid", *block->groupId);
    // For these types the unread key is still written, with 0 whatever was counted. Type 30 is not
    // among them, so its group-list row carries the count although its messages go to the peers'
    // tables.
    const bool quiet = groupType == 6 || groupType == 7 || groupType == 8 || groupType == 14 || groupType == 15;
    row->set("unread_count+", quiet ? 0 : counted);
    if (groupType == 7 || groupType == 14 || groupType == 15)
        row->set("gstatus", "1");
    // Type 7 asks for an update only, while the other types may also insert the row.
    groupMsgCache_->addData(Item::Group, *block->groupId, Item::ListTable,
                            groupType == 7 ? Item::Update : Item::InsertOrUpdate, row, last);
}

void ZQCIMDBMessageGroupMsgHandler::saveNormalMsg(const std::shared_ptr<ZQCIMGroupItem>& block,
                                                  const std::string& groupId) {
    if (!block || !store())
        return;
    eachPulledMessage(*block, [&](const std::shared_ptr<ZQCIMMsgItem>& message) {
        // An event without an id is dropped. One with an id is stored but, unlike other messages,
        // does not mark the group active.
        if (message->msgType == kMsgTypeEvent) {
            if (!pullHasEventId(*message))
                return;
        } else {
            ZQCIMSettings::sharedInstance()->setActive(groupId, true);
        }
        groupMsgCache_->addData(Item::Group, groupId, Item::MessageTable, Item::InsertOrUpdate,
                                store()->dictionaryFromItem(ZQCIMDBHandlerStore::kGroupMsgParser, message), message);
    });
}

// Sorts a block's messages by the other party. List rows are queued only after the walk, when each
// peer's newest message and unread total are known.
void ZQCIMDBMessageGroupMsgHandler::saveUserOrForumMsg(const std::shared_ptr<ZQCIMGroupItem>& block) {
    if (!block)
        return;
    auto privatePeers = base::Dictionary::create();
    auto forumPeers = base::Dictionary::create();
    auto readPositions = base::Dictionary::create();
    auto& settings = *ZQCIMSettings::sharedInstance();
    eachPulledMessage(*block, [&](const std::shared_ptr<ZQCIMMsgItem>& message) {
        if (message->msgType == kMsgTypeEvent && !pullHasEventId(*message))
            return;
        // Read notices end here whatever their event id: they are not stored, not counted as
        // unread, and do not become a peer's newest message.
        if (message->msgType == kMsgTypeReadNotice) {
            auto content = pullEventContent(*message);
            if (content &&
                base::longLongValue(MXPExtension::stringAtPath(content, "eventId", "")) == kReadNoticeEvent) {
                const std::string sender = message->userId.value_or("");
                // Keeps the highest position for each sender: notices with 100, 90 and 120 leave
                // 120. A missing position reads as 0 and cannot replace a known one.
                const int64_t known = base::longLongValue(MXPExtension::stringAtPath(readPositions, sender, ""));
                if (known < pullInteger(message->lastReadMsgId) && message->lastReadMsgId)
                    readPositions->set(sender, *message->lastReadMsgId);
            }
            return;
        }
        auto peer = ZQCIMDBParserUtil::getUserMsgChatCoupleInfo(message.get());
        if (!peer || !peer->userId || peer->userId->empty())
            return;
        const int64_t userType = pullInteger(peer->userType);
        // Types 1 to 3 go to the forum tables. A missing or empty type, or one outside the range
        // such as 4, makes the message private.
        if (peer->userType && !peer->userType->empty() && userType >= 1 && userType <= 3) {
            if (pullArrivalLog())
                pullArrivalLog()(*peer->userId);
            if (userType == 1 || userType == 3) {
                settings.setOfficalForumNewsHidden(false);
                settings.setClickOfficalForum(false);
            }
            saveToForumUserMsg(message, *peer->userId, forumPeers);
            return;
        }
        saveToUserMsg(message, *peer->userId, privatePeers);
        // Only a flag that is present and zero marks a stranger; a message without the flag leaves
        // the setting alone.
        if (message->isFriend && pullInteger(message->isFriend) == 0)
            settings.setClickStranger(false);
    });
    saveInfoToUserList(privatePeers);
    saveInfoToForumUserList(forumPeers);
    // Positions are handed over separately because a sender may have sent nothing but read notices
    // in this block and so have no list row.
    groupMsgCache_->updateLastIdInUserList(readPositions);
}

void ZQCIMDBMessageGroupMsgHandler::saveToUserMsg(const std::shared_ptr<ZQCIMMsgItem>& message,
                                                  const std::string& userId,
                                                  const std::shared_ptr<base::Dictionary>& userListInfo) {
    queuePeerMessage(Item::User, ZQCIMDBHandlerStore::kUserMsgParser, message, userId, userListInfo);
}

void ZQCIMDBMessageGroupMsgHandler::saveToForumUserMsg(const std::shared_ptr<ZQCIMMsgItem>& message,
                                                       const std::string& userId,
                                                       const std::shared_ptr<base::Dictionary>& userListInfo) {
    queuePeerMessage(Item::Forum, ZQCIMDBHandlerStore::kForumUserMsgParser, message, userId, userListInfo);
}

// Queues the message row at once but only updates the peer's summary, from which
// queuePeerListRows() later makes the list row. Without a store neither happens.
void ZQCIMDBMessageGroupMsgHandler::queuePeerMessage(uint64_t cacheType, int32_t parserKind,
                                                     const std::shared_ptr<ZQCIMMsgItem>& message,
                                                     const std::string& userId,
                                                     const std::shared_ptr<base::Dictionary>& userListInfo) {
    if (!store())
        return;
    groupMsgCache_->addData(cacheType, userId, Item::MessageTable, Item::InsertOrUpdate,
                            store()->dictionaryFromItem(parserKind, message), message);
    updateUserListInfoDic(userListInfo, userId, message);
}

// Each peer's entry holds "unread_count", the sum so far, and "msgItem", the message its list row
// will be built from.
void ZQCIMDBMessageGroupMsgHandler::updateUserListInfoDic(const std::shared_ptr<base::Dictionary>& userListInfo,
                                                          const std::string& userId,
                                                          const std::shared_ptr<ZQCIMMsgItem>& message) {
    if (!userListInfo || userId.empty() || !message)
        return;
    auto entry = userListInfo->lookup(userId).dictionary();
    if (!entry) {
        entry = base::Dictionary::create();
        userListInfo->set(userId, entry);
    }
    // Counts only when both the account and the sender are known, so a message without a sender
    // adds nothing.
    if (accountId_ && !accountId_->empty() && message->userId && message->userId != accountId_ &&
        message->msgType != kMsgTypeEvent)
        entry->set("unread_count", entry->lookup("unread_count").int64Value() + 1);
    auto kept = entry->lookup("msgItem").objectAs<ZQCIMMsgItem>();
    // The highest message id wins: ids 10, 12 and 11 keep 12, though all three may count as
    // unread. On equal ids, or when either is missing, the later message in the list replaces the
    // kept one.
    const bool older = kept && kept->msgId && message->msgId &&
                       base::longLongValue(*message->msgId) < base::longLongValue(*kept->msgId);
    if (!older)
        entry->set("msgItem", message);
}

void ZQCIMDBMessageGroupMsgHandler::saveInfoToUserList(const std::shared_ptr<base::Dictionary>& userListInfo) {
    queuePeerListRows(Item::User, userListInfo);
}

void ZQCIMDBMessageGroupMsgHandler::saveInfoToForumUserList(const std::shared_ptr<base::Dictionary>& userListInfo) {
    queuePeerListRows(Item::Forum, userListInfo);
}

void ZQCIMDBMessageGroupMsgHandler::queuePeerListRows(uint64_t cacheType,
                                                      const std::shared_ptr<base::Dictionary>& userListInfo) {
    if (!userListInfo || !store())
        return;
    const bool forum = cacheType == Item::Forum;
    for (const auto& [userId, value] : *userListInfo) {
        auto entry = value.dictionary();
        auto message = entry ? entry->lookup("msgItem").objectAs<ZQCIMMsgItem>() : nullptr;
        if (!message)
            continue;
        // Strangers are told apart among private peers only. They get a different parser, but
        // their rows go to the same user cache.
        const bool stranger = !forum && message->isFriend && pullInteger(message->isFriend) == 0;
        const int32_t parser = forum      ? ZQCIMDBHandlerStore::kForumUserListParser
                               : stranger ? ZQCIMDBHandlerStore::kStrangerListParser
                                          : ZQCIMDBHandlerStore::kUserListParser;
        auto parsed = store()->dictionaryFromItem(parser, message);
        auto row = parsed ? parsed->copy() : base::Dictionary::create();
        row->set("unread_count+", entry->lookup("unread_count").int64Value());
        if (auto peer = ZQCIMDBParserUtil::getUserMsgChatCoupleInfo(message.get()); forum && peer && peer->userType)
            row->set("user_type", *peer->userType);
        // The conversation id is taken from the parsed row, not from the key of the map. A row
        // whose "uid" is missing, empty or zero is not queued.
        const auto uid = MXPExtension::stringAtPath(row, "uid");
        if (uid && !uid->empty() && base::longLongValue(*uid) != 0)
            groupMsgCache_->addData(cacheType, *uid, Item::ListTable, Item::InsertOrUpdate, row, message);
    }
}

// Posts one notification for each message, so a block of three gives three.
void ZQCIMDBMessageGroupMsgHandler::postReplyAtNotification(const std::shared_ptr<ZQCIMGroupItem>& block) {
    if (!block)
        return;
    eachPulledMessage(*block, [](const std::shared_ptr<ZQCIMMsgItem>& message) {
        base::Value content =
            message->content && !message->content->empty() ? base::Json::parse(*message->content) : base::Value();
        // The parsed content moves into the block, which runs after this method has returned. If
        // it is neither a dictionary nor an array, the notification goes out without an object, so
        // observers still learn of the message.
        base::DispatchQueue::main()->async([content = std::move(content)] {
            auto& center = base::NotificationCenter::defaultCenter();
            if (auto dictionary = content.dictionary())
                center.post(kNewReplyAtMessageNotification, dictionary);
            else if (auto array = content.array())
                center.post(kNewReplyAtMessageNotification, array);
            else
                center.post(kNewReplyAtMessageNotification);
        });
    });
}
