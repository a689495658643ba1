/*
 * Finds the navigation stack through the hosting screen, giving null when there is no screen.
 */
#include "app/thread/ZQCPBCellHost.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"

std::shared_ptr<ui::NavigationController> ZQCPBCellHost::navigationController() const {
    auto screen = hostViewController();
    return screen ? screen->navigationController() : nullptr;
}
