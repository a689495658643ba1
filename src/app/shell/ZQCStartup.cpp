#include "app/shell/ZQCStartup.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/services/ZQCrashReportManager.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/sync/ZQCSyncSettingsServices.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"
#include "app/widgets/ZQCHUDToastPresenter.h"

namespace ZQCStartup {

void registerAreas() {
    registerItemClasses();
    ZQCSyncSettingsServices::registerObservers();
    ZQCMessageCenter::install();
    ZQCHUDToastPresenter::install();
    ZQCWebSessionCookies::registerObservers();
}

std::shared_ptr<ui::ApplicationDelegate> start(const base::Value& serverSettings) {
    ZQCServerConfig::setCurrent(serverSettings);
    registerAreas();
    ZQCrashReportManager::sharedReporterManger()->InitCrashReporterEnv();
    return std::make_shared<ZQClientAppDelegate>();
}

} // namespace ZQCStartup
