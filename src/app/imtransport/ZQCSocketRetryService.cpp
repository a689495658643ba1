/*
 * Runs one retry at a time and ends it with a success or failure notification. start() probes an
 * open socket or reconnects a closed one; the keeper then reports each outcome through
 * retrySuccess() or retryFailed(). After a failure the address walk looks for a host that answers
 * a ping and reconnects with it. Only the in-progress flag is atomic, because start() may come
 * from any thread and moves the rest of its work to the main run loop.
 */
#include "app/imtransport/ZQCSocketRetryService.h"

#include "app/imtransport/ZQCIMAddressPolicy.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <algorithm>

void ZQCSocketRetryService::start() {
    // Test and set in one step, so of two threads calling together only one starts a retry.
    if (retryInProgress_.exchange(true))
        return;
    base::RunLoop::main().dispatch([this] {
        auto connection = connection_.lock();
        // Finishing here lowers the flag; otherwise every later start() would be ignored.
        if (!connection)
            return finish(kRetryFailureNotification);
        if (connection->socketState() != 1)
            return reconnect();
        const uint64_t probe = ++probe_;
        connection->sendHeartbeatProbe();
        base::RunLoop::main().performAfter(base::PerformKey(this, "probe"), kProbeTimeout, [this, probe] {
            // An answer, a success or a reconnection raises probe_, so an old time-out no longer
            // matches: if probe 7 is answered, probe_ becomes 8 and the call holding 7 does
            // nothing.
            if (retryInProgress_ && probe == probe_)
                reconnect();
        });
    });
}

void ZQCSocketRetryService::handleMessage(const ZQCMessageData& answer) {
    if (!retryInProgress_)
        return;
    ++probe_;
    if (answer.error)
        return reconnect();
    finish(kRetrySuccessNotification);
}

void ZQCSocketRetryService::reconnect() {
    // A reconnection supersedes any probe still waiting.
    ++probe_;
    // Every reconnection starts with a full allowance of failures.
    currentReconnectionRetryTimes_ = 0;
    if (auto connection = connection_.lock())
        connection->startRetry();
}

bool ZQCSocketRetryService::retryFailed() {
    ++currentReconnectionRetryTimes_;
    // The first four failures ask the keeper again; the fifth gives up and starts the address
    // walk.
    if (currentReconnectionRetryTimes_ > kMaxFailedReconnections) {
        finish(kRetryFailureNotification);
        startUseIPList();
        return false;
    }
    if (auto connection = connection_.lock())
        connection->startRetry();
    return true;
}

void ZQCSocketRetryService::retrySuccess() {
    ++probe_;
    finish(kRetrySuccessNotification);
}

void ZQCSocketRetryService::finish(const char* notification) {
    // Lowered before the post, so a listener can start a new retry from its handler.
    retryInProgress_ = false;
    base::NotificationCenter::defaultCenter().post(notification);
}

void ZQCSocketRetryService::startUseIPList() {
    ZQCLogLongConnectionError({{"kLCSError", "1"}});
    base::RunLoop::main().post([this] {
        if (ZQCReachabilityService::sharedInstance()->netStatus() == 0)
            return ZQCLogLongConnectionError({{"kNetStatus", "0"}});
        ZQCIPHelper::sharedInstance()->pingIP(ZQCIMAddressPolicy::pingHost(), [this](bool answered) {
            if (!answered)
                return ZQCLogLongConnectionError({{"kNetStatus", "1"}});
            ZQCLogLongConnectionError({{"kNetStatus", "2"}});
            tryIpList();
        });
    });
}

void ZQCSocketRetryService::tryIpList() {
    auto& helper = *ZQCIPHelper::sharedInstance();
    auto cached = helper.getIPListFromCache();
    if (cached) {
        const std::string current = helper.getCurrentAvailableIMHost();
        auto found = std::find(cached->begin(), cached->end(), current);
        // Drops the current host and those before it: with B current, A B C D leaves C D. A host
        // not in the list leaves it whole.
        if (found != cached->end())
            cached->erase(cached->begin(), found + 1);
        return iteratesIPList(*cached);
    }
    helper.getIPListFromServer([this](bool ok, std::vector<std::string> list, std::optional<base::Error>) {
        if (ok)
            iteratesIPList(list);
    });
}

void ZQCSocketRetryService::iteratesIPList(const std::vector<std::string>& list) {
    ZQCIPHelper::sharedInstance()->pingIPList(list, [this](bool ok, std::string address) {
        auto& helper = *ZQCIPHelper::sharedInstance();
        if (ok) {
            // Marked before reconnecting, since the socket service asks the helper for its current
            // host when it makes the new socket.
            helper.markIPInMemory(address);
            return reconnect();
        }
        // Ends the walk: once the server's own list has failed, fetching it again would loop.
        if (helper.isIPListFromServer())
            return;
        helper.getIPListFromServer([this](bool fetched, std::vector<std::string> fresh, std::optional<base::Error>) {
            if (fetched)
                iteratesIPList(fresh);
        });
    });
}

void ZQCSocketRetryService::resetForTesting() {
    base::RunLoop::main().cancelPerforms(this);
    connection_.reset();
    retryInProgress_ = false;
    currentReconnectionRetryTimes_ = 0;
    // Raised, not zeroed, so a number captured earlier cannot match again.
    ++probe_;
}
