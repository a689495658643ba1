#pragma once

#include "app/login/ZQCLoginKeyboardHost.h"
#include "app/login/ZQCNewUserGuideHost.h"
#include "app/models/ZQCIntroViewStatus.h"
#include "app/share/FMShareComponent.h"
#include "app/widgets/LaunchView.h"

#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/application/BackgroundTasks.h"
#include "platform/ui/application/TabBarControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Notification;
class Object;
class ObserverToken;
} // namespace base
namespace ui {
class NavigationController;
class TabBarController;
class ViewController;
} // namespace ui

class EditorDraftData;
class ZQCSideMenuManager;
class ZQCTabBarController;

// The application delegate: brings the services up in the start-up root's
// order (ZQCStartup::launchSteps) at launch, owns the window and its root
// controllers, chooses the launch picture, follows the life cycle (use time,
// drafts, settings), and hands pushes and URLs from outside to their
// routers. It is the main tab bar's controller delegate and the share
// components' delegate. Main thread only.
class ZQClientAppDelegate : public ui::ApplicationDelegate,
                            public ZQCIntroViewStatus,
                            public ZQCNewUserGuideHost,
                            public ZQCLoginKeyboardHost,
                            public LaunchViewDelegate,
                            public ui::TabBarControllerDelegate,
                            public FMShareComponentDelegate {
public:
    // The version whose one-time behaviour the markers record.
    static constexpr const char* kVersionMarker = "6.8.0.1";
    // Posted first on entering the background and when entering the
    // foreground.
    static constexpr const char* kWillEnterBackgroundNotification = "kZQClientAppWillEnterBackground";
    static constexpr const char* kWillEnterForegroundNotification = "kZQClientAppWillEnterForground";
    // The launch picture has ended or was not shown; object: the root
    // navigation controller.
    static constexpr const char* kLaunchImageDismissNotification = "kZQCLaunchImageDismissNotification";
    // The flag that the old launch picture cache was cleared under this
    // version.
    static constexpr const char* kOldLaunchImageFlagNameSpace = "HasDelOldZQCLaunchImageCacheKey";
    // Settings key of the chat application's identifier, the scheme of its
    // login answers.
    static constexpr const char* kWeixinAppIdKey = "weixinAppId";
    // A stay in the foreground shorter than this is not reported.
    static constexpr double kMinUseTime = 180;

    ZQClientAppDelegate();
    ~ZQClientAppDelegate() override;

    // The shared application's delegate, or nullptr when the application was
    // not launched with this delegate.
    static std::shared_ptr<ZQClientAppDelegate> getAppDelegate();

    const std::shared_ptr<ZQCTabBarController>& getTabBarController() const { return tabBarController_; }
    const std::shared_ptr<ui::NavigationController>& getNavigationController() const { return navigationController_; }
    const std::shared_ptr<ZQCSideMenuManager>& getSideMenuViewController() const { return sideMenu_; }
    std::shared_ptr<ui::Window> window() const override { return window_; }
    // Whether the main screen draws two pixels per point.
    static bool isIphone4();
    // The last screen of the chain presented from the window's root; nothing
    // when the root presents nothing.
    std::shared_ptr<ui::ViewController> getTopPresentViewController() const;
    // The numbers of the launch steps, in the order they ran.
    const std::vector<int>& launchSteps() const { return launchSteps_; }

    // Set on becoming active, cleared on resigning and while a launch push
    // is handed over.
    bool isActiveStatus() const { return activeStatus_; }
    void setActiveStatus(bool active) { activeStatus_ = active; }
    // True while the intro pages are on screen; the intro view clears it.
    bool isShowingIntroView() const override { return showingIntroView_; }
    void setShowingIntroView(bool showing) { showingIntroView_ = showing; }
    // ZQCNewUserGuideHost, for the full-window guides.
    void setIsShowingIntroView(bool showing) override { showingIntroView_ = showing; }
    void selectFirstTab() override;
    bool isLikedForumsTabSelected() const override;
    void setIsShowingMenu(bool showing) override;
    bool isShowLoginKeyboard() const override { return showLoginKeyboard_; }
    void setShowLoginKeyboard(bool show) { showLoginKeyboard_ = show; }

    // Once per process: the legacy settings cache, the forum drafts, the use
    // counters.
    void appInit();
    // appInit is still to run.
    void markNotInited() { isInited_ = false; }
    // The forum drafts for kind 0 once appInit ran; nothing otherwise.
    const std::vector<std::shared_ptr<EditorDraftData>>* getDraftCacheData(int kind) const;

    // The launch pictures.
    void clearOldLauchImage();
    void showADLaunchImage(const std::string& url, double duration);
    void showVIPLaunchImageWithDuration(double duration);
    void applicationLaunchViewAnimationDidFinished() override;

    // Reports a measured use time once, then clears it.
    void sendUseTime();
    // The background task begun on entering the background, while it runs.
    ui::BackgroundTasks::Identifier backgroundTask() const { return backgroundTask_; }
    void parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool firstLaunch = false);
    // The device token as the push service wants it: lower-case hexadecimal.
    static std::string deviceTokenText(const base::Data& token);

    // Launch steps the start-up root's list calls, in its order.
    void prepareWindow();
    void appUIControllerInit();
    void setTabViewController();
    void markFirstLaunch();
    void sendOpen();
    void registerForPushes();
    // Hands a push the application was started with to its router.
    void handLaunchPushOver(const std::shared_ptr<base::Dictionary>& options);
    void showWindow();

    // A failed relogin (a LoginData whose error code is 1 or more) brings
    // the login page over `view` and answers true; anything else false.
    bool handleReloginError(const std::shared_ptr<base::Object>& result,
                            const std::shared_ptr<ui::ViewController>& view);

    // The main tab bar's choices: a screen that answers tab taps hears each,
    // after the progress HUD is gone; every choice is allowed.
    bool tabBarControllerShouldSelect(ui::TabBarController& controller, ui::ViewController& selected) override;
    void tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController& selected) override;

    // Share results of the outside services.
    void shareSuccess(FMShareComponent& component) override;
    void shareError(const base::Error& error, FMShareComponent& component) override;

    bool applicationDidFinishLaunching(ui::Application& application,
                                       const std::shared_ptr<base::Dictionary>& options) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;
    bool applicationOpenURL(ui::Application& application, const base::Url& url, const std::string& sourceApplication,
                            const base::Value& annotation) override;
    bool applicationHandleOpenURL(ui::Application& application, const base::Url& url) override;
    void didReceiveRemoteNotification(ui::Application& application,
                                      const std::shared_ptr<base::Dictionary>& userInfo) override;
    void didReceiveLocalNotification(ui::Application& application,
                                     const std::shared_ptr<base::Dictionary>& notification) override;
    void didRegisterUserNotificationSettings(ui::Application& application, ui::NotificationTypes types) override;
    void didRegisterForRemoteNotifications(ui::Application& application, const base::Data& deviceToken) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                         ui::Window& window) override;

