/*
 * Builds the controller tree at the window's root and finds its parts again later. Creation wraps
 * the tab bar in a navigation controller, makes that the container's content beside the menu
 * screen, then applies the background and the settings. The lookups walk the same chain by dynamic
 * cast, so they give null when a link is absent or of another type. The background is chosen once
 * at creation and again after each skin switch.
 */
#include "app/shell/ZQCSideMenuManager.h"

#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCSideMenuViewController.h"
#include "app/shell/ZQCTabBarController.h"

#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/NotificationCenter.h"

#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

namespace {

// The content's shadow and offset while the menu is open.
constexpr double kShadowOpacity = 0.6;
constexpr double kShadowRadius = 12;
constexpr double kPortraitOffsetCenterX = 45;
// Screens no taller than this take the shorter background picture.
constexpr double kShortScreenHeight = 480;

} // namespace

std::shared_ptr<ZQCSideMenuManager> ZQCSideMenuManager::create(std::shared_ptr<ui::ViewController> content,
                                                               std::shared_ptr<ui::ViewController> leftMenu) {
    // The constructor is private, so std::make_shared cannot reach it; a plain new inside this
    // member can.
    auto manager = std::shared_ptr<ZQCSideMenuManager>(new ZQCSideMenuManager());
    manager->commonInit(std::move(content), std::move(leftMenu), nullptr);
    return manager;
}

std::shared_ptr<ZQCSideMenuManager> ZQCSideMenuManager::createApplicationTree() {
    auto tabBar = ZQCTabBarController::create();
    auto navigation = ZQCNavigationController::create(tabBar);
    auto menu = ZQCSideMenuViewController::create();
    auto manager = create(navigation, menu);
    manager->setDelegate(tabBar);

    // The first picture is set by hand, because the observer below hears only of later switches.
    // It captures a raw pointer, since a shared one stored in the notification centre would keep
    // the manager alive.
    manager->applySkinBackground();
    // The background follows the skin.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*manager), ZQCResManager::kSwitchNotification, nullptr,
        [raw = manager.get()](const base::Notification&) { raw->applySkinBackground(); });
    auto& settings = manager->settings();
    settings.menuPreferredStatusBarStyle = ui::StatusBarStyle::LightContent;
    settings.contentViewShadowEnabled = true;
    settings.contentViewShadowColor = ui::Color::black();
    settings.contentViewShadowOffset = {0, 0};
    settings.contentViewShadowOpacity = kShadowOpacity;
    settings.contentViewShadowRadius = kShadowRadius;
    settings.contentViewInPortraitOffsetCenterX = kPortraitOffsetCenterX;
    settings.scaleBackgroundImageView = false;
    settings.panFromEdge = true;
    settings.parallaxEnabled = false;
    settings.bouncesHorizontally = false;
    navigation->clearTransitionFlags();
    return manager;
}

void ZQCSideMenuManager::applySkinBackground() {
    // A screen 480 high takes "bg_home_960" and one 568 high "bg_home_1136". With a skin other
    // than the default the first becomes "bg_home_960_night", so both heights need a night picture
    // too.
    const bool shortScreen = ui::Screen::main().bounds().size.height <= kShortScreenHeight;
    std::string key = shortScreen ? "bg_home_960" : "bg_home_1136";
    if (ZQCResManager::sharedInstance()->bundleName() != ZQCResManager::kDefaultBundleName)
        key += "_night";
    setBackgroundImage(ZQCSkinImage::imageForKey(key));
}

void ZQCSideMenuManager::enableSideMenu(bool enable) {
    // The setting is stored in either case; the recognizer is touched only once the view exists,
    // so this may be called before the view loads.
    settings().panGestureEnabled = enable;
    if (isViewLoaded())
        enablePanGestureRecognizer(enable);
}

ui::InterfaceOrientationMask ZQCSideMenuManager::supportedInterfaceOrientations() const {
    return contentViewController() ? contentViewController()->supportedInterfaceOrientations()
                                   : ui::ViewController::supportedInterfaceOrientations();
}

std::shared_ptr<ZQCSideMenuManager> ZQCSideMenuManager::applicationSideMenu() {
    // Only the key window is asked. While another window is key, the cast may give null, and
    // resetSideViewController then does nothing.
    auto window = ui::Window::keyWindow();
    return window ? std::dynamic_pointer_cast<ZQCSideMenuManager>(window->rootViewController()) : nullptr;
}

void ZQCSideMenuManager::resetSideViewController() {
    if (auto manager = applicationSideMenu())
        manager->hideMenuViewController();
}

std::shared_ptr<ZQCNavigationController> ZQCSideMenuManager::navigationController() const {
    return std::dynamic_pointer_cast<ZQCNavigationController>(contentViewController());
}

std::shared_ptr<ZQCTabBarController> ZQCSideMenuManager::tabBarController() const {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    // The tab bar is the bottom of the stack, so it is found however many screens are pushed above
    // it. The empty check above must stay, as front() of an empty stack is undefined.
    return std::dynamic_pointer_cast<ZQCTabBarController>(navigation->viewControllers().front());
}

std::shared_ptr<ZQCSideMenuViewController> ZQCSideMenuManager::sideMenuScreen() const {
    return std::dynamic_pointer_cast<ZQCSideMenuViewController>(leftMenuViewController());
}
