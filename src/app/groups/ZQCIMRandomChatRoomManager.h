#pragma once

#include "app/groups/ZQCIMRoomTimerMode.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Notification;
class ObserverToken;
class Timer;
} // namespace base
class ZQCIMMsgItem;
class ZQCMessageData;
class ZQCQueryChatRoomInfoIDL;
struct ZQCIMEnterRoomInfo;

// The one random chat room the user is in, from entering it until leaving:
// its time and the user's silence allowance on two timers, the room queries
// (106001) at paced moments, the quit (106102) and the lock after an early
// exit, and the messages that arrived before the room chat could show them.
// What happens is posted as four notifications the room chat observes.
//
// A room that ends, by time or by removal, stops both timers at once; only
// the reset of its id and cache waits for the store's deletion of the room's
// conversation row. Main thread only.
class ZQCIMRandomChatRoomManager final : public base::SharedRoot, public ZQCIMServiceDelegate {
public:
    static constexpr int64_t kQueryCommand = 106001;
    static constexpr int64_t kQuitCommand = 106102;
    static constexpr const char* kRoomGroupType = "7";
    static constexpr int64_t kStartEventId = 203;
    static constexpr uint32_t kWarningSeconds = 30;
    // With more left, a wake-up of the room timer asks the server again.
    static constexpr uint32_t kQueryAboveSeconds = 120;

    static constexpr const char* kSilenceWarningNotification = "ZQCIMRandomChatRoomSilenceWaringNotification";
    static constexpr const char* kKickoutNotification = "ZQCIMRandomChatRoomKickoutNotification";
    static constexpr const char* kRoomOffNotification = "ZQCIMRandomChatRoomOffNotification";
    static constexpr const char* kInfoReadyNotification = "ZQCIMRandomChatRoomInfoReadyNotification";
    static constexpr const char* kIntervalKey = "intervalKey";
    static constexpr const char* kDeleteRowsMethod = "kDelRowInGroupListByGroupType";

    // How a command leaves; the message centre unless a test says otherwise.
    using CommandSender = std::function<bool(int64_t cmd, const base::Value& input)>;

    static const std::shared_ptr<ZQCIMRandomChatRoomManager>& sharedInstance();
    void resetForTesting();
    void setCommandSenderForTesting(CommandSender sender) { sender_ = std::move(sender); }

    const std::shared_ptr<ZQCQueryChatRoomInfoIDL>& currentChatRoomInfoIDL() const { return roomInfoIDL_; }
    const std::optional<std::string>& groupId() const { return groupId_; }
    uint32_t roomLeftTimeSec() const { return roomLeftTimeSec_; }
    uint32_t maxSilenceTimeSec() const { return maxSilenceTimeSec_; }
    uint32_t leftSilenceTimeSec() const { return leftSilenceTimeSec_; }
    const std::optional<std::string>& topicTitle() const { return topicTitle_; }
    const std::optional<std::string>& topicContent() const { return topicContent_; }
    const ZQCIMRoomTimerMode& roomTimerMode() const { return roomTimerMode_; }
    bool hasRoomTimer() const;
    bool hasSpeakTimer() const;

    void resetContent();
    // Called by the chat opener when it opens or reuses a room chat.
    bool enterRoom(const std::shared_ptr<ZQCIMEnterRoomInfo>& info);
    // The user has just said something.
    void breakSilence();
    void leaveRoom(bool freeze, bool toServer);
    void requestChatroomInfo();
    void requestQuitChatRoom(bool freeze);
    void startCheckSpeakTimer();

    // Messages of rooms that arrived before the room chat merged them.
    std::vector<std::shared_ptr<ZQCIMMsgItem>>* getMsgArrayFromCache(const std::optional<std::string>& groupId);
    void saveMsg(const std::shared_ptr<ZQCIMMsgItem>& message, const std::optional<std::string>& groupId);
    void mergeMsgChatMsgDataSource(const std::optional<std::string>& groupId, const std::optional<std::string>& title,
                                   const std::optional<std::string>& content);
    void clearGarbageMsgs(const std::optional<std::string>& groupId);
    int64_t getRandomRoomStartMsgItemIndex(const std::optional<std::string>& groupId);
    std::shared_ptr<ZQCIMMsgItem> createTopicItem(const std::shared_ptr<ZQCIMMsgItem>& startMessage,
                                                  const std::optional<std::string>& groupId) const;

    void notifySilenceWarning();
    void notifyKickout();
    void notifyRoomOff();
    void notifyInfoReady();
    void becomeActive(const base::Notification& notification);
    void pushChatRoomEndMsg();

    void handleRoomTimerFired(const base::Value& userInfo);
    void handleSpeakTimerFired(const base::Value& userInfo);

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    ZQCIMRandomChatRoomManager() = default;
    void observe();

    void handleCheckSpeakTimeContinue();
    void handleCannotBearSilence();
    void handleChatRoomOff();
    void handleChatRoomContinue();
    void handleQueryChatRoomInfoMessage(const std::shared_ptr<ZQCMessageData>& message);
    void stopTimers();
    bool send(int64_t cmd, std::shared_ptr<base::Dictionary> input);
    void post(const char* name);

    std::optional<std::string> groupId_;
    std::shared_ptr<ZQCQueryChatRoomInfoIDL> roomInfoIDL_;
    uint32_t roomLeftTimeSec_ = 0;
    std::shared_ptr<base::Timer> roomTimer_;
    ZQCIMRoomTimerMode roomTimerMode_;
    std::shared_ptr<base::Timer> speakTimer_;
    uint32_t maxSilenceTimeSec_ = 0;
    uint32_t leftSilenceTimeSec_ = 0;
    std::optional<std::string> topicTitle_;
    std::optional<std::string> topicContent_;
    std::map<std::string, std::vector<std::shared_ptr<ZQCIMMsgItem>>> msgCache_;
    // Set from a leave until the store's answer resets the room: the room
    // is over, so nothing of it may fire or be sent again.
    bool leaving_ = false;
    bool observing_ = false;
    CommandSender sender_;
};
