#pragma once

#include "app/models/ZQCIntroViewStatus.h"
#include "app/widgets/LaunchView.h"

#include "platform/ui/application/ApplicationDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Notification;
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

// The application delegate: brings the services up in a fixed order at
// launch, owns the window and its root controllers, chooses the launch
// picture, follows the life cycle (use time, drafts, settings), and hands
// pushes and URLs from outside to their routers. Main thread only.
class ZQClientAppDelegate : public ui::ApplicationDelegate, public ZQCIntroViewStatus, public LaunchViewDelegate {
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
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    // The last screen of the chain presented from the window's root; nothing
    // when the root presents nothing.
    std::shared_ptr<ui::ViewController> getTopPresentViewController() const;
    // The launch steps in the order they ran.
    const std::vector<std::string>& launchSteps() const { return launchSteps_; }

    // Set on becoming active, cleared on resigning and while a launch push
    // is handed over.
    bool isActiveStatus() const { return activeStatus_; }
    // True while the intro pages are on screen; the intro view clears it.
    bool isShowingIntroView() const override { return showingIntroView_; }
    void setShowingIntroView(bool showing) { showingIntroView_ = showing; }
    bool isShowLoginKeyboard() const { return showLoginKeyboard_; }
    void setShowLoginKeyboard(bool show) { showLoginKeyboard_ = show; }

    // Once per process: the legacy settings cache, the forum drafts, the use
    // counters.
    void appInit();
    // The forum drafts for kind 0 once appInit ran; nothing otherwise.
    const std::vector<std::shared_ptr<EditorDraftData>>* getDraftCacheData(int kind) const;

    // The launch pictures.
    void clearOldLauchImage();
    void showADLaunchImage(const std::string& url, double duration);
    void showVIPLaunchImageWithDuration(double duration);
    void applicationLaunchViewAnimationDidFinished() override;

    // Reports a measured use time once, then clears it.
    void sendUseTime();
    void parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool firstLaunch = false);
    // The device token as the push service wants it: lower-case hexadecimal.
    static std::string deviceTokenText(const base::Data& token);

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
    void didRegisterUserNotificationSettings(ui::Application& application, ui::NotificationTypes types) override;
    void didRegisterForRemoteNotifications(ui::Application& application, const base::Data& deviceToken) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                         ui::Window& window) override;

private:
    struct LaunchStep;
    static const LaunchStep kLaunchSteps[];

    // Launch steps, in the order of kLaunchSteps.
    void stampLogoResume();
    void createServices();
    void prepareWindow();
    void startCrashReporter();
    void setTabViewController();
    void markFirstLaunch();
    void createStatusBarDisplayer();
    void sendOpen();
    void registerForPushes();
    void handLaunchPushOver();
    void showWindow();
    void startSettingsSync();
    void applyKeyboardFix();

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
    std::shared_ptr<base::Dictionary> launchOptions_;
    std::vector<std::string> launchSteps_;
    std::optional<std::vector<std::shared_ptr<EditorDraftData>>> forumDraftData_;
    // Absolute time of the last activation; 0 while not in the foreground.
    double useTimeStart_ = 0;
    bool activeStatus_ = false;
    bool showingIntroView_ = false;
    bool showLoginKeyboard_ = false;
    bool isInited_ = false;
};
