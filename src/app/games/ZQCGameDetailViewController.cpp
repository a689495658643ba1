/*
 * Logs the game id and the origin text, then returns without using the navigation controller; a
 * missing id is logged as an empty string.
 */
#include "app/games/ZQCGameDetailViewController.h"

#include "mxp/core/MXPLog.h"

void ZQCGameDetailViewController::pushViewController(const std::shared_ptr<ui::NavigationController>& /*navigation*/,
                                                     const std::optional<std::string>& gameId,
                                                     const std::string& statMsg) {
    MXP_INFO("the detail of game %@ (from %@): the screen ZQCGameDetailViewController is not built yet; nothing opens",
             gameId.value_or(""), statMsg);
}
