#pragma once

#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/imtransport/ZQCSocketService.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace base {
class Notification;
class Timer;
} // namespace base
class ZQCIMBaseMessageItem;
struct ZQCMessageData;

// What the keeper asks of its neighbours. Each one left empty takes its
// default: the socket service, the logged-in account, the message centre,
// no IM store (pulls send nothing).
struct ZQCSocketConnectionLinks {
    // The socket service's state (ZQCIMSocketLink's, 1 open), its open of a
    // fresh socket and its close; both run later on the main queue.
    std::function<int32_t()> socketState;
    std::function<void()> openConnect;
    std::function<void()> closeConnect;
    // The IM store's conversations as rows {"gid", "last_msgid"}; the store
    // answers later through handleIMDBResult() with the same user info.
    std::function<void(const std::shared_ptr<base::Dictionary>& userInfo)> getGroupIdAndLastMsgId;
    std::function<bool()> isLogin;
    // The message centre's send of the heartbeat (1003, model id 0) and the
    // pull (202003, model id 1003); answers without a responder model come
    // back to the keeper's handleMessage().
    std::function<void(int32_t cmd, int32_t modelID, const std::shared_ptr<base::Dictionary>& request)> sendMessage;
};

// Keeps the IM long connection up while the application runs: attempts cut
// by a 30 s watchdog on system uptime, a back-off of 1, 5, 10 and 15 s that
// then waits for the next trigger (counted afresh only after the online
// answer: a socket that opens and fails before it counts as a failure), a heartbeat (1003) after 180 s of quiet,
// and pulls of new group messages (202003) from the stored cursors, timed and
// on the online session's request. It is the socket service's delegate and
// the retry service's connection. Main thread.
class ZQCSocketConnectionService : public MXPSingleton<ZQCSocketConnectionService>,
                                   public ZQCSocketServiceDelegate,
                                   public ZQCSocketRetryService::Connection {
public:
    static constexpr const char* kGetGroupIdAndLastMsgId = "kGetGroupIdAndLastMsgId";
    static constexpr double kWatchdogInterval = 1;
    static constexpr double kAttemptTimeout = 30;
    static constexpr double kHeartbeatInterval = 180;
    static constexpr double kDefaultPullInterval = 420;
    static constexpr int32_t kMaxScheduledReconnections = 4;
    static constexpr int32_t kPullModelID = 1003;
    static constexpr int64_t kWriteFailureCode = 2145;

    // Pull types, handed on to the reliability monitor as its "gettype".
    static constexpr int32_t kPullAfterPush = 1;
    static constexpr int32_t kPullTimed = 2;
    static constexpr int32_t kPullAfterOnline = 3;

    ~ZQCSocketConnectionService() override;

    // Takes the links, becomes the socket service's delegate and the retry
    // service's connection, and starts listening; again, only the links
    // change.
    void install(ZQCSocketConnectionLinks links = {});

    // The account changed: the failure count restarts and the connection is
    // made anew.
    void usersActiveConnection();
    // A pull of the stored conversations, narrowed by `item`: a new-message
    // notice (ZQCIMNewMessageNoticeIDL) or the online answer (ZQCIMOnlineIDL).
    void pullMsgData(const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t pullType);

    // ZQCSocketRetryService::Connection: close, then connect at once.
    void startRetry() override;
    int32_t socketState() const override;
    void sendHeartbeatProbe() override;

    // The heartbeat's answer.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    // The IM store's answer to the cursor query.
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo);

    // ZQCSocketServiceDelegate
    void ZQCSocketDidOpen(const std::shared_ptr<ZQCSocket>& socket) override;
    void ZQCSocketDidFailWithError(const std::shared_ptr<ZQCSocket>& socket, const base::Error& error) override;
    void ZQCSocketDidClose(const std::shared_ptr<ZQCSocket>& socket, int64_t code, const std::string& reason,
                           bool wasClean) override;

    // Starts an attempt unless one is under way or the socket is open.
    void connection();
    void closeConnection();

    bool canConnection() const { return canConnection_; }
    bool connecting() const { return connecting_; }
    int32_t numberOfFailureTimes() const { return numberOfFailureTimes_; }
    // The pull timer's interval from "imGetMsgStrategy".
    static double pullInterval();

    // Stops listening, drops the timers and pending calls, clears the state.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCSocketConnectionService>;
    ZQCSocketConnectionService() = default;

    void reconnection();
    void closeAndReconnect();
    void hbFinished();
    void startHB();
    void watchdogTick();
    void reachabilityChanged(const base::Notification& notification);
    void startHeartbeatTimer();
    void startPullTimer();
    void destroyTimers();

    ZQCSocketConnectionLinks links_;
    bool canConnection_ = false;
    bool connecting_ = false;
    int32_t numberOfFailureTimes_ = 0;
    double startTimeInterval_ = 0;
    // Names the delayed connections apart.
    uint64_t scheduled_ = 0;
    std::shared_ptr<base::Timer> totm_;
    std::shared_ptr<base::Timer> hbtm_;
    std::shared_ptr<base::Timer> pulltm_;
    std::shared_ptr<void> observerOwner_;
};
