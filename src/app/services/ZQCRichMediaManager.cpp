#include "app/services/ZQCRichMediaManager.h"

#include "app/request/ZQCToastPresenter.h"
#include "app/services/ZQCLocationModel.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kLocationOffHint =
    "请到手机系统的[设置]>[隐私]>[定位服务]中打开定位服务，并允许NuvexZequa定位服务";
constexpr int64_t kFixLifetime = 300;

std::shared_ptr<ZQCRichMediaManager>& managerSlot() {
    static std::shared_ptr<ZQCRichMediaManager> manager;
    return manager;
}

bool locationServicesRefused() {
    const auto status = services::LocationManager::authorizationStatus();
    return !services::LocationManager::locationServicesEnabled() ||
           status == services::AuthorizationStatus::Restricted || status == services::AuthorizationStatus::Denied;
}

bool locationHiddenByUser() {
    const auto& config = ZQCSyncSettings::getInstance()->appConfig;
    return config && config->myLocationPermission == ZQCLocator::kLocationSettingHidden;
}

int64_t nowSeconds() {
    return static_cast<int64_t>(std::floor(base::Clock::current().unixTime()));
}

} // namespace

const std::shared_ptr<ZQCRichMediaManager>& ZQCRichMediaManager::sharedInstance() {
    auto& manager = managerSlot();
    if (!manager) {
        manager = std::shared_ptr<ZQCRichMediaManager>(new ZQCRichMediaManager);
        manager->setupModel();
    }
    return manager;
}

void ZQCRichMediaManager::resetForTesting() {
    if (auto& manager = managerSlot())
        ZQCLocator::sharedInstance()->leaveLocatorFromObject(manager.get());
    managerSlot().reset();
}

void ZQCRichMediaManager::setupModel() {
    locationModel_ = ZQCLocationModel::create();
    locationModel_->setShowToastOnError(false);
    locationModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->locationModel_->isNetworkRequestSuccessful())
            self->onLoadPositionsSuccess();
        else
            self->onLoadPositionsFail();
    });
}

bool ZQCRichMediaManager::isLocated() const {
    if (!isLocated_)
        return false;
    // The place goes with a post only while the list does not mark "no place".
    for (const auto& entry : positionInfoArray_) {
        if (entry->isChecked && !entry->showLocation)
            return false;
    }
    return true;
}

void ZQCRichMediaManager::autoLocate() {
    if (locationServicesRefused() || locationHiddenByUser()) {
        failLocating();
        return;
    }
    startLocating();
}

bool ZQCRichMediaManager::switchIsOn() const {
    return tipConfig_.stringForKey(kShowLocationKey) == "1";
}

void ZQCRichMediaManager::startLocating() {
    const auto stored = tipConfig_.stringForKey(kShowLocationKey);
    if (stored == "0") {
        isLocated_ = false;
        post(kFailNotification);
        if (auto last = tipConfig_.dictionaryForKey(kLastLocationKey)) {
            auto text = [&](const char* key) {
                const auto value = last->get(key);
                return value.string() ? std::optional(*value.string()) : std::nullopt;
            };
            currentLocationItem_->name = text("ZQCLastLocationName");
            currentLocationItem_->lat = text("ZQCLastLocationLat");
            currentLocationItem_->lng = text("ZQCLastLocationLng");
            currentLocationItem_->sn = text("ZQCLastLocationSn");
        }
        // With the switch off no position is sent: the list offers only
        // "no place" until the user turns the location on again.
        positionInfoArray_ = {noLocationEntry(true)};
        return;
    }
    if (stored == "1" && nowSeconds() - lastTimeStmap_ <= kFixLifetime) {
        isLocated_ = true;
        post(kSuccessNotification);
        return;
    }
    handleLocate();
}

void ZQCRichMediaManager::handleLocate() {
    locatorObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCLocator::kEventNotification, nullptr,
        [weak = base::weakFrom(*this)](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->locatorNofitication(notification);
        });
    ZQCLocator::sharedInstance()->accessLocatorFromObject(this);
}

void ZQCRichMediaManager::locatorNofitication(const base::Notification& notification) {
    auto self = base::sharedFrom(*this);
    if (auto message = notification.objectAs<ZQCLocatorMessage>()) {
        if (message->eventType != ZQCLocatorMessage::kLocated) {
            locateFailedWithErorr(message->eventType);
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "%lf", message->location.latitude);
            currentLocationItem_->lat = text;
            std::snprintf(text, sizeof text, "%lf", message->location.longitude);
            currentLocationItem_->lng = text;
            finishLocating();
        }
    }
    ZQCLocator::sharedInstance()->leaveLocatorFromObject(this);
    locatorObserver_.reset();
}

void ZQCRichMediaManager::finishLocating() {
    lastTimeStmap_ = nowSeconds();
    saveLocationItem(*currentLocationItem_);
    updateShowLocationInfo(true);
    currentLocationItem_->showLocation = true;
    loadPositions();
}

