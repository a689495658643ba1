#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/request/ZQCBaseModel.h"

#include "platform/base/Error.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Notification;
}
class ZQCEnterChatRoomIDL;
class ZQCIMMsgItem;
class ZQCIMMsgUserItem;
class ZQCMessageData;

// The waiting-room screen's side of the model. Each operation has a query
// saying whether the screen takes it; the model asks before calling.
class ZQCChatRoomWaitModelDelegate {
public:
    virtual ~ZQCChatRoomWaitModelDelegate() = default;
    virtual void dataReturnSucessWithMessageType(int64_t /*messageType*/) {}
    virtual void dataReturnFailtureWithError(const base::Error& /*error*/, int64_t /*messageType*/) {}
    virtual bool takesPeopleEvents() const { return true; }
    virtual void enterOneNewPeopleWithDic(const std::shared_ptr<base::Dictionary>& /*person*/) {}
    virtual void leaveOnePeopleWithDic(const std::shared_ptr<base::Dictionary>& /*person*/) {}
    virtual bool takesStartChat() const { return true; }
    virtual void startChatWithDic(const std::shared_ptr<base::Dictionary>& /*event*/) {}
    virtual void updateTopic(const std::string& /*title*/, const std::string& /*content*/) {}
};

// The logic of the random-chat waiting room: enters a room (106101), keeps
// its record up to date from queries (106001), topic changes (106103) and
// the room's system events in the regular group-message pulls, decides when
// the chat starts, and hands the room's messages to the room manager's
// cache. The room is the one conversation row of group type 7 in the IM
// store while the model lives. Main thread only.
class ZQCChatRoomWaitModel final : public ZQCBaseModel, public ZQCIMServiceDelegate {
public:
    static constexpr int64_t kQueryCommand = 106001;
    static constexpr int64_t kEnterCommand = 106101;
    static constexpr int64_t kQuitCommand = 106102;
    static constexpr int64_t kTopicCommand = 106103;
    static constexpr double kStartDelay = 2.0;
    static constexpr const char* kSaveMethod = "kSaveInfoToGroupList";
    static constexpr const char* kGetMethod = "kGetGroupInGroupList";

    using CommandSender = std::function<bool(int64_t cmd, const base::Value& input)>;

    static std::shared_ptr<ZQCChatRoomWaitModel> create();
    ~ZQCChatRoomWaitModel() override;
    void setCommandSenderForTesting(CommandSender sender) { sender_ = std::move(sender); }

    void setDelegate(std::weak_ptr<ZQCChatRoomWaitModelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCEnterChatRoomIDL>& enterChatRoomIDL() const { return enterChatRoomIDL_; }
    const std::optional<std::string>& lastGroupID() const { return lastGroupID_; }
    const std::optional<std::string>& lastMsgID() const { return lastMsgID_; }

    void requestAddChatRoom();
    void exitRoomChatRoom(bool freeze);
    void requestChatRoomInfo();
    void updateTopicWithContent(const std::string& title, const std::string& content);
    void addObserver();
    void removeObserver();
    void cancelRequestMessage();
    void cancleMessageAndSetDelegateNil();
    void constructA203Message();

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void mergeUserListWithUserList(const std::shared_ptr<base::Array>& userList);
    void handleGroupMessageGetNotification(const base::Notification& notification);
    void peopleAttendanceStartChat();
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    void handleGetGroupInGroupList(const base::Dictionary& row);

    // The text the start event carries for a room of these lengths (seconds).
    static std::string startText(const std::optional<std::string>& durationTime,
                                 const std::optional<std::string>& silenceTime);

private:
    ZQCChatRoomWaitModel();

    bool send(int64_t cmd, std::shared_ptr<base::Dictionary> input);
    void handleEnterAnswer(const std::shared_ptr<ZQCMessageData>& message);
    void handleQueryAnswer(const std::shared_ptr<ZQCMessageData>& message);
    void handleSystemEvent(const std::shared_ptr<ZQCIMMsgItem>& message);
    void checkStartRule();
    std::shared_ptr<ZQCChatRoomWaitModelDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<ZQCChatRoomWaitModelDelegate> delegate_;
    std::shared_ptr<ZQCEnterChatRoomIDL> enterChatRoomIDL_;
    std::optional<std::string> lastGroupID_;
    std::optional<std::string> lastMsgID_;
    CommandSender sender_;
};
