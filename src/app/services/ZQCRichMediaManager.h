#pragma once

#include "app/items/ZQCLocationItem.h"

#include "mxp/core/MXPSingleton.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZQCLocationModel;
namespace base {
class ObserverToken;
class Notification;
} // namespace base

// Whether posts carry the author's place: locates once per composer (a fix
// is reused for 300 s), loads the places near it, keeps the user's choice and
// the show-location switch across launches, and explains when locating is
// unavailable. While the switch is off no position leaves the device, and
// the current place is attached only while the list's mark agrees. Main
// thread only.
class ZQCRichMediaManager final : public base::SharedRoot, public ui::AlertViewDelegate {
public:
    static constexpr const char* kConfigNameSpace = "ZQCLocationInfo";
    static constexpr const char* kShowLocationKey = "ZQCShowLocation_New";
    static constexpr const char* kLastLocationKey = "ZQCLastLocationItem";
    static constexpr const char* kSuccessNotification = "ZQCRichMediaLocationSuccess";
    static constexpr const char* kFailNotification = "ZQCRichMediaLocationFail";
    static constexpr const char* kCancelNotification = "kZQCRichMediaLocationCancel";
    static constexpr const char* kNoLocationName = "不显示位置";

    static const std::shared_ptr<ZQCRichMediaManager>& sharedInstance();
    static void resetForTesting();

    void autoLocate();
    void checkLocationStatus();
    void updateLocationInfo(const std::shared_ptr<ZQCLocationItem>& item);
    void updateShowLocationInfo(bool show);

    const std::vector<std::shared_ptr<ZQCLocationItem>>& positionInfoArray() const { return positionInfoArray_; }
    const std::shared_ptr<ZQCLocationItem>& currentLocationItem() const { return currentLocationItem_; }
    // The composers attach the current place only when this holds and the
    // place has a name, latitude and longitude.
    bool isLocated() const;
    int64_t lastTimeStmap() const { return lastTimeStmap_; }

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

private:
    ZQCRichMediaManager() = default;
    void setupModel();

    void startLocating();
    void handleLocate();
    void locatorNofitication(const base::Notification& notification);
    void finishLocating();
    void locateFailedWithErorr(int32_t eventType);
    void failLocating();
    void loadPositions();
    void onLoadPositionsSuccess();
    void onLoadPositionsFail();
    void saveLocationItem(const ZQCLocationItem& item);
    bool switchIsOn() const;
    std::shared_ptr<ZQCLocationItem> noLocationEntry(bool checked) const;
    void post(const char* name) const;

    std::shared_ptr<ZQCLocationModel> locationModel_;
    std::shared_ptr<ZQCLocationItem> currentLocationItem_ = std::make_shared<ZQCLocationItem>();
    std::vector<std::shared_ptr<ZQCLocationItem>> positionInfoArray_;
    bool isLocated_ = false;
    MXPConfig tipConfig_{kConfigNameSpace};
    int64_t lastTimeStmap_ = 0;
    std::shared_ptr<base::ObserverToken> locatorObserver_;
};
