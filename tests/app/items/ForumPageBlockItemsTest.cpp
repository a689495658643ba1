/*
 * Checks the smaller blocks of a forum page's reply by filling each item class from JSON and
 * comparing it with a written-out object. A single table holds the rows, and the shared helper
 * runs them in one call. The rows cover renamed keys, nested items, an empty nested object and a
 * list with an element of the wrong kind. Scalars are expected as text throughout, whatever type
 * the JSON uses.
 */
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The blocks of the forum page's answer: fan club, group entry, tag, sign-in
// and the sports-event feature.
TEST(ForumPageBlockItems, FillEveryFieldFromItsKeyPath) {
    // Numbers turn into text, so dir_rate 0.25 is expected as "0.25" and sum_bonus 1000 as "1000".
    // An empty object still makes an item: monthly_rank_info {} gives a ranking item without
    // fields, not a null. A list is taken whole or not at all: with team [{"name": "A"}, 1] the
    // number spoils the list, so the valid first team is gone as well, while title is still
    // filled. Keys and fields may differ in name, as with time and ticketTime, so both sides of a
    // row need care when one is renamed.
    static const zqtest::FillCase kCases[] = {
        {"fan club", "ZQCCommonFansItem",
         R"({"start_time": 1500000000, "left_time": "30", "open": 1, "is_get": 0, "num": 12})",
         R"({"@class": "ZQCCommonFansItem", "startTime": "1500000000", "leftTime": "30", "open": "1",
             "isGet": "0", "num": "12"})"},
        {"group entry", "ZQCCommonGroupItem", R"({"hide_recommend_group": 1, "group_count": 4})",
         R"({"@class": "ZQCCommonGroupItem", "hideRecommendGroup": "1", "groupCount": "4"})"},
        {"tag", "ZQCCommonTagInfoItem",
         R"({"forum_id": 81570, "tag_id": 3, "tag_name": "游戏", "color": 2, "hot_value": 99, "tag_type": 1,
             "tag_level": 2, "influence": 5, "relation_weight": 7, "op_time": 1400000000})",
         R"({"@class": "ZQCCommonTagInfoItem", "forumId": "81570", "tagId": "3", "tagName": "游戏", "color": "2",
             "hotValue": "99", "tagType": "1", "tagLevel": "2", "influence": "5", "relationWeight": "7",
             "opTime": "1400000000"})"},
        {"ticket", "ZQCCommonTicketItem", R"({"url": "http://t.example/1", "time": 1400000000})",
         R"({"@class": "ZQCCommonTicketItem", "ticketUrl": "http://t.example/1", "ticketTime": "1400000000"})"},
        {"sign-in with a missing ranking", "ZQCCommonSignInfoItem",
         R"({"user_info": {"user_id": 42, "is_sign_in": 1, "user_sign_rank": 8, "sign_time": 1400000001,
                           "cont_sign_num": 7, "cout_total_sign_num": 30, "is_org_disabled": 0, "c_sign_num": 1,
                           "hun_sign_num": 2, "total_resign_num": 3, "miss_sign_num": 4},
             "forum_info": {"is_on": 1, "is_filter": 0,
                            "yesterday_rank_info": {"sign_count": 10, "sign_rank": 2, "member_count": 50,
                                                    "dir_rate": 0.25},
                            "weekly_rank_info": {"sign_count": "70"},
                            "monthly_rank_info": {},
                            "level1_dir_name": "娱乐", "level2_dir_name": "明星", "forum_id": 81570}})",
         R"({"@class": "ZQCCommonSignInfoItem",
             "userInfo": {"@class": "ZQCCommonSignUserItem", "userID": "42", "isSignIn": "1", "userSignRank": "8",
                          "signTime": "1400000001", "contSignNum": "7", "coutTotalSignNum": "30",
                          "isOrgDisabled": "0", "cSignNum": "1", "hunSignNum": "2", "totalResignNum": "3",
                          "missSignNum": "4"},
             "forumInfo": {"@class": "ZQCCommonSignForumItem", "isOn": "1", "isFilter": "0",
                           "yesterdayRankInfo": {"@class": "ZQCCommonRankInfoItem", "signCount": "10",
                                                 "signRank": "2", "memberCount": "50", "dirRate": "0.25"},
                           "weeklyRankInfo": {"@class": "ZQCCommonRankInfoItem", "signCount": "70"},
                           "level1DirName": "娱乐", "level2DirName": "明星",
                           "monthlyRankInfo": {"@class": "ZQCCommonRankInfoItem"}, "forumId": "81570"}})"},
        {"game with two teams", "ZQCCommonGameItem",
         R"({"title": "A - B", "status": "live", "url": "http://g.example",
             "team": [{"name": "A", "logo_url": "http://g.example/a.png"}, {"name": "B"}]})",
         R"({"@class": "ZQCCommonGameItem", "title": "A - B", "status": "live", "url": "http://g.example",
             "team": [{"@class": "ZQCCommonTeamItem", "name": "A", "logo_url": "http://g.example/a.png"},
                      {"@class": "ZQCCommonTeamItem", "name": "B"}]})"},
        {"game whose team list holds a non-object", "ZQCCommonGameItem",
         R"({"title": "t", "team": [{"name": "A"}, 1]})", R"({"@class": "ZQCCommonGameItem", "title": "t"})"},
        {"news", "ZQCCommonNewsItem", R"({"title": "h", "url": "http://n.example"})",
         R"({"@class": "ZQCCommonNewsItem", "title": "h", "url": "http://n.example"})"},
        {"contest", "ZQCCommonPKItem",
         R"({"sum_game": "12", "sum_bonus": 1000, "prize_url": "http://p.example/prize", "url": "http://p.example"})",
         R"({"@class": "ZQCCommonPKItem", "sum_game": "12", "sum_bonus": "1000", "prize_url": "http://p.example/prize",
             "url": "http://p.example"})"},
        {"lottery", "ZQCCommonLotteryItem", R"({"url": "http://l.example"})",
         R"({"@class": "ZQCCommonLotteryItem", "url": "http://l.example"})"},
    };
    // The label at the head of each row tells apart the two rows for ZQCCommonGameItem, one with
    // two proper teams and one with the broken list. A class may therefore appear as often as it
    // has distinct cases.
    zqtest::expectFills(kCases);
}

} // namespace
