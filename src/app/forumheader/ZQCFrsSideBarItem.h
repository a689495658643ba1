#pragma once

#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCTableViewItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A row of the forum side bar; its identifier (itemIdentifier) says which:
// "kSideBarExp", "kSideBarGroup", "kSideBarGame", "kSideBarActivity",
// "kSideBarFeeds", "kSideBarGoods", "kSideBarHistory", "kSideBarForumDetails",
// "kSideBarForumManager", "kSideBarAbstract", "kSideBarRecommend" or
// "kSideBarFollowing".
class ZQCFrsSideBarItem : public ZQCTableViewItem {
public:
    ZQCFrsSideBarItem() { itemStyle = 3; }

    std::shared_ptr<base::Dictionary> expDic;
    std::shared_ptr<base::Dictionary> groupDic;
    std::optional<std::string> hasGame;
    std::shared_ptr<ZQCStarActivityItem> starActivity;
    std::shared_ptr<base::Dictionary> recommendDic;
    std::optional<base::Number> isLike;
    bool selected = false;

    BASE_OBJECT(ZQCFrsSideBarItem, ZQCTableViewItem, expDic, groupDic, hasGame, starActivity, recommendDic, isLike,
                selected)
};
