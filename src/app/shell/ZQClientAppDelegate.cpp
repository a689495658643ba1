/*
 * Brings the application up and keeps its window, its controller tree and the shared draft list.
 * The launch walks the start-up list, whose steps call back into this object: the window has to be
 * prepared before the controller tree goes into it, and the tree stands before a launch picture is
 * chosen. The steps share the settings object configInfo, changing it in memory and writing it out
 * through saveConfig. After launch the same object answers tab taps, share results, icon badge
 * counts and questions about the screen on top.
 */
#include "app/shell/ZQClientAppDelegate.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/database/ZQCForumDraftList.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/account/LoginData.h"
#include "app/services/TouchMark.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCLoginScreens.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCPassportHost.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCStartup.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/uifoundation/ZQCTabBarButtonClickTarget.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

// Members are initialised in the order the class declares them, so sideMenu_ must stay declared
// ahead of the two controllers read from it.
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

bool ZQClientAppDelegate::isIphone4() {
    return ui::Screen::main().scale() == 2;
}

bool ZQClientAppDelegate::applicationDidFinishLaunching(ui::Application& /*application*/,
                                                        const std::shared_ptr<base::Dictionary>& options) {
    for (const auto& step : ZQCStartup::launchSteps()) {
        // Recorded before the step runs, so launchSteps() already names a step while it is at
        // work.
        launchSteps_.push_back(step.number);
        step.run(*this, options);
    }
    return true;
}

// An existing window is kept and only gets the screen's bounds again, so a repeated call leaves
// its root controller in place. buildControllerTree and showWindow use window_ without a test and
// need this to have run.
void ZQClientAppDelegate::prepareWindow() {
    if (!window_)
        window_ = ui::Window::create(ui::Screen::main().bounds());
    window_->setFrame(ui::Screen::main().bounds());
}

void ZQClientAppDelegate::appUIControllerInit() {
    setTabViewController();
}

void ZQClientAppDelegate::setTabViewController() {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::tabCreateBeginTime);
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
    application.setStatusBarHidden(false);
    // Read before buildControllerTree, which sets this very root: afterwards the test would hold
    // on a first build too, and the network check would not be scheduled.
    const bool builtBefore = window_ && window_->rootViewController() == sideMenu_;
    buildControllerTree();
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    // The marker still holds the earlier launches' version here: on a later
    // launch of this version, check the network once things have settled.
    if (!builtBefore && config && config->isFristLaunch == kVersionMarker) {
        base::DispatchQueue::main()->after(10, [] { ZQCReachabilityService::sharedInstance()->checkNetStatus(); });
    }
    // Clearing comes first because it can drop adUrl. With an advert address saved but no flag for
    // this version, the address is gone when chooseLaunchPicture looks, and the choice falls to
    // the member picture or to none.
    clearOldLauchImage();
    chooseLaunchPicture();
}

// The window's controller tree, made with the delegate: the side-menu
// container around the one navigation controller, whose root is the main
// tab bar. This is the one place it goes into the window.
void ZQClientAppDelegate::buildControllerTree() {
    // The tab bar takes a shared pointer, which is drawn from the application's own reference to
    // its delegate. An object that is not the application's delegate skips this hookup but still
    // fills its window.
    if (auto self = getAppDelegate(); self.get() == this) {
        tabBarController_->setDelegate(std::shared_ptr<ui::TabBarControllerDelegate>(self));
        ZQCPassportHost::install(tabBarController_);
    }
    if (auto navigation = std::dynamic_pointer_cast<ZQCNavigationController>(navigationController_))
        navigation->clearTransitionFlags();
    window_->setRootViewController(sideMenu_);
    TouchMark::install(*window_);
}

// An advert address decides alone: once downloaded, its picture shows with duration 2; until then
// the launch picture counts as ended at once and the member picture is not tried. Without an
// address, a member whose isFirstShowIntro equals kVersionMarker gets the member picture with
// duration 1.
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

void ZQClientAppDelegate::sendOpen() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("boot", 2);
}

// Starts a chain: the settings request is answered in didRegisterUserNotificationSettings, which
// asks for remote registration, and the token then arrives in didRegisterForRemoteNotifications.
void ZQClientAppDelegate::registerForPushes() {
    base::DispatchQueue::main()->after(2, [] {
        auto& application = ui::Application::shared();
        application.unregisterForRemoteNotifications();
        application.registerUserNotificationSettings(ui::NotificationType::Badge | ui::NotificationType::Sound |
                                                     ui::NotificationType::Alert);
    });
}

