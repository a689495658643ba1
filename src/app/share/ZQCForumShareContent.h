#pragma once

#include <memory>
#include <optional>
#include <string>

namespace base {
class Dictionary;
}
namespace ui {
class Image;
}

// A share into a group or person chat inside the application: the card's
// texts, its link and where it comes from.
struct ZQCForumShareContent {
    // A featured item's id: a tap on the card opens the featured page.
    std::string theNewThemeID;
    std::string themeID;
    std::string themeTitle;
    std::string themeContent;
    std::string forumName;
    // The post shared, when it is one floor of the thread.
    std::string postID;
    // The web address of what is shared; an in-app link for this client.
    std::string shareUrl;
    // The text a chat shows for the share.
    std::string commonShareContent;
    std::string shareUrlIOS;
    std::string shareType;
    std::string themeImageUrl;
    std::shared_ptr<const ui::Image> gameImage;
    std::string shareSourceIcon;
    std::string shareSource;
    std::string shareSourceUrl;
    // Nothing when the card has no button text at all.
    std::optional<std::string> button;
    std::shared_ptr<const ui::Image> qrImage;
    // 1 a group, 0 a person.
    int theType = 0;
    // The target the picker chose (a group id or a user id) and its name,
    // and the sender's message; these never leave the device.
    std::string groupID;
    std::string groupName;
    std::string shareText;

    // The record a share message carries as its content's third element,
    // and back (the pictures, which never travel, left out).
    static std::shared_ptr<ZQCForumShareContent> convertDic2ShareConetent(const base::Dictionary& dictionary);
    static std::shared_ptr<base::Dictionary> convertShareContent2Dic(const ZQCForumShareContent& content);
};
