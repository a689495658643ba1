#include "platform/services/LocationManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Error.h"
#include "platform/base/RunLoop.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace services {

namespace {

// The device as every manager of the process sees it.
struct Device {
    std::mutex mutex;
    bool servicesEnabled = true;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    LocationManager::AuthorizationPolicy policy;
    std::optional<Location> position;
    std::vector<std::weak_ptr<LocationManager>> managers;
};

Device& device() {
    static Device instance;
    return instance;
}

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
}

bool isRefused(AuthorizationStatus status) {
    return status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted;
}

// Great-circle distance in metres.
double distanceBetween(LocationCoordinate a, LocationCoordinate b) {
    constexpr double kEarthRadius = 6371000;
    constexpr double kRadians = std::numbers::pi / 180;
    double dLatitude = (b.latitude - a.latitude) * kRadians;
    double dLongitude = (b.longitude - a.longitude) * kRadians;
    double h = std::pow(std::sin(dLatitude / 2), 2) + std::cos(a.latitude * kRadians) *
                                                          std::cos(b.latitude * kRadians) *
                                                          std::pow(std::sin(dLongitude / 2), 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

std::vector<std::weak_ptr<LocationManager>> liveManagers() {
    auto& state = device();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.managers, [](const auto& manager) { return manager.expired(); });
    return state.managers;
}

// Runs `call` on the main loop for each manager still alive by then.
template <class Call> void dispatchToManagers(Call call) {
    for (auto& weak : liveManagers()) {
        base::RunLoop::main().dispatch([weak, call] {
            if (auto manager = weak.lock())
                call(*manager);
        });
    }
}

// The device's last position as a fix taken now.
std::optional<Location> freshPosition() {
    auto& state = device();
    std::lock_guard lock(state.mutex);
    if (!state.position)
        return std::nullopt;
    Location fix = *state.position;
    fix.timestamp = base::Clock::current().now();
    return fix;
}

} // namespace

std::shared_ptr<LocationManager> LocationManager::create() {
    std::shared_ptr<LocationManager> manager(new LocationManager);
    auto& state = device();
    std::lock_guard lock(state.mutex);
    state.managers.push_back(manager);
    return manager;
}

bool LocationManager::locationServicesEnabled() {
    std::lock_guard lock(device().mutex);
    return device().servicesEnabled;
}

AuthorizationStatus LocationManager::authorizationStatus() {
    std::lock_guard lock(device().mutex);
    return device().status;
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

double LocationManager::desiredAccuracy() const {
    std::lock_guard lock(mutex_);
    return desiredAccuracy_;
}

void LocationManager::setDesiredAccuracy(double metres) {
    std::lock_guard lock(mutex_);
    desiredAccuracy_ = metres;
}

double LocationManager::distanceFilter() const {
    std::lock_guard lock(mutex_);
    return distanceFilter_;
}

void LocationManager::setDistanceFilter(double metres) {
    std::lock_guard lock(mutex_);
    distanceFilter_ = metres;
}

void LocationManager::requestWhenInUseAuthorization() {
    requestAuthorization(AuthorizationRequest::WhenInUse);
}

void LocationManager::requestAlwaysAuthorization() {
    requestAuthorization(AuthorizationRequest::Always);
}

void LocationManager::requestAuthorization(AuthorizationRequest request) {
    if (!locationServicesEnabled() || authorizationStatus() != AuthorizationStatus::NotDetermined)
        return;
    // The user answers later, as a dialog would.
    base::RunLoop::main().dispatch([request] {
        AuthorizationPolicy policy;
        {
            std::lock_guard lock(device().mutex);
            if (device().status != AuthorizationStatus::NotDetermined)
                return;
            policy = device().policy;
        }
        auto granted = request == AuthorizationRequest::Always ? AuthorizationStatus::AuthorizedAlways
                                                               : AuthorizationStatus::AuthorizedWhenInUse;
        auto answer = policy ? policy(request) : granted;
        if (answer != AuthorizationStatus::NotDetermined)
            setAuthorizationStatus(answer);
    });
}

void LocationManager::startUpdatingLocation() {
    {
        std::lock_guard lock(mutex_);
        updating_ = true;
    }
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->deliverStart();
    });
}

