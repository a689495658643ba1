#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class Array;
}
class ZQCPromotionItem;

// How the forum page and the thread page place adverts into the first page
// of a list, answer a tap on one, and title its goods card.
class ZQCAdvertRules {
public:
    // An advert is placed only with an id, the address its url_type needs
    // (1 a web page, 2 a store link), a goods card and a slot of 1 or more.
    static bool isPlaceable(const ZQCPromotionItem& advert);
    // Inserts the placeable `adverts` (ZQCPromotionItem objects) into `list`
    // in ascending order of their slots (equal slots in received order): slot
    // p goes to index p − 1 when that index is inside the list as it stands
    // and holds no advert yet. Nothing on a page after the first. Answers the
    // adverts placed.
    static std::vector<std::shared_ptr<ZQCPromotionItem>> placeAdverts(base::Array& list, const base::Array& adverts,
                                                                       bool firstPage);

    enum class TapTarget { None, System, WebView };
    // A store link goes to the system, a web page to the in-app web view.
    static TapTarget tapTarget(const ZQCPromotionItem& advert);
    // The advert opens a store link: url_type 2 with an address.
    static bool opensStoreLink(const ZQCPromotionItem& advert);

    // The forum page draws card styles 1 to 5, the thread page 1 to 3.
    static bool drawsStyle(int64_t goodsStyle, bool threadPage);
    // The card's button title when button_text is empty: style 1 "下载" for a
    // store link and "查看" otherwise, styles 2 and 3 "立即下载".
    static std::string buttonTitle(int64_t goodsStyle, std::string_view buttonText, bool storeLink);
    // The corner badge's text, "推广" when none is given.
    static std::string badgeText(std::string_view labelText);
    // A style 3 card shows its pictures only when it has exactly three.
    static bool showsPictureStrip(size_t pictureCount);
};
