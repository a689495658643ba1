#pragma once

#include "app/items/ZQCFavorerItem.h"
#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The like block of a thread or post: count, likers, whether the user liked
// it.
class ZQCFavorItem : public ZQCBaseItem {
public:
    std::optional<base::Number> favorerCount;
    std::optional<base::Number> favoredByMyself;
    // Created empty; else built from favorerIdList.
    std::shared_ptr<base::Array> favorerList = base::Array::create();
    std::shared_ptr<base::Array> favorerIdList;
    // Filled by the item that holds the block.
    std::optional<std::string> postId;
    std::optional<std::string> threadId;
    std::optional<std::string> postTitle;
    // Kind of the liked content, set by the screen.
    int32_t type = 0;
    std::optional<base::Number> commentCount;
    bool needToShowAnimation = false;
    // Changed by the user's own like, not by a reply.
    bool isLocallyChanged = false;
    // User id → ZQCUserItem; set through setUserInfoMap().
    std::shared_ptr<base::Dictionary> userInfoMap;
    // The current user as a liker; not kept alive by the block.
    std::weak_ptr<ZQCFavorerItem> myInfo;

    // Holds the page's users and, when the reply listed no likers, builds
    // the liker list from favorerIdList (ids the map lacks are skipped). The
    // same map again changes nothing.
    void setUserInfoMap(std::shared_ptr<base::Dictionary> map);

    BASE_MAPPING_RULES({
        {"favorerCount", "num"},
        {"favoredByMyself", "is_liked"},
        {"favorerList", "liker_list", &ZQCFavorerItem::staticClassInfo},
        {"favorerIdList", "liker_id"},
    })
    BASE_OBJECT(ZQCFavorItem, ZQCBaseItem, favorerCount, favoredByMyself, favorerList, favorerIdList, postId, threadId,
                postTitle, type, commentCount, needToShowAnimation, isLocallyChanged, userInfoMap)
};
