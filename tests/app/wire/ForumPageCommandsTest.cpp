/*
 * Checks the forum commands in both directions: parameters into protobuf request bytes, and
 * protobuf replies into item trees. Requests go through a command's transform and are compared
 * byte by byte. Replies are written as JSON and encoded by the peer's ProtobufCommands, or given
 * as raw bytes when damaged, then decoded into a dictionary with items under data and error. One
 * fixture goes further and sends commands through a model to a local peer server. Transforms are
 * registered with the factory before one is asked for, which forumTransform does on each call.
 */
#include "app/request/ModelTestSupport.h"

#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/items/ZQCHotThreadIDL.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/wire/ItemTreeMatch.h"
#include "app/wire/WireTestSupport.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransform.h"
#include "app/wire/ZQCIDLReplyMapping.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/Archive.h"
#include "platform/base/Json.h"

#include "peer/FixtureStore.h"
#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

namespace {

using zqtest::RecordingModel;

// Registration hands back the commands that are still pending, so a count above 0 means that this
// one has no messages to work with yet. The check is an EXPECT because gtest's ASSERT macros only
// work in functions returning void; a caller that uses the pointer has to test it for null.
std::shared_ptr<ZQCIDLTransform> forumTransform(int32_t cmd) {
    const auto pending = ZQCIDLTransformFactory::registerCommandTransforms();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), cmd), 0) << cmd << " still waits for its messages";
    return ZQCIDLTransformFactory::createIDLTransFormWith(cmd);
}

// Returns null both when the command has no transform and when the bytes do not decode; otherwise
// the dictionary has its items under data and error.
std::shared_ptr<base::Dictionary> decodeReply(int32_t cmd, const std::string& bytes) {
    auto transform = forumTransform(cmd);
    if (!transform)
        return nullptr;
    return transform->getMessageWithData(zqtest::bytesOf(bytes));
}

TEST(ForumPageRequests, ParametersBecomeTheBytesTheServiceReads) {
    struct Case {
        int32_t cmd;
        const char* params; // a JSON dictionary of the texts the sender hands over
        // The whole request, outer record included. In 0a 02 78 01 the byte 0a opens field 1 as a
        // length-delimited record, 02 is its length, 78 is the tag of field 15 as a varint (15 × 8
        // + 0 = 120) and 01 is the value of pn. Fields above 15 need a longer tag: 82 01 in the
        // sidebar case stands for 16 × 8 + 2 = 130.
        const char* hex;
    };
    // A negative 32-bit value is sign-extended to 64 bits on the wire, so forum id -1 takes ten
    // bytes, eleven (0b) with its tag. In the case with both limits the forum id becomes
    // 2147483647, five bytes, and the update time -2147483648, ten bytes, so the record is 1 + 10
    // + 1 + 5 = 17 long, 11 in hex.
    static const Case kCases[] = {
        {301001, R"({"pn": "1"})", "0a 02 78 01"},
        // Fields in number order, whatever order the parameters come in.
        {301001, R"({"pn": "1", "with_group": "1", "rn_need": "30", "rn": "60", "kw": "abc"})",
         "0a 0d 0a 03 61 62 63 10 3c 18 1e 40 01 78 01"},
        {301001, R"({"st_type": "sidebar"})", "0a 0a 82 01 07 73 69 64 65 62 61 72"},
        {301001, R"({"platform": "iPad3,1"})", "0a 0a da 02 07 69 50 61 64 33 2c 31"},
        // Presence, not value, decides: a 0 is still written.
        {301001, R"({"with_group": "0"})", "0a 02 40 00"},
        // A key that names no field is dropped.
        {301001, R"({"pn": "1", "_os_version": "9.3.5"})", "0a 02 78 01"},
        {301002, R"({"thread_ids": "1,2", "forum_id": "123", "need_abstract": "0"})",
         "0a 09 0a 03 31 2c 32 10 7b 18 00"},
        {301002, R"({"forum_id": "3000000000"})", "0a 06 10 80 bc c1 96 0b"},
        {301003, R"({"forum_id": "123", "order_type": "1", "pn": "1", "rn": "60", "rn_need": "30"})",
         "0a 08 08 7b 10 01 28 01 30 3c"},
        {301004, R"({"forum_id": "123"})", "0a 02 08 7b"},
        // Forum ids beyond 32 bits travel whole, unsigned here and signed in
        // the level list's request.
        {301004, R"({"forum_id": "3000000000"})", "0a 06 08 80 bc c1 96 0b"},
        {301005, R"({"forum_id": "123"})", "0a 02 08 7b"},
        // The common block is field 1 here, so the forum id is 2.
        {301007, R"({"forum_id": "123"})", "0a 02 10 7b"},
        {301007, R"({"forum_id": "123", "common": {"_client_type": "1"}})", "0a 06 0a 02 08 01 10 7b"},
        {303006, R"({"update_time": "5", "forum_id": "123"})", "0a 04 08 05 10 7b"},
        {303006, R"({"forum_id": "123"})", "0a 02 10 7b"},
        {303006, R"({"forum_id": "-1"})", "0a 0b 10 ff ff ff ff ff ff ff ff ff 01"},
        // The menu's ids are 32-bit: a text beyond that range is read as the
        // nearest limit, and the update time likewise.
        {303006, R"({"forum_id": "3000000000", "update_time": "-3000000000"})",
         "0a 11 08 80 80 80 80 f8 ff ff ff ff 01 10 ff ff ff ff 07"},
        {303013, R"({"forum_id": "123"})", "0a 02 08 7b"},
        {303013, R"({"forum_id": "3000000000"})", "0a 06 08 80 bc c1 96 0b"},
        {303021, R"({"forum_id": "123"})", "0a 02 08 7b"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " " + c.params);
        auto transform = forumTransform(c.cmd);
        ASSERT_TRUE(transform);
        // The sender's parameters travel as the envelope's "data".
        auto bytes = transform->getProtoBufDataWithDic(zqtest::dict({{"data", zqtest::json(c.params)}}));
        ASSERT_TRUE(bytes);
        // Comparing the full byte string also catches an unknown key that was written after all
        // and fields that are out of number order.
        EXPECT_EQ(zqtest::text(*bytes), wiretest::bytesFromHex(c.hex));
    }
}

