#pragma once

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgCache.h"

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCIMGroupItem;
class ZQCIMMsgItem;
class ZQCNewFriendItem;

// The pull answer (202003): every block is sorted by its group type into the
// group, private and official-forum message tables and their list rows
// (through the write cache), system events (ZQCIMDBMessageGroupMsgHandlerEvents.cpp)
// and notifications. It always takes the answer over and finishes once the
// last batch of its rows is written.
class ZQCIMDBMessageGroupMsgHandler : public ZQCIMDBMessageBaseHandler,
                                      public MXPSingleton<ZQCIMDBMessageGroupMsgHandler> {
public:
    static constexpr const char* kOperationPushNotification = "kZQCIMOperationPushNotification";
    static constexpr const char* kNewReplyAtMessageNotification = "kZQCNewReplyAtMessageNotification";
    static constexpr const char* kGroupMemberShipChanged = "kZQCIMGroupMemberShipChanged";
    static constexpr const char* kGroupJoinSuccessNotification = "kZQCIMGroupJoinSuccessNotification";
    static constexpr const char* kGroupDeletedNotification = "kZQCIMGroupDeletedNotification";
    static constexpr const char* kGroupListChangedNotification = "kZQCIMGroupListChangedNotification";
    static constexpr const char* kGetNewFriendSuccessNotification = "ZQCGetNewFriendSuccessNotification";
    static constexpr const char* kChangeNewFriendStatusNotification = "ZQCChangeNewFriendStatusNotification";
    static constexpr const char* kDeleteFriendNotification = "ZQCDeleteFriendNotification";

    static constexpr const char* kGroupJoin = "kGroupJoin";
    static constexpr const char* kGroupDismissInGroupList = "kGroupDismissInGroupList";
    static constexpr const char* kGroupDismissInSystem = "kGroupDismissInSystem";
    static constexpr const char* kGetNewFriendList = "getNewFriendList";
    static constexpr const char* kSaveInfoToNewFriendList = "saveInfoToNewFriendList";

    using MXPSingleton<ZQCIMDBMessageGroupMsgHandler>::sharedInstance;

    // The official-forum arrival log (104001) of a peer; the start-up root
    // gives the statistics sender's. Answers the log it replaced.
    using ArrivalLog = std::function<void(const std::string& userId)>;
    static ArrivalLog setOfficalForumArriveLog(ArrivalLog log);

    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;
    // The follow-ups of system events.
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

    void saveSystemMsg(const std::shared_ptr<ZQCIMGroupItem>& block);
    void saveNormalMsg(const std::shared_ptr<ZQCIMGroupItem>& block, const std::string& groupId);
    void saveUserOrForumMsg(const std::shared_ptr<ZQCIMGroupItem>& block);
    void saveToUserMsg(const std::shared_ptr<ZQCIMMsgItem>& message, const std::string& userId,
                       const std::shared_ptr<base::Dictionary>& userListInfo);
    void saveToForumUserMsg(const std::shared_ptr<ZQCIMMsgItem>& message, const std::string& userId,
                            const std::shared_ptr<base::Dictionary>& userListInfo);
    void updateUserListInfoDic(const std::shared_ptr<base::Dictionary>& userListInfo, const std::string& userId,
                               const std::shared_ptr<ZQCIMMsgItem>& message);
    void saveInfoToUserList(const std::shared_ptr<base::Dictionary>& userListInfo);
    void saveInfoToForumUserList(const std::shared_ptr<base::Dictionary>& userListInfo);
    void postReplyAtNotification(const std::shared_ptr<ZQCIMGroupItem>& block);

    // Whether an event is kept as a group news row.
    static bool shouldSaveDB(const std::string& eventId);
    void parseNewFriendDic(const std::shared_ptr<base::Dictionary>& content, int64_t eventId);
    void saveNewFriend(const std::shared_ptr<ZQCNewFriendItem>& item);

    const std::shared_ptr<ZQCIMDBMessageGroupMsgCache>& groupMsgCache() const { return groupMsgCache_; }

private:
    friend class MXPSingleton<ZQCIMDBMessageGroupMsgHandler>;
    ZQCIMDBMessageGroupMsgHandler();

    void queuePeerMessage(uint64_t cacheType, int32_t parserKind, const std::shared_ptr<ZQCIMMsgItem>& message,
                          const std::string& userId, const std::shared_ptr<base::Dictionary>& userListInfo);
    void queuePeerListRows(uint64_t cacheType, const std::shared_ptr<base::Dictionary>& userListInfo);
    void queueListRow(const std::shared_ptr<ZQCIMGroupItem>& block, int64_t groupType, int64_t counted);
    void saveEvent(const std::shared_ptr<ZQCIMMsgItem>& message, const std::shared_ptr<base::Dictionary>& content);

    std::shared_ptr<ZQCIMDBMessageGroupMsgCache> groupMsgCache_;
    // The logged-in account while one answer is sorted.
    std::optional<std::string> accountId_;
};
