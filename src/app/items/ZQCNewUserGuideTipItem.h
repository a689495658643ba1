#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCNewUserGuideForumCardItem.h"

#include <memory>
#include <optional>
#include <string>

// One interest tag of the new-user guide with its forums. A tag without a
// tile picture (labelIcon) cannot be opened.
class ZQCNewUserGuideTipItem : public ZQCBaseItem {
public:
    std::optional<std::string> labelID;
    std::optional<std::string> labelName;
    std::optional<std::string> labelIcon;
    std::optional<std::string> labelGPic;
    // 1 ranking list, 3 picture grid, another positive number forum list.
    std::optional<std::string> labelType;
    std::optional<std::string> labelDesc;
    std::shared_ptr<base::Array> cardList;

    BASE_MAPPING_RULES({
        {"labelID", "bid"},
        {"labelName", "bname"},
        {"labelIcon", "bicon"},
        {"labelGPic", "bgpic"},
        {"labelType", "btype"},
        {"labelDesc", "bdesc"},
        {"cardList", "card_list", &ZQCNewUserGuideForumCardItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCNewUserGuideTipItem, ZQCBaseItem, labelID, labelName, labelIcon, labelGPic, labelType, labelDesc,
                cardList)
};
