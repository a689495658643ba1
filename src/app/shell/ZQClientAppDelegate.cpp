#include "app/shell/ZQClientAppDelegate.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/shell/ZQCTabBarController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"

ZQClientAppDelegate::ZQClientAppDelegate() : tabBarController_(std::make_shared<ZQCTabBarController>()) {
    // The tokens end with the delegate, so the callbacks never outlive it.
    auto& center = base::NotificationCenter::defaultCenter();
    messageTabBadgeObserver_ =
        center.addObserver(ZQCNewMessageManager::kMessageTabBadgeNotification, nullptr,
                           [this](const base::Notification& notification) { showMessageTabBadge(notification); });
    iconBadgeObserver_ =
        center.addObserver(ZQCNewMessageManager::kIconBadgeNotification, nullptr,
                           [this](const base::Notification& notification) { showIconBadge(notification); });
}

ZQClientAppDelegate::~ZQClientAppDelegate() = default;

std::shared_ptr<ZQClientAppDelegate> ZQClientAppDelegate::getAppDelegate() {
    return std::dynamic_pointer_cast<ZQClientAppDelegate>(ui::Application::shared().delegate());
}

void ZQClientAppDelegate::applicationWillResignActive(ui::Application& /*application*/) {
    activeStatus_ = false;
}

void ZQClientAppDelegate::applicationDidBecomeActive(ui::Application& /*application*/) {
    activeStatus_ = true;
}

void ZQClientAppDelegate::showMessageTabBadge(const base::Notification& notification) {
    constexpr int tab = ZQCTabBarController::kMessagesTab;
    tabBarController_->dismissBadgeAtIndex(tab);
    const auto number = notification.userInfoValue(ZQCNewMessageManager::kBadgeNumberKey);
    if (const auto* text = number.string())
        tabBarController_->setBadgeNumberAtIndex(tab, *text);
    else if (notification.userInfoValue(ZQCNewMessageManager::kBadgeDotKey).boolValue())
        tabBarController_->setBadgeDotAtIndex(tab);
}

void ZQClientAppDelegate::showIconBadge(const base::Notification& notification) {
    if (!activeStatus_)
        return;
    const auto count = notification.userInfoValue(ZQCNewMessageManager::kBadgeCountKey);
    ui::Application::shared().setApplicationIconBadgeNumber(count.int64Value());
}
