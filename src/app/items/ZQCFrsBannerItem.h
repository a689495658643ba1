#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The banner in a forum's header.
class ZQCFrsBannerItem : public ZQCBaseItem {
public:
    std::optional<std::string> bannerUrl;
    std::optional<std::string> bannerType;
    std::optional<std::string> value;
    std::optional<std::string> type;
    std::optional<std::string> desc;

    enum class TapTarget { None, EmoticonPack, Thread, WebPage, Forum, Link };
    // What a tap opens with `value`, by the integer value of bannerType; a
    // link with an empty value opens nothing.
    TapTarget tapTarget() const;

    BASE_MAPPING_RULES({
        {"bannerUrl", "banner_url"},
        {"bannerType", "banner_type"},
        {"value", "value"},
        {"type", "type"},
        {"desc", "desc"},
    })
    BASE_OBJECT(ZQCFrsBannerItem, ZQCBaseItem, bannerUrl, bannerType, value, type, desc)
};
