/*
 * Drives LocationManager on virtual time and compares what a delegate heard, written as text, with
 * an expected list. One comparison thus checks the kind, number and order of events. Permission
 * status, policy, the services switch and simulated fixes are static and shared by every manager,
 * so the fixture resets them before and after each test. A test changes that state or a manager,
 * then calls heard(), which runs the loop and empties the log, so every comparison covers only the
 * events since the previous one.
 */
#include "platform/services/LocationManager.h"

#include "platform/base/Error.h"
#include "platform/base/RunLoop.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using services::AuthorizationStatus;
using services::Location;
using services::LocationManager;

namespace {

using Events = std::vector<std::string>;

// Writes what it is told into a log that may outlive it.
class RecordingDelegate final : public services::LocationManagerDelegate {
public:
    explicit RecordingDelegate(std::shared_ptr<Events> log) : log_(std::move(log)) {}

    void didUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
        EXPECT_TRUE(base::RunLoop::isMainThread());
        for (const auto& fix : locations) {
            char text[96];
            // Four decimals and %g give text that a test can spell out: simulateFix(39.9, 116.4,
            // 65) is logged as "fix 39.9000,116.4000 ±65 @" and the seconds.
            std::snprintf(text, sizeof text, "fix %.4f,%.4f ±%g @%.0f", fix.coordinate.latitude,
                          fix.coordinate.longitude, fix.horizontalAccuracy, fix.timestamp.absoluteSeconds());
            log_->push_back(text);
        }
    }
    void didFailWithError(LocationManager&, const base::Error& error) override {
        EXPECT_TRUE(base::RunLoop::isMainThread());
        log_->push_back(error.domain() + " " + std::to_string(error.code()));
    }
    void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus status) override {
        // Logs the number behind the enum, so the tests expect 2 for Denied, 3 for
        // AuthorizedAlways and 4 for AuthorizedWhenInUse.
        log_->push_back("status " + std::to_string(static_cast<int>(status)));
    }

private:
    std::shared_ptr<Events> log_;
};

class LocationManagerTest : public testing::Test {
protected:
    // The members are built before this body runs, so manager_ already exists when the state is
    // reset. The tests rely on it working normally afterwards.
    LocationManagerTest() {
        LocationManager::resetForTesting();
        manager_->setDelegate(delegate_);
    }
    // This body runs before the members are destroyed, so time_ and manager_ are still alive
    // during the reset.
    ~LocationManagerTest() override { LocationManager::resetForTesting(); }

    // What the delegate heard since the last call, once the loop has run.
    Events heard() {
        time_.runUntilIdle();
        // Empties the vector itself and leaves the shared pointer alone, so delegates holding log_
        // go on writing to the same log.
        return std::exchange(*log_, {});
    }

    void authorize() {
        LocationManager::setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
        // Throws away the "status 4" event, which would otherwise turn up in the caller's next
        // comparison.
        heard();
    }

    // Takes the coordinates as finished text with four decimals, just as the delegate prints them.
    // The clock is read during this call, so call it before advancing time past the expected
    // delivery.
    std::string fixAtNow(const char* coordinates, int accuracy) {
        return std::string("fix ") + coordinates + " ±" + std::to_string(accuracy) + " @" +
               std::to_string(static_cast<long long>(time_.clock().now().absoluteSeconds()));
    }

    // Being declared first, it is constructed before the manager and destroyed after it.
    zqtest::VirtualTime time_;
    std::shared_ptr<Events> log_ = std::make_shared<Events>();
    // This is the reference that keeps the delegate alive. The last test drops it and expects
    // silence, so a manager must not own its delegate.
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>(log_);
    std::shared_ptr<LocationManager> manager_ = LocationManager::create();
};

