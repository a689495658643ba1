/*
 * Runs a cycle of asking for a position, uploading it and waiting. A timer tick passes the
 * permission and relaunch tests, subscribes to the locator and asks it. The locator's event
 * restarts the period, uploads the position if one was found and unsubscribes until a later tick.
 * Account changes restart the timer through the same start and stop methods.
 */
#include "app/services/ZQCUserReportService.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/request/ZQCBaseModel.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"

// The upload of one position; its answer is not read. Silent: a failed
// report waits for the next period.
class ZQCLocationUploadModel final : public ZQCBaseModel {
public:
    ZQCLocationUploadModel() {
        setShowToastOnError(false);
        setShowToastOnInternetNotAccessible(false);
    }

    void updateServerLocation(double latitude, double longitude) {
        // Zero in either coordinate counts as no position, so nothing is sent.
        if (latitude == 0 || longitude == 0)
            return;
        loadInner(ZQCUserReportService::kPath, base::Dictionary::create({
                                                   {"type", "1"},
                                                   {"lat", base::format("%f", latitude)},
                                                   {"lng", base::format("%f", longitude)},
                                               }));
    }
};

ZQCUserReportService::ZQCUserReportService() = default;

void ZQCUserReportService::observe() {
    if (observing_)
        return;
    observing_ = true;
    // Every account change restarts the reports: a logout stops them, a
    // login starts them with an attempt at once.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
        [this](const base::Notification&) { onAccountInfoUpdate(); });
    listenToLocator(true);
}

void ZQCUserReportService::listenToLocator(bool listen) {
    auto& center = base::NotificationCenter::defaultCenter();
    // Callers may repeat a request; the flag keeps one event from being handled by two
    // subscriptions.
    if (listen == listeningToLocator_)
        return;
    listeningToLocator_ = listen;
    if (listen) {
        center.addObserverSafely(base::weakFrom(*this), ZQCLocator::kEventNotification, nullptr,
                                 [this](const base::Notification& notification) { locatorEventHandler(notification); });
    } else {
        // Names the locator's notification, so the account subscription of the same owner stays.
        center.removeObserver(std::weak_ptr<void>(base::weakFrom(*this)), ZQCLocator::kEventNotification, nullptr);
    }
}

void ZQCUserReportService::startReportTimer() {
    // Comes before the login test, so a start while nobody is logged in still lets a later login
    // begin the reports.
    observe();
    if (!ZQCAccountSettings::checkLogin() || isTimerRunning())
        return;
    updateTimer_ = base::Timer::scheduled(kReportInterval, true, [weak = base::weakFrom(*this)](base::Timer&) {
        if (auto self = weak.lock())
            self->handleStartLocator();
    });
    // Without this the first attempt would wait a whole interval. The timer is stored before it
    // fires, so it already counts as running during the attempt.
    updateTimer_->fire();
}

void ZQCUserReportService::stopReportTimer() {
    if (updateTimer_)
        updateTimer_->invalidate();
    updateTimer_.reset();
}

bool ZQCUserReportService::isTimerRunning() const {
    return updateTimer_ && updateTimer_->isValid();
}

void ZQCUserReportService::onAccountInfoUpdate() {
    // The stop is needed, since a start does nothing while the timer runs.
    stopReportTimer();
    startReportTimer();
}

void ZQCUserReportService::handleStartLocator() {
    // Returns before the first-attempt flag is touched, so an attempt refused here does not use it
    // up.
    if (!ZQCLocator::locationAuthorize())
        return;
    if (isStartApp_) {
        isStartApp_ = false;
        MXPConfig config(kStartTimeNameSpace);
        const double last = config.doubleForKey(kStartTimeKey);
        const double now = static_cast<double>(static_cast<int64_t>(base::Clock::current().unixTime()));
        // Saved even when the attempt is then skipped, so each quick relaunch moves the limit on.
        // With 10000 stored, a launch at 10500 is under 10600 and stops here, leaving 10500 for
        // the next process.
        config.setDouble(now, kStartTimeKey);
        if (now < last + kMinRelaunchGap)
            return;
    }
    if (ZQCLocator::loadLocationPermission() != ZQCLocator::kPermissionAllowed)
        return;
    // The last event ended the subscription; it must be back before the locator is asked, or the
    // answer could be missed.
    listenToLocator(true);
    ZQCLocator::sharedInstance()->accessLocatorFromObject(this);
}

void ZQCUserReportService::locatorEventHandler(const base::Notification& notification) {
    // Whoever asked, a new period begins with an attempt at once.
    stopReportTimer();
    startReportTimer();
    auto message = notification.objectAs<ZQCLocatorMessage>();
    if (message && message->eventType == ZQCLocatorMessage::kLocated)
        handleLocatingSuccess(message->location.latitude, message->location.longitude);
    // Must follow the restart above, whose immediate attempt may have asked the locator again.
    // Leaving and unsubscribing then hold until the next tick, which limits reports to one per
    // period.
    ZQCLocator::sharedInstance()->leaveLocatorFromObject(this);
    listenToLocator(false);
}

void ZQCUserReportService::handleLocatingSuccess(double latitude, double longitude) {
    if (!locModel_)
        locModel_ = std::make_shared<ZQCLocationUploadModel>();
    locModel_->updateServerLocation(latitude, longitude);
}

void ZQCUserReportService::resetForTesting() {
    stopReportTimer();
    if (locModel_)
        locModel_->cancel();
    locModel_.reset();
    isStartApp_ = true;
    listenToLocator(false);
    // Drops the account subscription too; with the flag cleared, the next start subscribes anew.
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    observing_ = false;
}
