/*
 * Keeps the chat state in memory: five data sources, one per chat type, hold the message lists by
 * chat id along with the known message ids, picture uploads and screen settings. Access by chat
 * goes through getDataSource, and on null the callers do nothing or return an empty result. Keys
 * made of object id, underscore and type carry chats from the background sort to the merge.
 * createIMMsgItemWithContent appends an outgoing message and registers its id, which later lets
 * the merge recognise the server's copy.
 */
#include "app/imchat/ZQCIMGroupMsgModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace imchat = ZQCIMChatMsgSupport;

const std::shared_ptr<ZQCIMGroupMsgModel>& ZQCIMGroupMsgModel::sharedInstance() {
    // The constructor is private, so std::make_shared could not reach it and the instance is made
    // with new. The static is initialised once, on the first call.
    static const std::shared_ptr<ZQCIMGroupMsgModel> instance(new ZQCIMGroupMsgModel());
    return instance;
}

void ZQCIMGroupMsgModel::registerModel() {
    // The factory is given a function that returns the shared instance, so models obtained through
    // it and through sharedInstance share one state.
    ZQCIMModelFactory::registerModel(kModelID, [] { return sharedInstance(); });
}

ZQCIMGroupMsgModel::ZQCIMGroupMsgModel() : ZQCIMBaseModel(kModelID) {
    resetForTesting();
}

// Also gives the sources their types for the constructor: index 0 serves chat type 1 and index 4
// serves type 5. The elements are assigned in place, so source pointers stay valid, but lists
// already handed out are detached from the store.
void ZQCIMGroupMsgModel::resetForTesting() {
    for (size_t index = 0; index < dataSources_.size(); ++index) {
        dataSources_[index] = ZQCIMChatMsgDataSource();
        dataSources_[index].chatType = static_cast<int32_t>(index) + 1;
    }
}

// Callers dereference chatObjId as soon as the result is not null, so they rely on isValidChatInfo
// to reject an info without an object id. The pointer leads into the model's own array and must
// not be deleted.
ZQCIMChatMsgDataSource* ZQCIMGroupMsgModel::getDataSource(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    return ZQCIMChatInfo::isValidChatInfo(chatInfo) ? getDataSourceByTye(chatInfo->chatType) : nullptr;
}

// Type 0 is what parseTypeFromChatInfoKey returns for a key without an underscore; it yields null,
// as does a type no source carries, such as 6.
ZQCIMChatMsgDataSource* ZQCIMGroupMsgModel::getDataSourceByTye(int32_t chatType) {
    if (chatType == 0)
        return nullptr;
    for (auto& source : dataSources_) {
        if (source.chatType == chatType)
            return &source;
    }
    return nullptr;
}

// Object id "88" with type 3 gives "88_3", and a missing id gives "_3". The parsers split at the
// first underscore, so an object id must not contain one: "a_b" would come back as "a".
std::string ZQCIMGroupMsgModel::encodeChatInfoKey(const std::optional<std::string>& objId, int32_t type) {
    return objId.value_or("") + "_" + std::to_string(type);
}

// A key without an underscore is returned whole, because substr accepts npos as a length.
std::string ZQCIMGroupMsgModel::parseObjIdFromChatInfoKey(std::string_view key) {
    return std::string(key.substr(0, key.find('_')));
}

int32_t ZQCIMGroupMsgModel::parseTypeFromChatInfoKey(std::string_view key) {
    const size_t split = key.find('_');
    if (split == std::string_view::npos)
        return 0;
    const std::string_view rest = key.substr(split + 1);
    // Text after a second underscore is ignored, so "88_3_x" still gives type 3.
    return static_cast<int32_t>(base::longLongValue(rest.substr(0, rest.find('_'))));
}

// Asking for a chat's list creates it, so callers should do so only when they have a message to
// add. The reference stays valid while further chats are added, since std::map does not move its
// elements.
ZQCIMMsgList& ZQCIMGroupMsgModel::getArray(const std::optional<std::string>& objId, int32_t type,
                                           ZQCIMPullResult& result) {
    return result.chats[encodeChatInfoKey(objId, type)];
}

// The caller shares ownership of the stored list and sees later merges in it. After clearChatMsg
// an older pointer still works but refers to a list the store no longer updates.
std::shared_ptr<ZQCIMMsgList> ZQCIMGroupMsgModel::getChatMessages(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (!source)
        return nullptr;
    auto& list = source->messages[*chatInfo->chatObjId];
    if (!list)
        list = std::make_shared<ZQCIMMsgList>();
    return list;
}

std::shared_ptr<ZQCIMMsgItem> ZQCIMGroupMsgModel::getLastItem(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    const auto list = getChatMessages(chatInfo);
    if (!list)
        return nullptr;
    // Walks back from the newest row and skips rows without a message id. A message still being
    // sent counts when it was created with a record id, which then serves as its message id.
    for (auto item = list->rbegin(); item != list->rend(); ++item) {
        if (*item && imchat::hasText((*item)->msgId))
            return *item;
    }
    return nullptr;
}