TEST_F(LocationManagerTest, PermissionRequestIsAnsweredByThePolicy) {
    using Request = LocationManager::AuthorizationRequest;
    // One row sets up services and status, makes one request and names the outcome. A policy
    // answer of NotDetermined stands for a question left open, which changes no status and so
    // causes no event.
    struct Case {
        const char* name;
        AuthorizationStatus answer;
        bool servicesOn;
        AuthorizationStatus before;
        Request request;
        AuthorizationStatus after;
        Events events;
    };
    const Case cases[] = {
        {"granted when in use",
         AuthorizationStatus::AuthorizedWhenInUse,
         true,
         AuthorizationStatus::NotDetermined,
         Request::WhenInUse,
         AuthorizationStatus::AuthorizedWhenInUse,
         {"status 4"}},
        {"granted always",
         AuthorizationStatus::AuthorizedAlways,
         true,
         AuthorizationStatus::NotDetermined,
         Request::Always,
         AuthorizationStatus::AuthorizedAlways,
         {"status 3"}},
        {"refused",
         AuthorizationStatus::Denied,
         true,
         AuthorizationStatus::NotDetermined,
         Request::Always,
         AuthorizationStatus::Denied,
         {"status 2"}},
        {"never answered",
         AuthorizationStatus::NotDetermined,
         true,
         AuthorizationStatus::NotDetermined,
         Request::WhenInUse,
         AuthorizationStatus::NotDetermined,
         {}},
        {"services off",
         AuthorizationStatus::AuthorizedAlways,
         false,
         AuthorizationStatus::NotDetermined,
         Request::Always,
         AuthorizationStatus::NotDetermined,
         {}},
        {"already refused",
         AuthorizationStatus::AuthorizedAlways,
         true,
         AuthorizationStatus::Denied,
         Request::Always,
         AuthorizationStatus::Denied,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the shared state starts afresh for each row; manager_ and its delegate serve all
        // rows.
        LocationManager::resetForTesting();
        LocationManager::setServicesEnabled(c.servicesOn);
        LocationManager::setAuthorizationStatus(c.before);
        std::vector<Request> asked;
        // The policy refers to asked, which lives for one pass of the loop. The request therefore
        // has to be handled before the pass ends, which the second heard() sees to.
        LocationManager::setAuthorizationPolicy([&asked, answer = c.answer](Request request) {
            asked.push_back(request);
            return answer;
        });
        // Drops events caused by the setup. In the "already refused" row, setting Denied would
        // otherwise leave a "status 2" that looks like an answer.
        heard();

        if (c.request == Request::Always)
            manager_->requestAlwaysAuthorization();
        else
            manager_->requestWhenInUseAuthorization();
        EXPECT_EQ(LocationManager::authorizationStatus(), c.before) << "answered later, not in the call";
        EXPECT_EQ(heard(), c.events);
        EXPECT_EQ(LocationManager::authorizationStatus(), c.after);
        // The policy is consulted once, and only for an open question with services on. "already
        // refused" would be granted if asked, so its unchanged status and empty list show that
        // nobody asked.
        bool shouldAsk = c.servicesOn && c.before == AuthorizationStatus::NotDetermined;
        EXPECT_EQ(asked, shouldAsk ? std::vector<Request>{c.request} : std::vector<Request>{});
    }
}

TEST_F(LocationManagerTest, FixesReachAnUpdatingManagerOnTheMainLoop) {
    authorize();
    manager_->startUpdatingLocation();
    EXPECT_EQ(heard(), Events{}) << "no position known yet";

    time_.advance(5);
    LocationManager::simulateFix(39.9042, 116.4074, 65);
    EXPECT_TRUE(log_->empty()) << "delivered on the loop, not inside the call";
    EXPECT_EQ(heard(), Events{fixAtNow("39.9042,116.4074", 65)});
    ASSERT_TRUE(manager_->location());
    EXPECT_DOUBLE_EQ(manager_->location()->coordinate.latitude, 39.9042);

    // Stopping discards the delivery still waiting on the loop, but the position itself is
    // remembered, as the restart below shows.
    LocationManager::simulateFix(31.2304, 121.4737, 10);
    manager_->stopUpdatingLocation();
    EXPECT_EQ(heard(), Events{}) << "stopped before the loop ran";

    // A new start is given the device's last position as a fresh fix.
    time_.advance(30);
    // The expected timestamp is that of the new start, 30 seconds after the position was
    // simulated.
    manager_->startUpdatingLocation();
    EXPECT_EQ(heard(), Events{fixAtNow("31.2304,121.4737", 10)});
}

TEST_F(LocationManagerTest, RefusalAndErrorsReachUpdatingManagersOnly) {
    // This manager never starts updating, so it shows which events go to everyone.
    auto idle = LocationManager::create();
    auto idleLog = std::make_shared<Events>();
    auto idleDelegate = std::make_shared<RecordingDelegate>(idleLog);
    idle->setDelegate(idleDelegate);

    LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied);
    EXPECT_EQ(heard(), Events{"status 2"});
    manager_->startUpdatingLocation();
    EXPECT_EQ(heard(), Events{"kCLErrorDomain 1"});

    // No second start is needed after the refusal: manager_ still counts as updating and hears the
    // next error.
    authorize();
    LocationManager::simulateError(services::kLocationErrorLocationUnknown);
    EXPECT_EQ(heard(), Events{"kCLErrorDomain 0"});
    EXPECT_TRUE(manager_->isUpdatingLocation()) << "an error does not stop updates";

    // Switching services off is reported with the same code as a refused permission, and without a
    // status event.
    LocationManager::setServicesEnabled(false);
    EXPECT_EQ(heard(), Events{"kCLErrorDomain 1"});
    // Held back from the delegate but still remembered, since this is the position handed out when
    // services return.
    LocationManager::simulateFix(39.9, 116.4, 65);
    EXPECT_EQ(heard(), Events{}) << "no fixes while services are off";

    // Services back on: the updating manager gets the known position.
    LocationManager::setServicesEnabled(true);
    EXPECT_EQ(heard(), Events{fixAtNow("39.9000,116.4000", 65)});
    // heard() never empties idleLog, so it holds the whole test's events. The parentheses keep the
    // macro from splitting the list at its comma.
    EXPECT_EQ(*idleLog, (Events{"status 2", "status 4"}))
        << "status changes reach every manager, the rest only updating ones";
}

