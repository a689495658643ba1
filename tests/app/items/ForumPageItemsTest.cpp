/*
 * Checks the forum page's reply, its threads and what is worked out from them after the JSON is
 * read. A fill first copies keys into fields; a step after parsing then builds display elements,
 * indexes the users by id and gives that map to the threads, which look up authors, likers and
 * badges in it. Tests reach that step through a normal fill, by calling it again on a changed
 * object, or by decoding an archive. The clip tests also depend on a switch in a shared manager,
 * which their fixture resets.
 */
#include "app/items/Content.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/media/ZQCXiaoYingManager.h"

#include "platform/base/Archive.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The scalars every filled forum-page thread holds at their defaults.
std::string expandThreadScalars(std::string text) {
    // The placeholder stands for a run of fields inside an object. The replacement has no comma at
    // either end, so the text around the placeholder must supply them.
    const std::string token = "$THREAD";
    const std::string scalars = R"("isNotFrsData": false, "itemHeight": 0, "absItemHeight": 0, "frsItemHeight": 0,
        "needRefreshData": false, "hasVoice": false, "needShowColorEgg": false, "isHotThread": false,
        "isLastItem": false)";
    // The search resumes at the spot just replaced. It ends because the inserted text does not
    // contain the placeholder; if it did, the loop would never finish. Text without a placeholder
    // comes back unchanged.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), scalars);
    return text;
}

