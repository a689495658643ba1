#pragma once

#include "app/imtransport/ZQCIMTrafficCounters.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Timer;
}
struct ZQCMessageData;
class ZQCIMBaseMessageItem;

// The online session of the long connection. Once installed, it sends the
// online request (1001) on every socket open and every return to the
// foreground, and when an answer carries 110004; it says goodbye (1002) when
// the application resigns active, after failing every pending request. A
// successful online answer starts the pull of every group behind, the
// contacts fetch and, for a logged-in user until one succeeded, the online
// information (205005) 5 s later. A push notice is counted and, while
// online, pulled; every other item it receives is posted on the default
// centre as kPushMessageNotificationName with the item as object. Main
// thread, but for isOnline().
class ZQCIMMessageManager : public MXPSingleton<ZQCIMMessageManager> {
public:
    static constexpr const char* kPushMessageNotificationName = "PushMessageNotificationName";
    static constexpr const char* kOnlineNotificationName = "OnLineMessageNotification";
    static constexpr int32_t kOnlineModelID = 1000;
    static constexpr const char* kPushTimesKey = ZQCIMTrafficCounters::kPushTimesKey;
    static constexpr int32_t kPusherCountCommand = 202101;
    static constexpr int32_t kGetOnlineInfoCommand = 205005;
    static constexpr double kUploadDelay = 60;
    static constexpr double kGetOnlineInfoDelay = 5;

    // What the session reaches in the areas above its own, installed at
    // start-up; a link left empty does nothing (false for the questions).
    struct Links {
        // In place of the connection keeper's pull of `item`'s groups.
        std::function<void(const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t type)> pullMsgData;
        // The gift manager.
        std::function<bool(const std::string& version)> isNeedUpdateGift;
        std::function<void()> sendUpdateGiftMessage;
        // The game centre's door.
        std::function<void(bool hasGameCenter)> updateGameCenter;
        std::function<bool(const std::string& timeStamp)> updateGameBadgeTimeStame;
        std::function<void(bool clicked)> updateShowGameBadgeWichClick;
        // The push token, when there is one.
        std::function<std::optional<std::string>()> apnsToken;
        // A synchronisation of the application's settings.
        std::function<void()> syncSettings;
    };

    ~ZQCIMMessageManager();

    // Whether the online handshake of the long connection has succeeded.
    // Read from any thread.
    bool isOnline() const { return online_.load(); }
    void setOnline(bool online) { online_.store(online); }
    // Whether an online information answer (205005) succeeded in this run.
    bool hasOnlineInfo() const { return hasOnlineInfo_; }

    void installLinks(Links links) { links_ = std::move(links); }

    // Makes the socket service the request queue's socket, the session the
    // message centre's and starts listening for opens, the application's
    // lifecycle and account changes.
    void install();

    // A new online request; its session key is made as the queue writes it.
    void sendOnlineReq();
    void sendOnlineReqWithInfo(const std::shared_ptr<base::Dictionary>& info);
    // The device description of the online request.
    void addOnlineCommonParam(base::Dictionary& param) const;
    void sendOfflineReq();
    // The answers of 1001, 1002, 205005 and 202101.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    // Every message that comes up from the long connection.
    void dataReturnWith(const std::shared_ptr<ZQCMessageData>& message);
    void dataReturnWith(const std::shared_ptr<ZQCIMBaseMessageItem>& item);

    // The push and traffic counts (202101), at most once a minute while
    // messages arrive.
    void uploadPushTimes();

    // Stops listening, goes offline, forgets the online information and the
    // links.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMMessageManager>;
    ZQCIMMessageManager() = default;

    void resignActiveHandle();
    void accountChangeHandle();
    void armUploadTimer();
    void pull(const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t type);
    void scheduleGetOnlineInfo();
    void onlineInfoReturned(const std::shared_ptr<ZQCIMBaseMessageItem>& item);

    std::atomic<bool> online_{false};
    bool hasOnlineInfo_ = false;
    Links links_;
    std::shared_ptr<void> observerOwner_;
    std::shared_ptr<base::Timer> uploadTimer_;
    // The online information requests still to be sent.
    std::vector<std::shared_ptr<base::Timer>> onlineInfoTimers_;
};