// The peer's path fixtures, the replies `zequa-peer` gives the running client.
std::string bundledFixture(const std::string& path) {
    // The store is loaded afresh for each call. A failed load or lookup is recorded as a test
    // failure and the lookup then gives an empty string, as a function that returns a value cannot
    // use ASSERT.
    peer::FixtureStore store;
    EXPECT_TRUE(store.load(peer::ForumApi::bundledFixtureFolder()).ok());
    // The path must start with a slash: /c/f/frs/page becomes forum/c/f/frs/page.json.
    auto json = store.get("forum" + path + ".json");
    EXPECT_TRUE(json.ok()) << path;
    return json.ok() ? json.value() : std::string();
}

// Runs the peer with the bundled fixtures in place of the server its base class set up, and sends
// commands through a RecordingModel, so that a reply travels the whole way from the server to the
// item.
class ForumPageCommandsTest : public zqtest::ForumPeerFixture {
protected:
    // The server is stopped and started again because the fixture folder is an option of start.
    // The configuration is set last, since it needs the address of the server now running. A
    // failed start ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        server_.stop();
        peer::Options options;
        options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
        ASSERT_TRUE(server_.start(options).ok());
        peer::ForumApi::install(server_, kSignSuffix);
        ZQCServerConfig::setCurrent(base::Value(zqtest::dict(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}})));
    }

    // Sends one command and waits until the model records its first event. The caller compares the
    // events right after this returns, so parsed and completion must both be recorded by the time
    // the wait ends. If the wait fails, the model comes back without events.
    std::shared_ptr<RecordingModel> load(const std::string& path, int32_t cmd, const char* params) {
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(zqtest::jsonDictionary(params));
        model->setRequestCMD(cmd);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        EXPECT_TRUE(runUntil([&] { return !model->events.empty(); }));
        return model;
    }
};

