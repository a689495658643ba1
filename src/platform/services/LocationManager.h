#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/services/Location.h"
#include "platform/services/LocationManagerDelegate.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace services {

// The device's position service as the platform gives it to an application.
//
// The device itself is scripted: tests and the host decide whether location
// services are on, how the user answers a permission request, which fixes
// arrive and which errors occur. Every event reaches the delegate on the main
// loop, and only while the manager and its delegate are alive; fixes reach
// only managers that are updating while the application is authorised.
class LocationManager final : public base::SharedRoot {
public:
    enum class AuthorizationRequest { WhenInUse, Always };
    // How the user answers a permission request; NotDetermined leaves it
    // unanswered.
    using AuthorizationPolicy = std::function<AuthorizationStatus(AuthorizationRequest)>;

    static std::shared_ptr<LocationManager> create();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Process-wide state of the device.
    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    // Held weakly.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    double desiredAccuracy() const;
    void setDesiredAccuracy(double metres);
    // Metres a fix must be from the last one delivered to be delivered too.
    double distanceFilter() const;
    void setDistanceFilter(double metres);

    // Ask the user, when the permission was never decided and services are on.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // With services off or permission refused the delegate gets a Denied
    // error; once authorised it gets the device's last known position, if
    // any, as a fresh fix.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const;
    // The last fix delivered by this manager.
    std::optional<Location> location() const;

    // Scripting. Each is safe from any thread and reaches the delegates on
    // the main loop.
    static void setServicesEnabled(bool enabled);
    // The user changing the permission in the settings.
    static void setAuthorizationStatus(AuthorizationStatus status);
    // Grants what is asked until replaced.
    static void setAuthorizationPolicy(AuthorizationPolicy policy);
    // The device finds itself at `location`.
    static void simulateFix(const Location& location);
    // The same, stamped with the process clock's now.
    static void simulateFix(double latitude, double longitude, double horizontalAccuracy);
    // Every updating manager fails with the code of kLocationErrorDomain.
    static void simulateError(int64_t code);
    // Services on, permission not determined, granting policy, no position.
    static void resetForTesting();

private:
    LocationManager() = default;

    // Each runs on the main loop.
    void deliverStart();
    void deliverFix(const Location& location);
    // Only while updating.
    void deliverError(int64_t code);
    void deliverAuthorization(AuthorizationStatus status);
    void requestAuthorization(AuthorizationRequest request);
    std::shared_ptr<LocationManagerDelegate> liveDelegate() const;

    mutable std::mutex mutex_;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kLocationAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    std::optional<Location> location_;
};

} // namespace services
