/*
 * Applies the answer to a sent message to the list that holds it. handleMessage reads the ids from
 * the request and the answer, works out the chat type, and finds the message by record id. It then
 * updates the status and, on success, the server id and time, moves the message if its record id
 * is out of order, and posts a response notification. The list and the id map of the chat's data
 * source are shared state: the map leads from a message id to its chat and has to follow each
 * change of msgId.
 */
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgError.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

// Send answers of ZQCIMGroupMsgModel: the message's state and server id, its
// place in the list, and the response for the chat it belongs to.

namespace imchat = ZQCIMChatMsgSupport;

namespace {

// Ids are compared as numbers, since as text "9" would beat "10". The result is "0" for a list
// without a positive id.
std::string answerLargestMsgId(const ZQCIMMsgList& list) {
    int64_t largest = 0;
    std::string text = "0";
    for (const auto& item : list) {
        if (item && imchat::idValue(item->msgId) > largest) {
            largest = imchat::idValue(item->msgId);
            text = *item->msgId;
        }
    }
    return text;
}

} // namespace

int32_t ZQCIMGroupMsgModel::chatTypeOfPeerUserType(const std::string& userType) {
    // User types 1 and 2 are official-forum accounts, 3 their broadcasts.
    const int64_t type = base::longLongValue(userType);
    if (type == 1 || type == 2)
        return ZQCIMChatInfo::kChatOfficialAccount;
    if (type == 3)
        return ZQCIMChatInfo::kChatOfficialBroadcast;
    return ZQCIMChatInfo::kChatPrivate;
}

// A private send is classified by the peer's user type. Groups and rooms share one command, so
// there the id map of each is searched, by record id first and by message id only when that has no
// text. 0 means undecided.
int32_t ZQCIMGroupMsgModel::getChatObjMsgTypeByMsg(const std::optional<std::string>& msgId,
                                                   const std::optional<std::string>& recordId,
                                                   const std::string& chatObjId, int32_t sendMessageType,
                                                   const std::optional<std::string>& userType) {
    if (sendMessageType == ZQCIMChatMsgUtility::kPrivateSendCommand)
        return imchat::hasText(userType) ? chatTypeOfPeerUserType(*userType) : 0;
    const auto& key = imchat::hasText(recordId) ? recordId : msgId;
    if (!imchat::hasText(key))
        return 0;
    for (int32_t type : {ZQCIMChatInfo::kChatGroup, ZQCIMChatInfo::kChatRoom}) {
        const auto* source = getDataSourceByTye(type);
        auto found = source->ids.find(*key);
        // The id alone is not enough: if "55" is mapped to chat "7" but the answer concerns chat
        // "9", this source does not match.
        if (found != source->ids.end() && found->second == chatObjId)
            return type;
    }
    return 0;
}

void ZQCIMGroupMsgModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || (message->messageType != ZQCIMChatMsgUtility::kGroupSendCommand &&
                     message->messageType != ZQCIMChatMsgUtility::kPrivateSendCommand))
        return;
    const auto* params = message->reqParm.dictionaryView();
    auto param = [&](std::string_view key) {
        // Going through textOf lets a numeric parameter such as 42 match ids kept as text.
        return params ? imchat::textOf(params->lookup(key)) : std::nullopt;
    };
    std::optional<std::string> recordId, groupId, toUid, msgId, toUserType;
    const auto sent = std::dynamic_pointer_cast<ZQCGroupMsgSendIDL>(message->rspItem);
    if (message->error) {
        recordId = param("recordId");
        groupId = param("groupId");
        toUid = param("toUid");
        msgId = param("msgId");
        toUserType = param("toUserType");
    } else if (std::dynamic_pointer_cast<ZQCIMPersonalMsgSendIDL>(message->rspItem)) {
        recordId = param("recordId");
        groupId = param("groupId");
        toUid = param("toUid");
        toUserType = param("toUserType");
        msgId = sent->msgId;
    } else if (sent) {
        recordId = param("recordId");
        groupId = param("groupId");
        msgId = sent->msgId;
    }
    const auto& chatObjId = message->messageType == ZQCIMChatMsgUtility::kPrivateSendCommand ? toUid : groupId;
    // Also ends the call for an answer that has no error and no known type, as no id was read for
    // it.
    if (!imchat::hasText(chatObjId))
        return;
    const int32_t chatType = getChatObjMsgTypeByMsg(msgId, recordId, *chatObjId, message->messageType, toUserType);
    const auto chatInfo = ZQCIMChatInfo::chatInfo(chatObjId, chatType);
    auto* source = getDataSource(chatInfo);
    if (!source)
        return;
    // Without a list for this chat nothing is changed and nothing is posted.
    auto listed = source->messages.find(*chatObjId);
    if (listed == source->messages.end() || !listed->second)
        return;
    ZQCIMMsgList& list = *listed->second;
    // The list size stands for "not found". The scan runs from the end, so the latest match wins;
    // `index-- > 0` visits 2, 1, 0 for three messages and skips an empty list.
    size_t position = list.size();
    for (size_t index = list.size(); index-- > 0;) {
        if (list[index] && list[index]->recordId && ZQCIMChatMsgUtility::isMySend(list[index], recordId)) {
            position = index;
            break;
        }
    }
    if (position == list.size())
        return;
    const auto item = list[position];

    if (!message->error && sent) {
        // A repeated answer, or one after the pulled copy, changes nothing.
        if (item->sendingStatus == ZQCIMMsgItem::kStatusDelivered)
            return;
        item->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
        // The old id leaves the map before msgId is overwritten; afterwards its key would be lost
        // and a stale entry would remain.
        if (item->msgId)
            source->ids.erase(*item->msgId);
        item->msgId = msgId;
        // The time comes from the local clock at the moment of the answer, and replaces the one
        // the message had before.
        const auto now = static_cast<int64_t>(base::Clock::current().unixTime());
        item->createTime = base::format("%lld", static_cast<long long>(now));
        item->timeStr = NSStringUtils::chatTimestamp(now);
        if (imchat::hasText(item->msgId))
            source->ids[*item->msgId] = *chatObjId;
    } else {
        // Only an error leads here, because an answer with neither error nor `sent` has returned
        // above.
        item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
    }

    bool needReload = false;
    const int64_t ownRecordId = imchat::idValue(item->recordId);
    // Restores ascending record ids once the message is delivered. With 5, 9, 7 and the answer for
    // 9, the next id is smaller: 9 is taken out, the scan from the end finds 7, target becomes 2,
    // and the list reads 5, 7, 9.
    if (position + 1 < list.size() && ownRecordId > imchat::idValue(list[position + 1]->recordId) &&
        item->sendingStatus == ZQCIMMsgItem::kStatusDelivered) {
        list.erase(list.begin() + static_cast<ptrdiff_t>(position));
        size_t target = 0;
        for (size_t index = list.size(); index-- > 0;) {
            if (list[index] && imchat::idValue(list[index]->recordId) < ownRecordId) {
                target = index + 1;
                break;
            }
        }
        list.insert(list.begin() + static_cast<ptrdiff_t>(target), item);
        ZQCIMChatMsgUtility::canDisplayTimeLabel(item, target > 0 ? list[target - 1] : nullptr);
        if (item->mediaType == ZQCIMMsgItem::kMediaPicture)
            item->messageType = message->messageType;
        // The message that moved into the old place has a new predecessor, so its time label is
        // decided again. In the example 7 at index 1 is now compared with 5 instead of 9.
        for (size_t index = position; index < target; ++index)
            ZQCIMChatMsgUtility::canDisplayTimeLabel(list[index], index > 0 ? list[index - 1] : nullptr);
        needReload = true;
    }

    auto response = chatInfo->formatToDictionary();
    if (groupId)
        response->set("groupId", *groupId);
    // Computed after the update, so a server id just assigned is included.
    response->set("lastMsgId", answerLargestMsgId(list));
    if (message->error)
        response->set("error", std::make_shared<ZQCIMChatMsgError>(*message->error));
    response->set("needReload", needReload);
    // The response carries the listed message itself, so receivers see later changes to it too.
    response->set("item", item);
    base::NotificationCenter::defaultCenter().post(std::string(kResponseNotification), response);
}
