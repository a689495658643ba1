/*
 * Checks how JSON replies turn into forum item objects, and what two of those classes do
 * afterwards. The first test is a table: each row names a class, gives a reply and spells out the
 * object it should become, and a shared helper runs the rows. The others work on live objects, one
 * resetting a filled list item and one asking a banner where a tap leads. Key names, value
 * conversion and defaults are pinned by the table, so a renamed field or changed type shows up
 * there first.
 */
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCLikeBarListDataItem.h"
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The declared type of a field decides how a value is read, not the JSON type. Forum id 81570
// becomes the text "81570", a member_count of "30" becomes the number 30 in a liked forum, and the
// same key stays text in the directory forum, where 100 becomes "100". Defaults that no key
// supplies are spelled out as well, such as ranking 0 and isFocus false. A row for a new class
// therefore needs its untouched defaults too.
TEST(ForumItems, FillEveryFieldFromItsKeyPath) {
    // Each row holds a label, the class name, the reply and the expected object. Some keys are
    // paths: in the sign-in answer, user_info.user_sign_rank 12 fills range as "12", while
    // user_info itself is also kept as a plain dictionary with its numbers unchanged. In the
    // liked-forums row, forum_list is an object whose two keys feed two separate lists, and
    // isOfficialForum stays false even for entries of the official list, so the list, not that
    // flag, tells them apart.
    static const zqtest::FillCase kCases[] = {
        {"directory forum", "ZQCForumItem",
         R"({"forum_name": "f", "forum_id": 81570, "avatar": "http://a.example/f.png", "slogan": "s",
             "member_count": 100, "thread_count": "200", "is_like": 1, "mbr_inter_rank": 3})",
         R"({"@class": "ZQCForumItem", "forumName": "f", "forumID": "81570", "avatarURLAddress": "http://a.example/f.png",
             "slogan": "s", "memberCount": "100", "threadCount": "200", "like": "1", "rising": "3", "ranking": 0,
             "isFocus": false})"},
        {"liked forums split into official and other", "ZQCLikeBarListDataItem",
         R"({"forum_list": {"gconforum": [{"id": 1, "name": "g", "is_like": "1"}],
                            "non-gconforum": [{"id": 2, "name": "n", "desc": "d", "avatar": "a", "is_like": 1,
                                               "level_id": 4, "favo_type": 1, "member_count": "30", "slogan": "s",
                                               "levelup_score": 50, "cur_score": 20}]},
             "common_forum_list": [{"id": 3}], "has_more": 1})",
         R"({"@class": "ZQCLikeBarListDataItem",
             "officialForumList": [{"@class": "ZQCBarDataItem", "barID": "1", "barName": "g", "bIsLike": 1,
                                    "isOfficialForum": false}],
             "nonOfficialForumList": [{"@class": "ZQCBarDataItem", "barID": "2", "barName": "n", "desc": "d",
                                       "avatar": "a", "bIsLike": 1, "uLevel": "4", "favoType": "1",
                                       "member_count": 30, "slogan": "s", "levelup_score": "50",
                                       "curr_score": "20", "isOfficialForum": false}],
             "commonBarList": [{"@class": "ZQCBarDataItem", "barID": "3", "isOfficialForum": false}],
             "hasMore": "1"})"},
        {"square liked forum", "ZQCLikeForumItem",
         R"({"forum_id": 1, "forum_name": "f", "avatar": "a", "is_sign": 1, "level_id": 5, "is_mem": 0})",
         R"({"@class": "ZQCLikeForumItem", "forumId": "1", "forumName": "f", "barImage": "a", "signFlag": "1",
             "levelId": "5", "isMember": "0"})"},
        {"new-user forum", "ZQCNewUserRecommendForumsItem",
         R"({"forum_id": 1, "forum_name": "f", "member_count": 9, "avatar": "a"})",
         R"({"@class": "ZQCNewUserRecommendForumsItem", "forumId": "1", "barName": "f", "fellowNum": "9",
             "barIconUrl": "a"})"},
        {"like answer with recommendations", "ZQCLikeItem",
         R"({"error_code": "22", "error_msg": "liked", "info": {"level_id": 2},
             "feed_forum": [{"forum_id": 1, "forum_name": "f", "avatar": "a", "is_like": 0, "member_count": 5,
                             "post_num": 6, "reason": "r"}]})",
         R"({"@class": "ZQCLikeItem", "errorCode": 22, "errMsg": "liked", "info": {"level_id": 2},
             "feed_forum": [{"@class": "ZQCRecommendItem", "forumId": "1", "forumName": "f", "avatar": "a",
                             "isLike": "0", "memberCount": "5", "postNum": "6", "reason": "r"}]})"},
        {"recommended forum under its JSON names, numbers as text", "ZQCRecommentItem",
         R"({"avatar": "a", "forum_id": 1, "forum_name": "f", "is_like": 0, "member_count": 5, "post_num": 6,
             "reason": "r"})",
         R"({"@class": "ZQCRecommentItem", "avatar": "a", "forum_id": "1", "forum_name": "f", "is_like": "0",
             "member_count": "5", "post_num": "6", "reason": "r"})"},
        {"square recommendation block", "ZQCRecommendBarItem",
         R"({"daily_forum": {"forum_id": 1, "forum_name": "f", "avatar": "a", "star_level": "4",
                             "recommend_reason": "r", "member_count": 10, "thread_count": 20},
             "tag_name": "t"})",
         R"({"@class": "ZQCRecommendBarItem",
             "dailyItem": {"@class": "ZQCDailyForumItem", "forumId": "1", "forumName": "f", "avatar": "a",
                           "starLevel": 4, "recommendReason": "r", "memberCount": 10, "threadCount": 20},
             "tagName": "t"})"},
        {"square recommended forums, a member count as text read as its integer", "ZQCRecommendBarItem",
         R"({"recommed_forum": [{"forum_name": "f", "avatar": "a", "slogan": "s", "forum_id": 81570,
                                 "member_count": "120", "thread_count": 30}, {"member_count": 7}]})",
         R"({"@class": "ZQCRecommendBarItem",
             "recommendItemList": [{"@class": "ZQCRecommendForumItem", "forumName": "f", "avatar": "a", "slogan": "s",
                                    "forumId": "81570", "memberCount": 120, "threadCount": "30"},
                                   {"@class": "ZQCRecommendForumItem", "memberCount": 7}]})"},
        {"forum directory", "ZQCForumCategoryListItem",
         R"({"forum_dir": [{"menu_id": 1, "menu_name": "m", "menu_type": 2, "menu_level": 1,
                            "default_logo_url": "http://l.example/1.png",
                            "child_menu_list": [{"menu_id": 11, "menu_name": "c", "menu_type": 3}]}]})",
         R"({"@class": "ZQCForumCategoryListItem",
             "forumDir": [{"@class": "ZQCForumCategoryItem", "menuID": "1", "menuName": "m", "menuType": "2",
                           "menuLevel": "1", "defaultLogoUrl": "http://l.example/1.png",
                           "childMenuList": [{"@class": "ZQCForumCategorySubtitleItem", "menuID": "11",
                                              "menuName": "c", "menuType": "3"}]}]})"},
        {"level titles", "ZQCForumLevelListIDL", R"({"forum_level_info": [{"id": 1, "name": "新人"}]})",
         R"({"@class": "ZQCForumLevelListIDL",
             "forumLevelInfo": [{"@class": "ZQCForumLevelItem", "levelId": "1", "levelName": "新人"}]})"},
        {"sign-in answer", "ZQCSignItem",
         R"({"error_code": 0, "error_msg": "",
             "user_info": {"user_sign_rank": 12, "sign_bonus_point": 8, "cont_sign_num": 3, "miss_sign_num": 1,
                           "level_name": "L", "levelup_score": 100}})",
         R"({"@class": "ZQCSignItem", "errorCode": "0", "errMsg": "",
             "userInfo": {"user_sign_rank": 12, "sign_bonus_point": 8, "cont_sign_num": 3, "miss_sign_num": 1,
                          "level_name": "L", "levelup_score": 100},
             "range": "12", "score": "8", "continuous_checkins": "3", "resignCheckins": "1", "levelName": "L",
             "levelUpScore": "100"})"},
        {"forum banner", "ZQCFrsBannerItem",
         R"({"banner_url": "b", "banner_type": 3, "value": "http://v.example", "type": 1, "desc": "d"})",
         R"({"@class": "ZQCFrsBannerItem", "bannerUrl": "b", "bannerType": "3", "value": "http://v.example",
             "type": "1", "desc": "d"})"},
        {"discover banner", "ZQCBannerItem", R"({"pic_url": "p", "link": "l", "title": "t"})",
         R"({"@class": "ZQCBannerItem", "picUrl": "p", "linkUrl": "l", "title": "t"})"},
        {"liked-forums banner", "ZQCFavoriteForumBannerItem", R"({"pic_url": "p", "link": "l", "title": "t"})",
         R"({"@class": "ZQCFavoriteForumBannerItem", "picUrl": "p", "link": "l", "title": "t"})"},
        {"square topic", "ZQCBarSquareTopicItem", R"({"img_url": "i", "link": "l"})",
         R"({"@class": "ZQCBarSquareTopicItem", "imageUrl": "i", "link": "l"})"},
        {"star area entry", "ZQCStarActivityItem",
         R"({"icon": "i", "title": "t", "weight": 2, "type": 1, "url": "u", "time": 1400000000})",
         R"({"@class": "ZQCStarActivityItem", "icon": "i", "title": "t", "weight": "2", "type": "1", "url": "u",
             "time": "1400000000"})"},
        {"festive decoration", "ZQCColorEggItem", R"({"holiday_words": ["春节", "元宵"], "style_flag": 2})",
         R"({"@class": "ZQCColorEggItem", "holidayWords": ["春节", "元宵"], "styleFlag": "2"})"},
    };
    // Lists of items come back with their element class filled in too, so a row covers nested
    // classes along with the outer one. An element may be sparse: the second recommended forum,
    // {"member_count": 7}, still becomes an item, with memberCount 7 as its one listed field.
    zqtest::expectFills(kCases);
}

