/*
 * Runs the locator against a simulated location service and checks what it announces, what
 * position it holds and when it stops listening. A test sets the service's state or feeds it a fix
 * or an error, lets an object access the locator, and runs the virtual clock's queue until idle.
 * The announced messages gather in events_, and the tests compare them with the locator's own
 * getters. Objects that access the locator are its visitors, and the held position lasts only
 * while it has some. The last two tests cover permission alone and start no locating.
 */
#include "app/services/ZQCLocator.h"

#include "LocationTestSupport.h"

#include "app/items/ZQCPrivateSetsItem.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/settings/SettingsTestHome.h"

#include <functional>
#include <string>

using services::AuthorizationStatus;
using services::LocationManager;

namespace {

class ZQCLocatorTest : public zqtest::LocationTest {
protected:
    // Only the addresses of the two integers matter: each stands for one visitor, and the values
    // are never read.
    int visitorA_ = 0;
    int visitorB_ = 0;
};

// One row of the outcome table. A null locationString marks an outcome without a position and
// selects the checks for an empty message.
struct Flow {
    const char* name;
    // What the device does before the access, then after it.
    std::function<void()> before;
    std::function<void()> after;
    int32_t event;
    bool available;
    const char* locationString;
};

// A real function that does nothing, because calling an empty std::function would throw
// std::bad_function_call.
void none() {
}

TEST_F(ZQCLocatorTest, EachOutcomeOfAStartIsAnnounced) {
    // Coordinates are expected with six decimals, latitude first, so 31.2304 and 121.4737 give
    // "31.230400,121.473700". A fix with accuracy -1 counts as no position, although it carries
    // coordinates.
    const Flow kFlows[] = {
        {"services off", [] { LocationManager::setServicesEnabled(false); }, none, ZQCLocatorMessage::kRefused, false,
         nullptr},
        {"permission denied",
         [] { LocationManager::setAuthorizationPolicy([](auto) { return AuthorizationStatus::Denied; }); }, none,
         ZQCLocatorMessage::kRefused, false, nullptr},
        {"fix", none, [] { LocationManager::simulateFix(31.2304, 121.4737, 10); }, ZQCLocatorMessage::kLocated, true,
         "31.230400,121.473700"},
        {"position already known", [] { LocationManager::simulateFix(-33.5, 151.25, 5); }, none,
         ZQCLocatorMessage::kLocated, true, "-33.500000,151.250000"},
        {"fix of unknown accuracy", none, [] { LocationManager::simulateFix(31.2, 121.4, -1); },
         ZQCLocatorMessage::kInaccurateFix, false, nullptr},
        {"network error", none, [] { LocationManager::simulateError(services::kLocationErrorNetwork); },
         ZQCLocatorMessage::kNetworkError, false, nullptr},
        {"no position yet", none, [] { LocationManager::simulateError(services::kLocationErrorLocationUnknown); },
         ZQCLocatorMessage::kFailed, false, nullptr},
    };
    for (const auto& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        // Both sides are reset for each row: the first row switches the services off, which would
        // turn every later row into a refusal. Clearing the events comes last, so that the row
        // starts with an empty list.
        LocationManager::resetForTesting();
        locator_->resetForTesting();
        events_.clear();

        flow.before();
        time_.runUntilIdle();
        locator_->accessLocatorFromObject(&visitorA_);
        time_.runUntilIdle();
        // The queue has already run after the access, so this step reaches a locator that is
        // waiting for an answer.
        flow.after();
        time_.runUntilIdle();

        // A refusal may be reported again while the manager still runs.
        ASSERT_FALSE(events_.empty());
        // Repeats of one outcome are allowed, a mixture of outcomes is not.
        for (int32_t type : eventTypes())
            EXPECT_EQ(type, flow.event);
        const auto& message = *events_.front();
        EXPECT_EQ(message.locationAvailable, flow.available);
        EXPECT_EQ(locator_->locationAvailable(), flow.available);
        // One fix per start: a failure or a fix leaves the locator idle.
        EXPECT_FALSE(locator_->locatorOn());
        if (flow.locationString) {
            EXPECT_EQ(message.locationString, flow.locationString);
            EXPECT_EQ(locator_->locationString(), flow.locationString);
            EXPECT_EQ(message.location.latitude, locator_->location().latitude);
        } else {
            // Without a position the message has no text at all, not an empty one, and its
            // latitude stays 0.
            EXPECT_EQ(message.locationString, std::nullopt);
            EXPECT_EQ(message.location.latitude, 0);
        }
    }
}

TEST_F(ZQCLocatorTest, AskedForPermanentPermissionWithTheBestAccuracy) {
    locator_->accessLocatorFromObject(&visitorA_);
    // The locator counts as on directly after the access; the permission is read only after the
    // queue has run.
    EXPECT_TRUE(locator_->locatorOn());
    time_.runUntilIdle();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    EXPECT_TRUE(ZQCLocator::locationAuthorize());
}

TEST_F(ZQCLocatorTest, OneFixPerStartUntilAccessedAgain) {
    locator_->accessLocatorFromObject(&visitorA_);
    time_.runUntilIdle();
    LocationManager::simulateFix(30, 120, 10);
    time_.runUntilIdle();
    // Far enough for the distance filter, but the locator stopped listening.
    LocationManager::simulateFix(40, 110, 10);
    time_.runUntilIdle();
    // The second fix, 40/110, adds no event and does not replace the first position.
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_EQ(locator_->locationString(), "30.000000,120.000000");

    // Idle again: the next access takes a fresh fix, even with one held.
    locator_->accessLocatorFromObject(&visitorB_);
    time_.runUntilIdle();
    // No fix is simulated after the second access: the service hands over 40/110, the last
    // position it was given, in place of the held 30/120.
    EXPECT_EQ(events_.size(), 2u);
    EXPECT_EQ(locator_->locationString(), "40.000000,110.000000");
}

TEST_F(ZQCLocatorTest, TheFixIsKeptWhileAVisitorRemains) {
    LocationManager::simulateFix(30, 120, 10);
    locator_->accessLocatorFromObject(&visitorA_);
    locator_->accessLocatorFromObject(&visitorA_);
    locator_->accessLocatorFromObject(&visitorB_);
    time_.runUntilIdle();
    ASSERT_TRUE(locator_->locationAvailable());
    // Three accesses by two objects make two visitors, because a repeated access adds no second
    // entry. The list keeps the order of arrival, so visitorB_ is found at index 1.
    EXPECT_EQ(locator_->visitors().size(), 2u);
    EXPECT_EQ(locator_->vistorExists(*ZQCLocator::descriptionOf(&visitorB_)), 1);

    // One leave is enough for visitorA_ despite its two accesses; accesses are not counted.
    locator_->leaveLocatorFromObject(&visitorA_);
    EXPECT_TRUE(locator_->locationAvailable());
    EXPECT_EQ(locator_->vistorExists(*ZQCLocator::descriptionOf(&visitorA_)), ZQCLocator::kNotFound);

    // A null object leaving changes nothing while visitorB_ is still listed.
    locator_->leaveLocatorFromObject(nullptr);
    EXPECT_TRUE(locator_->locationAvailable());

    locator_->leaveLocatorFromObject(&visitorB_);
    EXPECT_FALSE(locator_->locationAvailable());
    EXPECT_TRUE(locator_->visitors().empty());
}

TEST_F(ZQCLocatorTest, AStrangerLeavingAnEmptyListDropsTheFix) {
    LocationManager::simulateFix(30, 120, 10);
    locator_->accessLocatorFromObject(&visitorA_);
    time_.runUntilIdle();
    locator_->leaveLocatorFromObject(&visitorA_);
    // A null object can start locating but is not recorded, which gives the state needed here: a
    // held position with no visitors.
    locator_->accessLocatorFromObject(nullptr);
    time_.runUntilIdle();
    ASSERT_TRUE(locator_->locationAvailable());
    ASSERT_TRUE(locator_->visitors().empty());

    // visitorB_ never entered. The position goes because the list is empty after the call, not
    // because an entry was removed.
    locator_->leaveLocatorFromObject(&visitorB_);
    EXPECT_FALSE(locator_->locationAvailable());
}

TEST_F(ZQCLocatorTest, StoppingWhileLocatingHearsNoLaterFix) {
    locator_->accessLocatorFromObject(&visitorA_);
    time_.runUntilIdle();
    // No position was known, so the locator is still waiting when its only visitor leaves. That
    // must switch it off, and the later fix must neither be announced nor kept.
    locator_->leaveLocatorFromObject(&visitorA_);
    EXPECT_FALSE(locator_->locatorOn());
    LocationManager::simulateFix(30, 120, 10);
    time_.runUntilIdle();
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(locator_->locationAvailable());
}

TEST(ZQCLocatorPermission, TheUsersSettingComesFirst) {
    zqtest::SettingsTestHome home;
    struct Case {
        const char* name;
        const char* userSetting;
        bool servicesEnabled;
        int32_t permission;
    };
    // The user's own setting is judged before the device's: "3" gives kPermissionUserHidden
    // whether the services are on or off, while "0" still depends on them.
    const Case kCases[] = {
        {"allowed", "0", true, ZQCLocator::kPermissionAllowed},
        {"friends only", "1", true, ZQCLocator::kPermissionAllowed},
        {"services off", "0", false, ZQCLocator::kPermissionServicesOff},
        {"hidden by the user", "3", true, ZQCLocator::kPermissionUserHidden},
        {"hidden, services off", "3", false, ZQCLocator::kPermissionUserHidden},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto settings = std::make_shared<ZQCPrivateSetsItem>();
        settings->location = c.userSetting;
        ZQCPermissionManager::sharedInstance()->savePermissionConfig(settings);
        LocationManager::setServicesEnabled(c.servicesEnabled);
        EXPECT_EQ(ZQCLocator::loadLocationPermission(), c.permission);
    }
    // The last row leaves the services switched off, which must not reach later tests.
    LocationManager::resetForTesting();
}

TEST_F(ZQCLocatorTest, AuthorisationAnswers) {
    struct Case {
        AuthorizationStatus status;
        bool authorized;
    };
    // Either form of authorisation is enough; a status not yet determined counts as no.
    const Case kCases[] = {
        {AuthorizationStatus::NotDetermined, false},
        {AuthorizationStatus::Restricted, false},
        {AuthorizationStatus::Denied, false},
        {AuthorizationStatus::AuthorizedAlways, true},
        {AuthorizationStatus::AuthorizedWhenInUse, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        LocationManager::setAuthorizationStatus(c.status);
        EXPECT_EQ(ZQCLocator::locationAuthorize(), c.authorized);
    }
}

} // namespace
