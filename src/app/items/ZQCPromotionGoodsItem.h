/*
 * Fills members named for an advert from keys named for a thread row: the user name, portrait,
 * title and picture keys become the app's name, icon, description and image. ZQCPromotionItem
 * names this class as the element type of its "goods_info" list, so one advert can carry several
 * cards.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One card of an advert, the part a list row shows.
class ZQCPromotionGoodsItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> goodsId;
    // Shown in the place of a thread author.
    std::optional<std::string> appName;
    std::optional<std::string> iconUrl;
    std::optional<std::string> appDesc;
    std::optional<std::string> imgUrl;
    std::optional<std::string> goodsStyle;
    // Its rule names no element class, unlike the "goods_info" rule of ZQCPromotionItem, so check
    // what an element holds before casting it.
    std::shared_ptr<base::Array> threadPicList;
    std::optional<std::string> labelVisible;
    std::optional<std::string> labelText;
    std::optional<std::string> rankLevel;
    std::optional<std::string> threadType;
    std::optional<std::string> buttonText;
    std::optional<std::string> cardDesc;
    std::optional<std::string> cardTag;

    BASE_MAPPING_RULES({
        {"goodsId", "id"},
        {"appName", "user_name"},
        {"iconUrl", "user_portrait"},
        {"appDesc", "thread_title"},
        {"imgUrl", "thread_pic"},
        {"goodsStyle", "goods_style"},
        {"threadPicList", "thread_pic_list"},
        {"labelVisible", "label_visible"},
        {"labelText", "label_text"},
        {"rankLevel", "rank_level"},
        {"threadType", "thread_type"},
        {"buttonText", "button_text"},
        {"cardDesc", "card_desc"},
        {"cardTag", "card_tag"},
    })
    BASE_OBJECT(ZQCPromotionGoodsItem, ZQCIMBaseMessageItem, goodsId, appName, iconUrl, appDesc, imgUrl, goodsStyle,
                threadPicList, labelVisible, labelText, rankLevel, threadType, buttonText, cardDesc, cardTag)
};
