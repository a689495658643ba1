#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// A row of the forum page that no reply item stands for: the top spacer
// ("topEmptyKey"), the forum-game row ("currentForumGameKey"), or the page
// row of a web tab (no identifier).
class ZQCBaOrgItem : public ZQCTableViewItem {
public:
    static constexpr const char* kTopEmptyKey = "topEmptyKey";
    static constexpr const char* kForumGameKey = "currentForumGameKey";

    std::optional<std::string> gameName;
    std::optional<std::string> requestURL;
    double webHeight = 0;
    bool isLoaded = false;

    BASE_OBJECT(ZQCBaOrgItem, ZQCTableViewItem, gameName, requestURL, webHeight, isLoaded)
};
