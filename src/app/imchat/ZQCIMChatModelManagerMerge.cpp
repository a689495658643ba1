// The manager's merges: pulled blocks into the open chats, a room's own
// messages, and the time their screens hear of them.
#include "app/imchat/ZQCIMChatModelManager.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"

#include "mxp/core/MXPExtensionDate.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

std::shared_ptr<base::Array> arrayOfMsgItems(const ZQCIMMsgList& items) {
    auto array = base::Array::create();
    for (const auto& item : items)
        array->add(item);
    return array;
}

} // namespace

// Queues the pulled blocks on notifyMergeArray_ and starts a merge at once. A message of another
// kind, or one without blocks, leaves the queue untouched.
void ZQCIMChatModelManager::onNewMessages(const base::Notification& notification) {
    auto message = notification.objectAs<ZQCMessageData>();
    auto pulled = message ? std::dynamic_pointer_cast<ZQCGroupMsgIDL>(message->rspItem) : nullptr;
    if (!pulled || !pulled->groupMsg || pulled->groupMsg->empty())
        return;
    for (const auto& block : *pulled->groupMsg)
        notifyMergeArray_->add(block);
    mergeNotifyArray();
}

// Works in three hops: the main thread collects what the preparation needs, modelQuene_ turns the
// blocks into a pull result, and the main thread merges that result through mergePulled, where the
// shown lists may be changed.
void ZQCIMChatModelManager::mergeNotifyArray() {
    if (notifyMergeArray_->empty())
        return;
    // Read before the hop, so the screen is later told the count as it stood when the blocks were
    // handed over.
    const size_t saveStartIndex = currentCount();
    auto blocks = notifyMergeArray_;
    // A fresh array takes the place of the one handed to the queue, so blocks arriving during the
    // preparation gather elsewhere and the two threads never share an array.
    notifyMergeArray_ = base::Array::create();
    auto chatInfos = chatInfoManager_.getSafeAllChatInfos();
    // The store has saved them already; the chats read them when they open.
    if (chatInfos.empty())
        return;
    // The task holds the manager only weakly and carries the generation by value. A reset in the
    // meantime raises generation_, the comparison on the main thread fails, and the prepared
    // result is dropped.
    modelQuene_->async([weak = base::weakFrom(*this), blocks, chatInfos = std::move(chatInfos), saveStartIndex,
                        generation = generation_] {
        auto result = std::make_shared<ZQCIMPullResult>(model().handleAsyncNewNotifyChatMessages(*blocks, chatInfos));
        if (result->empty())
            return;
        base::DispatchQueue::main()->async([weak, result, saveStartIndex, generation] {
            if (auto self = weak.lock(); self && self->generation_ == generation)
                self->mergePulled(*result, saveStartIndex);
        });
    });
}

// Filters a copy, since the prepared result is const. The remaining chats are all merged, but only
// the current chat's screen is told; the others just have their lists brought up to date.
void ZQCIMChatModelManager::mergePulled(const ZQCIMPullResult& prepared, size_t saveStartIndex) {
    // A chat closed while its messages were prepared gets none of them.
    ZQCIMPullResult result = prepared;
    // Entries are keyed by a text that holds both the chat's id and its type, so the identity has
    // to be rebuilt from the two before isOpen can judge it.
    std::erase_if(result.chats, [this](const auto& entry) {
        return !isOpen(ZQCIMChatInfo::chatInfo(ZQCIMGroupMsgModel::parseObjIdFromChatInfoKey(entry.first),
                                               ZQCIMGroupMsgModel::parseTypeFromChatInfoKey(entry.first)));
    });
    const auto& current = chatInfoManager_.currentChatInfo();
    ZQCIMMsgList interest;
    const bool needRefresh = model().mergeNewNotifyChatMessages(result, current, interest);
    const size_t newCount = ZQCIMGroupMsgModel::getNewMsgsCountInChatMessages(result, current);
    // A refresh is reason enough to post even when the current chat gained no message.
    if (!currentIsValid() || (newCount == 0 && !needRefresh))
        return;
    postNewMessages(needRefresh, saveStartIndex, interest);
}

void ZQCIMChatModelManager::onRoomMessages(const base::Notification& notification, bool pushToCache) {
    auto chatInfo = chatInfoOf(notification);
    auto object = notification.objectAs<base::Dictionary>();
    // Only the chat named, and only while it is open.
    if (!isOpen(chatInfo))
        return;
    ZQCIMMsgList items;
    if (const auto* handed = object->lookup(kMergeMsgKey).arrayView()) {
        for (const auto& value : *handed) {
            if (auto item = value.objectAs<ZQCIMMsgItem>())
                items.push_back(item);
        }
    }
    // Numbering has to come before formatMergeDictionary, so that the model formats the items with
    // their final ids and times.
    if (pushToCache)
        numberRoomEndMessages(items, chatInfo);
    if (items.empty())
        return;
    // Has to be read before the merge below, which lengthens the list.
    const size_t saveStartIndex = currentCount();
    auto result = model().formatMergeDictionary(items, chatInfo);
    if (!result || ZQCIMGroupMsgModel::getNewMsgsCountInChatMessages(*result, chatInfo) == 0)
        return;
    const auto& current = chatInfoManager_.currentChatInfo();
    ZQCIMMsgList interest;
    const bool needRefresh = model().mergeNewNotifyChatMessages(*result, current, interest);
    if (!currentIsValid())
        return;
    postNewMessages(needRefresh, saveStartIndex, interest);
}

// Continues the chat's own numbering and overwrites whatever ids, group and time the items
// brought. With a last msgId of "41", two items become "42" and "43"; with no last message, or one
// without an id, they become "1" and "2". Each item's recordId equals its msgId.
void ZQCIMChatModelManager::numberRoomEndMessages(const ZQCIMMsgList& items,
                                                  const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    auto last = model().getLastItem(chatInfo);
    const int64_t start = last && last->msgId ? base::longLongValue(*last->msgId) : 0;
    // The whole batch shares one time, that of the chat's last message, so it does not sort after
    // it by clock. The present time is used only when there is none to take over.
    const std::string createTime =
        last && last->createTime ? *last->createTime : base::format("%lf", MXPExtension::timeIntervalSince1970());
    int64_t next = start;
    for (const auto& item : items) {
        const std::string id = std::to_string(++next);
        item->msgId = id;
        item->groupId = chatInfo->chatObjId;
        item->createTime = createTime;
        item->recordId = id;
    }
}

// Expects a valid current chat, which both callers check first. The unread count is reset before
// the screens are told, and the message change is posted ahead of the system events, which get a
// notification of their own only if there are some.
void ZQCIMChatModelManager::postNewMessages(bool needRefresh, size_t saveStartIndex, const ZQCIMMsgList& interest) {
    const auto& current = chatInfoManager_.currentChatInfo();
    chatMsgStorageAdapter_.resetUnreadCount(current);
    post(kMsgChangedNotification, current,
         base::Dictionary::create({{kInfoKey, "newMsgNotifyInfo"},
                                   {"needRefresh", needRefresh},
                                   {"saveStartIndex", static_cast<int64_t>(saveStartIndex)}}));
    if (!interest.empty())
        post(kInterestSystemMsgNotification, current,
             base::Dictionary::create({{ZQCIMGroupMsgModel::kInterestSysEventKey.data(), arrayOfMsgItems(interest)}}));
}
