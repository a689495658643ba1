#include "app/shell/ZQCStartup.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/services/ZQCrashReportManager.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/sync/ZQCSyncSettingsServices.h"
#include "app/uifoundation/ZQCPersonSearchViewController.h"
#include "app/widgets/ZQCHUDToastPresenter.h"
#include "mxp/message/MXPMessageManager.h"

namespace ZQCStartup {

// The screens' commands on the message bus.
constexpr MXPMessageManager::Registration kScreenTasks[] = {
    &ZQCPersonSearchViewController::registerTasks,
};

void registerAreas() {
    registerItemClasses();
    MXPMessageManager::sharedInstance()->registerAll(kScreenTasks);
    ZQCSyncSettingsServices::registerObservers();
    ZQCMessageCenter::install();
    ZQCHUDToastPresenter::install();
}

std::shared_ptr<ui::ApplicationDelegate> start(const base::Value& serverSettings) {
    ZQCServerConfig::setCurrent(serverSettings);
    registerAreas();
    ZQCrashReportManager::sharedReporterManger()->InitCrashReporterEnv();
    return std::make_shared<ZQClientAppDelegate>();
}

} // namespace ZQCStartup
