/*
 * Ties the open chats to the message model and the chat storage, and speaks to the rest of the app
 * through notifications. Chat notifications carry the identity in their dictionary; the handlers
 * turn it back into a ZQCIMChatInfo, then update chatInfoManager_ or pass the work on to the model
 * or the storage adapter. Loads are asked of the storage for the current chat, with this object as
 * the receiver of the answer. Queries for the last message read the model's list for that same
 * current chat.
 */
#include "app/imchat/ZQCIMChatModelManager.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

ZQCIMGroupMsgModel& ZQCIMChatModelManager::model() {
    return *ZQCIMGroupMsgModel::sharedInstance();
}

const std::shared_ptr<ZQCIMChatModelManager>& ZQCIMChatModelManager::sharedInstance() {
    // Never destroyed: answers and queued preparations may outlive any scope.
    static const auto* const instance = [] {
        // The shared_ptr has to exist before observe runs, because weakFrom needs an object that
        // is already owned; this is why the constructor does not call observe.
        auto* made = new std::shared_ptr<ZQCIMChatModelManager>(new ZQCIMChatModelManager);
        (*made)->observe();
        return made;
    }();
    return *instance;
}

ZQCIMChatModelManager::ZQCIMChatModelManager()
    : modelQuene_(base::DispatchQueue::createSerial("modelQuene")), notifyMergeArray_(base::Array::create()) {
}

ZQCIMChatModelManager::~ZQCIMChatModelManager() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
}

void ZQCIMChatModelManager::observe() {
    chatInfoManager_.setDelegate(base::weakFrom(*this));
    auto& center = base::NotificationCenter::defaultCenter();
    const std::pair<const char*, void (ZQCIMChatModelManager::*)(const base::Notification&)> handlers[] = {
        {ZQCHeartbeatModel::kGetGroupNewMessageNotification, &ZQCIMChatModelManager::onNewMessages},
        {ZQCIMGroupMsgModel::kResponseNotification.data(), &ZQCIMChatModelManager::onSendResponse},
        {kLeaveNotification, &ZQCIMChatModelManager::onChatLeave},
        {kAppearNotification, &ZQCIMChatModelManager::onChatAppear},
        {kDisappearNotification, &ZQCIMChatModelManager::onChatDisappear},
        {kClearAllNotification, &ZQCIMChatModelManager::onChatClearAll},
    };
    for (const auto& [name, handler] : handlers) {
        // The handler pointer is copied into the lambda because the table ends with this method.
        center.addObserverSafely(base::weakFrom(*this), name, nullptr,
                                 [this, handler = handler](const base::Notification& note) { (this->*handler)(note); });
    }
    // Both room notifications share onRoomMessages and differ only in the flag passed to it.
    center.addObserverSafely(base::weakFrom(*this), kMergeMsgNotification, nullptr,
                             [this](const base::Notification& note) { onRoomMessages(note, false); });
    center.addObserverSafely(base::weakFrom(*this), kPushMsgToCacheNotification, nullptr,
                             [this](const base::Notification& note) { onRoomMessages(note, true); });
}

void ZQCIMChatModelManager::resetForTesting() {
    // A fresh manager has no delegate, so it is set again; the chats it replaces go without a call
    // to handleChatInfoClean.
    chatInfoManager_ = ZQCIMChatInfoManager();
    chatInfoManager_.setDelegate(base::weakFrom(*this));
    notifyMergeArray_ = base::Array::create();
    ++generation_;
}

// Loads.

void ZQCIMChatModelManager::loadChatMsgs(const std::shared_ptr<ZQCIMChatInfo>& chatInfo, int32_t step) {
    model().clearChatMsg(chatInfo);
    // formatChatMessage reads the current chat, so it has to be set before the load. Making it
    // current may also drop another chat of its type, which comes back through
    // handleChatInfoClean.
    chatInfoManager_.setCurrentChatInfo(chatInfo);
    formatChatMessage(step);
}

namespace {

// A negative step asks for the default page size; others pass unchanged, so 30 stays 30 and 0
// stays 0.
int32_t pageLimitOfStep(int32_t step) {
    return step < 0 ? ZQCIMChatModelManager::kMessagePageNum : step;
}

} // namespace

