/*
 * Checks that forum square, forum detail, hot thread and activity items take their properties from
 * JSON replies, and that a hot thread and a clip draft survive an archive round trip. The fill
 * cases form a table of replies and expected trees, which expectFills works through by creating an
 * item from its registered class name and flattening it for comparison. The archive tests work the
 * other way round: they set values on an item in memory, encode it, decode the bytes and compare
 * the result with what went in.
 */
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCBarDetailHotThread.h"
#include "app/items/ZQCForumDetailItem.h"
#include "app/items/ZQCXiaoYingItem.h"

#include "platform/base/Archive.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Values can change kind on the way in: forum_id 1 is expected as the text "1", while error_code
// "0" becomes the number 0 and member_count "120" becomes 120. A property whose key is missing
// from the reply is left out of the expected tree unless it starts with a default, such as ranking
// 0 and isFocus false on the forum item, or the two heights on the hot thread. A text of two
// blanks is kept as it is.
TEST(ForumSideItems, FillEveryFieldFromItsKeyPath) {
    // The forum detail case pins how abstractContent is joined: "a" has type 0 and counts, the
    // entry of type 3 is passed over, type "0" counts like 0 and its text 5 becomes "5", "b"
    // counts although it has no type, and an entry without text adds nothing, which gives "a5b".
    // When there are entries but none is plain text the result is an empty string; with no
    // abstract key, both abstracts and abstractContent stay absent.
    static const zqtest::FillCase kCases[] = {
        {"forum square with its recommended forums", "ZQCBarSquareItem",
         R"({"error_code": "0", "time": 1400000000, "is_login": 1, "msign_level": 7, "msign_valid": 0,
             "msign_text": "  ", "is_mem": 1,
             "like_forum": [{"forum_id": 1, "forum_name": "f", "avatar": "a", "is_sign": 1, "level_id": 5}],
             "banner": [{"title": "t", "pic_url": "p", "link": "l"}],
             "topic": [{"img_url": "tp", "link": "tl"}],
             "forum_dir": [{"menu_id": 2, "menu_name": "m"}],
             "new_recommend": [{"forum_id": 3, "forum_name": "n", "member_count": 4, "avatar": "na"}],
             "recommend_forum_info": [{"forum_id": 6, "forum_name": "i"}],
             "recommend": {"tag_name": "tag",
                           "recommed_forum": [{"forum_name": "r", "avatar": "ra", "slogan": "s", "forum_id": 8,
                                               "member_count": "120", "thread_count": 30}]}})",
         R"({"@class": "ZQCBarSquareItem", "errorCode": 0, "time": 1400000000,
             "likeForums": [{"@class": "ZQCLikeForumItem", "forumId": "1", "forumName": "f", "barImage": "a",
                             "signFlag": "1", "levelId": "5"}],
             "banner": [{"@class": "ZQCFavoriteForumBannerItem", "picUrl": "p", "link": "l", "title": "t"}],
             "topics": [{"@class": "ZQCBarSquareTopicItem", "imageUrl": "tp", "link": "tl"}],
             "forumDir": [{"@class": "ZQCForumCategoryItem", "menuID": "2", "menuName": "m"}],
             "recommendBarItem": {"@class": "ZQCRecommendBarItem", "tagName": "tag",
                                  "recommendItemList": [{"@class": "ZQCRecommendForumItem", "forumName": "r",
                                                         "avatar": "ra", "slogan": "s", "forumId": "8",
                                                         "memberCount": 120, "threadCount": "30"}]},
             "isLogin": "1", "signTogetherRestrictLevel": "7", "signTogetherIsValidate": "0",
             "signTogetherUnvalidateToast": "  ",
             "recommendforumArr": [{"@class": "ZQCNewUserRecommendForumsItem", "forumId": "3", "barName": "n",
                                    "fellowNum": "4", "barIconUrl": "na"}],
             "interestForumArr": [{"@class": "ZQCForumItem", "forumName": "i", "forumID": "6", "ranking": 0,
                                   "isFocus": false}],
             "isMember": "1"})"},
        {"forum detail", "ZQCForumDetailItem",
         R"({"forum_info": {"forum_id": 81570, "forum_name": "f", "avatar": "a", "member_count": 10,
                            "thread_count": 20, "content": [{"type": 0, "text": "intro"}], "desc": "d",
                            "slogan": "s", "is_like": 1, "forum_type": 1, "authen": "v"},
             "thread_list": [{"tid": 7001, "title": "t", "reply_num": 3, "view_num": 4, "last_time": "now",
                              "last_time_int": 1400000000,
                              "abstract": [{"type": 0, "text": "a"}, {"type": 3, "src": "p"},
                                           {"type": "0", "text": 5}, {"text": "b"}, {"type": 0}]}]})",
         R"({"@class": "ZQCForumDetailItem",
             "barInfo": {"@class": "ZQCBarDetailBarInfo", "barId": "81570", "barName": "f", "avatar": "a",
                         "member_num": "10", "thread_num": "20", "contents": [{"type": 0, "text": "intro"}],
                         "desc": "d", "title": "s", "isLike": "1", "forumType": "1", "authen": "v"},
             "threadList": [{"@class": "ZQCBarDetailHotThread", "tid": "7001", "title": "t", "replyNum": "3",
                             "viewNum": "4", "lastTime": "now", "lastTimeInt": "1400000000",
                             "abstracts": [{"type": 0, "text": "a"}, {"type": 3, "src": "p"},
                                           {"type": "0", "text": 5}, {"text": "b"}, {"type": 0}],
                             "abstractContent": "a5b", "titleHeight": 0, "abstractHeight": 0}]})"},
        {"hot thread whose abstract holds no plain text", "ZQCBarDetailHotThread",
         R"({"abstract": [{"type": 3, "src": "p"}, {"type": 2, "text": "@u"}]})",
         R"({"@class": "ZQCBarDetailHotThread", "abstracts": [{"type": 3, "src": "p"}, {"type": 2, "text": "@u"}],
             "abstractContent": "", "titleHeight": 0, "abstractHeight": 0})"},
        {"hot thread without abstract", "ZQCBarDetailHotThread", R"({"tid": 1})",
         R"({"@class": "ZQCBarDetailHotThread", "tid": "1", "titleHeight": 0, "abstractHeight": 0})"},
        {"closed activity", "ZQCActivityItem",
         R"({"activity_type": 1, "status": 0, "begin_time": 1, "end_time": 2, "url": "u", "total_num": 9})",
         R"({"@class": "ZQCActivityItem", "activityType": "1", "status": "0", "beginTime": "1", "endTime": "2",
             "url": "u", "totalNum": "9"})"},
    };
    zqtest::expectFills(kCases);
}

