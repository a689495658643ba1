#include "app/shell/ZQClientAppDelegate.h"

#include "app/shell/ZQCTabBarController.h"

#include "platform/ui/application/Application.h"

ZQClientAppDelegate::ZQClientAppDelegate() : tabBarController_(std::make_shared<ZQCTabBarController>()) {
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
