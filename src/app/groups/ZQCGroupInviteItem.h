#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The group invitation of a chat message (media type 5), read from the
// message's JSON content.
class ZQCGroupInviteItem : public ZQCBaseItem {
public:
    std::optional<std::string> inviteType;
    std::optional<std::string> isSender;
    std::optional<std::string> title;
    std::optional<std::string> portrait;
    std::optional<std::string> introduction;
    std::optional<std::string> applyInfo;
    std::optional<std::string> fromUId;
    std::optional<std::string> groupId;
    std::optional<std::string> groupName;
    std::optional<std::string> groupOwnerId;
    std::optional<std::string> toUid;

    // The card of a message's content, or nothing when the content must not
    // be drawn as one: the card names an inviter other than the message's
    // sender, or a group id that is not decimal. The bubble then shows the
    // content as text.
    static std::shared_ptr<ZQCGroupInviteItem> cardOfMessage(const std::optional<std::string>& content,
                                                             const std::optional<std::string>& senderId);
    // The same for content already read: the card's dictionary.
    static std::shared_ptr<ZQCGroupInviteItem> cardOfInvitation(const base::Value& invitation,
                                                                const std::optional<std::string>& senderId);

    BASE_MAPPING_RULES({
        {"inviteType", "type"},
        {"isSender", "is_sender"},
        {"title", "title"},
        {"portrait", "portrait"},
        {"introduction", "notice"},
        {"applyInfo", "text"},
        {"fromUId", "fromUid"},
        {"groupId", "groupId"},
        {"groupName", "groupName"},
        {"groupOwnerId", "groupOwnerId"},
        {"toUid", "toUid"},
    })
    BASE_OBJECT(ZQCGroupInviteItem, ZQCBaseItem, inviteType, isSender, title, portrait, introduction, applyInfo,
                fromUId, groupId, groupName, groupOwnerId, toUid)
};