void ZQCIMChatModelManager::formatChatMessage(int32_t step) {
    const auto& current = chatInfoManager_.currentChatInfo();
    // Another chat may be current by the time the answer arrives. The dictionary therefore carries
    // the chat's identity, and its method entry tells this load from loadMoreChatMsgs.
    auto userInfo = getNotificationDictionary(current, base::Dictionary::create({{"method", "kFormatChatMessage"}}));
    chatMsgStorageAdapter_.getChatMsgs(current, std::string("-1"), pageLimitOfStep(step), base::weakFrom(*this), userInfo);
}

void ZQCIMChatModelManager::loadMoreChatMsgs(const std::optional<std::string>& recordId, int32_t step) {
    const auto& current = chatInfoManager_.currentChatInfo();
    auto userInfo = getNotificationDictionary(current, base::Dictionary::create({{"method", "kLoadMoreChatMsgs"}}));
    chatMsgStorageAdapter_.getChatMsgs(current, recordId, pageLimitOfStep(step), base::weakFrom(*this), userInfo);
}

// Pass-throughs.

void ZQCIMChatModelManager::saveItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                     const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    chatMsgStorageAdapter_.saveMsg(chatInfo, item);
}

void ZQCIMChatModelManager::saveItemWithDic(const std::shared_ptr<base::Dictionary>& row,
                                            const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    chatMsgStorageAdapter_.saveMsgWithDic(chatInfo, row);
}

void ZQCIMChatModelManager::getUnreadCount(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                           std::weak_ptr<ZQCIMServiceDelegate> delegate,
                                           std::shared_ptr<base::Dictionary> userInfo) {
    chatMsgStorageAdapter_.getUnreadCount(chatInfo, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatModelManager::getPrivateUserMsgGroupId(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                     std::weak_ptr<ZQCIMServiceDelegate> delegate,
                                                     std::shared_ptr<base::Dictionary> userInfo) {
    chatMsgStorageAdapter_.getPrivateUserMsgGroupId(chatInfo, std::move(delegate), std::move(userInfo));
}

void ZQCIMChatModelManager::getChatObjInInfoList(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                 std::weak_ptr<ZQCIMServiceDelegate> delegate,
                                                 std::shared_ptr<base::Dictionary> userInfo) {
    chatMsgStorageAdapter_.getChatObjInInfoList(chatInfo, std::move(delegate), std::move(userInfo));
}

base::Value ZQCIMChatModelManager::getInformation(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                  std::string_view status) {
    return model().getInformation(chatInfo, status);
}

void ZQCIMChatModelManager::savePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                   const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    model().savePicUploadingStatus(item, chatInfo);
}

void ZQCIMChatModelManager::deletePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                     const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    model().deletePicUploadingStatus(item, chatInfo);
}

// Called by chatInfoManager_ for a chat it drops, so that the model's messages for it go as well.
void ZQCIMChatModelManager::handleChatInfoClean(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    model().clearChatMsgEx(chatInfo);
}

void ZQCIMChatModelManager::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    model().handleMessage(message);
}

// The current chat.

std::shared_ptr<ZQCIMMsgList> ZQCIMChatModelManager::messageDataSource() const {
    return currentIsValid() ? model().getChatMessages(chatInfoManager_.currentChatInfo()) : nullptr;
}

// Picks the item with the largest numeric id, not the last in the list. Ids 5, 12, 9 are read from
// the back: 9 is taken, 12 replaces it, 5 does not, and 12 is returned.
std::shared_ptr<ZQCIMMsgItem> ZQCIMChatModelManager::lastItemWhere(bool receivedOnly) const {
    auto list = messageDataSource();
    if (!list)
        return nullptr;
    std::shared_ptr<ZQCIMMsgItem> found;
    // Starting at 0 leaves out items whose id is not above zero.
    int64_t largest = 0;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const auto& item = *it;
        if (!item || !item->msgId || (receivedOnly && item->style != 0))
            continue;
        // Ids are compared as numbers, since as text 9 would rank above 10. The strict test lets
        // the item nearer the end win a tie.
        if (const int64_t id = base::longLongValue(*item->msgId); id > largest) {
            largest = id;
            found = item;
        }
    }
    return found;
}

std::string ZQCIMChatModelManager::lastMsgId() const {
    auto item = lastItemWhere(false);
    // lastItemWhere returns only items that have an id, so it can be read directly.
    return item ? *item->msgId : "0";
}

std::shared_ptr<ZQCIMMsgItem> ZQCIMChatModelManager::lastMsgIdItem() const {
    return lastItemWhere(false);
}

