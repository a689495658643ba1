#pragma once

#include "app/imchat/ZQCIMChatMsgDataSource.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/request/ZQCIMBaseModel.h"

#include "platform/base/Value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZQCIMChatInfo;
class ZQCIMGroupItem;
class ZQCIMMsgItem;
class ZQCMessageData;

// What the background sort of a pull hands to the main-thread merge: per
// chat key ("<object id>_<chat type>") the chat's new messages, newest
// first, and the peers' read positions ("msgRead": peer user id to the last
// message id it read).
struct ZQCIMPullResult {
    std::map<std::string, ZQCIMMsgList> chats;
    std::map<std::string, std::string> msgRead;

    bool empty() const { return chats.empty() && msgRead.empty(); }
};

// The in-memory message store behind the chat screens, one per process (the
// responder model of id 1004). Pulled blocks are sorted and laid out on the
// chat model manager's serial queue, then merged into the shown lists on the
// main thread; outgoing messages are created here; send answers update their
// message and post kResponseNotification for the chat they name.
//
// Everything but the "Async" sort runs on the main thread; the sort touches
// only the blocks it is given and the result it builds.
class ZQCIMGroupMsgModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1004;
    static constexpr std::string_view kResponseNotification = "ZQCIMGroupChatMsgResponseNotification";
    static constexpr std::string_view kInterestSysEventKey = "InterestSysEvent";
    static constexpr std::string_view kMsgReadKey = "msgRead";
    // Chat screen state kept per chat.
    static constexpr std::string_view kVoiceButtonStatus = "kVoiceButtonStatus";
    static constexpr std::string_view kInputTextFieldStatus = "kInputTextFieldStatus";

    static const std::shared_ptr<ZQCIMGroupMsgModel>& sharedInstance();
    // Makes the shared instance the factory's model of its id.
    static void registerModel();
    void resetForTesting();

    ZQCIMChatMsgDataSource* getDataSource(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    ZQCIMChatMsgDataSource* getDataSourceByTye(int32_t chatType);

    static std::string encodeChatInfoKey(const std::optional<std::string>& objId, int32_t type);
    static std::string parseObjIdFromChatInfoKey(std::string_view key);
    static int32_t parseTypeFromChatInfoKey(std::string_view key);
    static ZQCIMMsgList& getArray(const std::optional<std::string>& objId, int32_t type, ZQCIMPullResult& result);

    // The chat's shown list, created empty on first use; nothing for an
    // invalid chat info.
    std::shared_ptr<ZQCIMMsgList> getChatMessages(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    std::shared_ptr<ZQCIMMsgItem> getLastItem(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void clearChatMsg(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    // Also forgets every picture upload of the chat's type.
    void clearChatMsgEx(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);

    void setInformation(const base::Value& value, std::string_view status,
                        const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    base::Value getInformation(const std::shared_ptr<ZQCIMChatInfo>& chatInfo, std::string_view status);

    void savePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void deletePicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                  const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    std::optional<std::string> getPicUploadingStatus(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                     const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    void saveId(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<ZQCIMChatInfo>& chatInfo);

    // A new own message in state sending, appended to its chat's list.
    std::shared_ptr<ZQCIMMsgItem> createIMMsgItemWithContent(const base::Array& content, const std::string& msgType,
                                                             int32_t mediaType,
                                                             const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                             const std::optional<std::string>& recordId,
                                                             const std::optional<std::string>& privateGroupId);

    // Serial background queue only (never the main thread): sorts the pulled
    // blocks (ZQCIMGroupItem) into the watched chats and lays them out.
    ZQCIMPullResult handleAsyncNewNotifyChatMessages(const base::Array& blocks,
                                                     const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos);
    // Main thread: merges every chat of the result; tells whether the current
    // chat's shown rows changed. The current room's interest events are added
    // to `interestSysEvent`.
    bool mergeNewNotifyChatMessages(const ZQCIMPullResult& result, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                    ZQCIMMsgList& interestSysEvent);
    bool mergeNewNotifyChatMessagesItem(const ZQCIMMsgList& items, const std::optional<std::string>& objId,
                                        int32_t type);
    bool handleMsgsRead(const std::map<std::string, std::string>& msgRead,
                        const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    // Lays out messages handed over on the main thread (a room's cache) as
    // received; nothing for an invalid chat info.
    std::optional<ZQCIMPullResult> formatMergeDictionary(const ZQCIMMsgList& items,
                                                         const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    static size_t getNewMsgsCountInChatMessages(const ZQCIMPullResult& result,
                                                const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    static void setInterestSysEvent(ZQCIMMsgList& interestSysEvent, const ZQCIMMsgList& items);

    // A send answer (202001 or 205001) from the chat screen.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    ZQCIMGroupMsgModel();

    static std::optional<std::string> getRecordIdInAsync(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                         const std::optional<std::string>& myUserId);
    static std::string getPrivateRealToUidInAsync(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                  const std::optional<std::string>& myUserId);
    // The chat type of a private peer's user type.
    static int32_t chatTypeOfPeerUserType(const std::string& userType);
    static bool isNeedBlockMsg(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t chatMsgType);
    int32_t getChatObjMsgTypeByMsg(const std::optional<std::string>& msgId, const std::optional<std::string>& recordId,
                                   const std::string& chatObjId, int32_t sendMessageType,
                                   const std::optional<std::string>& userType);

    static void handleAsyncNewNotifySysChatMessages(const ZQCIMGroupItem& block,
                                                    const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos,
                                                    ZQCIMPullResult& result,
                                                    const std::optional<std::string>& myUserId);
    static void handleAsyncNewNotifyPrivateChatMessages(const ZQCIMGroupItem& block,
                                                        const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos,
                                                        ZQCIMPullResult& result,
                                                        const std::optional<std::string>& myUserId);
    static void handleAsyncNewNotifyNormalChatMessages(const ZQCIMGroupItem& block,
                                                       const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chatInfos,
                                                       ZQCIMPullResult& result, int32_t chatObjMsgType,
                                                       const std::optional<std::string>& myUserId);

    std::array<ZQCIMChatMsgDataSource, 5> dataSources_;
};
