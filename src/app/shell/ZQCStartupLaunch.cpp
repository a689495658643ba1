// The launch: what the application delegate does, in this order, once the
// application has finished launching. Each step names the area whose class
// it calls.
#include "app/shell/ZQCStartup.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/postactions/ZQCGiftSendStateManager.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/services/ZQCrashReportManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/share/FMSocialFactory.h"
#include "app/shell/ZQCMTStatusBarDisplayer.h"
#include "app/shell/ZQCSogouFix.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/signin/ZQCLocalReminder.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/themes/ZQCLuaHelper.h"

#include "platform/ui/application/Application.h"

namespace ZQCStartup {

namespace {

using App = ZQClientAppDelegate;
using Options = std::shared_ptr<base::Dictionary>;

constexpr LaunchStep kLaunchSteps[] = {
    {1, "telemetry",
     [](App&, const Options&) {
         ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::logoResumeTime);
     }},
    {2, "imtransport",
     [](App&, const Options&) {
         ZQCIMSettings::sharedInstance();
     }},
    {3, "shell",
     [](App& app, const Options&) {
         app.setActiveStatus(true);
     }},
    {4, "shell",
     [](App& app, const Options&) {
         app.prepareWindow();
     }},
    {5, "shell",
     [](App& app, const Options&) {
         app.setShowingIntroView(false);
     }},
    // Stores an earlier version left move into the application database.
    {6, "database",
     [](App&, const Options&) {
         ZQCDBService::sharedInstance()->dataTransfer();
     }},
    {7, "settings, account, imtransport, services",
     [](App&, const Options&) {
         ZQCSyncSettings::getInstance();
         // Asked for earlier (the IM settings read the user id), the account
         // settings would keep the login list from before the transfer moved
         // and tidied the logins.
         ZQCAccountSettings::sharedSettings()->reGetLoginUserData();
         // The reminder switches the settings just loaded hold.
         ZQCIMSettings::sharedInstance()->copyReminderSwitches();
         ZQCStatiLogSenger::sharedInstance();
     }},
    {8, "imtransport",
     [](App&, const Options&) {
         ZQCIMReliabilityMonitorManager::sharedInstance()->resetMonitorStatus();
     }},
    {9, "imstore",
     [](App&, const Options&) {
         ZQCIMDBListener::sharedInstance()->resetDB();
     }},
    // The random chat rooms of the last run are gone.
    {10, "imstore",
     [](App&, const Options&) {
         ZQCIMService::sharedInstance()->delRowInGroupListByGroupType("7", {}, nullptr);
     }},
    {11, "share",
     [](App&, const Options&) {
         FMSocialFactory::getInstance().registerAllComponent(ZQClientAppDelegate::getAppDelegate());
     }},
    {12, "shell",
     [](App& app, const Options&) {
         app.setShowLoginKeyboard(true);
     }},
    {13, "network",
     [](App&, const Options&) {
         ZQCReachabilityService::sharedInstance();
     }},
    {14, "imtransport",
     [](App&, const Options&) {
         ZQCIPHelper::sharedInstance()->addCurrentIPRefCount();
     }},
    {15, "imtransport",
     [](App&, const Options&) {
         ZQCIMMessageManager::sharedInstance();
     }},
    // Files a report the last run left, uploads what is filed and switches
    // the reporter on.
    {16, "services",
     [](App&, const Options&) {
         ZQCrashReportManager::sharedReporterManger()->InitCrashReporterEnv();
     }},
    {17, "shell",
     [](App& app, const Options&) {
         app.markNotInited();
     }},
    {18, "shell",
     [](App& app, const Options&) {
         app.appUIControllerInit();
     }},
    {19, "shell",
     [](App&, const Options&) {
         ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
     }},
    {20, "shell",
     [](App& app, const Options&) {
         app.markFirstLaunch();
     }},
    {21, "shell",
     [](App&, const Options&) {
         ZQCMTStatusBarDisplayer::sharedInstance();
     }},
    {22, "telemetry",
     [](App& app, const Options&) {
         app.sendOpen();
     }},
    {23, "signin",
     [](App&, const Options& options) {
         if (options && !options->empty())
             ZQCLocalReminder::sharedInstance().cancelAllLocoalNotificationWithOutReminder();
     }},
    {24, "shell",
     [](App& app, const Options&) {
         app.registerForPushes();
     }},
    {25, "shell",
     [](App& app, const Options& options) {
         app.handLaunchPushOver(options);
     }},
    {26, "shell",
     [](App& app, const Options&) {
         app.showWindow();
     }},
    {27, "shell",
     [](App&, const Options&) {
         ZQCSogouFix::fixSogou();
     }},
    {28, "postactions",
     [](App&, const Options&) {
         ZQCGiftSendStateManager::sharedInstance()->resetAllSending();
     }},
    {29, "themes",
     [](App&, const Options&) {
         ZQCLuaHelper::sharedInstance()->start();
     }},
};

} // namespace

std::span<const LaunchStep> launchSteps() {
    return kLaunchSteps;
}

} // namespace ZQCStartup
