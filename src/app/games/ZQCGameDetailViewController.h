#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

// A game's detail page. Its screen is still to come: the entry says so in
// the log and opens nothing.
class ZQCGameDetailViewController {
public:
    // `statMsg` names where the page was opened from, for its statistics.
    static void pushViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                   const std::optional<std::string>& gameId, const std::string& statMsg);
};
