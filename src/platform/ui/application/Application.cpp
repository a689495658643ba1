/*
 * Runs the application's life cycle as a small state machine and passes system events on to the
 * delegate. Launch installs the delegate and ends active; later steps move between active,
 * inactive and background, each guarded by the present state. Most entry points check running(),
 * which holds from launch until the end of terminate() and guarantees a delegate to call. The
 * delegate is told before the notification is posted, and it can be released only after
 * termination.
 */
#include "platform/ui/application/Application.h"

#include "platform/base/Error.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <algorithm>
#include <cstdio>

namespace ui {

Application& Application::shared() {
    static auto* application = new Application;
    return *application;
}

void Application::resetForTesting() {
    // Saved before the assignment below, which would set the count back to zero. A reset at 3
    // gives 4, so an answer queued under 3 no longer matches and is dropped.
    auto generation = generation_ + 1;
    *this = Application();
    generation_ = generation;
}

void Application::post(const char* name, std::shared_ptr<base::Dictionary> userInfo) {
    base::NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, std::shared_ptr<base::Dictionary> options) {
    if (launched_) {
        std::fprintf(stderr, "ui: the application was launched already\n");
        return false;
    }
    // Set before the delegate is called, so running() already holds inside its launch callback and
    // a nested launch is refused.
    launched_ = true;
    state_ = ApplicationState::Inactive;
    // A plain delegate stands in for a null one, so the other steps can call delegate_ without
    // testing it while running() holds.
    delegate_ = delegate ? std::move(delegate) : std::make_shared<ApplicationDelegate>();
    const bool accepted = delegate_->applicationDidFinishLaunching(*this, options);
    post(kApplicationDidFinishLaunchingNotification, options);

    // The launch URL goes out after the did-finish-launching notification and before activation,
    // and only when the delegate accepted. Text that does not parse as a URL is skipped.
    if (accepted && options) {
        auto text = options->get(kApplicationLaunchOptionsURLKey).stringOr();
        if (auto url = base::Url::parse(text))
            deliverOpenURL(*url, options->get(kApplicationLaunchOptionsSourceApplicationKey).stringOr(),
                           options->get(kApplicationLaunchOptionsAnnotationKey));
    }
    // Activation happens even when the delegate answered false; the refusal shows only in the
    // return value.
    becomeActive();
    return accepted;
}

void Application::resignActive() {
    if (!running() || state_ != ApplicationState::Active)
        return;
    delegate_->applicationWillResignActive(*this);
    post(kApplicationWillResignActiveNotification);
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
    if (!running() || state_ == ApplicationState::Background)
        return;
    // From active this sends the whole resign step first, so the delegate hears will-resign and
    // then did-enter-background. From inactive it returns at its guard and sends nothing.
    resignActive();
    state_ = ApplicationState::Background;
    delegate_->applicationDidEnterBackground(*this);
    post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (!running() || state_ != ApplicationState::Background)
        return;
    delegate_->applicationWillEnterForeground(*this);
    post(kApplicationWillEnterForegroundNotification);
    // Stops at inactive: the host must still call becomeActive(), which refuses to run straight
    // from the background.
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (!running() || state_ != ApplicationState::Inactive)
        return;
    state_ = ApplicationState::Active;
    delegate_->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::terminate() {
    if (!running())
        return;
    delegate_->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
    // Set last, so running() still holds while the delegate and the observers hear of the end.
    // From here on the other steps return at their guards and releaseDelegate() may act.
    terminated_ = true;
}

void Application::releaseDelegate() {
    if (!terminated_)
        return;
    // Moved out first: while the delegate is destroyed, asking for it
    // answers nothing rather than a half-destroyed object.
    auto released = std::move(delegate_);
}

void Application::receiveMemoryWarning() {
    if (!running())
        return;
    delegate_->applicationDidReceiveMemoryWarning(*this);
    // Screens with a loaded view observe this themselves.
    post(kApplicationDidReceiveMemoryWarningNotification);
}

bool Application::deliverOpenURL(const base::Url& url, const std::string& sourceApplication,
                                 const base::Value& annotation) {
    // Answers false without asking the delegate when the application is not running.
    return running() && delegate_->applicationOpenURL(*this, url, sourceApplication, annotation);
}

void Application::deliverRemoteNotification(std::shared_ptr<base::Dictionary> userInfo) {
    if (running())
        delegate_->didReceiveRemoteNotification(*this, userInfo);
}

void Application::deliverLocalNotification(std::shared_ptr<base::Dictionary> notification) {
    if (running())
        delegate_->didReceiveLocalNotification(*this, notification);
}

void Application::deliverDeviceToken(const base::Data& token) {
    if (!running())
        return;
    // Either answer, token or error, ends the wait, but only a token marks the application as
    // registered.
    waitingForDeviceToken_ = false;
    registeredForRemote_ = true;
    delegate_->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationError(const base::Error& error) {
    if (!running())
        return;
    waitingForDeviceToken_ = false;
    delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::registerUserNotificationSettings(NotificationTypes types) {
    notificationTypes_ = types;
    // The types are readable at once, while the delegate hears of them on a later turn. The task
    // looks the application up again and checks both the generation and running(), since a reset
    // or a termination may come in between.
    base::RunLoop::main().post([generation = generation_, types] {
        auto& application = shared();
        if (application.generation_ == generation && application.running())
            application.delegate_->didRegisterUserNotificationSettings(application, types);
    });
}

void Application::registerForRemoteNotifications() {
    // Only notes the request; the host answers it through deliverDeviceToken() or
    // deliverRegistrationError().
    waitingForDeviceToken_ = true;
}

void Application::unregisterForRemoteNotifications() {
    waitingForDeviceToken_ = false;
    registeredForRemote_ = false;
}

std::shared_ptr<Window> Application::keyWindow() const {
    return WindowList::shared().keyWindow();
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    return WindowList::shared().windows();
}

InterfaceOrientationMask Application::supportedInterfaceOrientationsForWindow(Window& window) {
    // There is no delegate before launch or after its release, so a temporary default one gives
    // the answer then.
    if (delegate_)
        return delegate_->supportedInterfaceOrientationsForWindow(*this, window);
    return ApplicationDelegate().supportedInterfaceOrientationsForWindow(*this, window);
}

void Application::setOpenableSchemes(std::vector<std::string> schemes) {
    // Stored in lower case and compared in lower case by canOpenURL(), so a listed "HTTP" matches
    // an "http" URL.
    for (auto& scheme : schemes)
        scheme = base::lowercase(scheme);
    openableSchemes_ = std::move(schemes);
}

bool Application::canOpenURL(const base::Url& url) const {
    auto scheme = base::lowercase(url.scheme());
    // A URL without a scheme is refused even if the list holds an empty entry.
    return !scheme.empty() &&
           std::find(openableSchemes_.begin(), openableSchemes_.end(), scheme) != openableSchemes_.end();
}

bool Application::openURL(const base::Url& url) {
    // Recorded before the check, so refused URLs appear in openedURLs() too.
    openedURLs_.push_back(url);
    return canOpenURL(url);
}

} // namespace ui
