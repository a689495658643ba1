/*
 * Filters adverts, orders them by slot and inserts them into a list, and settles how a tap and the
 * card's texts turn out. placeAdverts() relies on isPlaceable(), which in turn accepts only
 * adverts for which tapTarget() finds somewhere to go.
 */
#include "app/items/ZQCAdvertRules.h"

#include "app/items/ZQCPromotionItem.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Value.h"

#include <algorithm>

namespace {

// An absent text counts as 0, which is neither a valid slot nor a known url type.
int64_t advertNumber(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}

bool hasAdvertText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

bool ZQCAdvertRules::opensStoreLink(const ZQCPromotionItem& advert) {
    return advertNumber(advert.urlType) == 2 && hasAdvertText(advert.iosUrl);
}

bool ZQCAdvertRules::isPlaceable(const ZQCPromotionItem& advert) {
    if (!hasAdvertText(advert.adId) || !advert.goodsInfo || advert.goodsInfo->empty())
        return false;
    if (advertNumber(advert.position) < 1)
        return false;
    return tapTarget(advert) != TapTarget::None;
}

std::vector<std::shared_ptr<ZQCPromotionItem>>
ZQCAdvertRules::placeAdverts(base::Array& list, const base::Array& adverts, bool firstPage) {
    std::vector<std::shared_ptr<ZQCPromotionItem>> placed;
    if (!firstPage)
        return placed;
    std::vector<std::shared_ptr<ZQCPromotionItem>> waiting;
    for (const auto& value : adverts) {
        if (auto advert = value.objectAs<ZQCPromotionItem>(); advert && isPlaceable(*advert))
            waiting.push_back(std::move(advert));
    }
    // Ascending order lets earlier insertions make room for later slots: in a list of 2, slot 1
    // grows it to 3, so slot 3 (index 2) then fits. The stable sort lets the first received of two
    // equal slots win.
    std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
        return advertNumber(a->position) < advertNumber(b->position);
    });
    for (auto& advert : waiting) {
        const auto index = static_cast<size_t>(advertNumber(advert->position) - 1);
        // An index equal to the count is skipped too, so an advert is never appended at the end.
        if (index >= list.count() || list[index].objectAs<ZQCPromotionItem>())
            continue;
        // Inserted before the move below, which empties the pointer.
        list.insert(index, advert);
        placed.push_back(std::move(advert));
    }
    return placed;
}

ZQCAdvertRules::TapTarget ZQCAdvertRules::tapTarget(const ZQCPromotionItem& advert) {
    if (opensStoreLink(advert))
        return TapTarget::System;
    if (advertNumber(advert.urlType) == 1 && hasAdvertText(advert.url))
        return TapTarget::WebView;
    return TapTarget::None;
}

bool ZQCAdvertRules::drawsStyle(int64_t goodsStyle, bool threadPage) {
    return goodsStyle >= 1 && goodsStyle <= (threadPage ? 3 : 5);
}

// A given text wins over the style; storeLink matters only for style 1.
std::string ZQCAdvertRules::buttonTitle(int64_t goodsStyle, std::string_view buttonText, bool storeLink) {
    if (!buttonText.empty())
        return std::string(buttonText);
    if (goodsStyle == 1)
        return storeLink ? "下载" : "查看";
    return "立即下载";
}

std::string ZQCAdvertRules::badgeText(std::string_view labelText) {
    return labelText.empty() ? "推广" : std::string(labelText);
}

bool ZQCAdvertRules::showsPictureStrip(size_t pictureCount) {
    return pictureCount == 3;
}
