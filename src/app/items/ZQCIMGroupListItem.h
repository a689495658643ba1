#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One group of a group list.
class ZQCIMGroupListItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupID;
    std::optional<std::string> forumID;
    std::optional<std::string> groupName;
    std::optional<std::string> groupInfo;
    std::optional<std::string> groupPortrait;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> groupOwnerID;
    std::optional<std::string> groupOwnerName;
    std::optional<std::string> groupGrade;
    std::optional<std::string> isGroupManager;
    std::optional<std::string> groupType;

    BASE_MAPPING_RULES({
        {"groupID", "groupId"},
        {"forumID", "forumId"},
        {"groupName", "name"},
        {"groupInfo", "intro"},
        {"groupPortrait", "portrait"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"groupOwnerID", "authorId"},
        {"groupOwnerName", "authorName"},
        {"groupGrade", "grade"},
        {"isGroupManager", "isGroupManager"},
        {"groupType", "groupType"},
    })
    BASE_OBJECT(ZQCIMGroupListItem, ZQCIMBaseMessageItem, groupID, forumID, groupName, groupInfo, groupPortrait,
                maxMemberNum, memberNum, groupOwnerID, groupOwnerName, groupGrade, isGroupManager, groupType)
};