// Each command sent as the forum screens send it, answered by the peer from
// its fixture, read into the command's result item.
TEST_F(ForumPageCommandsTest, FixtureRepliesOfThePeerFillEachCommandsItem) {
    struct Case {
        const char* path; // as the model sets it
        int32_t cmd;
        const char* params;
        // A partial tree: fields left out are not compared. In the manager case the entry for user
        // 9 names only its id. An explicit null, as for barInfo in the thread list case, asks for
        // a field that was not filled.
        const char* expected;
    };
    // The page case keeps two lists apart: threadList holds the threads that came with the page,
    // 9000000001 and 9000000002, and threadIdList the bare ids 9000000003 and 9000000004. The
    // thread list case then asks for those two ids and gets them back as threads with authors.
    static const Case kCases[] = {
        {"/c/f/frs/page", 301001, R"({"kw": "天气", "pn": "1", "rn": "60", "rn_need": "30", "with_group": "1"})",
         R"({"@class": "ZQCFrsDataListItem",
             "barInfo": {"barId": "81570", "barName": "天气", "isBlueV": 1, "isHasPostPre": 1, "prefixMode": 1,
                         "prefixText": "【#type#】", "prefixType": "求助 分享 讨论",
                         "signInInfo": {"userInfo": {"userID": "42", "isSignIn": "1", "cSignNum": "3",
                                                     "missSignNum": "2"},
                                        "forumInfo": {"isOn": "1", "forumId": "81570",
                                                      "currentRankInfo": {"signRank": "12", "dirRate": "0.250000"}}},
                         "tag_info": {"tagId": "12", "tagName": "生活"},
                         "bannerItem": {"bannerUrl": "http://img.example.com/banner.jpg", "bannerType": "3",
                                        "value": "https://www.example.com/event", "type": "1"},
                         "badges": [{"badge_id": "1", "badge_url": "http://img.example.com/badge1.png",
                                     "webview": "https://www.example.com/b1"}],
                         "good_classify": [{"classId": "0", "className": "全部"}, {"classId": "1", "className": "攻略"}],
                         "recommendForum": [{"forumName": "雨天", "param": "frs"}],
                         "recommendUserInfo": {"userInfoItem": {"userID": "8", "userName": "乙", "gender": "2",
                                                                "zshowIcon": {"iconName": "会员"}},
                                               "forumInfo": [{"commonForum": "天气"}],
                                               "postInfo": [{"largePostPic": "http://img.example.com/l.jpg"}],
                                               "posName": "附近"},
                         "topCode": {"tcGetType": "1", "tcGiftWorth": "100"},
                         "mNewsInfo": {"niSummary": "今日天气"}},
             "topNotice": {"title": "本吧公告", "titleLink": "pb:9000000001", "reserveID": "3"},
             "gconAccount": {"hasAccount": "1", "menuName": "服务号"},
             "activityHeadInfo": {"activityTitle": "夏日", "headImgs": [{"title": "夏日活动",
                                                                        "pcUrl": "https://www.example.com/h"}]},
             "page": {"currentPage": "1", "hasMore": "1"},
             "threadList": [{"tID": "9000000001", "authorInfo": {"uNameShow": "甲"}},
                            {"tID": "9000000002", "authorInfo": {"uNameShow": "乙"}}],
             "threadIdList": ["9000000003", "9000000004"]})"},
        {"/c/f/frs/threadlist", 301002, R"({"thread_ids": "9000000003,9000000004", "forum_id": "81570"})",
         R"({"@class": "ZQCFrsDataListItem", "barInfo": null, "threadIdList": null,
             "threadList": [{"tID": "9000000003", "authorInfo": {"uNameShow": "甲"}},
                            {"tID": "9000000004", "authorInfo": {"uNameShow": "乙"}}]})"},
        {"/c/f/frs/getHotThread", 301003, R"({"forum_id": "81570", "order_type": "1", "pn": "1", "rn": "60"})",
         R"({"@class": "ZQCHotThreadIDL", "page": {"currentPage": "1", "totalPage": "2", "hasMore": "1"},
             "userList": [{"uID": "7"}],
             "threadList": [{"tID": "9000000001", "tTitle": "周末的路线", "authorInfo": {"uNameShow": "甲"}}]})"},
        {"c/f/forum/getLevelInfo", 301005, R"({"forum_id": "81570"})",
         R"({"@class": "ZQCBarOrgTitleListItem", "levelName": "常来常往", "userLevel": "3", "isLike": "1",
             "levelInfo": [{"@class": "ZQCBarOrgTitleItem", "level": "1", "titleStr": "初来乍到", "experience": "0"},
                           {"level": "2", "titleStr": "渐入佳境", "experience": "5"},
                           {"level": "3", "titleStr": "常来常往", "experience": "15"}]})"},
        {"c/f/forum/getBawuInfo", 301007, R"({"forum_id": "81570"})",
         R"({"@class": "ZQCBarOrgManagerListItem",
             "bawuTeamInfo": [
                {"@class": "ZQCBarOrgManagerGroupList", "roleName": "吧主",
                 "roleInfoList": [{"@class": "ZQCBarOrgManagerInfo", "roleName": "吧主", "forumId": "81570",
                                   "portrait": "p7", "userID": "7", "userName": "甲", "userLevel": "12",
                                   "roleID": "1", "levelName": "元老"}]},
                {"roleName": "小吧主", "roleInfoList": [{"userID": "8"}, {"userID": "9"}]}]})"},
        {"c/f/forum/getMemberInfo", 301004, R"({"forum_id": "81570"})",
         R"({"@class": "ZQCBarOrgMemberItem",
             "currentStatus": {"@class": "ZQCBarOrgMemberCurrentStatus", "isLike": "1", "userLevel": "3",
                               "curScore": "40", "levelName": "常来常往", "levelUpScore": "50"},
             "barOrgSectionArr": [
                {"@class": "ZQCBarOrgMemberGroupItem", "memberGroupType": "bawu_吧务团队", "memberGroupNum": "2",
                 "memberGroupList": [{"@class": "ZQCBarOrgMemberInfoItem", "roleName": "吧主", "forumId": "81570",
                                      "portrait": "p7", "userID": "7", "userName": "甲", "userLevel": "12",
                                      "roleID": "1", "LevelName": "元老"},
                                     {"userID": "8", "roleName": "小吧主"}]},
                {"memberGroupType": "star_明星吧友", "memberGroupNum": "0", "memberGroupList": []}]})"},
        {"/c/u/game/getforumlevellist", 303013, R"({"forum_id": "81570"})",
         R"({"@class": "ZQCForumLevelListIDL",
             "forumLevelInfo": [{"@class": "ZQCForumLevelItem", "levelId": "1", "levelName": "初来乍到"},
                                {"levelId": "2", "levelName": "渐入佳境"}, {"levelId": "3", "levelName": "常来常往"},
                                {"levelId": "4", "levelName": ""}]})"},
        {"/c/f/forum/getforumdetail", 303021, R"({"forum_id": "81570"})",
         R"({"@class": "ZQCForumDetailItem", "barInfo": {"barId": "81570", "barName": "天气", "title": "看天吃饭"},
             "threadList": [{"tid": "9000000001", "title": "周末的路线"}]})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        auto model = load(c.path, c.cmd, c.params);
        // Order and number both count: the item is parsed once, and completion is reported once
        // after it.
        EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
        wiretest::expectHolds(zqtest::plainTree(base::Value(model->parsed)), zqtest::json(c.expected), "data");
    }
}

