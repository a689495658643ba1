/*
 * Drives the life of the IM socket. An attempt begins in connection() and ends in one of the
 * socket service's callbacks: an open starts the heartbeat and pull timers, while a failure or
 * close goes to reconnection(), which plans the next attempt or hands the outcome to a running
 * retry. The flag connecting_, the network flag canConnection_ and the failure count steer these
 * paths, so each callback settles them before going on. install() has to run first, since it fills
 * the links and registers the observers that trigger most of the work.
 */
#include "app/imtransport/ZQCSocketConnectionService.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCMessageData.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include <string>
#include <utility>

namespace {

double uptime() {
    return base::Clock::current().uptime();
}

// Takes the member by reference and leaves it null, so a second call does nothing. The timer is
// invalidated before the pointer goes, so a copy held elsewhere cannot go on ticking.
void destroy(std::shared_ptr<base::Timer>& timer) {
    if (timer && timer->isValid())
        timer->invalidate();
    timer.reset();
}

void postClose() {
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kConnectionCloseNotification);
}

// A network that still needs a connection set up counts as inactive; reachabilityChanged() applies
// the same two conditions to later changes.
bool isNetworkActive() {
    auto& reachability = *ZQCReachabilityService::sharedInstance();
    return reachability.netStatus() != 0 && !reachability.connectionRequired();
}

// The retry service's heartbeat probe answers to the retry service, not to
// the keeper's own heartbeat handling.
class RetryProbeAsker {
public:
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
        if (message)
            ZQCSocketRetryService::sharedInstance()->handleMessage(*message);
    }
};

} // namespace

ZQCSocketConnectionService::~ZQCSocketConnectionService() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
    // Observers and delayed calls capture a raw this, so both have to be gone before the object
    // is.
    base::RunLoop::main().cancelPerforms(this);
    destroyTimers();
}

void ZQCSocketConnectionService::install(ZQCSocketConnectionLinks links) {
    // Only empty links are filled, so a caller can replace one and keep the other defaults.
    // getGroupIdAndLastMsgId gets no default; pullMsgData() checks for it instead.
    if (!links.socketState)
        links.socketState = [] {
            return ZQCSocketService::sharedInstance()->socketConnectState();
        };
    if (!links.openConnect)
        links.openConnect = [] {
            ZQCSocketService::sharedInstance()->openConnect();
        };
    if (!links.closeConnect)
        links.closeConnect = [] {
            ZQCSocketService::sharedInstance()->closeConnect();
        };
    if (!links.isLogin)
        links.isLogin = [] {
            return ZQCAccountSettings::checkLogin();
        };
    if (!links.sendMessage) {
        links.sendMessage = [](int32_t cmd, int32_t modelID, const std::shared_ptr<base::Dictionary>& request) {
            ZQCMessageCenter::sharedInstance()->sendMessage(
                cmd, modelID, base::Value(request), std::weak_ptr<ZQCSocketConnectionService>(sharedInstance()));
        };
    }
    // Runs before the guard below, which is why a second install() still swaps the links without
    // registering every observer twice.
    links_ = std::move(links);
    if (observerOwner_)
        return;

    // A starting value only; reachability notifications update it afterwards. Nothing here opens a
    // connection, which waits for a trigger such as the application becoming active.
    canConnection_ = isNetworkActive();
    auto self = sharedInstance();
    ZQCSocketService::sharedInstance()->setDelegate(std::weak_ptr<ZQCSocketServiceDelegate>(self));
    ZQCSocketRetryService::sharedInstance()->setConnection(std::weak_ptr<ZQCSocketRetryService::Connection>(self));

    // Only the pointer's identity matters, not the 0: it is the key for removing the observers
    // and, being non-null, marks the keeper as installed.
    observerOwner_ = std::make_shared<int>(0);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, ZQCIMManager::kSendTimeoutNotification, nullptr,
                       [this](const base::Notification&) {
                           // A request gave up: check the connection at once.
                           destroy(hbtm_);
                           // The timer must exist again before fire(), because destroy() has just
                           // set hbtm_ to null. The new timer also puts the next regular heartbeat
                           // a full 180 s away.
                           startHeartbeatTimer();
                           hbtm_->fire();
                       });
    center.addObserver(observerOwner_, ZQCIMManager::kReceivedNotification, nullptr, [this](const base::Notification&) {
        // Each received packet restarts the 180 s, so a heartbeat goes out only after that long
        // without traffic.
        destroy(hbtm_);
        startHeartbeatTimer();
    });
    // Only a connection the service answered online is a good one: one that
    // opens and then fails (a server sending junk) still backs off.
    center.addObserver(observerOwner_, ZQCIMMessageManager::kOnlineNotificationName, nullptr,
                       [this](const base::Notification&) { numberOfFailureTimes_ = 0; });
    center.addObserver(observerOwner_, net::kReachabilityChangedNotification, nullptr,
                       [this](const base::Notification& notification) { reachabilityChanged(notification); });
    center.addObserver(observerOwner_, ui::kApplicationWillResignActiveNotification, nullptr,
                       [this](const base::Notification&) { destroy(pulltm_); });
    center.addObserver(observerOwner_, ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const base::Notification&) {
                           // Harmless when the socket is open or an attempt is running, as
                           // connection() then returns at once.
                           connection();
                           destroy(pulltm_);
                           startPullTimer();
                       });
}

