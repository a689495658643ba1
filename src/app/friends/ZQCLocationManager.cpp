/*
 * Fetches a position and hands it to one stored completion. A start stores the completion, then
 * either reports at once that services are off or sets the platform manager going, which answers
 * through the two delegate methods. Both of them, and the early refusal, report through
 * locationServiceCallBackLat.
 */
#include "app/friends/ZQCLocationManager.h"

#include "platform/base/Value.h"
#include "platform/services/LocationManager.h"

bool ZQCLocationManager::locationEnabled() {
    return services::LocationManager::locationServicesEnabled();
}

base::Error ZQCLocationManager::makeError(int64_t code, const char* text) {
    return base::Error(kErrorDomain, code, base::Dictionary::create({{kMessageKey, text}}));
}

void ZQCLocationManager::startLocationServiceCompletionHandle(Completion completion) {
    locationServiceFinishedCallBack_ = std::move(completion);
    // Checked at every start. The completion then runs before this method returns.
    if (!locationEnabled()) {
        locationServiceCallBackLat(0, 0, makeError(kRefusedCode, "请开启定位服务"));
        return;
    }
    // Created and set up once; later starts reuse it.
    if (!locManager_) {
        locManager_ = services::LocationManager::create();
        locManager_->setDelegate(base::weakFrom(*this));
        locManager_->setDesiredAccuracy(services::kLocationAccuracyBest);
        locManager_->setDistanceFilter(kDistanceFilterMetres);
    }
    locManager_->startUpdatingLocation();
}

void ZQCLocationManager::locationServiceCallBackLat(double latitude, double longitude,
                                                    const std::optional<base::Error>& error) {
    // A copy: the completion may start again and replace itself.
    if (auto completion = locationServiceFinishedCallBack_)
        completion(latitude, longitude, error);
}

bool ZQCLocationManager::isUpdating() const {
    return locManager_ && locManager_->isUpdatingLocation();
}

void ZQCLocationManager::didUpdateLocations(services::LocationManager& manager,
                                            const std::vector<services::Location>& locations) {
    if (locations.empty())
        return;
    // The last entry of the batch is used. A negative accuracy marks it as invalid, so the
    // completion may get several errors with code 0 before a position arrives.
    const services::Location& fix = locations.back();
    if (fix.horizontalAccuracy < 0) {
        // No valid fix yet: the updates go on.
        locationServiceCallBackLat(0, 0, makeError(0, "无法获取无定位信息"));
        return;
    }
    locationServiceCallBackLat(fix.coordinate.latitude, fix.coordinate.longitude, std::nullopt);
    manager.stopUpdatingLocation();
}

void ZQCLocationManager::didFailWithError(services::LocationManager& manager, const base::Error& error) {
    // Stopped before reporting, so that a start made from within the completion isn't undone here.
    manager.stopUpdatingLocation();
    const char* text = "无法获取定位信息";
    if (error.code() == services::kLocationErrorDenied)
        text = "请开启定位服务后再使用此功能";
    else if (error.code() == services::kLocationErrorNetwork)
        text = "请确认你的设备接入网络";
    // The platform's code is kept, while the text is replaced by one to show the user.
    locationServiceCallBackLat(0, 0, makeError(error.code(), text));
}

void ZQCLocationManager::resetForTesting() {
    locationServiceFinishedCallBack_ = nullptr;
    if (locManager_) {
        locManager_->stopUpdatingLocation();
        locManager_->setDelegate({});
        locManager_.reset();
    }
}