TEST(ForumPageReplies, TheOfficialForumMenuFillsItsEntriesAndTheirSubEntries) {
    // Only the long connection carries this command, so the peer has no path
    // fixture for it; its reply is written here. A sub entry has no creation
    // time and no entries of its own.
    auto bytes = peer::ProtobufCommands::replyBytes(303006, R"({
        "error": {"errorno": 0},
        "data": {"update_time": 1700000000, "has_menu": 1, "parent_menu": [
            {"id": 1, "forum_id": 81570, "level": 1, "name": "服务", "action_type": 1, "create_time": 1600000000,
             "content": "https://www.example.com/s",
             "sub_menu": [{"id": 11, "forum_id": 81570, "level": 2, "parent_id": 1, "name": "查询", "action_type": 2,
                           "update_time": 1600000001, "content": ""}]},
            {"id": 2147483647, "name": "大号"}]}})");
    ASSERT_TRUE(bytes);
    auto result = decodeReply(303006, *bytes);
    ASSERT_TRUE(result);
    // Text that is empty in the reply stays an empty string, while the sub entry's createTime and
    // subMenuArray have no field to come from and stay null. The second entry's id, 2147483647, is
    // the largest signed 32-bit value and must come out unchanged as text.
    wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(R"({
        "@class": "ZQCForumMenuIDL", "updateTime": "1700000000", "hasMenu": "1",
        "parentMenu": [
            {"@class": "ZQCForumMenuItem", "menuId": "1", "forumId": "81570", "menuLevel": "1", "menuName": "服务",
             "actionType": "1", "createTime": "1600000000", "menuContent": "https://www.example.com/s",
             "subMenuArray": [{"@class": "ZQCForumMenuItem", "menuId": "11", "menuLevel": "2", "menuName": "查询",
                               "actionType": "2", "menuContent": "", "createTime": null, "subMenuArray": null}]},
            {"menuId": "2147483647", "menuName": "大号"}]})"),
                          "data");
}

