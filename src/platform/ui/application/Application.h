#pragma once

#include "platform/base/Url.h"
#include "platform/base/Value.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/application/StatusBar.h"

#include <memory>
#include <string>
#include <vector>

namespace base {
class Error;
} // namespace base

namespace ui {

class Window;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// The running application: its state, its delegate, the status bar, the
// icon badge and the requests it makes of the system.
//
// The host (and tests) drive the life cycle with launch(), resignActive(),
// enterBackground(), enterForeground(), becomeActive(), terminate() and
// receiveMemoryWarning(), and hand over what the system would deliver with
// the deliver…() functions. Each step tells the delegate and then posts the
// platform's notification (ApplicationNotifications.h) on the default centre.
// A step that does not fit the present state does nothing: resignActive()
// only from active, enterForeground() only from the background, and nothing
// after terminate(). Will-steps see the state they leave, did-steps the one
// they reach.
//
// The application keeps its delegate until the host lets it go at the end
// of the process, as the platform's start-up does: the delegate is the
// application's own object and nothing else holds it.
class Application {
public:
    static constexpr double kStatusBarHeight = 20;

    // Never destroyed: its delegate goes in the host's finish step, not in
    // exit()'s handlers, where the main thread's thread-locals are gone.
    static Application& shared();
    // A fresh, unlaunched application with the status bar shown.
    void resetForTesting();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }
    bool isTerminated() const { return terminated_; }

    // Life cycle. Launching tells the delegate, posts did-finish-launching
    // with the options as user info, opens a launch URL when the delegate
    // agreed, and becomes active. A second launch is refused.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, std::shared_ptr<base::Dictionary> options = nullptr);
    void resignActive();
    // Resigns first when active.
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    // After terminate(): lets go of the delegate, and with it of the
    // application's objects, on the calling thread.
    void releaseDelegate();
    // The delegate, then every screen with a loaded view.
    void receiveMemoryWarning();

    // What the system hands the application.
    bool deliverOpenURL(const base::Url& url, const std::string& sourceApplication = {},
                        const base::Value& annotation = {});
    void deliverRemoteNotification(std::shared_ptr<base::Dictionary> userInfo);
    void deliverLocalNotification(std::shared_ptr<base::Dictionary> notification);
    // The answers to registerForRemoteNotifications().
    void deliverDeviceToken(const base::Data& token);
    void deliverRegistrationError(const base::Error& error);

    // Push registration. The user's answer to the settings comes on the next
    // run-loop turn (the headless user allows what is asked); the device
    // token comes when the host's push service delivers it.
    void registerUserNotificationSettings(NotificationTypes types);
    NotificationTypes currentUserNotificationTypes() const { return notificationTypes_; }
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();
    // A registration was asked for and not yet answered.
    bool isWaitingForDeviceToken() const { return waitingForDeviceToken_; }
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }

    long applicationIconBadgeNumber() const { return iconBadgeNumber_; }
    void setApplicationIconBadgeNumber(long number) { iconBadgeNumber_ = number; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // The status bar: kStatusBarHeight points across the top of the screen
    // while shown, an empty frame while hidden. A change of frame is
    // announced before (user info: the new frame) and after (the old one).
    // Changes take effect at once whatever the animation.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    Rect statusBarFrame() const;
    // Announced like the frame, with the orientation's number.
    InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(InterfaceOrientation orientation, bool animated = false);

    std::shared_ptr<Window> keyWindow() const;
    std::vector<std::shared_ptr<Window>> windows() const;
    // The delegate's answer; every orientation but upside down without one.
    InterfaceOrientationMask supportedInterfaceOrientationsForWindow(Window& window);

    // Other applications. canOpenURL answers by scheme from the list the
    // host sets; openURL records every request and answers canOpenURL.
    void setOpenableSchemes(std::vector<std::string> schemes);
    bool canOpenURL(const base::Url& url) const;
    bool openURL(const base::Url& url);
    const std::vector<base::Url>& openedURLs() const { return openedURLs_; }

private:
    Application() = default;

    void post(const char* name, std::shared_ptr<base::Dictionary> userInfo = nullptr);
    bool running() const { return launched_ && !terminated_; }

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    // Answers queued before a reset are dropped.
    uint64_t generation_ = 0;

    NotificationTypes notificationTypes_ = NotificationType::None;
    bool waitingForDeviceToken_ = false;
    bool registeredForRemote_ = false;
    long iconBadgeNumber_ = 0;
    bool idleTimerDisabled_ = false;

    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;

    std::vector<std::string> openableSchemes_;
    std::vector<base::Url> openedURLs_;
};

} // namespace ui