// One reply key may feed several fields. The anti block fills zqs, forbid_info and ifpost on the
// page and also a separate antiStat item, and forum supplies both barInfo and topNotice. Its
// ifvoice "0" appears twice as the number 0, in enabledSendVoice and in antiStat. The page row has
// no user_list, yet an empty userInfoMap is expected, because the step after parsing makes the map
// regardless.
TEST(ForumPageItems, FillEveryFieldFromItsKeyPath) {
    // recommend_forum is kept twice: as typed items in recommendForum and as the raw array in
    // recommend_forum. When one entry is not an object, the typed list is missing altogether while
    // the raw array keeps both entries. In the thread row, the post in post_list is itself a
    // thread item; its abstract appears as parsed items in pContent and again as display elements
    // in pContentArray. The outer thread has no abstract, so neither field is expected there.
    static const zqtest::FillCase kCases[] = {
        {"page-level fields of the reply", "ZQCFrsDataListItem",
         R"({"page": {"current_page": 1, "total_page": 3, "has_more": 1, "has_prev": 0},
             "thread_id_list": [7001, "7002"], "fortune_bag": 1, "fortune_desc": "bag",
             "anti": {"zqs": "token", "forbid_info": "no", "ifpost": 1, "ifvoice": "0", "voice_message": "quiet"},
             "frs_star": {"has_frs_star": "1", "top": "t", "head": "h", "fans": {"num": 5}, "trade": {"url": "u"}},
             "user": {"is_manager": "1", "id": 42, "is_mem": 2, "bimg_url": "b", "ios_bimg_format": "f",
                      "bimg_end_time": 1500000000, "is_select_tail": 1},
             "group": {"group_count": 4}, "forum": {"top_notice": {"id": 3}}, "is_new_url": 1,
             "activityhead": {"activity_type": 2, "activity_title": "act",
                              "head_imgs": [{"img_url": "i", "pc_url": "p", "title": "t", "subtitle": "s",
                                             "btn_text": "b"}]},
             "gcon_account": {"has_account": 1, "menu_name": "m"},
             "star_enter": [{"title": "s"}], "color_egg": [{"holiday_words": ["w"], "style_flag": 1}],
             "frs_tab_info": [{"tab_id": 1, "tab_type": 0, "tab_name": "看贴", "tab_url": ""}]})",
         R"({"@class": "ZQCFrsDataListItem",
             "barInfo": {"@class": "ZQCFrsBarInfo"},
             "page": {"@class": "ZQCFrsPage", "currentPage": "1", "totalPage": "3", "hasMore": "1", "hasPre": "0"},
             "threadIdList": [7001, "7002"], "fortune_bag": "1", "fortuneDesc": "bag", "zqs": "token",
             "forbid_info": "no", "ifpost": "1",
             "starInfo": {"@class": "ZQCStarInfo", "hasFrsStar": 1, "top": "t", "head": "h",
                          "fans": {"@class": "ZQCCommonFansItem", "num": "5"},
                          "ticket": {"@class": "ZQCCommonTicketItem", "ticketUrl": "u"}},
             "isManager": 1, "uid": "42", "isMember": "2",
             "group": {"@class": "ZQCCommonGroupItem", "groupCount": "4"}, "userInfoMap": {},
             "enabledSendVoice": 0, "disabledSendVoiceTips": "quiet",
             "topNotice": {"@class": "ZQCFrsTopNotice", "reserveID": "3"}, "isNewCDNUrl": 1,
             "antiStat": {"@class": "ZQCAntiStatItem", "ifPost": 1, "forbidInfo": "no", "ifVoice": 0,
                          "voiceMessage": "quiet", "zqs": "token"},
             "bubbleUrl": "b", "bubbleFormat": "f", "bubbleEndtime": "1500000000", "tailIsSelected": "1",
             "gconAccount": {"@class": "ZQCGconAccountItem", "hasAccount": "1", "menuName": "m"},
             "starActivities": [{"@class": "ZQCStarActivityItem", "title": "s"}],
             "colorEggArray": [{"@class": "ZQCColorEggItem", "holidayWords": ["w"], "styleFlag": "1"}],
             "activityHeadInfo": {"@class": "ZQCActivityHeadInfo", "activityType": 0, "activityTitle": "act",
                                  "headImgs": [{"@class": "ZQCActivityHeadImgItem", "imgUrl": "i", "pcUrl": "p",
                                                "title": "t", "subtitle": "s", "btnText": "b"}]},
             "frsTabInfo": [{"@class": "ZQCFrsTabInfoItem", "tabType": "0", "tabUrl": "", "tabId": "1",
                             "tabName": "看贴"}]})"},
        {"forum info", "ZQCFrsBarInfo",
         R"({"id": 81570, "name": "f", "album_open_photo_frs": "1", "is_like": 1, "avatar": "a", "member_num": 1234,
             "post_num": 20, "thread_num": 10, "tag_info": {"tag_name": "t"}, "levelup_score": 50,
             "level_name": "L", "level_id": 3, "cur_score": 40, "fans": {"open": 1},
             "forum_botton": {"is_blueV": 1}, "badges": [{"badge_id": 1, "badge_url": "u", "webview": "w"}],
             "recommend_forum": [{"name": "r1", "avatar": "a1", "link": "l1", "st_param": "0"},
                                 {"name": "r2", "st_param": "1"}],
             "recommend_user_info": {"pos_name": "p"}, "banner": {"banner_url": "b"},
             "banner_list": {"app": [{"id": "a1"}], "feed_forum": [{"forum_id": 5, "forum_name": "ff", "pos": 2,
                                                                    "is_like": 0, "member_count": 9, "post_num": 8,
                                                                    "reason": "r", "avatar": "v"}]},
             "sign_in_info": {"user_info": {"is_sign_in": 1}}, "has_game": 1, "game_url": "g", "has_postpre": 1,
             "post_prefix": {"mode": 2, "text": "[a]", "type": "1"}, "can_use_accelerate": 1,
             "accelerate_cotent": "x6",
             "top_code": {"img_url": "i", "game_link": "g", "summary": "s", "code_link": "c", "get_type": 1,
                          "surplusgift": "9", "giftworth": 100},
             "news_info": {"news_link": "n", "summary": "s"},
             "game_card": [{"game_id": "1", "game_name": "g", "game_type": 2, "icon_url": "i", "player_num": 3,
                            "package_link": "p", "package_size": "4", "game_link": "l", "mark": 5,
                            "apple_id": "6", "bundle_id": "b", "schema_url": "s", "abstract": "a"}],
             "game_name": "gn", "good_classify": [{"index": 0, "class_id": 1, "class_name": "c"}]})",
         R"({"@class": "ZQCFrsBarInfo", "barId": "81570", "barName": "f",
             "good_classify": [{"@class": "ZQCFrsGoodClassifyItem", "index": "0", "classId": "1",
                                "className": "c"}],
             "openPicFrs": 1, "islike": 1, "avatar": "a", "member_num": "1234", "post_num": "20",
             "thread_num": "10", "tag_info": {"@class": "ZQCCommonTagInfoItem", "tagName": "t"},
             "levelup_score": "50", "level_name": "L", "level_id": "3", "cur_score": "40",
             "fans": {"@class": "ZQCCommonFansItem", "open": "1"}, "isBlueV": 1,
             "badges": [{"badge_id": 1, "badge_url": "u", "webview": "w"}],
             "recommendForum": [{"@class": "ZQCFrsRecommendForumItem", "forumName": "r1", "photoUrl": "a1",
                                 "link": "l1", "param": "0"},
                                {"@class": "ZQCFrsRecommendForumItem", "forumName": "r2", "param": "1"}],
             "recommend_forum": [{"name": "r1", "avatar": "a1", "link": "l1", "st_param": "0"},
                                 {"name": "r2", "st_param": "1"}],
             "recommendUserInfo": {"@class": "ZQCFrsRecommendUserInfoItem", "posName": "p",
                                   "recommendUserItemHeight": 0},
             "bannerItem": {"@class": "ZQCFrsBannerItem", "bannerUrl": "b"},
             "appList": [{"@class": "ZQCPromotionItem", "adId": "a1", "isNewAd": false, "promotionItemHeight": 0}],
             "frsFeed": {"@class": "ZQCFrsFeedInfo",
                         "forums": [{"@class": "ZQCFrsFeedForumItem", "isLike": "0", "memberCount": "9",
                                     "postCount": "8", "reason": "r", "forumName": "ff", "position": "2",
                                     "forumId": "5", "avatar": "v"}]},
             "signInInfo": {"@class": "ZQCCommonSignInfoItem",
                            "userInfo": {"@class": "ZQCCommonSignUserItem", "isSignIn": "1"}},
             "hasGame": "1", "gameUrl": "g", "isHasPostPre": 1, "prefixMode": 2, "prefixText": "[a]",
             "prefixType": "1", "canUseAccelerate": "1", "accelerateContent": "x6",
             "topCode": {"@class": "ZQCFrsTopCode", "tcImageUrl": "i", "tcGameLink": "g", "tcSummary": "s",
                         "tcCodeLink": "c", "tcGetType": "1", "tcSurplusGift": "9", "tcGiftWorth": "100"},
             "mNewsInfo": {"@class": "ZQCFrsNewsInfo", "niNewsLink": "n", "niSummary": "s"},
             "gameCardArray": [{"@class": "ZQCGameCenterGameInfoMessageItem", "gameId": "1", "gameName": "g",
                                "gameType": "2", "iconUrl": "i", "playerNum": "3", "packageLink": "p",
                                "packageSize": "4", "gameLink": "l", "mark": "5", "appleId": "6",
                                "bundleId": "b", "schemaUrl": "s", "abstract": "a"}],
             "gameName": "gn"})"},
        {"a recommended forum that is not an object leaves the list empty", "ZQCFrsBarInfo",
         R"({"recommend_forum": [{"name": "r1"}, "r2"]})",
         R"({"@class": "ZQCFrsBarInfo", "recommend_forum": [{"name": "r1"}, "r2"]})"},
        {"thread", "ZQCFrsDataItem",
         R"({"id": 7001, "title": "t", "reply_num": "12", "last_time_int": 1400000000, "timeline": 5, "fid": 81570,
             "fname": "f", "anti": {"ifpost": 1}, "is_top": 1, "is_membertop": 0, "is_good": 1, "is_livepost": 0,
             "is_activity": 1, "is_ntitle": 0, "author_id": 9, "first_post_id": 8001, "hot_weight": 3,
             "media_num": [{"pic": 2}], "voice_info": [{"type": 1, "during_time": 10, "voice_md5": "m"}],
             "zan": {"num": 1}, "location": {"name": "here"},
             "act_info": [{"activity_type": 1, "status": 2, "begin_time": 1, "end_time": 2, "url": "u",
                           "total_num": 3}],
             "post_list": [{"id": 8002, "abstract": [{"type": 0, "text": "floor"}]}]})",
         R"({"@class": "ZQCFrsDataItem", "tID": "7001", "tTitle": "t", "tReplyNum": 12, "tLastTimeInt": 1400000000,
             "tTimeline": "5", "tForumId": "81570", "tForumName": "f",
             "tAntiStat": {"@class": "ZQCAntiStatItem", "ifPost": 1}, "tIsTop": 1, "tIsMemberTop": 0,
             "tIsGood": 1, "tIsLive": 0, "tIsActivity": 1, "tIsNTitle": 0, "uIdAuthor": "9",
             "pMediaCount": [{"pic": 2}],
             "voiceInfo": [{"@class": "ZQCFrsVoiceInfo", "voiceType": "1", "voiceTime": "10", "voiceMd5": "m"}],
             "firstPostId": "8001", "favorInfo": {"@class": "ZQCFavorItem", "favorerCount": 1, "favorerList": [],
                                                  "type": 0, "needToShowAnimation": false,
                                                  "isLocallyChanged": false},
             "locaitonItem": {"@class": "ZQCLocationItem", "name": "here", "isChecked": false,
                              "showLocation": true},
             "actInfo": [{"@class": "ZQCActivityItem", "activityType": "1", "status": "2", "beginTime": "1",
                          "endTime": "2", "url": "u", "totalNum": "3"}],
             "postList": [{"@class": "ZQCFrsDataItem", "tID": "8002",
                           "pContent": [{"@class": "ZQCFrsAbstractItem", "type": "0", "text": "floor"}],
                           "pContentArray": [{"@class": "Content", "type": 0, "text": "floor", "imgBigSize": 0,
                                              "isNewCDNUrl": false}],
                           $THREAD}],
             "hotWeight": "3", $THREAD})"},
    };
    // The expander goes along because the thread row uses the placeholder twice, once for the post
    // and once for the thread around it.
    zqtest::expectFills(kCases, expandThreadScalars);
}

