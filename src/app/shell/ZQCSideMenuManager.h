#pragma once

#include "app/shell/ZQCSideMenuContainer.h"

#include <memory>

class ZQCNavigationController;
class ZQCSideMenuViewController;
class ZQCTabBarController;

// The side-menu container at the window's root: the navigation controller
// as its content, the side menu screen as its left menu, the switch screens
// use to allow or forbid the menu, and the flag of the first start's menu.
class ZQCSideMenuManager final : public ZQCSideMenuContainer {
public:
    // The application's controller tree: this container, around the one
    // navigation controller, whose root is the main tab bar, with the side
    // menu screen on the left and the tab bar as the delegate. The settings
    // are the application's (background, shadow, light status bar while
    // open, no tilt, no bouncing).
    static std::shared_ptr<ZQCSideMenuManager> createApplicationTree();
    static std::shared_ptr<ZQCSideMenuManager> create(std::shared_ptr<ui::ViewController> content,
                                                      std::shared_ptr<ui::ViewController> leftMenu);

    // The background picture of the current skin and screen height.
    void applySkinBackground();
    // Sets whether the drag may open the menu, and installs or removes it.
    void enableSideMenu(bool enable);
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

    // Closes the menu of the window's root container, when the root is one.
    static void resetSideViewController();
    // The manager at the root of the key window, or null.
    static std::shared_ptr<ZQCSideMenuManager> applicationSideMenu();

    bool isShowingMenuForFirstStart() const { return showingMenu_; }
    void setIsShowingMenu(bool showing) { showingMenu_ = showing; }

    std::shared_ptr<ZQCNavigationController> navigationController() const;
    std::shared_ptr<ZQCTabBarController> tabBarController() const;
    std::shared_ptr<ZQCSideMenuViewController> sideMenuScreen() const;

private:
    ZQCSideMenuManager() = default;

    bool showingMenu_ = false;
};
