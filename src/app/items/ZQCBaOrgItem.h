#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// A row of the forum page that carries no reply record of its own; its
// identifier says which: "currentForumGameKey" the forum-game row,
// "topEmptyKey" the spacer on top of a tab's list, none a web tab's page.
class ZQCBaOrgItem : public ZQCTableViewItem {
public:
    static constexpr const char* kForumGameKey = "currentForumGameKey";
    static constexpr const char* kTopEmptyKey = "topEmptyKey";

    // The forum-game row's title.
    std::optional<std::string> gameName;
    // A web tab's page address, its height, and whether the page has been
    // measured (the height is then the page's own).
    std::optional<std::string> requestURL;
    double webHeight = 0;
    bool isLoaded = false;

    bool hasIdentifier(const char* identifier) const { return itemIdentifier == identifier; }

    BASE_OBJECT(ZQCBaOrgItem, ZQCTableViewItem, gameName, requestURL, webHeight, isLoaded)
};