TEST(ForumPageReplies, AStarForumsBlockColourEggsAndGroupsFillTheirItems) {
    auto bytes = peer::ProtobufCommands::replyBytes(301001, R"({"data": {
        "frs_star": {"has_frs_star": 1, "top": "t", "head": "h", "fans": {"start_time": 1600000000, "open": 1, "num": 4},
                     "trade": {"time": 1700000000, "url": "https://www.example.com/ticket"}, "music": {"sid": 2}},
        "group": {"hide_recommend_group": 1, "group_count": 3},
        "star_enter": [{"icon": "i", "title": "签到", "url": "app://sign", "time": 5}, {"title": "第二"}],
        "color_egg": [{"holiday_words": ["春节", "元宵"], "style_flag": 1}]}})");
    ASSERT_TRUE(bytes);
    auto result = decodeReply(301001, *bytes);
    ASSERT_TRUE(result);
    // The items use names of their own: the reply's trade block comes out as ticket, its time
    // 1700000000 as the text ticketTime, and star_enter as starActivities. hasFrsStar stays a
    // number, while values such as open and num become text. The second activity has only a title
    // and must still make an entry.
    wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(R"({
        "starInfo": {"hasFrsStar": 1, "top": "t", "head": "h",
                     "fans": {"startTime": "1600000000", "open": "1", "num": "4"},
                     "ticket": {"ticketTime": "1700000000", "ticketUrl": "https://www.example.com/ticket"}},
        "group": {"hideRecommendGroup": "1", "groupCount": "3"},
        "starActivities": [{"icon": "i", "title": "签到", "url": "app://sign", "time": "5"}, {"title": "第二"}],
        "colorEggArray": [{"holidayWords": ["春节", "元宵"], "styleFlag": "1"}]})"),
                          "data");
}

TEST(ForumPageReplies, TheWorldCupBlockAndTheUnreadFieldsDecodeAndLeaveTheItemsAsTheyWere) {
    // Every field of the reply the screens do not read, the world cup block
    // with all four parts among them, beside a few that they do.
    const std::string unread = R"(
        "forum": {"id": 5, "name": "天气", "first_class": "生活", "second_class": "天气", "is_exists": 1,
                  "user_level": 3, "has_frs_star": 1, "is_search_people": 1, "tids": "1,2", "is_readonly": "0",
                  "slogan": "看天吃饭", "has_paper": 1, "is_stage_forum": 1, "meizhi_tag": 1, "is_forbidden": 0,
                  "favo_type": 2, "superboy": "s", "is_support_local": 1, "is_local_effect": 1,
                  "worldcupinfo": {"news": {"title": "赛况", "url": "https://www.example.com/n"},
                                   "pk": {"sum_game": "64", "sum_bonus": "100", "prize_url": "p", "url": "u"},
                                   "lottery": {"url": "https://www.example.com/l"},
                                   "game": {"title": "决赛", "status": "1", "url": "g",
                                            "team": [{"name": "甲队", "logo_url": "a"}, {"name": "乙队"}]}}},
        "time": 1700000000, "ctime": 5, "logid": 9000000001, "server_time": 1700000002,
        "info": {"user_num": 3, "post_num": 4}, "forum_livegroup_list": [{"status": 1}],
        "twzhibo_info": [{"thread_id": 7}], "novel": {},)";
    auto withUnread = peer::ProtobufCommands::replyBytes(301001, R"({"data": {)" + unread + R"(
        "thread_list": [{"id": 7001, "title": "晴", "author_id": 9}], "user_list": [{"id": 9, "name_show": "甲"}]}})");
    auto without = peer::ProtobufCommands::replyBytes(301001, R"({"data": {"forum": {"id": 5, "name": "天气"},
        "thread_list": [{"id": 7001, "title": "晴", "author_id": 9}], "user_list": [{"id": 9, "name_show": "甲"}]}})");
    ASSERT_TRUE(withUnread && without);
    // Guards the comparison below: if the encoder dropped the unread fields, both replies would be
    // the same bytes and equal trees would prove nothing. More than 100 extra bytes show that they
    // were written.
    ASSERT_GT(withUnread->size(), without->size() + 100);
    auto read = decodeReply(301001, *withUnread);
    auto plain = decodeReply(301001, *without);
    ASSERT_TRUE(read && plain);
    // Full equality, not a partial match: an extra value that slipped into an item fails.
    EXPECT_EQ(zqtest::plainTree(read->get("data")), zqtest::plainTree(plain->get("data")));

    // The block's records are those the sports-event items read.
    auto page = wiretest::messageFromText(ZQCWireSchema::shared(), "zqclient.FrsPage.WorldCup", R"(
        news { title: "赛况" url: "n" } pk { sum_game: "64" sum_bonus: "100" prize_url: "p" url: "u" }
        lottery { url: "l" } game { title: "决赛" status: "1" url: "g" team { name: "甲队" logo_url: "a" } team { } })");
    // No item of the page leads to this block, so it is built alone from protobuf text and its
    // four parts are parsed one by one.
    ASSERT_TRUE(page);
    struct Case {
        const char* field;
        const char* itemClass;
        const char* expected;
    };
    // The second team is an empty record. It still makes an item, whose name is the empty string.
    static const Case kCases[] = {
        {"news", "ZQCCommonNewsItem", R"({"title": "赛况", "url": "n"})"},
        {"pk", "ZQCCommonPKItem", R"({"sum_game": "64", "sum_bonus": "100", "prize_url": "p", "url": "u"})"},
        {"lottery", "ZQCCommonLotteryItem", R"({"url": "l"})"},
        {"game", "ZQCCommonGameItem", R"({"title": "决赛", "status": "1", "url": "g",
                                          "team": [{"@class": "ZQCCommonTeamItem", "name": "甲队", "logo_url": "a"},
                                                   {"name": ""}]})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.field);
        const auto* field = page->GetDescriptor()->FindFieldByName(c.field);
        ASSERT_TRUE(field);
        // The class is found by its registered name and created without a static type, so the cast
        // confirms that it is a ZQCBaseItem before the mapping fills it.
        auto item = std::dynamic_pointer_cast<ZQCBaseItem>(base::ClassRegistry::find(c.itemClass)->create());
        ASSERT_TRUE(item);
        // The message type comes from the schema at run time, so the part is reached through
        // reflection. GetMessage returns a reference tied to page, which has to stay alive during
        // the parse.
        ZQCIDLReplyMapping::parseSubData(page->GetReflection()->GetMessage(*page, field), *item);
        wiretest::expectHolds(zqtest::plainTree(base::Value(item)), zqtest::json(c.expected), c.field);
    }
}