// reset has to empty the existing list objects rather than swap in new ones, since another holder
// of the same list would otherwise keep showing old entries.
TEST(ForumItems, ResetEmptiesListsInPlace) {
    // Here forum_list is an array, not the object with two keys used in the table above, so it
    // fills barList and leaves officialForumList null.
    auto list = ZQCBaseItem::initWithData<ZQCLikeBarListDataItem>(
        zqtest::json(R"({"forum_list": [{"id": 1}], "common_forum_list": [{"id": 2}], "has_more": 1})"));
    // A second reference to the same list, used below to tell emptying from replacing.
    auto held = list->barList;
    // Set by hand so that reset has a dictionary entry to clear.
    list->barIDDict = base::Dictionary::create({{"1", base::Value(true)}});
    list->reset();
    // Compares the pointers: the list must be the very same object, now without entries.
    EXPECT_EQ(list->barList, held);
    EXPECT_TRUE(held->empty());
    EXPECT_TRUE(list->commonBarList->empty());
    EXPECT_TRUE(list->barIDDict->empty());
    EXPECT_EQ(list->hasMore, std::nullopt);
    EXPECT_EQ(list->officialForumList, nullptr);

    // An item that was never filled has null lists. reset must cope with them and leave them null
    // instead of creating empty ones.
    ZQCLikeBarListDataItem fresh;
    fresh.reset();
    EXPECT_EQ(fresh.barList, nullptr);
    EXPECT_EQ(fresh.hasMore, std::nullopt);
}

