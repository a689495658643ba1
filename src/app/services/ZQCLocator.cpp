/*
 * Takes single position fixes for a list of visitors kept as address texts.
 * accessLocatorFromObject leads to startLocator, which makes a platform manager and waits; the
 * answer arrives in didUpdateLocations or didFailWithError. Both settle locatorOn_ and
 * locationAvailable_ before they call handleLocatorEventWithType, so an observer that reads the
 * locator finds the new state. When the last visitor leaves, stopLocator lets the platform manager
 * go.
 */
#include "app/services/ZQCLocator.h"

#include "app/services/ZQCLocatorMessage.h"
#include "app/services/ZQCPermissionManager.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/Error.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/services/LocationManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Fixes closer than this to the last one are not worth a new report.
constexpr double kDistanceFilterMetres = 500;

} // namespace

std::optional<std::string> ZQCLocator::descriptionOf(const void* visitor) {
    if (!visitor)
        return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "<%p>", visitor);
    return text;
}

// A null visitor is not listed, yet it still starts a fix when the locator is idle.
void ZQCLocator::accessLocatorFromObject(const void* visitor) {
    if (auto description = descriptionOf(visitor); description && vistorExists(*description) == kNotFound)
        visitors_.push_back(std::move(*description));
    // locatorOn_ is true only while a fix is awaited, so visitors arriving in that time share the
    // one request.
    if (!locatorOn_)
        startLocator();
}

void ZQCLocator::leaveLocatorFromObject(const void* visitor) {
    auto description = descriptionOf(visitor);
    if (!description)
        return;
    if (int64_t index = vistorExists(*description); index != kNotFound)
        visitors_.erase(visitors_.begin() + index);
    if (visitors_.empty()) {
        stopLocator();
        // Cleared here because stopLocator leaves it alone. location_ and locationString_ keep
        // their old values, so callers must test locationAvailable() first.
        locationAvailable_ = false;
    }
}

// A miss gives the largest int64_t, not -1, so compare with kNotFound before using the result as
// an index.
int64_t ZQCLocator::vistorExists(std::string_view description) const {
    auto found = std::find(visitors_.begin(), visitors_.end(), description);
    return found == visitors_.end() ? kNotFound : found - visitors_.begin();
}

void ZQCLocator::startLocator() {
    // locatorOn_ stays false after a refusal, so the next access tries again.
    if (!services::LocationManager::locationServicesEnabled()) {
        locatorOn_ = false;
        locationAvailable_ = false;
        handleLocatorEventWithType(ZQCLocatorMessage::kRefused);
        return;
    }
    locationManager_ = services::LocationManager::create();
    // The delegate is set before updates start so that the first answer has a receiver.
    locationManager_->setDelegate(base::weakFrom(*this));
    locationManager_->setDesiredAccuracy(services::kLocationAccuracyBest);
    locationManager_->setDistanceFilter(kDistanceFilterMetres);
    // Nearby people and location reports keep working in the background.
    if (Hardware::isIOS8())
        locationManager_->requestAlwaysAuthorization();
    locationManager_->startUpdatingLocation();
    locatorOn_ = true;
}

void ZQCLocator::stopLocator() {
    if (!locationManager_)
        return;
    locationManager_->stopUpdatingLocation();
    locationManager_.reset();
    locatorOn_ = false;
}

// The user's own setting is tested first: with the position hidden and services off the answer is
// 5, not 1. The system's authorization is not part of it; locationAuthorize reads that.
int32_t ZQCLocator::loadLocationPermission() {
    if (ZQCPermissionManager::sharedInstance()->getLocationPermission() == kLocationSettingHidden)
        return kPermissionUserHidden;
    if (!services::LocationManager::locationServicesEnabled())
        return kPermissionServicesOff;
    return kPermissionAllowed;
}

bool ZQCLocator::locationAuthorize() {
    auto status = services::LocationManager::authorizationStatus();
    return status == services::AuthorizationStatus::AuthorizedAlways ||
           (Hardware::isIOS8() && status == services::AuthorizationStatus::AuthorizedWhenInUse);
}

void ZQCLocator::resetForTesting() {
    stopLocator();
    visitors_.clear();
    locationAvailable_ = false;
    location_ = {};
    locationString_.reset();
}

void ZQCLocator::didUpdateLocations(services::LocationManager& manager,
                                    const std::vector<services::Location>& locations) {
    // An empty list is no answer: the locator stays on and goes on waiting.
    if (locations.empty())
        return;
    // One fix per start.
    manager.stopUpdatingLocation();
    locatorOn_ = false;
    const services::Location& fix = locations.back();
    // An unusable fix clears only the flag; the coordinate and text of an earlier fix stay in
    // place.
    if (fix.horizontalAccuracy < 0) {
        locationAvailable_ = false;
        handleLocatorEventWithType(ZQCLocatorMessage::kInaccurateFix);
        return;
    }
    locationAvailable_ = true;
    location_ = fix.coordinate;
    // Six decimals each: 39.9 and 116.4 give "39.900000,116.400000".
    locationString_ = base::format("%f,%f", location_.latitude, location_.longitude);
    handleLocatorEventWithType(ZQCLocatorMessage::kLocated);
}

void ZQCLocator::didFailWithError(services::LocationManager&, const base::Error& error) {
    locationAvailable_ = false;
    locatorOn_ = false;
    switch (error.code()) {
    case services::kLocationErrorDenied:
        handleLocatorEventWithType(ZQCLocatorMessage::kRefused);
        break;
    case services::kLocationErrorNetwork:
        handleLocatorEventWithType(ZQCLocatorMessage::kNetworkError);
        break;
    default:
        handleLocatorEventWithType(ZQCLocatorMessage::kFailed);
        break;
    }
}

// location_ and locationString_ must be set before this is called with kLocated, as they are
// copied into the message. Other events leave the message's defaults, so an old position does not
// travel with a failure.
void ZQCLocator::handleLocatorEventWithType(int32_t eventType) {
    auto message = std::make_shared<ZQCLocatorMessage>();
    message->eventType = eventType;
    if (eventType == ZQCLocatorMessage::kLocated) {
        message->locationAvailable = true;
        message->location = location_;
        message->locationString = locationString_;
    }
    base::NotificationCenter::defaultCenter().post(kEventNotification, message);
}
