#pragma once

#include "app/models/ZQCIntroViewStatus.h"

#include "platform/ui/application/ApplicationDelegate.h"

#include <memory>

namespace base {
class Notification;
class ObserverToken;
} // namespace base

class ZQCTabBarController;

// The application delegate: owns the main tab bar, shows the unread
// counters' badges on it and on the icon, and follows whether the
// application is active. Main thread only.
class ZQClientAppDelegate : public ui::ApplicationDelegate, public ZQCIntroViewStatus {
public:
    ZQClientAppDelegate();
    ~ZQClientAppDelegate() override;

    // The shared application's delegate, or nullptr when the application was
    // not launched with this delegate.
    static std::shared_ptr<ZQClientAppDelegate> getAppDelegate();

    const std::shared_ptr<ZQCTabBarController>& getTabBarController() const { return tabBarController_; }
    // Set on becoming active, cleared on resigning.
    bool isActiveStatus() const { return activeStatus_; }
    // True while the intro pages are on screen; the intro view clears it.
    bool isShowingIntroView() const override { return showingIntroView_; }
    void setShowingIntroView(bool showing) { showingIntroView_ = showing; }

    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;

private:
    void showMessageTabBadge(const base::Notification& notification);
    void showIconBadge(const base::Notification& notification);

    std::shared_ptr<ZQCTabBarController> tabBarController_;
    std::shared_ptr<base::ObserverToken> messageTabBadgeObserver_;
    std::shared_ptr<base::ObserverToken> iconBadgeObserver_;
    bool activeStatus_ = false;
    bool showingIntroView_ = false;
};
