#pragma once

#include <memory>

class ZQCIMEnterForumGroupListItem;

namespace ui {
class NavigationController;
}

// The groups page of a forum ("本吧群组": recommended, hot and official
// tabs over one ZQCIMForumGroupModel). The page is still to come: its entry
// says so in the log and opens nothing.
class ZQCIMForumGroupViewController {
public:
    static void pushFourmGroupViewWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item);
};
