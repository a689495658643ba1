#pragma once

#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include <cstdint>
#include <memory>

// The responder of the online request (model id 1000): hands the answer to
// the object that asked, which for 1001 is the online session. Main thread.
class ZQCIMOnlineModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1000;

    static const std::shared_ptr<ZQCIMOnlineModel>& sharedInstance();
    // Makes the shared instance the factory's model of its id.
    static void registerModel();

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    ZQCIMOnlineModel() : ZQCIMBaseModel(kModelID) {}
};

// The responder of the message pulls (model id 1003): a failed pull is
// announced as kHeartbeatFailedNotification; a pull answer records its
// costs, clears the reliability monitor's notice times and is announced as
// kGetGroupNewMessageNotification with the envelope, on which the chats and
// conversation lists reload. Heartbeats go without a model. Main thread.
class ZQCHeartbeatModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1003;
    static constexpr const char* kGetGroupNewMessageNotification = "GetGroupNewMessageNotification";
    static constexpr const char* kHeartbeatFailedNotification = "kHeartbeatFailedNotification";

    static const std::shared_ptr<ZQCHeartbeatModel>& sharedInstance();
    static void registerModel();

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    ZQCHeartbeatModel() : ZQCIMBaseModel(kModelID) {}
};
