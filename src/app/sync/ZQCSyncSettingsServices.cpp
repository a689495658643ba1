#include "app/sync/ZQCSyncSettingsServices.h"

#include "app/database/NoticeConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "platform/base/NotificationCenter.h"

#include <memory>

namespace ZQCSyncSettingsServices {

void applyPerformanceSampling(const SyncData& data) {
    auto helper = ZQCPerformanceHelper::sharedInstance();
    helper->setSmallFolowTime(data.smallFlowTime);
    helper->setIsSmallFlow(data.smallFlowSwitch);
}

void applyTelemetry(const SyncData& data) {
    applyPerformanceSampling(data);
    ZQCCDNIPDirectConnect::sharedInstance()->setProtraitCdnSwitch(data.cdnPortraitSwitch);
}

void registerObservers() {
    // The display modes that follow the network read it from the
    // reachability service, which stands above the records.
    NoticeConfig::setNetStatusSource([] { return ZQCReachabilityService::sharedInstance()->netStatus(); });
    // Lives as long as the process: the holder may be made again at any time.
    static const auto* token =
        new std::shared_ptr<base::ObserverToken>(base::NotificationCenter::defaultCenter().addObserver(
            ZQCSyncSettings::kSyncDataLoadedNotification, nullptr, [](const base::Notification& notification) {
                if (auto data = notification.objectAs<SyncData>())
                    applyTelemetry(*data);
            }));
    (void)token;
}

} // namespace ZQCSyncSettingsServices
