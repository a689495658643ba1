#pragma once

#include "platform/base/Value.h"
#include "platform/ui/application/StatusBar.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Error;
class Url;
} // namespace base

namespace ui {

class Application;
class Window;

// Kinds of user notification an application asks to show (bits).
using NotificationTypes = uint32_t;
struct NotificationType {
    static constexpr NotificationTypes None = 0;
    static constexpr NotificationTypes Badge = 1u << 0;
    static constexpr NotificationTypes Sound = 1u << 1;
    static constexpr NotificationTypes Alert = 1u << 2;
};

// The application's side of the process life cycle and of what the system
// hands it. Every default does what the platform does for a delegate that
// does not implement the operation.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The application's window, which the delegate owns; null without one.
    virtual std::shared_ptr<Window> window() const { return nullptr; }

    // Options say why the application started (the keys of
    // ApplicationNotifications.h); null for a plain start. Answering false
    // keeps a launch URL from being opened.
    virtual bool applicationDidFinishLaunching(Application& /*application*/,
                                               const std::shared_ptr<base::Dictionary>& /*options*/) {
        return true;
    }
    virtual void applicationWillResignActive(Application& /*application*/) {}
    virtual void applicationDidEnterBackground(Application& /*application*/) {}
    virtual void applicationWillEnterForeground(Application& /*application*/) {}
    virtual void applicationDidBecomeActive(Application& /*application*/) {}
    virtual void applicationWillTerminate(Application& /*application*/) {}
    virtual void applicationDidReceiveMemoryWarning(Application& /*application*/) {}

    // A URL another application opened with this one; the default asks the
    // older handleOpenURL.
    virtual bool applicationOpenURL(Application& application, const base::Url& url,
                                    const std::string& /*sourceApplication*/, const base::Value& /*annotation*/) {
        return applicationHandleOpenURL(application, url);
    }
    virtual bool applicationHandleOpenURL(Application& /*application*/, const base::Url& /*url*/) { return false; }

    // A push payload, or a local notification described as a dictionary,
    // that arrived while the application ran.
    virtual void didReceiveRemoteNotification(Application& /*application*/,
                                              const std::shared_ptr<base::Dictionary>& /*userInfo*/) {}
    virtual void didReceiveLocalNotification(Application& /*application*/,
                                             const std::shared_ptr<base::Dictionary>& /*notification*/) {}

    virtual void didRegisterUserNotificationSettings(Application& /*application*/, NotificationTypes /*types*/) {}
    virtual void didRegisterForRemoteNotifications(Application& /*application*/, const base::Data& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application& /*application*/, const base::Error& /*error*/) {}

    // The default is the window's root screen's answer, or every orientation
    // but upside down for a window without one.
    virtual InterfaceOrientationMask supportedInterfaceOrientationsForWindow(Application& application, Window& window);
};

} // namespace ui
