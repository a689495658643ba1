/*
 * Gathers shared names, counts, flags and distance from one reply, mixing top-level keys with two
 * values taken from inside "location". Of its four lists only replyList names an element class,
 * ZQCNewFriendReplyItem; the others hold plain names.
 */
#pragma once

#include "app/items/ZQCNewFriendReplyItem.h"
#include "app/items/ZQCUserDistanceItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// What the reader shares with the user of another personal page.
class ZQCTAUserInfoItem : public ZQCIMBaseMessageItem {
public:
    // Names of the groups, forums and friends both users have.
    std::shared_ptr<base::Array> groupInfo;
    std::shared_ptr<base::Array> forumInfo;
    std::shared_ptr<base::Array> friendInfo;
    // Comes from "distanceinfo", while the distance and time texts below come from "location";
    // filling one does not fill the other.
    std::shared_ptr<ZQCUserDistanceItem> distanceItem;
    std::optional<std::string> isFriend;
    std::optional<std::string> userClientVersionIsLower;
    // Mapped from its own key, not counted from groupInfo, so do not use it as a bound when
    // walking that list; the same goes for friendNum and friendInfo.
    std::optional<std::string> groupNum;
    std::optional<std::string> friendNum;
    std::shared_ptr<base::Array> replyList;
    // A non-zero value: the user hides their posts from visitors.
    std::optional<std::string> isHidden;
    std::optional<std::string> distance;
    std::optional<std::string> time;

    BASE_MAPPING_RULES({
        {"groupInfo", "groupinfo"},
        {"forumInfo", "foruminfo"},
        {"friendInfo", "friendinfo"},
        {"distanceItem", "distanceinfo"},
        {"isFriend", "is_friend"},
        {"userClientVersionIsLower", "userClientVersionIsLower"},
        {"groupNum", "groupnum"},
        {"friendNum", "friendnum"},
        {"replyList", "reply_list", &ZQCNewFriendReplyItem::staticClassInfo},
        {"isHidden", "hide_user_feed"},
        {"distance", "location/distance"},
        {"time", "location/time"},
    })
    BASE_OBJECT(ZQCTAUserInfoItem, ZQCIMBaseMessageItem, groupInfo, forumInfo, friendInfo, distanceItem, isFriend,
                userClientVersionIsLower, groupNum, friendNum, replyList, isHidden, distance, time)
};