std::shared_ptr<ZQCIMMsgItem> ZQCIMChatModelManager::lastReceivedMsgIdItem() const {
    return lastItemWhere(true);
}

bool ZQCIMChatModelManager::currentIsValid() const {
    return ZQCIMChatInfo::isValidChatInfo(chatInfoManager_.currentChatInfo());
}

size_t ZQCIMChatModelManager::currentCount() const {
    auto list = messageDataSource();
    return list ? list->size() : 0;
}

// A chat can be open without being current: the manager keeps one per type, and that one is
// compared.
bool ZQCIMChatModelManager::isOpen(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) const {
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return false;
    auto open = chatInfoManager_.getChatInfoByType(chatInfo->chatType);
    return open && open->isEqualToChatInfo(chatInfo);
}

// Notifications.

std::shared_ptr<base::Dictionary>
ZQCIMChatModelManager::getNotificationDictionary(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                 const std::shared_ptr<base::Dictionary>& content) {
    // An invalid identity gives no dictionary, so an empty one takes its place and the content
    // still goes out.
    auto dictionary = chatInfo ? chatInfo->formatToDictionary() : nullptr;
    if (!dictionary)
        dictionary = base::Dictionary::create();
    if (content) {
        // Content is written last, so it wins over an identity entry with the same key.
        for (const auto& [key, value] : *content)
            dictionary->set(key, value);
    }
    return dictionary;
}

void ZQCIMChatModelManager::post(const char* name, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                 const std::shared_ptr<base::Dictionary>& content) const {
    base::NotificationCenter::defaultCenter().post(name, getNotificationDictionary(chatInfo, content));
}

// The reverse of getNotificationDictionary: an object that is no dictionary, or lacks the identity
// entries, gives null.
std::shared_ptr<ZQCIMChatInfo> ZQCIMChatModelManager::chatInfoOf(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    return object ? ZQCIMChatInfo::chatInfo(object.get()) : nullptr;
}

void ZQCIMChatModelManager::onChatLeave(const base::Notification& notification) {
    // A null identity needs no test here, as deleteChatInfo ignores it.
    chatInfoManager_.deleteChatInfo(chatInfoOf(notification));
}

void ZQCIMChatModelManager::onChatAppear(const base::Notification& notification) {
    auto chatInfo = chatInfoOf(notification);
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return;
    // A chat that is already current is left alone, so its unread count is not reset again.
    if (const auto& current = chatInfoManager_.currentChatInfo(); current && current->isEqualToChatInfo(chatInfo))
        return;
    chatInfoManager_.setCurrentChatInfo(chatInfo);
    chatMsgStorageAdapter_.resetUnreadCount(chatInfo);
}

void ZQCIMChatModelManager::onChatDisappear(const base::Notification& notification) {
    auto chatInfo = chatInfoOf(notification);
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return;
    // The count is reset on disappearing as well as on appearing; the chat itself stays open until
    // the leave notification or until another of its type replaces it.
    chatMsgStorageAdapter_.resetUnreadCount(chatInfo);
    // chatInfo is valid, so the notification did hold a dictionary and object is not null.
    auto object = notification.objectAs<base::Dictionary>();
    // A status that is absent or has no value leaves what the model holds untouched.
    for (auto status : {ZQCIMGroupMsgModel::kVoiceButtonStatus, ZQCIMGroupMsgModel::kInputTextFieldStatus}) {
        if (const auto* value = object->find(status); value && value->hasValue())
            model().setInformation(*value, status, chatInfo);
    }
}

// Clears the messages only; the chat stays open in chatInfoManager_.
void ZQCIMChatModelManager::onChatClearAll(const base::Notification& notification) {
    auto chatInfo = chatInfoOf(notification);
    if (ZQCIMChatInfo::isValidChatInfo(chatInfo))
        model().clearChatMsgEx(chatInfo);
}

void ZQCIMChatModelManager::onSendResponse(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    auto chatInfo = chatInfoOf(notification);
    const auto& current = chatInfoManager_.currentChatInfo();
    // Answers for other chats are not passed on. A null chatInfo also stops here, since
    // isEqualToChatInfo gives false for it.
    if (!object || !current || !current->isEqualToChatInfo(chatInfo))
        return;
    // The dictionary belongs to the notification, which other observers may read too, so the mark
    // is put on a copy.
    auto content = object->copy();
    content->set(kInfoKey, "ackInfo");
    post(kMsgChangedNotification, current, content);
}
