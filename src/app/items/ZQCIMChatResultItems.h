#pragma once

#include "app/items/ZQCChatLBSInfoIDL.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One user the account has masked (104103).
class ZQCChatBlackListUser : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> name;
    std::optional<std::string> portrait;
    std::optional<std::string> uid;

    BASE_MAPPING_RULES({
        {"name", "name"},
        {"portrait", "portrait"},
        {"uid", "uid"},
    })
    BASE_OBJECT(ZQCChatBlackListUser, ZQCIMBaseMessageItem, name, portrait, uid)
};

// The masked users of the blacklist screen (104103).
class ZQCChatBlackListIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isMask;
    std::optional<std::string> list;
    std::shared_ptr<base::Array> users;

    BASE_MAPPING_RULES({
        {"isMask", "isMask"},
        {"list", "list"},
        {"users", "users", &ZQCChatBlackListUser::staticClassInfo},
    })
    BASE_OBJECT(ZQCChatBlackListIDL, ZQCIMBaseMessageItem, isMask, list, users)
};

// The answer of a group invitation sent in a private chat (205002).
class ZQCGroupFriendInviteItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> msgId;
    std::optional<std::string> recordId;
    std::optional<std::string> groupId;

    BASE_MAPPING_RULES({
        {"msgId", "msgId"},
        {"recordId", "recordId"},
        {"groupId", "groupId"},
    })
    BASE_OBJECT(ZQCGroupFriendInviteItem, ZQCIMBaseMessageItem, msgId, recordId, groupId)
};

// One badge of a chat partner.
class ZQCIMChatDetailIconInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> name;
    std::optional<std::string> weight;
    std::optional<std::string> icon_url;

    BASE_MAPPING_RULES({
        {"name", "name"},
        {"weight", "weight"},
        {"icon_url", "iconUrl"},
    })
    BASE_OBJECT(ZQCIMChatDetailIconInfo, ZQCIMBaseMessageItem, name, weight, icon_url)
};

// A private chat partner's profile and relation flags (205003).
class ZQCChatDetailIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::optional<std::string> nameShow;
    std::optional<std::string> portrait;
    std::optional<std::string> portraith;
    std::optional<std::string> intro;
    std::optional<std::string> sex;
    std::optional<std::string> hasConcerned;
    std::optional<std::string> isBlacklist;
    std::optional<std::string> meizhiLevel;
    std::optional<std::string> userType;
    std::optional<std::string> isCoreuser;
    std::optional<std::string> superboy;
    std::optional<std::string> isInterestman;
    std::shared_ptr<base::Array> iconInfo;
    std::optional<std::string> remindMask;

    BASE_MAPPING_RULES({
        {"userId", "id"},
        {"name", "name"},
        {"nameShow", "nameShow"},
        {"portrait", "portrait"},
        {"portraith", "portraith"},
        {"intro", "intro"},
        {"sex", "sex"},
        {"hasConcerned", "hasConcerned"},
        {"isBlacklist", "isBlacklist"},
        {"meizhiLevel", "meizhiLevel"},
        {"userType", "userType"},
        {"isCoreuser", "isCoreuser"},
        {"superboy", "superboy"},
        {"isInterestman", "isInterestman"},
        {"iconInfo", "iconInfo", &ZQCIMChatDetailIconInfo::staticClassInfo},
        {"remindMask", "remindMask"},
    })
    BASE_OBJECT(ZQCChatDetailIDL, ZQCIMBaseMessageItem, userId, name, nameShow, portrait, portraith, intro, sex,
                hasConcerned, isBlacklist, meizhiLevel, userType, isCoreuser, superboy, isInterestman, iconInfo,
                remindMask)
};

// Whether a private chat partner takes the account's messages (205004).
class ZQCIMGetPeerInfoIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> isAllowed;
    std::optional<std::string> lbs;

    // No only for an explicit "0": an item never filled allows the chat.
    bool isAllowedToChat() const { return !isAllowed || *isAllowed != "0"; }

    BASE_MAPPING_RULES({
        {"isAllowed", "isAllowed"},
        {"lbs", "lbs"},
    })
    BASE_OBJECT(ZQCIMGetPeerInfoIDL, ZQCIMBaseMessageItem, isAllowed, lbs)
};

// The partner's location after the account reported its own (205101).
class ZQCIMLBSInfoItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCChatLBSInfoIDL> lbsInfo;

    BASE_MAPPING_RULES({
        {"lbsInfo", "location"},
    })
    BASE_OBJECT(ZQCIMLBSInfoItem, ZQCIMBaseMessageItem, lbsInfo)
};

// An official forum's portrait and authentication text (208001).
class ZQCOfficialForumDetailItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> portrait;
    std::optional<std::string> authen;

    BASE_MAPPING_RULES({
        {"portrait", "portrait"},
        {"authen", "authen"},
    })
    BASE_OBJECT(ZQCOfficialForumDetailItem, ZQCIMBaseMessageItem, portrait, authen)
};
