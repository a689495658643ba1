#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One bubble the service offers: its code ("0" is no bubble), name, picture,
// and what the user may do with it now.
class ZQCBubbleItemData : public ZQCBaseItem {
public:
    std::optional<std::string> bubbleCode;
    std::optional<std::string> bubbleName;
    std::optional<std::string> bubbleUrl;
    std::optional<std::string> iconUrl;
    std::optional<base::Number> isCanUse;
    std::optional<base::Number> isFree;
    std::optional<base::Number> isDefault;
    std::optional<std::string> bubbleLevelName;
    std::optional<base::Number> bubbleInterval;

    bool canUse() const { return isCanUse && isCanUse->int64Value() != 0; }
    bool free() const { return isFree && isFree->int64Value() != 0; }
    bool isCurrent() const { return isDefault && isDefault->int64Value() != 0; }

    BASE_MAPPING_RULES({
        {"bubbleCode", "bcode"},
        {"bubbleName", "bname"},
        {"bubbleUrl", "b_url"},
        {"iconUrl", "icon_url"},
        {"isCanUse", "can_use"},
        {"isFree", "is_free"},
        {"isDefault", "is_def"},
        {"bubbleLevelName", "level_name"},
        {"bubbleInterval", "time_interval"},
    })
    BASE_OBJECT(ZQCBubbleItemData, ZQCBaseItem, bubbleCode, bubbleName, bubbleUrl, iconUrl, isCanUse, isFree, isDefault,
                bubbleLevelName, bubbleInterval)
};

// A page of the bubble list.
class ZQCBubbleListItemData : public ZQCBaseItem {
public:
    std::optional<base::Number> errorCode;
    std::optional<std::string> errMsg;
    std::shared_ptr<base::Array> bubbleInfoList;

    // The bubbles of the page, in the service's order.
    std::vector<std::shared_ptr<ZQCBubbleItemData>> bubbles() const {
        std::vector<std::shared_ptr<ZQCBubbleItemData>> out;
        if (bubbleInfoList)
            for (const auto& value : *bubbleInfoList)
                if (auto bubble = value.objectAs<ZQCBubbleItemData>())
                    out.push_back(std::move(bubble));
        return out;
    }

    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"errMsg", "error_msg"},
        {"bubbleInfoList", "b_info", &ZQCBubbleItemData::staticClassInfo},
    })
    BASE_OBJECT(ZQCBubbleListItemData, ZQCBaseItem, errorCode, errMsg, bubbleInfoList)
};

// The service's answer to a choice: the chosen bubble's background picture
// and format (both empty for no bubble), and whether the choice took. The
// list posts it with "SetBubbleNotification".
class ZQCBubbleItemSetData : public ZQCBaseItem {
public:
    // The code that was asked for (not in the reply).
    std::optional<std::string> bubbleCode;
    std::optional<std::string> bubbleUrl;
    std::optional<std::string> bubbleFormat;
    std::optional<base::Number> isCanUse;
    std::optional<base::Number> isFree;
    std::optional<base::Number> isCancel;
    std::optional<std::string> tipMsg;

    bool canUse() const { return isCanUse && isCanUse->int64Value() != 0; }
    bool free() const { return isFree && isFree->int64Value() != 0; }

    BASE_MAPPING_RULES({
        {"bubbleUrl", "b_info/b_url"},
        {"bubbleFormat", "b_info/ios_bimg_format"},
        {"isCanUse", "b_info/can_use"},
        {"isFree", "b_info/is_free"},
        {"isCancel", "b_info/is_cancel"},
        {"tipMsg", "b_info/t_msg"},
    })
    BASE_OBJECT(ZQCBubbleItemSetData, ZQCBaseItem, bubbleCode, bubbleUrl, bubbleFormat, isCanUse, isFree, isCancel,
                tipMsg)
};