void ZQCSocketConnectionService::usersActiveConnection() {
    if (!observerOwner_)
        return;
    // Cleared before reconnecting, so that reconnection() picks the 1 s delay instead of a longer
    // one left by the previous account.
    numberOfFailureTimes_ = 0;
    closeAndReconnect();
}

void ZQCSocketConnectionService::startRetry() {
    destroy(hbtm_);
    destroy(pulltm_);
    // With the default links both the close and the open are queued on the main queue, in this
    // order, so the close hits the old socket and not the new one. An open socket still reads open
    // here; its close event then brings the keeper back through reconnection().
    closeConnection();
    if (socketState() != ZQCIMSocketLink::kOpen)
        connection();
}

int32_t ZQCSocketConnectionService::socketState() const {
    return links_.socketState ? links_.socketState() : ZQCIMSocketLink::kClosed;
}

void ZQCSocketConnectionService::sendHeartbeatProbe() {
    // Static because the message centre is handed only a weak pointer; a local asker would be gone
    // before the answer came.
    static auto asker = std::make_shared<RetryProbeAsker>();
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMManager::kHeartbeatCommand, 0,
                                                    base::Value(base::Dictionary::create()),
                                                    std::weak_ptr<RetryProbeAsker>(asker));
}

// Answers to pulls arrive here too and are passed over by the type check. Only a heartbeat that
// failed calls for action.
void ZQCSocketConnectionService::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (message && message->messageType == ZQCIMManager::kHeartbeatCommand && message->error)
        hbFinished();
}

void ZQCSocketConnectionService::connection() {
    // The connecting_ check protects the attempt under way: the default open link releases the
    // held socket, so a second call would throw that attempt away.
    if (socketState() == ZQCIMSocketLink::kOpen || connecting_)
        return;
    if (!canConnection_)
        return closeConnection();
    // Stays true until the open, failure or close callback clears it.
    connecting_ = true;
    startTimeInterval_ = uptime();
    destroy(totm_);
    // Common modes: the watchdog also ticks while the user scrolls.
    totm_ = base::Timer::scheduled(
        kWatchdogInterval, true, [this](base::Timer&) { watchdogTick(); }, base::RunLoopMode::Common);
    if (links_.openConnect)
        links_.openConnect();
}

void ZQCSocketConnectionService::watchdogTick() {
    // The timer ticks every second but acts only once 30 s have passed: an attempt begun at uptime
    // 100 is left alone at 129 and cut at 130.
    if (uptime() - startTimeInterval_ < kAttemptTimeout)
        return;
    // Opens a new 30 s window, so a timer that outlives this tick does not close the socket again
    // a second later.
    startTimeInterval_ = uptime();
    closeAndReconnect();
}

void ZQCSocketConnectionService::reachabilityChanged(const base::Notification& notification) {
    auto monitor = notification.objectAs<net::Reachability>();
    if (!monitor)
        return;
    canConnection_ = monitor->currentStatus() != net::NetworkStatus::NotReachable && !monitor->connectionRequired();
    // Failures on the previous network say nothing about this one, so the back-off restarts. A
    // lost network takes the same path, and reconnection() then stops instead of scheduling.
    numberOfFailureTimes_ = 0;
    closeAndReconnect();
}

void ZQCSocketConnectionService::ZQCSocketDidOpen(const std::shared_ptr<ZQCSocket>&) {
    // The socket service itself posts "kZQCIMConnectionSuccessNotification"
    // with this open, so the queue and the online session hear it once.
    connecting_ = false;
    // Stops the watchdog above all: left running, it would cut the open connection 30 s after the
    // attempt began.
    destroyTimers();
    startHeartbeatTimer();
    startPullTimer();
    auto& retry = *ZQCSocketRetryService::sharedInstance();
    if (retry.retryInProgress())
        retry.retrySuccess();
    ZQCIPHelper::sharedInstance()->markIPAvailable();
}

void ZQCSocketConnectionService::ZQCSocketDidFailWithError(const std::shared_ptr<ZQCSocket>&,
                                                           const base::Error& error) {
    ZQCIPHelper::sharedInstance()->reportIPConnectFailure();
    // A write failure after the open only announces the close; the next
    // request's retry reconnects. During an attempt it ends the attempt, or
    // nothing would ever start another one.
    if (error.code() == kWriteFailureCode && !connecting_)
        return postClose();
    connecting_ = false;
    destroyTimers();
    reconnection();
}

