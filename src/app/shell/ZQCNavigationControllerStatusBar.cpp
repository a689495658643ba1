// The navigation bar around changes of the status bar. (Movies in full
// screen needed the bar moved back only on systems older than this one.)
#include "app/shell/ZQCNavigationController.h"

#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationBar.h"

// Both handlers capture the raw this, so they are registered together with a weak owner; taking it
// needs a controller held by a shared_ptr, as create() returns.
void ZQCNavigationController::addObservers() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, ui::kApplicationWillChangeStatusBarFrameNotification, nullptr,
                             [this](const base::Notification&) { statusBarFrameWillChanged(); });
    center.addObserverSafely(owner, ui::kApplicationDidChangeStatusBarOrientationNotification, nullptr,
                             [this](const base::Notification&) { statusBarDidChanged(); });
}

void ZQCNavigationController::statusBarFrameWillChanged() {
    // While the status bar is hidden the last remembered y stays, so beginY() still answers where
    // the bar was with the status bar showing.
    if (!ui::Application::shared().isStatusBarHidden())
        beginY_ = navigationBar()->frame().y();
}

void ZQCNavigationController::statusBarDidChanged() {
    if (!std::dynamic_pointer_cast<ZQCWebViewController>(topViewController()))
        return;
    // Read before the first call changes it: a shown bar goes hidden, then shown; a hidden one
    // shown, then hidden. Only the way back is animated.
    const bool hidden = isNavigationBarHidden();
    setNavigationBarHidden(!hidden, false);
    setNavigationBarHidden(hidden, true);
}
