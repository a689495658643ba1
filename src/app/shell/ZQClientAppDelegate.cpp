#include "app/shell/ZQClientAppDelegate.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/services/TouchMark.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/services/ZQCrashReportManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCSogouFix.h"
#include "app/shell/ZQCMTStatusBarDisplayer.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

// One launch step: its name, as launchSteps() records it, and what it does.
struct ZQClientAppDelegate::LaunchStep {
    const char* name;
    void (ZQClientAppDelegate::*run)();
};

// The launch, strictly in this order.
const ZQClientAppDelegate::LaunchStep ZQClientAppDelegate::kLaunchSteps[] = {
    {"stampLogoResume", &ZQClientAppDelegate::stampLogoResume},
    {"createServices", &ZQClientAppDelegate::createServices},
    {"startCrashReporter", &ZQClientAppDelegate::startCrashReporter},
    {"setTabViewController", &ZQClientAppDelegate::setTabViewController},
    {"markFirstLaunch", &ZQClientAppDelegate::markFirstLaunch},
    {"createStatusBarDisplayer", &ZQClientAppDelegate::createStatusBarDisplayer},
    {"sendOpen", &ZQClientAppDelegate::sendOpen},
    {"registerForPushes", &ZQClientAppDelegate::registerForPushes},
    {"handLaunchPushOver", &ZQClientAppDelegate::handLaunchPushOver},
    {"showWindow", &ZQClientAppDelegate::showWindow},
    {"startSettingsSync", &ZQClientAppDelegate::startSettingsSync},
    {"applyKeyboardFix", &ZQClientAppDelegate::applyKeyboardFix},
};

ZQClientAppDelegate::ZQClientAppDelegate()
    : sideMenu_(ZQCSideMenuManager::createApplicationTree()), tabBarController_(sideMenu_->tabBarController()),
      navigationController_(sideMenu_->navigationController()) {
    // The token ends with the delegate, so the callback never outlives it.
    // The message tab's badge is the tab bar's own.
    auto& center = base::NotificationCenter::defaultCenter();
    iconBadgeObserver_ =
        center.addObserver(ZQCNewMessageManager::kIconBadgeNotification, nullptr,
                           [this](const base::Notification& notification) { showIconBadge(notification); });
}

ZQClientAppDelegate::~ZQClientAppDelegate() = default;

std::shared_ptr<ZQClientAppDelegate> ZQClientAppDelegate::getAppDelegate() {
    return std::dynamic_pointer_cast<ZQClientAppDelegate>(ui::Application::shared().delegate());
}

bool ZQClientAppDelegate::applicationDidFinishLaunching(ui::Application& /*application*/,
                                                        const std::shared_ptr<base::Dictionary>& options) {
    launchOptions_ = options;
    for (const auto& step : kLaunchSteps) {
        launchSteps_.emplace_back(step.name);
        (this->*step.run)();
    }
    launchOptions_.reset();
    return true;
}

void ZQClientAppDelegate::stampLogoResume() {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::logoResumeTime);
}

void ZQClientAppDelegate::createServices() {
    ZQCIMSettings::sharedInstance();
    activeStatus_ = true;
    prepareWindow();
    showingIntroView_ = false;
    // Stores an earlier version left move into the application database.
    ZQCDBService::sharedInstance()->dataTransfer();
    ZQCSyncSettings::getInstance();
    ZQCAccountSettings::sharedSettings();
    ZQCIMReliabilityMonitorManager::sharedInstance()->resetMonitorStatus();
    showLoginKeyboard_ = true;
    ZQCReachabilityService::sharedInstance();
}

void ZQClientAppDelegate::prepareWindow() {
    if (!window_)
        window_ = ui::Window::create(ui::Screen::main().bounds());
    window_->setFrame(ui::Screen::main().bounds());
}

void ZQClientAppDelegate::startCrashReporter() {
    // Files a report the last run left, uploads what is filed and switches
    // the reporter on.
    ZQCrashReportManager::sharedReporterManger()->InitCrashReporterEnv();
    isInited_ = false;
}

void ZQClientAppDelegate::setTabViewController() {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::tabCreateBeginTime);
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
    application.setStatusBarHidden(false);
    const bool builtBefore = window_ && window_->rootViewController() == sideMenu_;
    buildControllerTree();
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    // The marker still holds the earlier launches' version here: on a later
    // launch of this version, check the network once things have settled.
    if (!builtBefore && config && config->isFristLaunch == kVersionMarker) {
        base::DispatchQueue::main()->after(10, [] { ZQCReachabilityService::sharedInstance()->checkNetStatus(); });
    }
    clearOldLauchImage();
    chooseLaunchPicture();
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