// Code, reason and cleanness are ignored: a clean close by the server is reconnected just like a
// broken one.
void ZQCSocketConnectionService::ZQCSocketDidClose(const std::shared_ptr<ZQCSocket>&, int64_t, const std::string&,
                                                   bool) {
    connecting_ = false;
    destroyTimers();
    reconnection();
}

void ZQCSocketConnectionService::reconnection() {
    // Needed although the socket callbacks have done it already, because closeAndReconnect()
    // arrives here with its timers still running.
    destroyTimers();
    auto& retry = *ZQCSocketRetryService::sharedInstance();
    if (!canConnection_) {
        if (retry.retryInProgress())
            retry.retryFailed();
        numberOfFailureTimes_ = 0;
        return postClose();
    }
    // Taken before the count goes up: counts of 0, 1, 2 and 3 give 1, 5, 10 and 15 s. The fifth
    // call in a row raises the count to 5, above the limit of 4, and schedules nothing.
    const double delay = numberOfFailureTimes_ == 0 ? 1.0 : 5.0 * numberOfFailureTimes_;
    postClose();
    if (retry.retryInProgress()) {
        retry.retryFailed();
        // While retries remain, retryFailed() has already started an attempt through startRetry()
        // and this call returns on connecting_. Once the retry has given up, this call makes the
        // attempt itself.
        connection();
        return;
    }
    ++numberOfFailureTimes_;
    if (numberOfFailureTimes_ > kMaxScheduledReconnections)
        return;
    // Keyed apart: a later reconnection never replaces an earlier one.
    base::RunLoop::main().performAfter(base::PerformKey(this, "connection" + std::to_string(++scheduled_)), delay,
                                       [this] { connection(); });
}

void ZQCSocketConnectionService::hbFinished() {
    // An open socket leaves closeAndReconnect() without reaching destroyTimers(), so these two are
    // stopped here and not left ticking until the close event.
    destroy(hbtm_);
    destroy(pulltm_);
    closeAndReconnect();
}

// Calling reconnection() for a socket that still reads open would count one loss twice, here and
// again in ZQCSocketDidClose().
void ZQCSocketConnectionService::closeAndReconnect() {
    closeConnection();
    // A socket still open reconnects from its close event.
    if (socketState() != ZQCIMSocketLink::kOpen)
        reconnection();
}

void ZQCSocketConnectionService::closeConnection() {
    // Posted even when nothing was open, and reconnection() posts it too, so listeners must cope
    // with hearing it more than once for one loss.
    postClose();
    if (links_.closeConnect)
        links_.closeConnect();
}

void ZQCSocketConnectionService::startHB() {
    if (links_.sendMessage)
        links_.sendMessage(ZQCIMManager::kHeartbeatCommand, 0, base::Dictionary::create());
}

void ZQCSocketConnectionService::startHeartbeatTimer() {
    // Assigning does not invalidate an earlier timer, so callers destroy the old one first;
    // startPullTimer() relies on the same.
    hbtm_ = base::Timer::scheduled(kHeartbeatInterval, true, [this](base::Timer&) { startHB(); });
}

double ZQCSocketConnectionService::pullInterval() {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    if (sync && sync->imGetMsgStrategy && !sync->imGetMsgStrategy->empty()) {
        const double interval = NSStringUtils::getDoubleValue((*sync->imGetMsgStrategy)[0]);
        // Keeps a zero or negative setting from becoming the timer's period: 300 gives 300 s,
        // while 0 or an empty list gives the default 420 s.
        if (interval > 0)
            return interval;
    }
    return kDefaultPullInterval;
}

void ZQCSocketConnectionService::startPullTimer() {
    pulltm_ = base::Timer::scheduled(pullInterval(), true, [this](base::Timer&) {
        // The login is checked at each tick, so the timer may run while logged out. A tick that
        // does pull replaces this timer through pullMsgData(), which reads the interval afresh.
        if (links_.isLogin && links_.isLogin())
            pullMsgData(nullptr, kPullTimed);
    });
}

void ZQCSocketConnectionService::destroyTimers() {
    destroy(hbtm_);
    destroy(totm_);
    destroy(pulltm_);
}

void ZQCSocketConnectionService::resetForTesting() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
    // Dropped only after the observers are removed, as it is their key; once it is null, install()
    // registers everything again.
    observerOwner_.reset();
    base::RunLoop::main().cancelPerforms(this);
    destroyTimers();
    links_ = {};
    canConnection_ = false;
    connecting_ = false;
    numberOfFailureTimes_ = 0;
    startTimeInterval_ = 0;
}