void ZQCRichMediaManager::locateFailedWithErorr(int32_t eventType) {
    auto& toast = ZQCToastPresenter::current();
    toast.dismiss();
    if (eventType != ZQCLocatorMessage::kNetworkError)
        toast.showAttention(kLocationOffHint);
    failLocating();
}

void ZQCRichMediaManager::failLocating() {
    currentLocationItem_->showLocation = false;
    if (!positionInfoArray_.empty() && !positionInfoArray_.front()->showLocation)
        updateLocationInfo(positionInfoArray_.front());
    post(kFailNotification);
}

void ZQCRichMediaManager::loadPositions() {
    // Coordinates leave the device only while the user shows the location.
    if (!switchIsOn())
        return;
    const auto& lat = currentLocationItem_->lat;
    const auto& lng = currentLocationItem_->lng;
    if (!lat || lat->empty() || !lng || lng->empty())
        return;
    locationModel_->loadPositionsWithParams(base::Dictionary::create({{"lat", *lat}, {"lng", *lng}}));
}

void ZQCRichMediaManager::onLoadPositionsSuccess() {
    positionInfoArray_.clear();
    const auto places = ZQCLocationModel::placesOf(locationModel_->locationPositionsInfo().get());
    if (switchIsOn()) {
        isLocated_ = true;
        if (!places.empty()) {
            positionInfoArray_.push_back(noLocationEntry(false));
            currentLocationItem_->name = places.front()->name;
            currentLocationItem_->sn = places.front()->sn;
            saveLocationItem(*currentLocationItem_);
            for (const auto& place : places) {
                place->showLocation = true;
                place->isChecked = place->name == currentLocationItem_->name;
                positionInfoArray_.push_back(place);
            }
        } else {
            positionInfoArray_.push_back(noLocationEntry(true));
        }
        post(kSuccessNotification);
        return;
    }
    isLocated_ = false;
    positionInfoArray_.push_back(noLocationEntry(true));
    for (const auto& place : places) {
        place->showLocation = true;
        place->isChecked = false;
        positionInfoArray_.push_back(place);
    }
    post(kFailNotification);
}

void ZQCRichMediaManager::onLoadPositionsFail() {
    post(kFailNotification);
    // The list offers only "no place": the post carries none either.
    isLocated_ = false;
    positionInfoArray_ = {noLocationEntry(true)};
}

void ZQCRichMediaManager::updateLocationInfo(const std::shared_ptr<ZQCLocationItem>& item) {
    if (!item)
        return;
    updateShowLocationInfo(item->showLocation);
    currentLocationItem_->name = item->name;
    currentLocationItem_->addr = item->addr;
    currentLocationItem_->sn = item->sn;
    saveLocationItem(*currentLocationItem_);
    for (const auto& entry : positionInfoArray_)
        entry->isChecked = entry->name == item->name;
}

void ZQCRichMediaManager::updateShowLocationInfo(bool show) {
    (void)tipConfig_.setObject(base::Value(show ? "1" : "0"), kShowLocationKey);
    isLocated_ = show;
}

void ZQCRichMediaManager::saveLocationItem(const ZQCLocationItem& item) {
    auto stored = base::Dictionary::create();
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            stored->set(key, *value);
    };
    put("ZQCLastLocationName", item.name);
    put("ZQCLastLocationAddr", item.addr);
    put("ZQCLastLocationLat", item.lat);
    put("ZQCLastLocationLng", item.lng);
    put("ZQCLastLocationSn", item.sn);
    (void)tipConfig_.setObject(base::Value(stored), kLastLocationKey);
}

std::shared_ptr<ZQCLocationItem> ZQCRichMediaManager::noLocationEntry(bool checked) const {
    auto entry = std::make_shared<ZQCLocationItem>();
    entry->name = kNoLocationName;
    entry->showLocation = false;
    entry->isChecked = checked;
    return entry;
}

void ZQCRichMediaManager::checkLocationStatus() {
    std::shared_ptr<MXPAlertView> alert;
    const auto self = base::sharedFrom(*this);
    if (locationHiddenByUser()) {
        alert = MXPAlertView::create("提示",
                                     "你已设置隐藏地理位置信息，是否立即开启“设置”->“隐私设置”->“地理位置信息共享”选项",
                                     self, "取消", {base::Value("开启")});
    } else if (locationServicesRefused()) {
        alert = MXPAlertView::create("提示", "定位服务已关闭，请在开启后重试", self, "确定");
    }
    if (alert)
        alert->show();
}

void ZQCRichMediaManager::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    if (buttonIndex == 1) {
        ZQCPermissionManager::sharedInstance()->openLocationPermission();
        startLocating();
    } else if (buttonIndex == 0) {
        failLocating();
        post(kCancelNotification);
    }
}

void ZQCRichMediaManager::post(const char* name) const {
    base::NotificationCenter::defaultCenter().post(name);
}