TEST_F(LocationManagerTest, UpdatesWaitForPermissionThenDeliverTheKnownPosition) {
    LocationManager::simulateFix(22.5431, 114.0579, 20);
    // An undecided permission keeps the manager waiting silently, whereas a denied one produces an
    // error on start.
    manager_->startUpdatingLocation();
    EXPECT_EQ(heard(), Events{}) << "permission not decided yet";

    // No policy is installed here, so the answer comes from the state after a reset, which grants
    // the request. The status has to arrive before the fix it allows.
    manager_->requestAlwaysAuthorization();
    EXPECT_EQ(heard(), (Events{"status 3", fixAtNow("22.5431,114.0579", 20)}));
}

TEST_F(LocationManagerTest, UnusableFixIsDeliveredButNotKept) {
    authorize();
    manager_->startUpdatingLocation();
    // A negative accuracy marks the coordinates as invalid. The delegate still hears of the fix
    // and has to judge it by that value.
    LocationManager::simulateFix(0, 0, -1);
    EXPECT_EQ(heard(), Events{fixAtNow("0.0000,0.0000", -1)});

    // Restarting is what makes a manager hand out a remembered position, so silence here means
    // that none was stored.
    manager_->stopUpdatingLocation();
    manager_->startUpdatingLocation();
    EXPECT_EQ(heard(), Events{}) << "no usable position to hand out";
}

TEST_F(LocationManagerTest, DistanceFilterDropsFixesCloserThanIt) {
    authorize();
    manager_->setDistanceFilter(500);
    manager_->startUpdatingLocation();
    // Distance counts from the last delivered fix, not the last simulated one. From 30.000, the
    // next two lie about 222 and 444 metres away and are dropped, while 30.005 at about 555
    // passes. 30.009 is then only about 444 metres from 30.005 and is dropped, though it is far
    // from the start.
    struct Case {
        double latitude;
        bool delivered;
    };
    // 0.001 degrees of latitude is about 111 metres.
    for (const auto& c :
         {Case{30.000, true}, Case{30.002, false}, Case{30.004, false}, Case{30.005, true}, Case{30.009, false}}) {
        SCOPED_TRACE(c.latitude);
        LocationManager::simulateFix(c.latitude, 120, 5);
        EXPECT_EQ(heard().size(), c.delivered ? 1u : 0u);
    }
}

TEST_F(LocationManagerTest, NothingReachesAGoneDelegateOrManager) {
    authorize();
    manager_->startUpdatingLocation();
    LocationManager::simulateFix(39.9, 116.4, 65);
    // The fix is already queued at this point, so the delegate has to be looked up on delivery,
    // not when the fix is simulated.
    delegate_.reset();
    EXPECT_EQ(heard(), Events{});

    auto other = LocationManager::create();
    // Writes to the same log and stays alive to the end, so silence below can only come from the
    // manager being gone.
    auto otherDelegate = std::make_shared<RecordingDelegate>(log_);
    other->setDelegate(otherDelegate);
    other->startUpdatingLocation();
    // Updating must not keep a manager alive: this was its last owner outside the service.
    other.reset();
    LocationManager::simulateError(services::kLocationErrorNetwork);
    EXPECT_EQ(heard(), Events{});
}

} // namespace
