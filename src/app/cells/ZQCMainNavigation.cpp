/*
 * Searches the key window's controller tree for the tab bar controller and hands out the
 * navigation controller around it, or failing that the first one the search meets.
 */
#include "app/cells/ZQCMainNavigation.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

namespace {

// Depth first, parents before children.
template <class Wanted>
std::shared_ptr<Wanted> firstControllerOf(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller)
        return nullptr;
    // The controller itself is tested before its children, so a matching root is returned at once.
    if (auto wanted = std::dynamic_pointer_cast<Wanted>(controller))
        return wanted;
    for (const auto& child : controller->childViewControllers())
        if (auto wanted = firstControllerOf<Wanted>(child))
            return wanted;
    return nullptr;
}

} // namespace

namespace ZQCMainNavigation {

std::shared_ptr<ui::NavigationController> navigationController() {
    auto window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    const auto& root = window->rootViewController();
    // A tab bar outside any navigation controller does not end the search; it falls through to the
    // plain one below.
    if (auto tabBar = firstControllerOf<ui::TabBarController>(root))
        if (auto navigation = tabBar->navigationController())
            return navigation;
    return firstControllerOf<ui::NavigationController>(root);
}

} // namespace ZQCMainNavigation
