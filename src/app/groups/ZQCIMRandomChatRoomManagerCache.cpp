// The room manager's message cache: what a room said before its chat screen
// showed it, kept from the start event on, with the topic card after it.
#include "app/groups/ZQCIMRandomChatRoomManager.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <cstdio>

// Looking up with operator[] creates an empty list for a room not seen before, so a filled id
// gives a non-null pointer, and null means the id is missing or empty. The pointer goes into
// msgCache_ and dies when mergeMsgChatMsgDataSource clears the map.
std::vector<std::shared_ptr<ZQCIMMsgItem>>*
ZQCIMRandomChatRoomManager::getMsgArrayFromCache(const std::optional<std::string>& groupId) {
    if (!ZQCGroupSafeValues::filled(groupId))
        return nullptr;
    return &msgCache_[*groupId];
}

// Gives the position of the first start event, or -1 for an unusable id, an unknown room or a list
// without one. It uses find, so asking about a room doesn't add an entry for it.
int64_t ZQCIMRandomChatRoomManager::getRandomRoomStartMsgItemIndex(const std::optional<std::string>& groupId) {
    if (!ZQCGroupSafeValues::filled(groupId))
        return -1;
    const auto found = msgCache_.find(*groupId);
    if (found == msgCache_.end())
        return -1;
    const auto& messages = found->second;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (ZQCIMChatMsgUtility::getSysEventId(messages[i]) == kStartEventId)
            return static_cast<int64_t>(i);
    }
    return -1;
}

// Drops what precedes the start event, so that event ends up first; without one the whole list
// goes. With the start at index 2 of five messages, the first two are erased and three stay.
void ZQCIMRandomChatRoomManager::clearGarbageMsgs(const std::optional<std::string>& groupId) {
    auto* messages = getMsgArrayFromCache(groupId);
    if (!messages || messages->empty())
        return;
    const int64_t start = getRandomRoomStartMsgItemIndex(groupId);
    if (start < 0)
        messages->clear();
    else
        messages->erase(messages->begin(), messages->begin() + start);
}

void ZQCIMRandomChatRoomManager::saveMsg(const std::shared_ptr<ZQCIMMsgItem>& message,
                                         const std::optional<std::string>& groupId) {
    auto* messages = getMsgArrayFromCache(groupId);
    if (!messages || !message)
        return;
    // This has to run before the comparison below, which reads the message's record id.
    ZQCIMChatMsgUtility::changeMsgItemRecorId(message);
    // Only a start event joining a non-empty list needs this cleanup. Other messages go straight
    // to the insertion, even when no start event has arrived yet.
    if (!messages->empty() && ZQCIMChatMsgUtility::getSysEventId(message) == kStartEventId) {
        // If no start event is cached, this empties the list, so what came before the new one is
        // lost on purpose. Otherwise the cached one moves to the front and the lookup below finds
        // it at index 0.
        clearGarbageMsgs(groupId);
        const int64_t start = getRandomRoomStartMsgItemIndex(groupId);
        if (start >= 0) {
            const auto& old = (*messages)[static_cast<size_t>(start)];
            // One start event stays: the one with the larger record id.
            if (ZQCGroupSafeValues::filled(old->recordId)) {
                if (!ZQCGroupSafeValues::filled(message->recordId) ||
                    base::longLongValue(*message->recordId) < base::longLongValue(*old->recordId))
                    return;
            }
            // Reached when the old event has no record id, or when the new id is equal or larger:
            // old 40 gives way to new 40 or 41, while new 39 was turned away above. Nothing may
            // use the reference `old` after this erase.
            messages->erase(messages->begin() + start);
        }
    }
    ZQCIMChatMsgUtility::insertMsgItem(message, messages, true);
}

// Builds the topic card from the title and content stored by the last merge. No title, no start
// message or no message id means no card; missing content only becomes an empty string.
std::shared_ptr<ZQCIMMsgItem>
ZQCIMRandomChatRoomManager::createTopicItem(const std::shared_ptr<ZQCIMMsgItem>& startMessage,
                                            const std::optional<std::string>& groupId) const {
    if (!topicTitle_ || !startMessage || !ZQCGroupSafeValues::filled(startMessage->msgId))
        return nullptr;
    auto card = std::make_shared<ZQCIMMsgItem>();
    card->groupId = groupId;
    card->toUid = "";
    card->userId = "";
    card->content = base::Json::write(base::Value(base::Dictionary::create(
        {{"topic_title", base::Value(*topicTitle_)}, {"topic_content", base::Value(topicContent_.value_or(""))}})));
    char id[24];
    // The card takes the number right after the start event, so a start msgId of "500" gives the
    // card "501" as both record id and message id.
    std::snprintf(id, sizeof id, "%lld", static_cast<long long>(base::longLongValue(*startMessage->msgId) + 1));
    card->recordId = id;
    card->msgId = id;
    card->createTime = startMessage->createTime;
    card->msgType = "-999";
    return card;
}

void ZQCIMRandomChatRoomManager::mergeMsgChatMsgDataSource(const std::optional<std::string>& groupId,
                                                           const std::optional<std::string>& title,
                                                           const std::optional<std::string>& content) {
    // An empty cache returns before the topic is stored, so a repeated call after a merge keeps
    // the earlier title and content.
    if (!ZQCGroupSafeValues::filled(groupId) || msgCache_.empty())
        return;
    topicTitle_ = title;
    topicContent_ = content;
    // After this the list is either empty or begins with the start event, which is why front() can
    // serve as the start message for the card.
    clearGarbageMsgs(groupId);
    auto& messages = msgCache_[*groupId];
    if (!messages.empty()) {
        if (auto card = createTopicItem(messages.front(), groupId)) {
            if (messages.size() < 2)
                messages.push_back(card);
            else
                messages.insert(messages.begin() + 1, card);
        }
        const auto chatInfo = ZQCIMChatInfo::chatInfo(groupId, ZQCIMChatInfo::kChatRoom);
        if (auto object = chatInfo ? chatInfo->formatToDictionary() : nullptr) {
            auto merged = base::Array::create();
            for (const auto& message : messages)
                merged->add(base::Value(message));
            object->set(ZQCIMChatModelManager::kMergeMsgKey, base::Value(merged));
            base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kMergeMsgNotification, object);
        }
    }
    // This drops the lists of other rooms as well, and it happens even if nothing was posted.
    // `messages` refers into the map, so the clearing has to come last.
    msgCache_.clear();
}
