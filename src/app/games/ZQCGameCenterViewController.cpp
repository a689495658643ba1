/*
 * Writes one log line and returns; the navigation controller passed in is not used.
 */
#include "app/games/ZQCGameCenterViewController.h"

#include "mxp/core/MXPLog.h"

void ZQCGameCenterViewController::pushGameCenterWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& /*navigation*/) {
    MXP_INFO("the game centre: the screen ZQCGameCenterViewController is not built yet; nothing opens");
}
