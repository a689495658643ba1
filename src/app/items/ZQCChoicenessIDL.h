/*
 * Maps the featured page's reply to fields. Banners, days and hot threads become items of the
 * element classes named in the rules, and each day in turn holds its own thread cards.
 */
#pragma once

#include "app/items/ZQCChoicenessBannerIDL.h"
#include "app/items/ZQCChoicenessListIDL.h"
#include "app/items/ZQCHotPostItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The featured page (307001): tags, banners, the featured threads by day and
// the hot threads.
class ZQCChoicenessIDL : public ZQCIMBaseMessageItem {
public:
    // The rule for this array names no element class, unlike those of the other three arrays.
    std::shared_ptr<base::Array> tagArr;
    std::shared_ptr<base::Array> bannerArr;
    // Holds one ZQCChoicenessListIDL per day, not threads; the cards are in each day's own
    // choicenessArr.
    std::shared_ptr<base::Array> choicenessArr;
    std::optional<std::string> hasMore;
    std::shared_ptr<base::Array> hotPostArr;

    BASE_MAPPING_RULES({
        {"tagArr", "tag_list"},
        {"bannerArr", "fine_banner", &ZQCChoicenessBannerIDL::staticClassInfo},
        {"choicenessArr", "everyday_thread", &ZQCChoicenessListIDL::staticClassInfo},
        {"hasMore", "has_more"},
        {"hotPostArr", "hot_thread", &ZQCHotPostItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCChoicenessIDL, ZQCIMBaseMessageItem, tagArr, bannerArr, choicenessArr, hasMore, hotPostArr)
};
