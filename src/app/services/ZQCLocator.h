#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"
#include "platform/services/LocationManagerDelegate.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {
class LocationManager;
}

// The one owner of the device's position service. Features register as
// visitors; the locator takes one fix per start, keeps it while a visitor
// remains, and posts kEventNotification with a ZQCLocatorMessage after every
// fix, failure or refusal. There is no time-out: a start waits for the
// platform's answer. Main thread only.
class ZQCLocator final : public MXPSingleton<ZQCLocator>,
                         public services::LocationManagerDelegate,
                         public base::SharedRoot {
public:
    static constexpr const char* kEventNotification = "ZQCLocatorEventNotification";
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    // Answers of loadLocationPermission().
    static constexpr int32_t kPermissionAllowed = 0;
    static constexpr int32_t kPermissionServicesOff = 1;
    static constexpr int32_t kPermissionUserHidden = 5;
    // The user's own location setting that hides the position.
    static constexpr int32_t kLocationSettingHidden = 3;

    // A visitor is known by its description, the object's address as text;
    // nothing for a null object.
    static std::optional<std::string> descriptionOf(const void* visitor);

    // Registers the visitor once; starts a fresh fix when the locator is
    // idle, even when a fix is held.
    void accessLocatorFromObject(const void* visitor);
    // Unregisters the visitor; when none is left (whether or not this one had
    // registered) locating stops and the held fix is dropped.
    void leaveLocatorFromObject(const void* visitor);
    // The index of the description in visitors(), or kNotFound.
    int64_t vistorExists(std::string_view description) const;

    void startLocator();
    void stopLocator();

    // 5 when the user hides the position, 1 when location services are off,
    // else 0.
    static int32_t loadLocationPermission();
    // The application may use the position (always, or while in use from
    // system version 8 on).
    static bool locationAuthorize();

    bool locationAvailable() const { return locationAvailable_; }
    // The last valid fix; meaningful while locationAvailable().
    services::LocationCoordinate location() const { return location_; }
    // The fix as "%f,%f" (latitude, longitude).
    const std::optional<std::string>& locationString() const { return locationString_; }
    const std::vector<std::string>& visitors() const { return visitors_; }
    bool locatorOn() const { return locatorOn_; }

    // Idle, no visitors, no fix.
    void resetForTesting();

    void didUpdateLocations(services::LocationManager& manager,
                            const std::vector<services::Location>& locations) override;
    void didFailWithError(services::LocationManager& manager, const base::Error& error) override;

private:
    friend class MXPSingleton<ZQCLocator>;
    ZQCLocator() = default;

    void handleLocatorEventWithType(int32_t eventType);

    bool locationAvailable_ = false;
    services::LocationCoordinate location_;
    std::optional<std::string> locationString_;
    std::vector<std::string> visitors_;
    bool locatorOn_ = false;
    // Made anew for every start; kept after a fix or an error until the next
    // stop or start.
    std::shared_ptr<services::LocationManager> locationManager_;
};