// Threads read the video kit manager's display switch, which start-up
// hands the items; each test starts and ends with it off.
class ForumThreadTest : public testing::Test {
protected:
    // Resetting at the start as well covers a switch left on by a test outside this fixture.
    ForumThreadTest() { ZQCXiaoYingManager::sharedInstance()->resetForTesting(); }
    ~ForumThreadTest() override { ZQCXiaoYingManager::sharedInstance()->resetForTesting(); }

    // The display elements are built during this call, so a test that wants the clip switch on
    // must set it beforehand.
    static std::shared_ptr<ZQCFrsDataItem> thread(const char* reply) {
        return ZQCBaseItem::initWithData<ZQCFrsDataItem>(zqtest::json(reply));
    }
    // Writes each element as type|text|src|url|bigImageUrl, with "-" for an unset field, so unset
    // and empty text stay distinct: "3||big|-|full" has an empty text and no url. A null list
    // gives the same empty result as an empty one; a test that cares about the difference must
    // check the pointer.
    static std::vector<std::string> elements(const std::shared_ptr<base::Array>& list) {
        std::vector<std::string> described;
        if (!list)
            return described;
        for (const auto& value : *list) {
            auto content = value.objectAs<Content>();
            described.push_back(std::to_string(content->type) + "|" + content->text.value_or("-") + "|" +
                                content->src.value_or("-") + "|" + content->url.value_or("-") + "|" +
                                content->bigImageUrl.value_or("-"));
        }
        return described;
    }
};

