#pragma once

namespace ui {

class TabBar;
class TabBarItem;

// Hears taps on a tab bar's items.
class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;

    // Asked before a tapped item becomes the selected one.
    virtual bool tabBarShouldSelectItem(TabBar& /*bar*/, TabBarItem& /*item*/) { return true; }
    // After a tap selected the item (also when it was selected already).
    virtual void tabBarDidSelectItem(TabBar& /*bar*/, TabBarItem& /*item*/) {}
};

} // namespace ui
