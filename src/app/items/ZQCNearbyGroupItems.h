#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The answer of the nearby-groups command (103009): business areas around a
// position, each with its groups, in the server's order.

// One group near the position. The long connection's group record has no
// qrcode, so that one stays unset there.
class ZQCNearbyGroupItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> activeDay;
    std::optional<std::string> album;
    std::optional<std::string> authorId;
    std::optional<std::string> authorName;
    std::optional<std::string> createTime;
    std::optional<std::string> distance;
    std::optional<std::string> flag;
    std::optional<std::string> forumId;
    std::optional<std::string> grade;
    std::optional<std::string> groupId;
    std::optional<std::string> groupType;
    std::optional<std::string> intro;
    std::optional<std::string> lat;
    std::optional<std::string> lng;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> name;
    std::optional<std::string> notice;
    std::optional<std::string> portrait;
    std::optional<std::string> position;
    std::optional<std::string> qrcode;
    std::optional<std::string> status;
    std::optional<std::string> authorIsMeizhi;
    std::optional<std::string> business;
    std::optional<std::string> authorPortrait;
    std::optional<std::string> lastMsgId;
    std::optional<std::string> isHidePosition;
    std::optional<std::string> forumName;
    std::optional<std::string> nickName;
    std::optional<std::string> isGroupManager;
    std::optional<std::string> lastMsgTime;
    std::optional<std::string> forumShowName;
    std::optional<std::string> isNewlyCreate;
    std::optional<std::string> isRecentlyReply;

    BASE_MAPPING_RULES({
        {"activeDay", "activeDay"},
        {"album", "album"},
        {"authorId", "authorId"},
        {"authorName", "authorName"},
        {"createTime", "createTime"},
        {"distance", "distance"},
        {"flag", "flag"},
        {"forumId", "forumId"},
        {"grade", "grade"},
        {"groupId", "groupId"},
        {"groupType", "groupType"},
        {"intro", "intro"},
        {"lat", "lat"},
        {"lng", "lng"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"name", "name"},
        {"notice", "notice"},
        {"portrait", "portrait"},
        {"position", "position"},
        {"qrcode", "qrcode"},
        {"status", "status"},
        {"authorIsMeizhi", "authorIsMeizhi"},
        {"business", "business"},
        {"authorPortrait", "authorPortrait"},
        {"lastMsgId", "lastMsgId"},
        {"isHidePosition", "isHidePosition"},
        {"forumName", "forumName"},
        {"nickName", "nickName"},
        {"isGroupManager", "isGroupManager"},
        {"lastMsgTime", "lastMsgTime"},
        {"forumShowName", "forumShowName"},
        {"isNewlyCreate", "isNewlyCreate"},
        {"isRecentlyReply", "isRecentlyReply"},
    })
    BASE_OBJECT(ZQCNearbyGroupItem, ZQCIMBaseMessageItem, activeDay, album, authorId, authorName, createTime, distance,
                flag, forumId, grade, groupId, groupType, intro, lat, lng, maxMemberNum, memberNum, name, notice,
                portrait, position, qrcode, status, authorIsMeizhi, business, authorPortrait, lastMsgId, isHidePosition,
                forumName, nickName, isGroupManager, lastMsgTime, forumShowName, isNewlyCreate, isRecentlyReply)
};

// One business area and its groups.
class ZQCBusinessItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> business;
    std::shared_ptr<base::Array> groups;

    BASE_MAPPING_RULES({
        {"business", "business"},
        {"groups", "groups", &ZQCNearbyGroupItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCBusinessItem, ZQCIMBaseMessageItem, business, groups)
};

// One page: "offset" of the page ("0" first), "hasMore" "1" while further
// pages exist, and the server's "geo".
class ZQCNearbyGroupListIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> offset;
    std::optional<std::string> hasMore;
    std::optional<std::string> geo;
    std::shared_ptr<base::Array> groups;

    BASE_MAPPING_RULES({
        {"offset", "offset"},
        {"hasMore", "hasMore"},
        {"geo", "geo"},
        {"groups", "groups", &ZQCBusinessItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCNearbyGroupListIDL, ZQCIMBaseMessageItem, offset, hasMore, geo, groups)
};

// A trade area with its groups, as a list screen may gather them.
class ZQCNearbyAllGroupsItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> tradeAreaName;
    std::shared_ptr<base::Array> groupsArray = base::Array::create();

    BASE_OBJECT(ZQCNearbyAllGroupsItem, ZQCIMBaseMessageItem, tradeAreaName, groupsArray)
};