TEST_F(ForumThreadTest, AbstractAndMediaBecomeContentElementsInOrderLeavingOutWhatCannotShow) {
    // Type 6 is dropped from both lists, whether given as text or as a number. Of the seven media
    // entries three remain: the picture, the video with an .mp4 address and the plain type 1. The
    // three other videos go because their address ends in .swf, is empty or is absent. For the
    // picture, big_pic becomes src and src_pic becomes bigImageUrl; for the video, vpic becomes
    // src and vsrc becomes url.
    auto item = thread(R"({
        "abstract": [{"type": 0, "text": "a"}, {"type": "6", "text": "hidden"}, {"type": 2, "text": "b"}],
        "media": [{"type": 3, "big_pic": "big", "src_pic": "full", "text": "x &amp;lt; y"},
                  {"type": 5, "vpic": "cover", "vsrc": "http://v.example.com/a.swf"},
                  {"type": 5, "vpic": "cover", "vsrc": ""}, {"type": 5, "vpic": "cover"},
                  {"type": 5, "vpic": "cover2", "vsrc": "http://v.example.com/a.mp4"},
                  {"type": 6}, {"type": 1, "text": "plain"}]})");
    EXPECT_EQ(elements(item->pContentArray), (std::vector<std::string>{"0|a|-|-|-", "2|b|-|-|-"}));
    // No rule fills a media caption, so elements carry the empty text.
    EXPECT_EQ(elements(item->pMediaArray),
              (std::vector<std::string>{"3||big|-|full", "5||cover2|http://v.example.com/a.mp4|-", "1||-|-|-"}));
    EXPECT_FALSE(item->xiaoYingItem);

    // Removes the abstract's source but leaves the media source in place. The second run then has
    // nothing to rebuild the text elements from and keeps the two it had, while the media entries
    // are converted again and must give three, not six.
    item->pContent = nullptr;
    item->handleDataAfterParse();
    EXPECT_EQ(elements(item->pContentArray).size(), 2u) << "an empty abstract leaves the elements as they were";
    EXPECT_EQ(elements(item->pMediaArray).size(), 3u) << "a second run builds afresh rather than appending";
}