TEST(ForumItems, BannerTapTargetFollowsItsType) {
    using Target = ZQCFrsBannerItem::TapTarget;
    // Optionals keep an absent field apart from an empty text, and the table tests both.
    struct Case {
        std::optional<std::string> bannerType;
        std::optional<std::string> value;
        Target expected;
    };
    const Case kCases[] = {
        {"1", "7", Target::EmoticonPack},  {"2", "t", Target::Thread},    {"3", "u", Target::WebPage},
        {"4", "f", Target::Forum},         {"5", "zq://x", Target::Link}, {"5", "", Target::None},
        {"5", std::nullopt, Target::None}, {"6", "u", Target::None},      {"", "u", Target::None},
        {std::nullopt, "u", Target::None},
    };
    for (const Case& c : kCases) {
        // Prints "(none)" for an absent field, so a failing row with type "5" and no value reads
        // differently from the one with an empty value.
        SCOPED_TRACE(c.bannerType.value_or("(none)") + " " + c.value.value_or("(none)"));
        ZQCFrsBannerItem banner;
        // The fields are set directly on a new banner for each row, so no JSON conversion takes
        // part in the result.
        banner.bannerType = c.bannerType;
        banner.value = c.value;
        EXPECT_EQ(banner.tapTarget(), c.expected);
    }
}

} // namespace