private:
    // The controller tree under the window.
    void buildControllerTree();
    void chooseLaunchPicture();
    void showLaunchPicture(std::shared_ptr<const ui::Image> image, double duration);
    // The elapsed time since activation, as the use time to report.
    void storeUseTime();
    void saveConfig();
    void showIconBadge(const base::Notification& notification);

    std::shared_ptr<ZQCSideMenuManager> sideMenu_;
    std::shared_ptr<ZQCTabBarController> tabBarController_;
    // The root screen of the navigation controller until the main tab bar
    // is a screen of its own.
    std::shared_ptr<ui::NavigationController> navigationController_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<LaunchView> launchView_;
    std::shared_ptr<base::ObserverToken> iconBadgeObserver_;
    std::vector<int> launchSteps_;
    // The process's shared draft list (ZQCForumDraftList) once appInit ran.
    std::shared_ptr<std::vector<std::shared_ptr<EditorDraftData>>> forumDraftData_;
    // Absolute time of the last activation; 0 while not in the foreground.
    double useTimeStart_ = 0;
    ui::BackgroundTasks::Identifier backgroundTask_ = ui::BackgroundTasks::kInvalid;
    bool activeStatus_ = false;
    bool showingIntroView_ = false;
    bool showLoginKeyboard_ = false;
    bool isInited_ = false;
};
