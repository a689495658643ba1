#pragma once

#include "mxp/core/MXPSingleton.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ZQCMessageData;

// Runs a retry whenever the IM request queue has to hold requests back: a
// heartbeat probes an open socket, a closed one is reconnected at once; five
// failed reconnections give up ("ZQCSocketRetryFailure") and start the
// address walk. A probe unanswered within the heartbeat time-out reconnects,
// so an open but silent socket never parks the queue for good.
class ZQCSocketRetryService : public MXPSingleton<ZQCSocketRetryService> {
public:
    static constexpr const char* kRetrySuccessNotification = "ZQCSocketRetrySuccess";
    static constexpr const char* kRetryFailureNotification = "ZQCSocketRetryFailure";
    static constexpr int64_t kMaxFailedReconnections = 4;
    static constexpr double kProbeTimeout = 30;

    // What the retry needs of the connection keeper and the socket.
    class Connection {
    public:
        virtual ~Connection() = default;
        // The socket service's state: 1 open.
        virtual int32_t socketState() const = 0;
        // Close, then connect at once.
        virtual void startRetry() = 0;
        // Sends a heartbeat (1003) whose answer reaches handleMessage().
        virtual void sendHeartbeatProbe() = 0;
    };
    void setConnection(std::weak_ptr<Connection> connection) { connection_ = std::move(connection); }

    // Any thread; ignored while a retry is in progress.
    void start();
    // The probe's answer.
    void handleMessage(const ZQCMessageData& answer);
    void reconnect();
    // A reconnection of the keeper failed during the retry; true when the
    // keeper was asked to try again.
    bool retryFailed();
    // The socket opened during the retry.
    void retrySuccess();
    bool retryInProgress() const { return retryInProgress_; }
    int64_t currentReconnectionRetryTimes() const { return currentReconnectionRetryTimes_; }

    // After a retry gave up: a network check, then the address list.
    void startUseIPList();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCSocketRetryService>;
    ZQCSocketRetryService() = default;

    void finish(const char* notification);
    void tryIpList();
    void iteratesIPList(const std::vector<std::string>& list);

    std::weak_ptr<Connection> connection_;
    std::atomic<bool> retryInProgress_{false};
    int64_t currentReconnectionRetryTimes_ = 0;
    // Counts probes, so a late time-out of an older one is told apart.
    uint64_t probe_ = 0;
};
