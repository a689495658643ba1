/*
 * Reaches the page's navigation controller through its screen, giving null when there is no
 * screen.
 */
#include "app/forumheader/ZQCFrsHeaderController.h"

#include "platform/ui/application/ViewController.h"

std::shared_ptr<ui::NavigationController> ZQCFrsHeaderController::headerNavigationController() const {
    auto screen = headerViewController();
    return screen ? screen->navigationController() : nullptr;
}
