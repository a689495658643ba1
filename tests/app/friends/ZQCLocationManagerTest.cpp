// The one-completion position service of the group discovery screens on a
// scripted device: what each outcome hands the completion, and that a start
// replaces the completion.
#include "app/friends/ZQCLocationManager.h"

#include "platform/services/LocationManager.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using services::AuthorizationStatus;
using services::LocationManager;

namespace {

// One call of the completion as a test saw it. A success leaves error empty, so the coordinates
// only mean something when error has no value.
struct Outcome {
    double latitude = 0;
    double longitude = 0;
    std::optional<base::Error> error;
};

class ZQCLocationManagerTest : public ::testing::Test {
protected:
    // The manager is one shared instance, so state outlives a test. The scripted platform is reset
    // and authorised first, then the manager, and the clock runs dry so that nothing queued by
    // these resets falls into a test body.
    ZQCLocationManagerTest() {
        LocationManager::resetForTesting();
        LocationManager::setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
        manager().resetForTesting();
        time_.runUntilIdle();
    }
    // Runs while time_ still exists, since members are destroyed after this body.
    ~ZQCLocationManagerTest() override {
        manager().resetForTesting();
        LocationManager::resetForTesting();
    }
    static ZQCLocationManager& manager() { return *ZQCLocationManager::sharedInstance(); }

    // The completion holds outcomes by reference, so the vector must outlive each fix or error a
    // test lets through.
    ZQCLocationManager::Completion recorder(std::vector<Outcome>& outcomes) {
        return [&outcomes](double lat, double lng, const std::optional<base::Error>& error) {
            outcomes.push_back({lat, lng, error});
        };
    }
    // No error and an error without the message key both read as "", so tests check the error
    // itself as well.
    static std::string textOf(const Outcome& outcome) {
        return outcome.error ? outcome.error->userInfoValue(ZQCLocationManager::kMessageKey).stringOr("") : "";
    }

    zqtest::VirtualTime time_;
};

TEST_F(ZQCLocationManagerTest, ServicesOffAnswerAtOnceAndMakeNoManager) {
    LocationManager::setServicesEnabled(false);
    std::vector<Outcome> outcomes;
    manager().startLocationServiceCompletionHandle(recorder(outcomes));
    // The clock has not run since the start, so this answer must have come from inside the start
    // call itself.
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->domain(), ZQCLocationManager::kErrorDomain);
    EXPECT_EQ(outcomes[0].error->code(), 1);
    EXPECT_EQ(textOf(outcomes[0]), "请开启定位服务");
    EXPECT_EQ(outcomes[0].latitude, 0);
    EXPECT_FALSE(manager().locManager());
}

TEST_F(ZQCLocationManagerTest, PlatformFailuresKeepTheirCodeWithTheirText) {
    struct Case {
        int64_t code;
        const char* text;
    };
    const Case kCases[] = {
        {services::kLocationErrorDenied, "请开启定位服务后再使用此功能"},
        {services::kLocationErrorNetwork, "请确认你的设备接入网络"},
        {5, "无法获取定位信息"},
    };
    // Each pass begins from a stopped manager, because the pass before ended with isUpdating()
    // false. The outcomes vector is new each time, so a size of 1 means one answer to one start.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        std::vector<Outcome> outcomes;
        manager().startLocationServiceCompletionHandle(recorder(outcomes));
        // Lets the start take effect before the error is scripted.
        time_.runUntilIdle();
        LocationManager::simulateError(c.code);
        time_.runUntilIdle();
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_TRUE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].error->code(), c.code);
        EXPECT_EQ(textOf(outcomes[0]), c.text);
        EXPECT_FALSE(manager().isUpdating());
    }
}

TEST_F(ZQCLocationManagerTest, OnlyTheLastCompletionHearsAndAnUnusableFixKeepsLocating) {
    std::vector<Outcome> first;
    std::vector<Outcome> second;
    manager().startLocationServiceCompletionHandle(recorder(first));
    // Started again before the clock runs, so the first completion is replaced while its request
    // is still open.
    manager().startLocationServiceCompletionHandle(recorder(second));
    time_.runUntilIdle();
    // The -1 in third place makes this fix unusable. It is told as error code 0, yet locating goes
    // on, unlike the platform failures above, which stop it.
    LocationManager::simulateFix(39.99, 116.47, -1);
    time_.runUntilIdle();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].error->code(), 0);
    EXPECT_EQ(textOf(second[0]), "无法获取无定位信息");
    EXPECT_TRUE(manager().isUpdating());

    // Beyond the distance filter of the unusable fix.
    LocationManager::simulateFix(40.0, 116.47, 10);
    time_.runUntilIdle();
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[1].error);
    EXPECT_DOUBLE_EQ(second[1].latitude, 40.0);
    EXPECT_DOUBLE_EQ(second[1].longitude, 116.47);
    EXPECT_FALSE(manager().isUpdating());
    // The two fixes lie 0.01 degrees of latitude apart, roughly 1.1 km, far more than this filter
    // of 100, so the second one was delivered.
    EXPECT_EQ(manager().locManager()->distanceFilter(), 100);

    // A later start locates again with the same manager; an empty
    // completion drops what comes.
    auto platform = manager().locManager();
    // The empty completion also takes the place of the recorder of second, which is why second
    // still has two entries after the next fix.
    manager().startLocationServiceCompletionHandle({});
    EXPECT_EQ(manager().locManager(), platform);
    EXPECT_TRUE(manager().isUpdating());
    LocationManager::simulateFix(40.1, 116.5, 10);
    time_.runUntilIdle();
    EXPECT_EQ(second.size(), 2u);
}

} // namespace
