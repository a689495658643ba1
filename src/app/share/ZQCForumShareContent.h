#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// A share into a group or person chat inside the application: the card's
// texts, its link and where it comes from.
struct ZQCForumShareContent {
    std::string themeID;
    std::string themeTitle;
    std::string themeContent;
    std::string forumName;
    // The post shared, when it is one floor of the thread.
    std::string postID;
    std::string shareUrlIOS;
    std::string shareType;
    std::string themeImageUrl;
    std::shared_ptr<const ui::Image> gameImage;
    std::string shareSourceIcon;
    std::string shareSource;
    std::string shareSourceUrl;
    // Nothing when the card has no button text at all.
    std::optional<std::string> button;
    // 1 a group, 0 a person.
    int theType = 0;
};
