#pragma once

#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonTagInfoItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/items/ZQCFrsRecommendUserInfoItem.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCPromotionItem.h"

#include <memory>
#include <optional>
#include <string>

// A forum's own data on its forum page: identity and counts, the reader's
// like, sign-in and level state there, and the header's blocks.
class ZQCFrsBarInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> barId;
    std::optional<std::string> barName;
    std::shared_ptr<base::Array> good_classify;
    std::optional<base::Number> openPicFrs;
    std::optional<base::Number> islike;
    std::optional<std::string> avatar;
    std::optional<std::string> member_num;
    std::optional<std::string> post_num;
    std::optional<std::string> thread_num;
    std::shared_ptr<ZQCCommonTagInfoItem> tag_info;
    std::optional<std::string> levelup_score;
    std::optional<std::string> level_name;
    std::optional<std::string> level_id;
    std::optional<std::string> cur_score;
    // Only JSON replies carry it.
    std::shared_ptr<ZQCCommonFansItem> fans;
    // The verified mark: the JSON reply's "forum_botton" spelling, or the
    // protobuf message's "forum_button" (forumButtonBlueV), see
    // handleDataAfterParse().
    std::optional<base::Number> isBlueV;
    std::optional<base::Number> forumButtonBlueV;
    // As the reply gives them: dictionaries of badge id, address and page.
    std::shared_ptr<base::Array> badges;
    std::shared_ptr<base::Array> recommendForum;
    // The same recommended forums as plain dictionaries ("name",
    // "st_param"), the form the side bar and the menu read.
    std::shared_ptr<base::Array> recommend_forum;
    std::shared_ptr<ZQCFrsRecommendUserInfoItem> recommendUserInfo;
    std::shared_ptr<ZQCFrsBannerItem> bannerItem;
    // Promotions the forum page places among the threads by position.
    std::shared_ptr<base::Array> appList;
    std::shared_ptr<ZQCFrsFeedInfo> frsFeed;
    std::shared_ptr<ZQCCommonSignInfoItem> signInInfo;
    std::optional<std::string> hasGame;
    std::optional<std::string> gameUrl;
    // Whether new threads take a title prefix, and the prefix itself.
    std::optional<base::Number> isHasPostPre;
    std::optional<base::Number> prefixMode;
    std::optional<std::string> prefixText;
    std::optional<std::string> prefixType;
    // Above 0 when the reader already has the members' experience speed-up.
    std::optional<std::string> canUseAccelerate;
    std::optional<std::string> accelerateContent;
    std::shared_ptr<ZQCFrsTopCode> topCode;
    std::shared_ptr<ZQCFrsNewsInfo> mNewsInfo;
    std::shared_ptr<base::Array> gameCardArray;
    std::optional<std::string> gameName;

    // A protobuf reply reaches the verified mark only through
    // "forum_button": it gives isBlueV when the JSON spelling gave none.
    void handleDataAfterParse() override;

    BASE_MAPPING_RULES({
        {"barId", "id"},
        {"barName", "name"},
        {"openPicFrs", "album_open_photo_frs"},
        {"islike", "is_like"},
        {"signInInfo", "sign_in_info"},
        {"avatar", "avatar"},
        {"member_num", "member_num"},
        {"thread_num", "thread_num"},
        {"tag_info", "tag_info"},
        {"levelup_score", "levelup_score"},
        {"level_name", "level_name"},
        {"level_id", "level_id"},
        {"cur_score", "cur_score"},
        {"fans", "fans"},
        {"post_num", "post_num"},
        {"isBlueV", "forum_botton/is_blueV"},
        {"forumButtonBlueV", "forum_button/is_blueV"},
        {"badges", "badges"},
        {"recommendForum", "recommend_forum", &ZQCFrsRecommendForumItem::staticClassInfo},
        {"recommend_forum", "recommend_forum"},
        {"recommendUserInfo", "recommend_user_info"},
        {"bannerItem", "banner"},
        {"appList", "banner_list/app", &ZQCPromotionItem::staticClassInfo},
        {"frsFeed", "banner_list"},
        {"good_classify", "good_classify", &ZQCFrsGoodClassifyItem::staticClassInfo},
        {"hasGame", "has_game"},
        {"gameUrl", "game_url"},
        {"isHasPostPre", "has_postpre"},
        {"prefixMode", "post_prefix/mode"},
        {"prefixText", "post_prefix/text"},
        {"prefixType", "post_prefix/type"},
        {"canUseAccelerate", "can_use_accelerate"},
        {"accelerateContent", "accelerate_cotent"},
        {"topCode", "top_code"},
        {"mNewsInfo", "news_info"},
        {"gameCardArray", "game_card", &ZQCGameCenterGameInfoMessageItem::staticClassInfo},
        {"gameName", "game_name"},
    })
    BASE_OBJECT(ZQCFrsBarInfo, ZQCIMBaseMessageItem, barId, barName, good_classify, openPicFrs, islike, avatar,
                member_num, post_num, thread_num, tag_info, levelup_score, level_name, level_id, cur_score, fans,
                isBlueV, badges, recommendForum, recommend_forum, recommendUserInfo, bannerItem, appList, frsFeed,
                signInInfo, hasGame, gameUrl, isHasPostPre, prefixMode, prefixText, prefixType, canUseAccelerate,
                accelerateContent, topCode, mNewsInfo, gameCardArray, gameName, forumButtonBlueV)
};
