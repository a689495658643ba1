#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <atomic>
#include <memory>

namespace base {
class Timer;
}
struct ZQCMessageData;
class ZQCIMBaseMessageItem;

// The online session of the long connection. Once installed, it sends the
// online request (1001) on every socket open and every return to the
// foreground, and when an answer carries 110004; it says goodbye (1002) when
// the application resigns active, after failing every pending request. Every
// item it receives is posted on the default centre as
// kPushMessageNotificationName with the item as object. Main thread, but for
// isOnline().
class ZQCIMMessageManager : public MXPSingleton<ZQCIMMessageManager> {
public:
    static constexpr const char* kPushMessageNotificationName = "PushMessageNotificationName";
    static constexpr const char* kOnlineNotificationName = "OnLineMessageNotification";
    static constexpr int32_t kOnlineModelID = 1000;
    static constexpr const char* kPushTimesKey = "IMPushTimes";
    static constexpr int32_t kPusherCountCommand = 202101;
    static constexpr double kUploadDelay = 60;

    ~ZQCIMMessageManager();

    // Whether the online handshake of the long connection has succeeded.
    // Read from any thread.
    bool isOnline() const { return online_.load(); }
    void setOnline(bool online) { online_.store(online); }

    // Makes the socket service the request queue's socket, the session the
    // message centre's and starts listening for opens, the application's
    // lifecycle and account changes.
    void install();

    // A new online request; its session key is made as the queue writes it.
    void sendOnlineReq();
    void sendOnlineReqWithInfo(const std::shared_ptr<base::Dictionary>& info);
    // The device description of the online request.
    static void addOnlineCommonParam(base::Dictionary& param);
    void sendOfflineReq();
    // The answers of 1001 and 1002.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    // Every message that comes up from the long connection.
    void dataReturnWith(const std::shared_ptr<ZQCMessageData>& message);
    void dataReturnWith(const std::shared_ptr<ZQCIMBaseMessageItem>& item);

    // The push and traffic counts (202101), at most once a minute while
    // messages arrive.
    void uploadPushTimes();

    // Stops listening and goes offline.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMMessageManager>;
    ZQCIMMessageManager() = default;

    void resignActiveHandle();
    void accountChangeHandle();
    void armUploadTimer();

    std::atomic<bool> online_{false};
    std::shared_ptr<void> observerOwner_;
    std::shared_ptr<base::Timer> uploadTimer_;
};
