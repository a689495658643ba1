#pragma once

#include "app/items/ZQCPromotionGoodsItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One advert of a forum-page or thread-page reply.
class ZQCPromotionItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> adId;
    std::optional<std::string> adName;
    // 1 the web page `url` in the app; 2 the store address `iosUrl`.
    std::optional<std::string> urlType;
    std::optional<std::string> url;
    std::optional<std::string> iosUrl;
    // 1-based row at which a page inserts the advert.
    std::optional<std::string> position;
    std::optional<std::string> adFirstName;
    std::optional<std::string> adSecondName;
    std::optional<std::string> cpId;
    std::optional<std::string> adTest;
    std::optional<std::string> strategyReason;
    std::optional<std::string> adPrice;
    std::optional<std::string> adType;
    std::optional<std::string> planId;
    std::optional<std::string> advertiserId;
    std::optional<std::string> adVerify;
    std::optional<std::string> extInfo;
    std::optional<std::string> appTime;
    std::shared_ptr<base::Array> goodsInfo;
    // Set when a page has inserted the advert into its list.
    bool isNewAd = false;
    double promotionItemHeight = 0;

    // adId when it is present and not empty.
    std::optional<std::string> getGUID() const { return adId && !adId->empty() ? adId : std::nullopt; }

    BASE_MAPPING_RULES({
        {"adId", "id"},
        {"adName", "name"},
        {"urlType", "url_type"},
        {"url", "url"},
        {"iosUrl", "ios_url"},
        {"position", "pos_name"},
        {"adFirstName", "first_name"},
        {"adSecondName", "second_name"},
        {"cpId", "cpid"},
        {"adTest", "abtest"},
        {"strategyReason", "strategy_reason"},
        {"adPrice", "price"},
        {"adType", "advert_type"},
        {"planId", "plan_id"},
        {"advertiserId", "user_id"},
        {"adVerify", "verify"},
        {"extInfo", "ext_info"},
        {"appTime", "app_time"},
        {"goodsInfo", "goods_info", &ZQCPromotionGoodsItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCPromotionItem, ZQCIMBaseMessageItem, adId, adName, urlType, url, iosUrl, position, adFirstName,
                adSecondName, cpId, adTest, strategyReason, adPrice, adType, planId, advertiserId, adVerify, extInfo,
                appTime, goodsInfo, isNewAd, promotionItemHeight)
};