// The source's ids map is shared by the chats of one type, so only entries whose value is this
// chat's object id are removed. Screen settings and picture uploads remain.
void ZQCIMGroupMsgModel::clearChatMsg(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (!source)
        return;
    const std::string& objId = *chatInfo->chatObjId;
    std::erase_if(source->ids, [&](const auto& entry) { return entry.second == objId; });
    source->messages.erase(objId);
}

void ZQCIMGroupMsgModel::clearChatMsgEx(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    clearChatMsg(chatInfo);
    if (auto* source = getDataSource(chatInfo))
        source->picUploadingStatus.clear();
}

// The key joins object id and status with nothing between them, as in "88kVoiceButtonStatus". A
// value that holds nothing is ignored, so this method cannot remove an earlier entry.
void ZQCIMGroupMsgModel::setInformation(const base::Value& value, std::string_view status,
                                        const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (!source || status.empty() || !value.hasValue())
        return;
    source->information[*chatInfo->chatObjId + std::string(status)] = value;
}

base::Value ZQCIMGroupMsgModel::getInformation(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                               std::string_view status) {
    auto* source = getDataSource(chatInfo);
    if (!source)
        return {};
    auto found = source->information.find(*chatInfo->chatObjId + std::string(status));
    return found == source->information.end() ? base::Value() : found->second;
}

// The upload is filed under the message's record id with the chat's object id as its value, which
// is what getPicUploadingStatus returns.
void ZQCIMGroupMsgModel::savePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (source && item && item->recordId)
        source->picUploadingStatus[*item->recordId] = *chatInfo->chatObjId;
}

void ZQCIMGroupMsgModel::deletePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                  const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (source && item && item->recordId)
        source->picUploadingStatus.erase(*item->recordId);
}

std::optional<std::string> ZQCIMGroupMsgModel::getPicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                                     const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (!source || !item || !item->recordId)
        return std::nullopt;
    auto found = source->picUploadingStatus.find(*item->recordId);
    return found == source->picUploadingStatus.end() ? std::nullopt : std::optional(found->second);
}

// The merge consults this map to decide whether an arriving message may already have a row.
void ZQCIMGroupMsgModel::saveId(const std::shared_ptr<ZQCIMMsgItem>& item,
                                const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto* source = getDataSource(chatInfo);
    if (source && item && imchat::hasText(item->msgId))
        source->ids[*item->msgId] = *chatInfo->chatObjId;
}

std::shared_ptr<ZQCIMMsgItem>
ZQCIMGroupMsgModel::createIMMsgItemWithContent(const base::Array& content, const std::string& msgType,
                                               int32_t mediaType, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                               const std::optional<std::string>& recordId,
                                               const std::optional<std::string>& privateGroupId) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->groupId = "0";
    item->toUid = "";
    const int32_t chatType = chatInfo ? chatInfo->chatType : 0;
    // These types address a peer, so the object id becomes the recipient and the group id comes
    // from the caller. Types 1 and 3 use the object id as the group id; anything else keeps "0".
    if (chatType == 2 || chatType == 4 || chatType == 5) {
        item->toUid = chatInfo->chatObjId;
        item->groupId = privateGroupId;
        item->messageType = 205001;
    } else {
        if (chatType == 1 || chatType == 3)
            item->groupId = chatInfo->chatObjId;
        item->messageType = 202001;
    }
    item->content = base::Json::write(base::Value(content.copy()));
    item->sendText = item->content;
    item->userId = ZQCAccountSettings::sharedSettings()->getUserUID();
    item->recordId = recordId;
    // The record id stands in as message id until the server's copy, with its own message id,
    // replaces this row.
    item->msgId = recordId;
    item->style = 1;
    item->duration = "0";
    item->isRead = 2;
    const double now = base::Clock::current().unixTime();
    // Both time fields come from one clock reading. The text keeps six decimals, so 1700000000.5
    // becomes "1700000000.500000", while timeStr is made from whole seconds.
    item->createTime = base::format("%lf", now);
    item->timeStr = NSStringUtils::chatTimestamp(static_cast<int64_t>(now));
    item->sendingStatus =
        mediaType == ZQCIMMsgItem::kMediaChatTipCard ? ZQCIMMsgItem::kStatusLocalCard : ZQCIMMsgItem::kStatusSending;
    item->mediaType = mediaType;
    item->msgType = msgType;

    const auto list = getChatMessages(chatInfo);
    // Without a list the item is still returned, but it is neither shown nor registered.
    if (!list)
        return item;
    // The label must be worked out before the append; afterwards back() would be the item itself.
    ZQCIMChatMsgUtility::canDisplayTimeLabel(item, list->empty() ? nullptr : list->back());
    list->push_back(item);
    saveId(item, chatInfo);
    return item;
}