// A transform gives its reply up and moves the texts one rule alone reads
// out of it into the items: the forum commands' items, on the peer's
// replies and on a whole page of the sample forum, equal those filled from
// a message the caller keeps.
TEST(ForumPageReplies, AGivenUpReplyFillsWhatAKeptMessageFills) {
    // 301001 is used twice, here with the peer's fixture and again below with a whole sample page.
    // 303006 has no path fixture and is left out.
    static const std::pair<int32_t, const char*> kFixtures[] = {
        {301001, "/c/f/frs/page"},
        {301002, "/c/f/frs/threadlist"},
        {301003, "/c/f/frs/getHotThread"},
        {301004, "/c/f/forum/getMemberInfo"},
        {301005, "/c/f/forum/getLevelInfo"},
        {301007, "/c/f/forum/getBawuInfo"},
        {303013, "/c/u/game/getforumlevellist"},
        {303021, "/c/f/forum/getforumdetail"},
    };
    std::vector<std::pair<int32_t, std::string>> replies;
    for (const auto& [cmd, path] : kFixtures)
        replies.emplace_back(cmd, bundledFixture(path));
    const peer::SampleForum forum;
    // The sample page is only the data part. It is wrapped with an error record of number 0 and
    // written as JSON, so that the loop below can treat it like the fixtures.
    auto envelope =
        zqtest::dict({{"error", zqtest::dict({{"errorno", 0}})},
                      {"data", forum.pageData(1, peer::SampleForum::kPageSize, "http://img.example.com/")}});
    replies.emplace_back(301001, base::Json::write(base::Value(envelope)).value_or(""));
    // Called for its registration and its check. The transform it returns is dropped, as the loop
    // asks the factory for reply transforms, whose row gives the message, item class and variant
    // needed to repeat the decoding by hand.
    forumTransform(301001);
    for (const auto& [cmd, json] : replies) {
        SCOPED_TRACE(cmd);
        auto bytes = peer::ProtobufCommands::replyBytes(cmd, json);
        ASSERT_TRUE(bytes);
        auto transform = ZQCIDLTransformFactory::createReplyTransformWith(cmd);
        ASSERT_TRUE(transform && transform->row().itemClass);
        // This pass parses a message of its own, so texts moved out of it cannot be missing from
        // the message parsed again below.
        auto given = transform->getMessageWithData(zqtest::bytesOf(*bytes));
        ASSERT_TRUE(given);

        const auto& row = transform->row();
        auto kept = ZQCWireSchema::shared().newMessage(*row.reply);
        // ParsePartial accepts a message whose required fields are missing, where the plain parse
        // would refuse it.
        ASSERT_TRUE(kept->ParsePartialFromString(*bytes));
        auto item = std::dynamic_pointer_cast<ZQCBaseItem>(row.itemClass->create());
        ASSERT_TRUE(item);
        // The item has to be set up for the extra rule before parseData fills it, or the two trees
        // would not be filled under the same rules.
        if (row.variant == ZQCIDLBaseTransform::Variant::ExtraRule)
            item->setOtherConfig();
        auto expected = ZQCIDLReplyMapping::parseData(*kept, item);
        ASSERT_TRUE(expected);
        // Whole trees are compared, so a text that was moved into one item although another also
        // needed it shows up as a difference.
        EXPECT_EQ(zqtest::plainTree(given->get("data")), zqtest::plainTree(expected->get("data")));
        EXPECT_EQ(zqtest::plainTree(given->get("error")), zqtest::plainTree(expected->get("error")));
    }
}