TEST_F(ForumThreadTest, VideoKitClipIsSetAsideOnlyWhileClipsMayShow) {
    // Two clips of the same kind, one with e_type as a number and one as text, since replies may
    // carry either form. Both must be recognized.
    const char* reply = R"({"media": [{"type": 5, "e_type": 12, "vpic": "c1", "vsrc": "http://v.example.com/1"},
                                      {"type": 5, "e_type": "12", "vpic": "c2", "vsrc": "http://v.example.com/2"}]})";
    // Filled with the switch off, so both clips are handled as ordinary videos and stay in the
    // media list.
    auto hidden = thread(reply);
    EXPECT_FALSE(hidden->xiaoYingItem);
    EXPECT_EQ(elements(hidden->pMediaArray).size(), 2u);

    // Turned on between the two fills; the thread filled earlier is not looked at again.
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(true);
    auto shown = thread(reply);
    ASSERT_TRUE(shown->xiaoYingItem);
    EXPECT_EQ(shown->xiaoYingItem->vpic, "c2") << "the last clip wins";
    // Both clips leave the media list although xiaoYingItem holds just one, so the first clip is
    // shown in neither place.
    EXPECT_TRUE(elements(shown->pMediaArray).empty());
}

TEST_F(ForumThreadTest, ReplyHandsOneUserMapToEveryThreadWhichResolvesItsAuthorAndIcons) {
    // The four user entries cover a normal record, one without an id, a repeated id and a liker.
    // The threads cover an author in the map, an author id missing from it and no author id at
    // all; these three take different paths for their badges.
    auto page = ZQCBaseItem::initWithData<ZQCFrsDataListItem>(zqtest::json(R"({
        "user_list": [{"id": 9, "name": "first", "iconinfo": [{"icon": "i9"}], "zshow_icon": [{"icon": "z9"}]},
                      {"name": "no id"}, {"id": 9, "name": "later", "iconinfo": [{"icon": "i9b"}],
                                          "zshow_icon": [{"icon": "z9b"}]},
                      {"id": 8, "name": "liker"}],
        "forum": {"top_notice": {}},
        "thread_list": [
            {"id": 1, "author_id": 9, "author": {"iconinfo": [{"icon": "own"}]}, "zan": {"liker_id": [8]},
             "post_list": [{"id": 11, "author_id": 8}]},
            {"id": 2, "author_id": 5, "author": {"iconinfo": [{"icon": "own"}], "zshow_icon": [{"icon": "own"}]}},
            {"id": 3, "author": {"iconinfo": [{"icon": "own"}]}}]})"));
    EXPECT_FALSE(page->topNotice) << "a notice without any field is dropped";
    // Four users give two entries: the one without an id is skipped, and the two with id 9 share a
    // key.
    ASSERT_EQ(page->userInfoMap->count(), 2u);
    auto at = [&](size_t i) {
        return (*page->threadList)[i].objectAs<ZQCFrsDataItem>();
    };

    auto resolved = at(0);
    // Compares pointers: the thread holds the page's own map, not a copy of it.
    EXPECT_EQ(resolved->userInfoMap, page->userInfoMap);
    ASSERT_TRUE(resolved->authorInfo);
    EXPECT_EQ(resolved->authorInfo->uName, "later") << "a later user with the same id wins";
    // With the author found, the user's badge lists replace the thread's own "own" badge, and the
    // thread shares those arrays instead of copying them.
    EXPECT_EQ(resolved->userMedals, resolved->authorInfo->userIconInfoArray);
    EXPECT_EQ(resolved->zshowIcon, resolved->authorInfo->zshowIcon);
    // The liker ids in zan are looked up in the same map, so id 8 becomes a user in favorerList.
    ASSERT_EQ(resolved->favorInfo->favorerList->count(), 1u);
    // The map also reaches the posts inside a thread; without that step the post's author_id 8
    // could not be resolved.
    EXPECT_EQ((*resolved->postList)[0].objectAs<ZQCFrsDataItem>()->authorInfo->uName, "liker");

    // Author id 5 has no record. The two badge lists then behave differently: userMedals is
    // cleared, while zshowIcon keeps the one entry that came with the thread.
    auto unknownAuthor = at(1);
    EXPECT_FALSE(unknownAuthor->authorInfo);
    EXPECT_FALSE(unknownAuthor->userMedals) << "badges that came with the thread give way to the missing record";
    ASSERT_TRUE(unknownAuthor->zshowIcon);
    EXPECT_EQ(unknownAuthor->zshowIcon->count(), 1u);

    // Without an author id no lookup replaces anything, so the thread keeps the badge from its own
    // author block. That sets it apart from the case of an id that is not found.
    auto noAuthorId = at(2);
    EXPECT_FALSE(noAuthorId->authorInfo);
    ASSERT_TRUE(noAuthorId->userMedals);
    EXPECT_EQ(noAuthorId->userMedals->count(), 1u);
}

