#pragma once

#include <memory>

namespace ui {
class NavigationController;
}

// The game centre. Its screen is still to come: the entry says so in the log
// and opens nothing.
class ZQCGameCenterViewController {
public:
    static void pushGameCenterWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation);
};