void ZQClientAppDelegate::handLaunchPushOver(const std::shared_ptr<base::Dictionary>& options) {
    auto payload = options ? options->lookup(ui::kApplicationLaunchOptionsRemoteNotificationKey).dictionary() : nullptr;
    if (!payload)
        return;
    // parserPushMsg passes this flag to the router, so clearing it makes a launch push count as
    // one that came while the application was not active. parserPushMsg sets it again afterwards.
    activeStatus_ = false;
    parserPushMsg(payload, true);
}

void ZQClientAppDelegate::showWindow() {
    window_->setBackgroundColor(ui::Color::black());
    window_->makeKeyAndVisible();
}

bool ZQClientAppDelegate::handleReloginError(const std::shared_ptr<base::Object>& result,
                                             const std::shared_ptr<ui::ViewController>& view) {
    auto login = std::dynamic_pointer_cast<LoginData>(result);
    if (!login || !login->error || login->error->errorCode < 1)
        return false;
    ZQCLoginScreens::presentLogin(view);
    return true;
}

bool ZQClientAppDelegate::tabBarControllerShouldSelect(ui::TabBarController& controller, ui::ViewController& selected) {
    if (auto target = dynamic_cast<ZQCTabBarButtonClickTarget*>(&selected)) {
        ZQCProgressHUD::dismiss();
        target->tabBarButtonClick(controller);
    }
    return true;
}

void ZQClientAppDelegate::tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController& selected) {
    // The tab bar keeps the statistics and the bar of its tabs itself.
    if (auto tabs = dynamic_cast<ZQCTabBarController*>(&controller))
        tabs->tabBarControllerDidSelect(controller, selected);
}

void ZQClientAppDelegate::shareSuccess(FMShareComponent& /*component*/) {
    ZQCNewStatisticLogService::sharedInstance()->logStat("share_success", 2);
    ZQCStatusBarOverlay::sharedInstance().postImmediateFinishMessage("分享成功", 2, true);
}

void ZQClientAppDelegate::shareError(const base::Error& /*error*/, FMShareComponent& /*component*/) {
    ZQCStatusBarOverlay::sharedInstance().postImmediateErrorMessage("分享失败", 2, true);
}

void ZQClientAppDelegate::appInit() {
    if (isInited_)
        return;
    // Set before the work, so a nested call returns at once. After markNotInited the next call
    // runs everything again and raises both use counters once more.
    isInited_ = true;
    auto& database = *ZQCDBService::sharedInstance();
    forumDraftData_ = ZQCForumDraftList::loadOnce(database);
    if (const auto& appConfig = ZQCSyncSettings::getInstance()->appConfig) {
        appConfig->useAppCount += 1;
        appConfig->useAppTotalCount += 1;
        database.saveAppConfig(*appConfig);
    }
}

const std::vector<std::shared_ptr<EditorDraftData>>* ZQClientAppDelegate::getDraftCacheData(int kind) const {
    // The pointer is borrowed from the list the delegate shares; the caller gets no ownership.
    return kind == 0 && forumDraftData_ ? forumDraftData_.get() : nullptr;
}

std::shared_ptr<ui::ViewController> ZQClientAppDelegate::getTopPresentViewController() const {
    auto root = window_ ? window_->rootViewController() : nullptr;
    std::shared_ptr<ui::ViewController> top;
    // If the root presents A and A presents B, the walk ends on B. The root itself is not an
    // answer.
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
    // A count posted while inactive is dropped, not kept for the next activation.
    if (!activeStatus_)
        return;
    const auto count = notification.userInfoValue(ZQCNewMessageManager::kBadgeCountKey);
    ui::Application::shared().setApplicationIconBadgeNumber(count.int64Value());
}

void ZQClientAppDelegate::selectFirstTab() {
    if (!tabBarController_)
        return;
    tabBarController_->setSelectedIndex(ZQCTabBarController::kLikedForumsTab);
    tabBarController_->tabBarSelectedAtIndex(ZQCTabBarController::kLikedForumsTab);
}

bool ZQClientAppDelegate::isLikedForumsTabSelected() const {
    return tabBarController_ && tabBarController_->selectedIndex() == ZQCTabBarController::kLikedForumsTab;
}

void ZQClientAppDelegate::setIsShowingMenu(bool showing) {
    if (sideMenu_)
        sideMenu_->setIsShowingMenu(showing);
}
