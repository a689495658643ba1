#pragma once

#include "app/imtransport/ZQCIMMessage.h"
#include "app/imtransport/ZQCIMSocketLink.h"
#include "app/imtransport/ZQCIMTrafficCounters.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
class Timer;
class Notification;
} // namespace base

// The one queue of the long connection: numbers requests, frames them with
// the packet codec, writes them to the socket, matches answers by sequence
// number, times requests out and retries them, coalesces message pulls and
// notices when the IM network has a problem. Its lists change only on the IM
// queue "com.zequa.nuvex.immq"; answers and failures are posted on the main
// thread, where the message centre takes them.
class ZQCIMManager : public MXPSingleton<ZQCIMManager> {
public:
    static constexpr const char* kQueueLabel = "com.zequa.nuvex.immq";
    static constexpr const char* kErrorDomain = "com.nuvex.zequa";

    static constexpr const char* kReceivedNotification = "ZQCIMMessageReceivedNotification";
    static constexpr const char* kSendFailureNotification = "ZQCIMMessageSendFailureNotification";
    static constexpr const char* kSendTimeoutNotification = "ZQCIMMessageSendTimeoutNotification";
    // Object: std::shared_ptr<bool>, the flag when posted.
    static constexpr const char* kNetworkProblemNotification = "ZQCIMNetworkProblemNotification";
    static constexpr const char* kConnectionCloseNotification = "kZQCIMConnectionCloseNotification";
    static constexpr const char* kConnectionSuccessNotification = "kZQCIMConnectionSuccessNotification";
    static constexpr const char* kReceiveMessageNotification = "kZQCIMReceiveMessageNotification";
    static constexpr const char* kRetryFailureNotification = "ZQCSocketRetryFailure";
    static constexpr const char* kRetrySuccessNotification = "ZQCSocketRetrySuccess";

    // Raised through ZQCIMTrafficCounters for every packet written and read.
    static constexpr const char* kUploadBytesKey = ZQCIMTrafficCounters::kUploadBytesKey;
    static constexpr const char* kDownloadBytesKey = ZQCIMTrafficCounters::kDownloadBytesKey;

    static constexpr int32_t kOnlineCommand = 1001;
    static constexpr int32_t kOfflineCommand = 1002;
    static constexpr int32_t kHeartbeatCommand = 1003;
    static constexpr int32_t kPullCommand = 202003;
    static constexpr int32_t kPushCommand = 202006;
    static constexpr double kPumpInterval = 0.5;

    ~ZQCIMManager();

    // Replaces the neighbours the queue talks to (see ZQCIMQueueLinks).
    void install(ZQCIMQueueLinks links);
    // Whether a socket is installed: without one there is no long
    // connection to queue for.
    bool hasSocket();

    // Queues the envelope with its command's time-out and tries.
    void writeItem(const std::shared_ptr<ZQCMessageData>& item);
    void writeMessage(const std::shared_ptr<ZQCIMMessage>& message);
    void dataReceived(base::Data packet);
    void run();

    void cancelWriteQueue();
    void cancelRetryQueue();
    void rewriteRetryQueue();
    // Detach the asking object and the forum model of matching requests;
    // their responder models still hear the answer. Not from the IM queue.
    void cancelByMsgType(int32_t cmd);
    void cancelByHandler(const void* handler);
    bool isExsitSendChatMessageWithObjID(const std::string& objID, const std::string& recordID, int32_t cmd);

    // Whether any request waits to be written, answered or retried; read
    // from any thread.
    bool holdsRequests() const { return held_.load() > 0; }
    // Whether a pass is due or running, or a written request still awaits
    // its answer or the report of it; read from any thread.
    bool isBusy() const { return lock_.load() || awaiting_.load() > 0; }

    // The IM network is considered broken; read from any thread.
    bool networkProblem() const { return networkProblem_.load(); }
    void setNetworkProblem(bool problem) { networkProblem_.store(problem); }
    // The next sequence number to give out (0: start at 1).
    uint32_t sequence();
    void setSequence(uint32_t sequence);

    // Empties every list and counter and restores the default links.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMManager>;
    ZQCIMManager();

    enum class List { Write, Waiting, Retry };
    enum class Report { Answered, Failed, TimedOut };

    using Queue = std::deque<std::shared_ptr<ZQCIMMessage>>;

    void observe();
    void onConnectionSuccess(const base::Notification& notification);
    ZQCIMQueueLinks links();

    // IM queue only.
    void insert(const std::shared_ptr<ZQCIMMessage>& message);
    bool coalescePull(const std::shared_ptr<ZQCIMMessage>& message);
    void keepPull(const std::shared_ptr<ZQCIMMessage>& message, const base::Dictionary& request);
    bool releaseKeptPull();
    void pass();
    void writeStep();
    void sendHead(const std::shared_ptr<ZQCIMMessage>& head, const ZQCIMQueueLinks& links);
    void readStep();
    void readPacket(const base::Data& packet);
    void answer(const std::shared_ptr<ZQCIMMessage>& request, const base::Dictionary& decoded, const base::Data& packet,
                double arrival);
    void statusCheck();
    void failAll(List list, const std::string& userMessage, const std::string& errorMessage);
    void fail(const std::shared_ptr<ZQCIMMessage>& message, List list, int64_t code, const std::string& userMessage,
              const std::string& errorMessage);
    void report(const std::shared_ptr<ZQCIMMessage>& message, List list, Report kind);
    // Marks the problem and closes the socket, so that a connection that
    // stopped answering is made anew.
    void raiseNetworkProblem();
    // Marks it only: for a connection already closed, where a close would
    // cut the next attempt instead.
    void markNetworkProblem();
    void postNetworkProblem();
    void rearmPump();
    Queue& queue(List list);
    void noteHeld() {
        held_.store(writeQueue_.size() + waitingQueue_.size() + retryQueue_.size());
        awaiting_.store(waitingQueue_.size());
    }
    uint32_t takeSequence();

    std::shared_ptr<base::DispatchQueue> queue_;
    std::atomic<bool> lock_{false};
    std::atomic<bool> networkProblem_{false};
    // Requests in the write, waiting and retry queues, kept for the callers
    // outside the IM queue: with none, cancels and look-ups need not enter
    // it (as a model destroyed while the process ends does).
    std::atomic<size_t> held_{0};
    std::atomic<size_t> awaiting_{0};

    Queue writeQueue_;
    std::deque<base::Data> readQueue_;
    Queue waitingQueue_;
    Queue retryQueue_;
    uint32_t sequence_ = 0;
    std::vector<std::string> pushTimes_;
    // The groups of pulls dropped while another was in flight, sent as one
    // pull once that one has finished (its push times wait in pushTimes_).
    std::shared_ptr<ZQCIMMessage> keptPull_;
    int32_t getGroupMsgTimeoutCount_ = 0;
    float updateClientInfoTimeoutCount_ = 0;

    std::mutex linksMutex_;
    ZQCIMQueueLinks links_;
    // Main thread only.
    std::shared_ptr<base::Timer> timer_;
    std::shared_ptr<void> observerOwner_;
};