// An id of 0 still counts as a field, so this notice stays, whereas the empty notice in the test
// before is dropped.
TEST(ForumPageItems, NoticeWithOnlyAnIdStaysAndARepeatedRunAddsToTheMap) {
    auto page = ZQCBaseItem::initWithData<ZQCFrsDataListItem>(
        zqtest::json(R"({"forum": {"top_notice": {"id": 0}}, "user_list": [{"id": 1}]})"));
    ASSERT_TRUE(page->topNotice);
    // The new list holds user 2 alone. If the second run rebuilt the map it would have one entry;
    // two entries show that user 1 from the first run is still there.
    page->userListArray =
        base::Array::create({base::Value(ZQCBaseItem::initWithData<ZQCUserItem>(zqtest::json(R"({"id": 2})")))});
    page->handleDataAfterParse();
    EXPECT_EQ(page->userInfoMap->count(), 2u);
}

TEST(ForumPageItems, ThreadIdsAreKeptAsTheJsonGivesThemUnlessTextIsDeclaredTheirClass) {
    const char* reply = R"({"thread_id_list": [7001, "7002"]})";
    auto plain = ZQCBaseItem::initWithData<ZQCFrsDataListItem>(zqtest::json(reply));
    // The mixed list keeps its types: 7001 stays a number and "7002" stays text, with no
    // conversion in either direction.
    EXPECT_EQ(base::Value(plain->threadIdList), zqtest::json(R"([7001, "7002"])"));

    // The protobuf transform's declaration; text is no item class, so a JSON
    // fill would refuse the list.
    zqtest::WarningRecorder warnings;
    // Built by hand because the declaration has to be in place before parsing, and initWithData
    // creates and fills in a single call.
    auto declared = std::make_shared<ZQCFrsDataListItem>();
    declared->setOtherConfig();
    declared->parseData(zqtest::json(reply));
    // The list is refused as a whole and leaves the field null, with a single warning for the list
    // rather than one per element.
    EXPECT_FALSE(declared->threadIdList);
    EXPECT_EQ(warnings.messages().size(), 1u);
}