TEST(ForumPageReplies, HotThreadsFindTheirAuthorsAndAreMarkedHotOnlyWhenAsked) {
    auto bytes = peer::ProtobufCommands::replyBytes(301003, bundledFixture("/c/f/frs/getHotThread"));
    ASSERT_TRUE(bytes);
    auto result = decodeReply(301003, *bytes);
    ASSERT_TRUE(result);
    auto item = result->lookup("data").objectAs<ZQCHotThreadIDL>();
    ASSERT_TRUE(item && item->threadList && item->threadList->count() == 1);
    auto thread = (*item->threadList)[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(thread);
    // Pointers are compared here: the thread shares the list's user map and holds no copy, and its
    // author is the very item stored in that map under the user's id as text, here 7.
    EXPECT_EQ(thread->userInfoMap, item->userInfoMap);
    EXPECT_EQ(thread->authorInfo, item->userInfoMap->lookup("7").objectAs<ZQCUserItem>());
    EXPECT_FALSE(thread->isHotThread);
    // The flag is raised on the threads already in the list, so the pointer taken earlier sees the
    // change. Decoding alone leaves it false.
    item->setThreadListType();
    EXPECT_TRUE(thread->isHotThread);

    // The first page is cached as an archive: it comes back with its page,
    // its threads and their authors.
    auto archived = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(archived.ok());
    auto restored = zqtest::decodedAs<ZQCHotThreadIDL>(archived.value());
    // Decoding the archive makes new objects, so the checks go by content: page 1, and the
    // author's name reached through the thread itself.
    ASSERT_TRUE(restored && restored->page && restored->threadList && restored->threadList->count() == 1);
    EXPECT_EQ(restored->page->currentPage, "1");
    auto cachedThread = (*restored->threadList)[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(cachedThread && cachedThread->authorInfo);
    EXPECT_EQ(cachedThread->authorInfo->uNameShow, "甲");

    // Without users the threads stay, with no author to find.
    bytes = peer::ProtobufCommands::replyBytes(301003, R"({"data": {"thread_list": [{"id": 5, "author_id": 7}]}})");
    result = decodeReply(301003, *bytes);
    item = result->lookup("data").objectAs<ZQCHotThreadIDL>();
    ASSERT_TRUE(item && item->threadList->count() == 1);
    EXPECT_FALSE((*item->threadList)[0].objectAs<ZQCFrsDataItem>()->authorInfo);
    // The map exists and is empty, not null, so looking up author 7 in it simply finds nothing.
    EXPECT_EQ(item->userInfoMap->count(), 0u);
}

// What reaches a screen from replies that are not what it asked for: the
// error record and an item with what could be read, or no result at all,
// never a crash or an item of another class.
TEST(ForumPageReplies, DamagedOrRefusedRepliesGiveTheErrorItemOrNothing) {
    struct Case {
        const char* name;
        int32_t cmd;
        std::string bytes;
        // False means that decodeReply gives null; errorNum and expected are then not read.
        bool decodes;
        int errorNum;         // of the error item, when it decodes
        const char* expected; // the data item, when it decodes
    };
    // A length that promises more than follows cannot be parsed: 0a 05 announces five bytes, 08 b3
    // db 06 is four, and there is no result. A field of the wrong wire type is still well formed,
    // and protobuf sets it aside as unknown: in 10 05 field 2 arrives as a varint where the level
    // name should be text, so the level decodes with an empty name. Zero bytes are a valid message
    // with nothing set, which is why the empty case decodes.
    const Case kCases[] = {
        {"cut short forum page", 301001, wiretest::bytesFromHex("0a 05 08 b3 db 06"), false, 0, "{}"},
        {"refused forum page", 301001,
         *peer::ProtobufCommands::replyBytes(301001, R"({"error": {"errorno": 110003, "usermsg": "签名错误"}})"), true,
         110003, R"({"@class": "ZQCFrsDataListItem", "barInfo": null, "threadList": []})"},
        // The hot thread reply numbers data 1 and error 2: a thread list
        // reply's error record read there is a page of nothing.
        {"thread list numbering", 301003, *peer::ProtobufCommands::replyBytes(301002, R"({"error": {"errorno": 4}})"),
         true, 0, R"({"@class": "ZQCHotThreadIDL", "threadList": [], "userList": [], "page": null})"},
        {"cut short", 301007, wiretest::bytesFromHex("0a 06 0a 04 12 02 0a"), false, 0, "{}"},
        // A forum id written as text is no id: the field reads as absent.
        {"wrong wire type", 301007, wiretest::bytesFromHex("0a 0a 0a 08 12 06 12 04 0a 02 31 32"), true, 0,
         R"({"bawuTeamInfo": [{"roleName": "", "roleInfoList": [{"@class": "ZQCBarOrgManagerInfo", "forumId": "0"}]}]})"},
        {"only the team's size", 301007,
         *peer::ProtobufCommands::replyBytes(301007, R"({"data": {"bawu_team_info": {"total_num": 3}}})"), true, 0,
         R"({"bawuTeamInfo": []})"},
        {"no data", 301005, *peer::ProtobufCommands::replyBytes(301005, R"({"error": {"errorno": 0}})"), true, 0,
         R"({"@class": "ZQCBarOrgTitleListItem", "levelInfo": [], "levelName": ""})"},
        {"not a menu", 303006, "\xff\xff\xff", false, 0, "{}"},
        // The member reply numbers data 1 and error 2, the level list the
        // other way round; both find their records by name.
        {"refused member tab", 301004,
         *peer::ProtobufCommands::replyBytes(301004, R"({"error": {"errorno": 4, "usermsg": "用户未登录"}})"), true, 4,
         R"({"@class": "ZQCBarOrgMemberItem", "currentStatus": null, "barOrgSectionArr": []})"},
        {"member tab without groups", 301004,
         *peer::ProtobufCommands::replyBytes(301004, R"({"data": {"forum_member_info": {"is_like": 0}}})"), true, 0,
         R"({"currentStatus": {"isLike": "0", "levelName": "", "curScore": "0"}, "barOrgSectionArr": []})"},
        {"cut short member tab", 301004, wiretest::bytesFromHex("0a 08 0a 06 0a 04 31"), false, 0, "{}"},
        {"refused level list", 303013, *peer::ProtobufCommands::replyBytes(303013, R"({"error": {"errorno": 110003}})"),
         true, 110003, R"({"@class": "ZQCForumLevelListIDL", "forumLevelInfo": []})"},
        // A level name sent as a number is no name: the field reads as absent.
        {"level name of the wrong wire type", 303013, wiretest::bytesFromHex("12 06 0a 04 08 01 10 05"), true, 0,
         R"({"forumLevelInfo": [{"levelId": "1", "levelName": ""}]})"},
        {"empty", 303021, "", true, 0, R"({"@class": "ZQCForumDetailItem", "barInfo": null})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = decodeReply(c.cmd, c.bytes);
        ASSERT_EQ(result != nullptr, c.decodes);
        if (!result)
            continue;
        // A reply that decodes has an error item even when it carried no error record, as in the
        // empty case.
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        // A missing number counts as 0, so the table need not tell an absent error from errorno 0.
        EXPECT_EQ(error->errorNum.value_or("0"), std::to_string(c.errorNum));
        wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(c.expected), "data");
    }
}

} // namespace
