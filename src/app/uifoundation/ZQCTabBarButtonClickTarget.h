#pragma once

namespace ui {
class TabBarController;
}

// A tab screen that hears every tap on its tab, before the tab changes.
class ZQCTabBarButtonClickTarget {
public:
    virtual ~ZQCTabBarButtonClickTarget() = default;
    virtual void tabBarButtonClick(ui::TabBarController& tabBar) = 0;
};