void LocationManager::stopUpdatingLocation() {
    std::lock_guard lock(mutex_);
    updating_ = false;
}

bool LocationManager::isUpdatingLocation() const {
    std::lock_guard lock(mutex_);
    return updating_;
}

std::optional<Location> LocationManager::location() const {
    std::lock_guard lock(mutex_);
    return location_;
}

void LocationManager::setServicesEnabled(bool enabled) {
    {
        std::lock_guard lock(device().mutex);
        if (device().servicesEnabled == enabled)
            return;
        device().servicesEnabled = enabled;
    }
    if (enabled)
        dispatchToManagers([](LocationManager& manager) { manager.deliverStart(); });
    else
        dispatchToManagers([](LocationManager& manager) { manager.deliverError(kLocationErrorDenied); });
}

void LocationManager::setAuthorizationStatus(AuthorizationStatus status) {
    {
        std::lock_guard lock(device().mutex);
        if (device().status == status)
            return;
        device().status = status;
    }
    dispatchToManagers([status](LocationManager& manager) { manager.deliverAuthorization(status); });
}

void LocationManager::setAuthorizationPolicy(AuthorizationPolicy policy) {
    std::lock_guard lock(device().mutex);
    device().policy = std::move(policy);
}

void LocationManager::simulateFix(const Location& location) {
    if (location.horizontalAccuracy >= 0) {
        std::lock_guard lock(device().mutex);
        device().position = location;
    }
    dispatchToManagers([location](LocationManager& manager) { manager.deliverFix(location); });
}

void LocationManager::simulateFix(double latitude, double longitude, double horizontalAccuracy) {
    simulateFix(Location{{latitude, longitude}, horizontalAccuracy, base::Clock::current().now()});
}

void LocationManager::simulateError(int64_t code) {
    dispatchToManagers([code](LocationManager& manager) { manager.deliverError(code); });
}

void LocationManager::resetForTesting() {
    std::lock_guard lock(device().mutex);
    device().servicesEnabled = true;
    device().status = AuthorizationStatus::NotDetermined;
    device().policy = nullptr;
    device().position.reset();
}

void LocationManager::deliverStart() {
    if (!isUpdatingLocation())
        return;
    if (!locationServicesEnabled() || isRefused(authorizationStatus()))
        deliverError(kLocationErrorDenied);
    else if (auto fix = freshPosition())
        deliverFix(*fix);
}

void LocationManager::deliverFix(const Location& location) {
    if (!locationServicesEnabled() || !isAuthorized(authorizationStatus()))
        return;
    {
        std::lock_guard lock(mutex_);
        if (!updating_)
            return;
        if (location_ && distanceFilter_ > 0 &&
            distanceBetween(location_->coordinate, location.coordinate) < distanceFilter_)
            return;
        location_ = location;
    }
    if (auto delegate = liveDelegate())
        delegate->didUpdateLocations(*this, {location});
}

void LocationManager::deliverError(int64_t code) {
    if (!isUpdatingLocation())
        return;
    if (auto delegate = liveDelegate())
        delegate->didFailWithError(*this, base::Error(kLocationErrorDomain, code));
}

void LocationManager::deliverAuthorization(AuthorizationStatus status) {
    if (auto delegate = liveDelegate())
        delegate->didChangeAuthorizationStatus(*this, status);
    if (isRefused(status))
        deliverError(kLocationErrorDenied);
    else if (isAuthorized(status))
        deliverStart();
}

std::shared_ptr<LocationManagerDelegate> LocationManager::liveDelegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

} // namespace services
