#pragma once

#include <memory>

namespace ui {
class NavigationController;
}

// The application's main navigation stack, the one around the tab bar
// controller, found from the key window's root screen: views deep in lists
// open screens there whichever screen shows them. Main thread.
namespace ZQCMainNavigation {

// The navigation controller holding the tab bar controller; without a tab
// bar, the first navigation controller of the key window's screen tree;
// null when there is none.
std::shared_ptr<ui::NavigationController> navigationController();

} // namespace ZQCMainNavigation