// The member pin wins when both flags are set, so is_top 1 with is_membertop 1 gives type 2 and
// the vip icon. The flag may also be text, as in "1". Type 0 and type 1 share the name icon_top,
// so the icon name cannot tell whether a thread is pinned; isTop has to answer that.
TEST(ForumPageItems, PinTypeIconAndWhetherPinned) {
    struct Case {
        const char* reply;
        bool top;
        int type;
        const char* icon;
    };
    static const Case kCases[] = {
        {R"({})", false, 0, "icon_top"},
        {R"({"is_top": 1})", true, 1, "icon_top"},
        {R"({"is_membertop": "1"})", true, 2, "icon_top_vip"},
        {R"({"is_top": 1, "is_membertop": 1})", true, 2, "icon_top_vip"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reply);
        // Goes through a real fill, so the row also covers how the flags are read from JSON.
        auto item = ZQCBaseItem::initWithData<ZQCFrsDataItem>(zqtest::json(c.reply));
        EXPECT_EQ(ZQCFrsDataItemHelper::isTop(*item), c.top);
        EXPECT_EQ(ZQCFrsDataItemHelper::topType(*item), c.type);
        EXPECT_EQ(ZQCFrsDataItemHelper::iconName(ZQCFrsDataItemHelper::topType(*item)), c.icon);
    }
}

// The token is stored in two places, on the page and in its antiStat, and neither may reach the
// archive. Authors are resolved links between objects, so the test also checks that they hold
// again after decoding.
TEST(ForumPageItems, CachedReplyKeepsNoTokenAndItsThreadsFindTheirAuthorsAgain) {
    auto page = ZQCBaseItem::initWithData<ZQCFrsDataListItem>(zqtest::json(R"({
        "anti": {"zqs": "secret-token", "ifpost": 1}, "user_list": [{"id": 9, "name": "author"}],
        "thread_list": [{"id": 1, "author_id": 9}]})"));
    auto bytes = base::Archive::encode(base::Value(page));
    ASSERT_TRUE(bytes.ok());
    // The raw bytes are searched as one string, which finds a plainly stored token wherever in the
    // object tree it was written, including fields this test does not name.
    const std::string archived(bytes.value().begin(), bytes.value().end());
    EXPECT_EQ(archived.find("secret-token"), std::string::npos);

    auto restored = zqtest::decodedAs<ZQCFrsDataListItem>(bytes.value());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->zqs);
    ASSERT_TRUE(restored->antiStat);
    EXPECT_FALSE(restored->antiStat->zqs);
    // The rest of antiStat survives the round trip, which shows that the token alone is left out
    // and not the whole block.
    EXPECT_EQ(restored->antiStat->ifPost, base::Number(1));
    auto thread = (*restored->threadList)[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(thread->authorInfo);
    EXPECT_EQ(thread->authorInfo->uName, "author");
    // Compares pointers: after decoding, the author is the very object in the thread's map, not a
    // second copy with the same name. The map is keyed by text, so the numeric id 9 is looked up
    // as "9".
    EXPECT_EQ(thread->authorInfo, thread->userInfoMap->lookup("9").objectAs<ZQCUserItem>());
}

} // namespace
