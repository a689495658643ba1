#include "platform/net/Reachability.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using net::NetworkStatus;
using net::Reachability;

namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    ReachabilityTest() {
        Reachability::resetForTesting();
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            net::kReachabilityChangedNotification, nullptr, [this](const base::Notification& notification) {
                auto notifier = notification.objectAs<Reachability>();
                heard.push_back({notifier, notifier ? notifier->currentStatus() : NetworkStatus::NotReachable,
                                 base::RunLoop::isMainThread()});
            });
    }
    ~ReachabilityTest() override { Reachability::resetForTesting(); }

    struct Heard {
        std::shared_ptr<Reachability> notifier;
        NetworkStatus status;
        bool onMainThread;
    };

    zqtest::VirtualTime time_;
    std::shared_ptr<base::ObserverToken> token_;
    std::vector<Heard> heard;
};

TEST_F(ReachabilityTest, StartsOnWiFiWithoutConnectionRequired) {
    auto notifier = Reachability::forInternetConnection();
    EXPECT_EQ(notifier->currentStatus(), NetworkStatus::ReachableViaWiFi);
    EXPECT_FALSE(notifier->connectionRequired());
    EXPECT_FALSE(notifier->isNotifying());
}

TEST_F(ReachabilityTest, EachStartedNotifierAnnouncesItselfOnTheMainLoop) {
    auto first = Reachability::forInternetConnection();
    auto second = Reachability::forInternetConnection();
    auto idle = Reachability::forInternetConnection();
    ASSERT_TRUE(first->startNotifier());
    ASSERT_TRUE(second->startNotifier());

    std::thread([] { Reachability::setSimulatedStatus(NetworkStatus::ReachableViaWWAN, true); }).join();
    EXPECT_TRUE(heard.empty()) << "announced before the main loop ran";
    time_.runUntilIdle();

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].notifier, first);
    EXPECT_EQ(heard[1].notifier, second);
    for (const auto& entry : heard) {
        EXPECT_EQ(entry.status, NetworkStatus::ReachableViaWWAN);
        EXPECT_TRUE(entry.onMainThread);
    }
    EXPECT_EQ(idle->currentStatus(), NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(idle->connectionRequired());
}

TEST_F(ReachabilityTest, AnnouncesOnlyChanges) {
    auto notifier = Reachability::forInternetConnection();
    notifier->startNotifier();
    notifier->startNotifier(); // a second start does not announce twice

    struct Case {
        const char* name;
        NetworkStatus status;
        bool connectionRequired;
        size_t announcements;
    };
    const Case kCases[] = {
        {"the initial status again", NetworkStatus::ReachableViaWiFi, false, 0},
        {"status change", NetworkStatus::NotReachable, false, 1},
        {"same status", NetworkStatus::NotReachable, false, 0},
        {"flag change alone", NetworkStatus::NotReachable, true, 1},
        {"back to Wi-Fi", NetworkStatus::ReachableViaWiFi, false, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Reachability::setSimulatedStatus(c.status, c.connectionRequired);
        time_.runUntilIdle();
        EXPECT_EQ(heard.size(), c.announcements);
        EXPECT_EQ(notifier->currentStatus(), c.status);
        EXPECT_EQ(notifier->connectionRequired(), c.connectionRequired);
    }
}

TEST_F(ReachabilityTest, StoppedOrReleasedNotifiersStaySilent) {
    auto stoppedEarly = Reachability::forInternetConnection();
    auto stoppedInFlight = Reachability::forInternetConnection();
    auto released = Reachability::forInternetConnection();
    auto running = Reachability::forInternetConnection();
    for (auto& notifier : {stoppedEarly, stoppedInFlight, released, running})
        notifier->startNotifier();
    stoppedEarly->stopNotifier();

    Reachability::setSimulatedStatus(NetworkStatus::NotReachable);
    // Both are already on their way to the main loop.
    stoppedInFlight->stopNotifier();
    released.reset();
    time_.runUntilIdle();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].notifier, running);
    EXPECT_FALSE(stoppedInFlight->isNotifying());

    // A restarted notifier announces again.
    heard.clear();
    stoppedEarly->startNotifier();
    Reachability::setSimulatedStatus(NetworkStatus::ReachableViaWiFi);
    time_.runUntilIdle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].notifier, running);
    EXPECT_EQ(heard[1].notifier, stoppedEarly);
}

} // namespace