// The heights are doubles in memory but come back from the archive rounded to float. 41.5 and
// 17.25 have exact float values and return unchanged, while 0.1 returns as about 0.1000000015 and
// 1.0 / 3 as about 0.3333333433.
TEST(ForumSideItems, ArchivedHotThreadKeepsItsHeightsAtSinglePrecision) {
    auto thread = ZQCBaseItem::initWithData<ZQCBarDetailHotThread>(zqtest::json(R"({"tid": 1})"));
    struct Case {
        double title;
        double abstract;
    };
    for (const Case& c : {Case{41.5, 17.25}, Case{0.1, 1.0 / 3}}) {
        // One object serves both passes, so both heights are set anew before it is encoded again.
        thread->titleHeight = c.title;
        thread->abstractHeight = c.abstract;
        auto bytes = base::Archive::encode(base::Value(thread));
        ASSERT_TRUE(bytes.ok());
        auto restored = zqtest::decodedAs<ZQCBarDetailHotThread>(bytes.value());
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->tid, "1");
        // The expected value goes through the same rounding and then back to double, so exact
        // equality holds without a tolerance; comparing with 0.1 itself would fail.
        EXPECT_EQ(restored->titleHeight, static_cast<double>(static_cast<float>(c.title)));
        EXPECT_EQ(restored->abstractHeight, static_cast<double>(static_cast<float>(c.abstract)));
    }
}

// Compares whole trees, so the class name is checked along with the seven properties. The values
// all differ, so a mix-up such as the width of 480 landing in the height of 360 would show.
TEST(ForumSideItems, ClipDraftComesBackWithItsSevenValues) {
    auto clip = std::make_shared<ZQCXiaoYingItem>();
    clip->videoPageURLString = "http://v.example.com/page";
    clip->swfURLString = "http://v.example.com/player.swf";
    clip->videoThumbnailURLString = "http://v.example.com/cover.jpg";
    clip->videoThumbnailId = "pid";
    clip->videoWidth = 480;
    clip->videoHeight = 360;
    clip->videoDuration = 8;
    auto bytes = base::Archive::encode(base::Value(clip));
    ASSERT_TRUE(bytes.ok());
    auto restored = base::Archive::decode(bytes.value());
    // An empty value from a failed decode would pass through plainTree unchanged and differ from
    // the clip's dictionary, so this line covers that case too.
    EXPECT_EQ(zqtest::plainTree(restored), zqtest::plainTree(base::Value(clip)));
}

} // namespace
