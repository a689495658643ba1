#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The banner of the groups entry: where a tap leads and its picture.
class ZQCQueryGroupEntryBanner : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> link;
    std::optional<std::string> picUrl;

    BASE_MAPPING_RULES({
        {"link", "link"},
        {"picUrl", "picUrl"},
    })
    BASE_OBJECT(ZQCQueryGroupEntryBanner, ZQCIMBaseMessageItem, link, picUrl)
};

// The group counts of the groups entry (103011): the user's own groups, the
// groups near the position, and the entry's banner.
class ZQCQueryGroupCountItemIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userGroupCount;
    std::optional<std::string> localGroupCount;
    std::shared_ptr<ZQCQueryGroupEntryBanner> banner;

    BASE_MAPPING_RULES({
        {"userGroupCount", "userGroupCount"},
        {"localGroupCount", "localGroupCount"},
        {"banner", "banner"},
    })
    BASE_OBJECT(ZQCQueryGroupCountItemIDL, ZQCIMBaseMessageItem, userGroupCount, localGroupCount, banner)
};