// The window's controller tree, made with the delegate: the side-menu
// container around the one navigation controller, whose root is the main
// tab bar. This is the one place it goes into the window.
void ZQClientAppDelegate::buildControllerTree() {
    window_->setRootViewController(sideMenu_);
    TouchMark::install(*window_);
}

void ZQClientAppDelegate::chooseLaunchPicture() {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    if (config && config->adUrl && !config->adUrl->empty()) {
        if (config->adImageDownloaded)
            showADLaunchImage(*config->adUrl, 2);
        else
            applicationLaunchViewAnimationDidFinished();
        return;
    }
    if (config && config->isFirstShowIntro == kVersionMarker &&
        ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin()) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("mem_loadpg", 2);
        showVIPLaunchImageWithDuration(1);
        return;
    }
    // No picture: whoever waits for the launch picture's end hears it now.
    applicationLaunchViewAnimationDidFinished();
}

void ZQClientAppDelegate::markFirstLaunch() {
    auto config = ZQCSyncSettings::getInstance()->configInfo;
    if (!config || config->isFristLaunch == kVersionMarker)
        return;
    config->isFristLaunch = kVersionMarker;
    saveConfig();
}

void ZQClientAppDelegate::createStatusBarDisplayer() {
    ZQCMTStatusBarDisplayer::sharedInstance();
}

void ZQClientAppDelegate::sendOpen() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("boot", 2);
}

void ZQClientAppDelegate::registerForPushes() {
    base::DispatchQueue::main()->after(2, [] {
        auto& application = ui::Application::shared();
        application.unregisterForRemoteNotifications();
        application.registerUserNotificationSettings(ui::NotificationType::Badge | ui::NotificationType::Sound |
                                                     ui::NotificationType::Alert);
    });
}

void ZQClientAppDelegate::handLaunchPushOver() {
    auto payload = launchOptions_
                       ? launchOptions_->lookup(ui::kApplicationLaunchOptionsRemoteNotificationKey).dictionary()
                       : nullptr;
    if (!payload)
        return;
    activeStatus_ = false;
    parserPushMsg(payload, true);
}

void ZQClientAppDelegate::showWindow() {
    window_->setBackgroundColor(ui::Color::black());
    window_->makeKeyAndVisible();
}

void ZQClientAppDelegate::startSettingsSync() {
    // Its reply announces a newer version to the update prompt.
    ZQCSyncSettings::getInstance()->sync();
}

void ZQClientAppDelegate::applyKeyboardFix() {
    ZQCSogouFix::fixSogou();
}

void ZQClientAppDelegate::appInit() {
    if (isInited_)
        return;
    isInited_ = true;
    auto& database = *ZQCDBService::sharedInstance();
    forumDraftData_ = database.loadForumDraft();
    if (const auto& appConfig = ZQCSyncSettings::getInstance()->appConfig) {
        appConfig->useAppCount += 1;
        appConfig->useAppTotalCount += 1;
        database.saveAppConfig(*appConfig);
    }
}

const std::vector<std::shared_ptr<EditorDraftData>>* ZQClientAppDelegate::getDraftCacheData(int kind) const {
    return kind == 0 && forumDraftData_ ? &*forumDraftData_ : nullptr;
}

std::shared_ptr<ui::ViewController> ZQClientAppDelegate::getTopPresentViewController() const {
    auto root = window_ ? window_->rootViewController() : nullptr;
    std::shared_ptr<ui::ViewController> top;
    for (auto next = root ? root->presentedViewController() : nullptr; next; next = next->presentedViewController())
        top = next;
    return top;
}

ui::InterfaceOrientationMask ZQClientAppDelegate::supportedInterfaceOrientationsForWindow(ui::Application&,
                                                                                          ui::Window&) {
    return ui::InterfaceOrientations::AllButUpsideDown;
}

void ZQClientAppDelegate::saveConfig() {
    if (const auto& config = ZQCSyncSettings::getInstance()->configInfo)
        ZQCDBService::sharedInstance()->saveConfigData(*config);
}

void ZQClientAppDelegate::showIconBadge(const base::Notification& notification) {
    if (!activeStatus_)
        return;
    const auto count = notification.userInfoValue(ZQCNewMessageManager::kBadgeCountKey);
    ui::Application::shared().setApplicationIconBadgeNumber(count.int64Value());
}
