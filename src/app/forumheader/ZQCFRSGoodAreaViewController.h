#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

// The good (featured) area of a forum. The page drives the forum page's own
// model in good mode, and that model lives above this area, so the page is
// still to come: the entry says so in the log and opens nothing.
class ZQCFRSGoodAreaViewController {
public:
    static void pushFRSGoodAreaViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              const std::optional<std::string>& forumName);
};
