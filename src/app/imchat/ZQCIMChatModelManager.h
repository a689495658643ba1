#pragma once

#include "app/imchat/ZQCIMChatInfoDelegate.h"
#include "app/imchat/ZQCIMChatInfoManager.h"
#include "app/imchat/ZQCIMChatMsgStorageAdapter.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class DispatchQueue;
class Notification;
} // namespace base
class ZQCIMChatInfo;
class ZQCIMGroupMsgModel;
class ZQCIMMsgItem;
struct ZQCIMPullResult;
struct ZQCMessageData;

// The chat screens' one entry to the messages of the open chats: loads pages
// from the IM store into the group message model's shown lists, creates and
// deletes messages, merges pulled and room messages into the open chats,
// relays send answers and collects a chat's pictures. Every answer reaches
// the screens as a notification whose object is the chat's two-entry
// identity plus what changed; screens act only on their own chat.
//
// Main thread, but for the preparation of pulled blocks on "modelQuene".
class ZQCIMChatModelManager final : public ZQCIMServiceDelegate,
                                    public ZQCIMChatInfoDelegate,
                                    public base::SharedRoot {
public:
    // Observed.
    static constexpr const char* kLeaveNotification = "ZQCIMChatLeaveNotification";
    static constexpr const char* kAppearNotification = "ZQCIMChatAppearNotification";
    static constexpr const char* kDisappearNotification = "ZQCIMChatChatDisappearNotification";
    static constexpr const char* kClearAllNotification = "ZQCIMChatClearAllNotification";
    static constexpr const char* kMergeMsgNotification = "ZQCIMChatMergeMsgNotification";
    static constexpr const char* kPushMsgToCacheNotification = "ZQCIMChatPushMsgToCacheNotification";
    static constexpr const char* kMergeMsgKey = "merge_msg";
    // Posted.
    static constexpr const char* kMsgChangedNotification = "ZQCIMChatMsgChangedNotification";
    static constexpr const char* kCreateMsgNotification = "ZQCIMChatCreateMsgNotification";
    static constexpr const char* kDeleteMsgNotification = "ZQCIMChatDeleteMsgNotification";
    static constexpr const char* kInterestSystemMsgNotification = "ZQCIMChatInterestSystemMsgNotification";
    static constexpr const char* kInfoKey = "infoKey";
    static constexpr const char* kCreateMsgItemKey = "kCreateMsgItemKey";

    static constexpr int32_t kMessagePageNum = 20;

    static const std::shared_ptr<ZQCIMChatModelManager>& sharedInstance();
    ~ZQCIMChatModelManager() override;
    ZQCIMChatModelManager(const ZQCIMChatModelManager&) = delete;
    ZQCIMChatModelManager& operator=(const ZQCIMChatModelManager&) = delete;

    // Loads: a negative step reads a page of 20, any other that many.
    void loadChatMsgs(const std::shared_ptr<ZQCIMChatInfo>& chatInfo, int32_t step);
    void formatChatMessage(int32_t step);
    void loadMoreChatMsgs(const std::optional<std::string>& recordId, int32_t step);

    void createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content, const std::string& msgType,
                                    int32_t mediaType, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                    const std::optional<std::string>& recordId,
                                    const std::shared_ptr<base::Dictionary>& userInfo);
    void deleteItem(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void findBigImgList(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                        bool fromCache);
    void saveItem(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void saveItemWithDic(const std::shared_ptr<base::Dictionary>& row, const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void getUnreadCount(const std::shared_ptr<ZQCIMChatInfo>& chatInfo, std::weak_ptr<ZQCIMServiceDelegate> delegate,
                        std::shared_ptr<base::Dictionary> userInfo);
    void getPrivateUserMsgGroupId(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                  std::weak_ptr<ZQCIMServiceDelegate> delegate,
                                  std::shared_ptr<base::Dictionary> userInfo);
    void getChatObjInInfoList(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                              std::weak_ptr<ZQCIMServiceDelegate> delegate, std::shared_ptr<base::Dictionary> userInfo);
    base::Value getInformation(const std::shared_ptr<ZQCIMChatInfo>& chatInfo, std::string_view status);
    void savePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void deletePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                  const std::shared_ptr<ZQCIMChatInfo>& chatInfo);

    // The current chat's shown list; nothing without a valid current chat.
    std::shared_ptr<ZQCIMMsgList> messageDataSource() const;
    std::string lastMsgId() const;
    std::shared_ptr<ZQCIMMsgItem> lastMsgIdItem() const;
    std::shared_ptr<ZQCIMMsgItem> lastReceivedMsgIdItem() const;
    static int32_t messagePageNum() { return kMessagePageNum; }
    const ZQCIMChatInfoManager& chatInfoManager() const { return chatInfoManager_; }
    ZQCIMChatMsgStorageAdapter& chatMsgStorageAdapter() { return chatMsgStorageAdapter_; }

    void handleChatInfoClean(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) override;
    // The answers to the messages the chat screens send.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

    // Forgets the open chats and waiting pulls; answers already on their way
    // to a chat that closed go nowhere.
    void resetForTesting();

private:
    ZQCIMChatModelManager();
    void observe();
    static ZQCIMGroupMsgModel& model();

    // Notification handlers.
    void onNewMessages(const base::Notification& notification);
    void onSendResponse(const base::Notification& notification);
    void onChatLeave(const base::Notification& notification);
    void onChatAppear(const base::Notification& notification);
    void onChatDisappear(const base::Notification& notification);
    void onChatClearAll(const base::Notification& notification);
    void onRoomMessages(const base::Notification& notification, bool pushToCache);

    // Store answers.
    void onHistory(const base::Value& result, bool firstTime, const std::shared_ptr<base::Dictionary>& userInfo);
    void formatItem(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMMsgItem>& nextItem,
                    ZQCIMMsgList& dataSource);
    void onCreateAnswer(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo);
    void onDeleteAnswer(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo);
    void showBigImage(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                      const base::Value& rows);

    // Merging.
    void mergeNotifyArray();
    void mergePulled(const ZQCIMPullResult& result, size_t saveStartIndex);
    // The current chat's screen hears of its new messages; its unread count
    // goes back to 0.
    void postNewMessages(bool needRefresh, size_t saveStartIndex, const ZQCIMMsgList& interest);
    void numberRoomEndMessages(const ZQCIMMsgList& items, const std::shared_ptr<ZQCIMChatInfo>& chatInfo);

    // The chat a user info's "chatInfo" names, when it is still open.
    bool isOpen(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) const;
    bool currentIsValid() const;
    size_t currentCount() const;
    void post(const char* name, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
              const std::shared_ptr<base::Dictionary>& content) const;
    static std::shared_ptr<base::Dictionary>
    getNotificationDictionary(const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                              const std::shared_ptr<base::Dictionary>& content);
    static std::shared_ptr<ZQCIMChatInfo> chatInfoOf(const base::Notification& notification);
    std::shared_ptr<ZQCIMMsgItem> lastItemWhere(bool receivedOnly) const;

    std::shared_ptr<base::DispatchQueue> modelQuene_;
    ZQCIMChatMsgStorageAdapter chatMsgStorageAdapter_;
    ZQCIMChatInfoManager chatInfoManager_;
    std::shared_ptr<base::Array> notifyMergeArray_;
    // Raised by every reset: a preparation begun before it is not merged.
    uint64_t generation_ = 0;
};
