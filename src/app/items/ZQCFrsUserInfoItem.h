#pragma once

#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The user of a forum's recommended-user block.
class ZQCFrsUserInfoItem : public ZQCBaseItem {
public:
    std::optional<std::string> userID;
    std::optional<std::string> portrait;
    std::optional<std::string> userName;
    std::optional<std::string> gender;
    std::optional<std::string> intro;
    std::shared_ptr<ZQCMedalItem> zshowIcon;

    BASE_MAPPING_RULES({
        {"userID", "user_id"},
        {"portrait", "portrait"},
        {"userName", "user_name"},
        {"gender", "gender"},
        {"intro", "intro"},
        {"zshowIcon", "zshow_icon"},
    })
    BASE_OBJECT(ZQCFrsUserInfoItem, ZQCBaseItem, userID, portrait, userName, gender, intro, zshowIcon)
};
