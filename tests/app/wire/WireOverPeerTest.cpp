/*
 * Sends forum commands from a recording model to a peer server and checks both directions: what
 * the peer decoded from the protobuf body, and which item the model made of the reply. A test
 * registers its reply with serve() first and then calls load(), which sends the command and waits
 * for the model to record an event. The route handler keeps the decoded command in a shared Seen,
 * which the test reads back as JSON. Two tests also build an item straight from the JSON text of
 * the reply and compare it with the one that came through protobuf. ForumReplyCommands works
 * without a server and hands reply bytes directly to the command transforms.
 */
#include "app/request/ModelTestSupport.h"
#include "app/request/ServerAPIFixture.h"

#include "app/items/ItemTestSupport.h"
#include "app/wire/ItemTreeMatch.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCGetUserInfoIDL.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCValueClassNames.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "platform/base/Json.h"

#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <span>

namespace {

using zqtest::dict;
using zqtest::RecordingModel;

// A command number belongs with one path, and both go to serve() and to load(): 301001 with
// /c/f/frs/page, 301002 with /c/f/frs/threadlist, 302001 with /c/f/pb/page.
constexpr int32_t kForumPage = 301001;
constexpr int32_t kMoreThreads = 301002;
constexpr int32_t kThreadPage = 302001;

// What the peer decoded of the last command it served.
struct Seen {
    // Guards decoded, which the route handler writes while the test reads it through request().
    std::mutex mutex;
    // Empty until a command has been served. A later command overwrites the earlier one, so a test
    // has to look before it loads again.
    std::optional<peer::ProtobufCommands::Decoded> decoded;

    // Parses the stored JSON under the lock and returns the result by value, so the test can walk
    // through it after the lock is gone. Before any command was served it returns a default Value,
    // which is why tests check dictionary() before they read fields.
    base::Value request() {
        std::lock_guard lock(mutex);
        return decoded ? base::Json::parse(decoded->json) : base::Value();
    }
};

// Adds serve() and load() to the peer fixture. Routes go on the inherited server_, and a test that
// wants another server has to redirect the client itself, as
// PathFixturesAnswerCommandsWithTheirReplyMessage does.
class WireOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override { zqtest::ForumPeerFixture::SetUp(); }

    // Serves `cmd` on `path` with the reply `json`, checking the sign with
    // `suffix`.
    void serve(const std::string& path, int32_t cmd, std::string json, std::string suffix = kSignSuffix) {
        // The handler captures copies of the shared pointer and of the reply text instead of the
        // fixture, so it stays valid however long the server keeps the route.
        server_.route(
            path, cmd,
            peer::ProtobufCommands::serve(suffix, [seen = seen_, json](const peer::ProtobufCommands::Decoded& d) {
                // The command is stored before the reply is returned. Once the model has handled
                // the reply, the record is therefore already there for the test to read.
                std::lock_guard lock(seen->mutex);
                seen->decoded = d;
                return json;
            }));
    }

    // Loads the command long connection first; the message centre sends it
    // over HTTP with its protobuf body.
    std::shared_ptr<RecordingModel> load(const std::string& path, int32_t cmd,
                                         std::shared_ptr<base::Dictionary> params) {
        // Address, parameters and command number have to be set before the load starts, since the
        // load is what sends them. The model is returned whatever happened, and the caller judges
        // the outcome by its events, its parsed item or its error.
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(std::move(params));
        model->setRequestCMD(cmd);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        // The first recorded event ends the wait, while the tests compare the whole list, so
        // "parsed" and "completion" must both be recorded before the condition is looked at again.
        // This is an EXPECT because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(runUntil([&] { return !model->events.empty(); }));
        return model;
    }

    // Shared with the route handlers. gtest builds a new fixture object for each test, so no test
    // sees a command recorded by another.
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

// The "num" of "zan" is 3 while "liker_id" has two entries, so a favorerCount of 3 shows that the
// count is taken from "num" and not from the length of the list. The second post has no author
// record, and the users come in a fixed order that the tests rely on.
constexpr const char* kThreadPageReply = R"({
    "error": {"errorno": 0},
    "data": {
        "post_list": [{"id": "11", "floor": 1, "author": {"id": "7", "name_show": "楼主"}}, {"id": "12", "floor": 2}],
        "user_list": [{"id": "7", "name_show": "楼主", "NXUSS": "TICKET-X"}, {"id": "8", "name_show": "路人"}],
        "thread": {"id": "99", "title": "标题", "zan": {"num": 3, "is_liked": 1, "liker_id": ["7", "8"]}}
    }
})";

TEST_F(WireOverPeerTest, ThreadPageTravelsAsProtobufBothWays) {
    serve("/c/f/pb/page", kThreadPage, kThreadPageReply);
    // All parameters are given as text. The checks below show that the protobuf field types decide
    // the form in which the service reads them: "pn" arrives as the number 1, while "kz" stays
    // text because it is a 64-bit field.
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}, {"pn", "1"}, {"rn", "20"}, {"r", "0"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));

    // What the service read: the payload by field type, and the common block.
    const base::Value received = seen_->request();
    auto request = received.dictionary();
    ASSERT_TRUE(request);
    auto data = request->lookup("data").dictionary();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("kz").stringOr(), "99") << "an int64 in protobuf's JSON form is text";
    EXPECT_EQ(data->get("pn").int64Value(), 1);
    EXPECT_EQ(data->get("rn").int64Value(), 20);
    // The test did not pass a "common" block to load(); it is added on the way out, next to the
    // command's own parameters.
    auto common = data->lookup("common").dictionary();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->get("_client_type").int64Value(), 1);
    EXPECT_EQ(common->get("_client_version").stringOr(), "6.8.0.1");
    // Just the length is checked here. Whether the sign is right is decided by the peer, which
    // uses the suffix given to serve(); a wrong one would give an "error" event instead of
    // "parsed".
    EXPECT_EQ(common->get("sign").stringOr().size(), 32u);

    auto item = std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->items->count(), 2u);
    auto first = (*item->items)[0].objectAs<ZQCPBCellItem>();
    ASSERT_TRUE(first && first->authorInfo);
    EXPECT_EQ(first->authorInfo->uNameShow, "楼主");
    ASSERT_EQ(item->userListArray->count(), 2u);
    // The reply lists user 7 and then user 8, so index 1 also shows that the order of the list is
    // kept.
    EXPECT_EQ((*item->userListArray)[1].objectAs<ZQCUserItem>()->uID, "8");
    ASSERT_TRUE(item->favorInfo);
    EXPECT_EQ(item->favorInfo->favorerCount, base::Number(3));
}

// Takes one reply text along two ways: through the peer, the protobuf message and the command's
// transform, and directly into initWithData. A property that is mapped differently in the two
// shows up as a difference between the items.
TEST_F(WireOverPeerTest, JsonAndProtobufRepliesOfTheSameDataGiveEqualItems) {
    serve("/c/f/pb/page", kThreadPage, kThreadPageReply);
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}}));
    auto fromProtobuf = std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    ASSERT_TRUE(fromProtobuf);
    // The item maps what lies inside "data", so the envelope with "error" is taken off by hand
    // here. On the protobuf side this happens before the item reaches the model.
    auto json = zqtest::jsonDictionary(kThreadPageReply)->get("data");
    auto fromJson = ZQCBaseItem::initWithData<ZQCPBListItem>(json);

    // Flattens the users to "id:name" strings, here "7:楼主" and "8:路人", so that one comparison
    // covers number, order and values. A missing id or name becomes empty text and still shows as
    // a difference if the other side has it.
    auto users = [](const ZQCPBListItem& item) {
        std::vector<std::string> out;
        for (size_t i = 0; i < item.userListArray->count(); ++i) {
            auto user = (*item.userListArray)[i].objectAs<ZQCUserItem>();
            out.push_back(user->uID.value_or("") + ":" + user->uNameShow.value_or(""));
        }
        return out;
    };
    EXPECT_EQ(users(*fromProtobuf), users(*fromJson));
    EXPECT_EQ(fromProtobuf->items->count(), fromJson->items->count());
    EXPECT_EQ(fromProtobuf->favorInfo->favorerCount, fromJson->favorInfo->favorerCount);
    EXPECT_EQ(fromProtobuf->favorInfo->favoredByMyself, fromJson->favorInfo->favoredByMyself);
    EXPECT_EQ(fromProtobuf->favorInfo->favorerIdList->count(), fromJson->favorInfo->favorerIdList->count());
    EXPECT_EQ((*fromProtobuf->favorInfo->favorerIdList)[0], (*fromJson->favorInfo->favorerIdList)[0]);
}

TEST_F(WireOverPeerTest, ForumPageCallCarriesItsRequestAndFillsTheForumPageItem) {
    // The second thread has an "author_id" but no author record, so its author's name can only be
    // found through "user_list". "thread_id_list" has one id more than there are threads, which
    // keeps the id list and the thread list apart in the checks.
    serve("/c/f/frs/page", kForumPage, R"({
        "error": {"errorno": 0},
        "data": {
            "forum": {"id": "5", "name": "天气", "top_notice": {"title": "公告"}},
            "page": {"current_page": 1, "has_more": 1},
            "anti": {"zqs": "z-token", "ifpost": 1},
            "user": {"id": "42", "is_manager": 1},
            "thread_list": [
                {"id": "9000000001", "title": "第一", "author_id": "1", "author": {"id": "1", "name_show": "甲"},
                 "media": [{"type": 3, "big_pic": "http://img.example.com/1.jpg", "width": 640}]},
                {"id": "9000000002", "title": "第二", "author_id": "2"}
            ],
            "thread_id_list": ["9000000001", "9000000002", "9000000003"],
            "user_list": [{"id": "1", "name_show": "甲"}, {"id": "2", "name_show": "乙"}]
        }
    })");
    auto model = load("/c/f/frs/page", kForumPage,
                      dict({{"kw", "天气"},
                            {"pn", "1"},
                            {"rn", "60"},
                            {"rn_need", "30"},
                            {"with_group", "1"},
                            {"scr_w", "640"},
                            {"scr_h", "960"},
                            {"q_type", "100"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));

    // What the service read: the payload by field type, and the signed
    // common block.
    const base::Value received = seen_->request();
    auto request = received.dictionary();
    ASSERT_TRUE(request);
    auto data = request->lookup("data").dictionary();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("kw").stringOr(), "天气");
    // The parameters were passed as text, so finding numbers here proves the conversion by field
    // type. The field name is added to the message because all seven share this line.
    for (const char* field : {"pn", "rn", "rn_need", "with_group", "scr_w", "scr_h", "q_type"})
        EXPECT_TRUE(data->get(field).isNumber()) << field;
    EXPECT_EQ(data->get("rn").int64Value(), 60);
    EXPECT_EQ(data->get("rn_need").int64Value(), 30);
    EXPECT_EQ(data->get("q_type").int64Value(), 100);
    auto common = data->lookup("common").dictionary();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->get("_client_type").int64Value(), 1);
    EXPECT_EQ(common->get("sign").stringOr().size(), 32u);

    // The forum page's own item, as the command's registered transform makes it.
    auto item = std::dynamic_pointer_cast<ZQCFrsDataListItem>(model->parsed);
    ASSERT_TRUE(item);
    // These three are read through pointers below, so the test has to stop here if one was not
    // filled.
    ASSERT_TRUE(item->barInfo && item->page && item->topNotice);
    EXPECT_EQ(item->barInfo->barId, "5");
    EXPECT_EQ(item->barInfo->barName, "天气");
    EXPECT_EQ(item->topNotice->title, "公告");
    // The item's mapping decides the form of a value, not the reply: "current_page" is the number
    // 1 in the reply and the text "1" in the item, while "is_manager" further down stays a number.
    EXPECT_EQ(item->page->currentPage, "1");
    EXPECT_EQ(item->page->hasMore, "1");
    EXPECT_EQ(item->zqs, "z-token");
    EXPECT_EQ(item->ifpost, "1");
    EXPECT_EQ(item->uid, "42");
    EXPECT_EQ(item->isManager, base::Number(1));
    ASSERT_EQ(item->threadList->count(), 2u);
    auto first = (*item->threadList)[0].objectAs<ZQCFrsDataItem>();
    auto second = (*item->threadList)[1].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tID, "9000000001");
    EXPECT_EQ(first->tTitle, "第一");
    ASSERT_EQ(first->pMedia->count(), 1u);
    EXPECT_EQ((*first->pMedia)[0].objectAs<ZQCFrsMediaItem>()->width, "640");
    // Every thread's author comes from the one user map of the page.
    EXPECT_EQ(first->userInfoMap, item->userInfoMap);
    // Both threads must refer to the page's own map and not to a copy of their own, which is what
    // lets a thread find an author that its record leaves out.
    EXPECT_EQ(second->userInfoMap, item->userInfoMap);
    ASSERT_TRUE(first->authorInfo && second->authorInfo);
    EXPECT_EQ(first->authorInfo->uNameShow, "甲");
    EXPECT_EQ(second->authorInfo->uNameShow, "乙") << "a thread without an author record finds it in the map";
    // The extra rule of the forum page: the ids as text.
    EXPECT_EQ(item->mappingRuleWithKey("threadIdList"), ZQCValueClassNames::kString);
    // Three ids against two threads: the list comes from "thread_id_list" as given and is not
    // reduced to the threads that are already loaded.
    ASSERT_EQ(item->threadIdList->count(), 3u);
    EXPECT_EQ((*item->threadIdList)[2].stringOr(), "9000000003");
    EXPECT_EQ(item->userListArray->count(), 2u);
}

// The command fills the same item class as the forum page from a much smaller reply. The test
// therefore checks what is filled and also that the rest of the item stays unset.
TEST_F(WireOverPeerTest, MoreThreadsCallFillsOnlyTheThreadsAndTheirUsers) {
    serve("/c/f/frs/threadlist", kMoreThreads, R"({
        "error": {"errorno": 0},
        "data": {"thread_list": [{"id": "9000000003", "title": "第三", "author_id": "3"}],
                 "user_list": [{"id": "3", "name_show": "丙"}]}
    })");
    // The request names two threads and the reply holds one of them, so the count of 1 checked
    // below shows that the list follows the reply and not the request.
    auto model = load("/c/f/frs/threadlist", kMoreThreads,
                      dict({{"thread_ids", "9000000003,9000000004"}, {"forum_id", "5"}, {"need_abstract", "1"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
    const base::Value received = seen_->request();
    auto data = received.dictionary()->lookup("data").dictionary();
    ASSERT_TRUE(data);
    // The ids travel as a single comma-separated text, not as a list.
    EXPECT_EQ(data->get("thread_ids").stringOr(), "9000000003,9000000004");
    EXPECT_EQ(data->get("forum_id").stringOr(), "5") << "a uint64 in protobuf's JSON form is text";
    EXPECT_EQ(data->get("need_abstract").int64Value(), 1);
    EXPECT_TRUE(data->lookup("common").dictionary());

    auto item = std::dynamic_pointer_cast<ZQCFrsDataListItem>(model->parsed);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->threadList->count(), 1u);
    auto thread = (*item->threadList)[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(thread && thread->authorInfo);
    EXPECT_EQ(thread->authorInfo->uNameShow, "丙");
    EXPECT_EQ(item->userListArray->count(), 1u);
    // The more-threads reply has nothing else, and no extra rule.
    EXPECT_FALSE(item->barInfo);
    // An unset part has to stay unset here. If the transform made an empty page item or an empty
    // id list, code that tests for their presence could not tell this reply from a full forum
    // page.
    EXPECT_FALSE(item->page);
    EXPECT_FALSE(item->zqs);
    EXPECT_FALSE(item->threadIdList);
    // The same class answered with kString after the forum page command, so the rule comes with
    // the command and not with the class.
    EXPECT_FALSE(item->mappingRuleWithKey("threadIdList"));
}

// For each command, turns a JSON reply into message bytes, lets the registered transform read them
// and compares the resulting item as a plain tree. No request, sign or server is involved, so a
// failure here points at the reply side.
TEST(ForumReplyCommands, RepliesOfTheForumCommandsDecodeIntoTheirResultItems) {
    struct Case {
        int32_t cmd;
        const char* reply; // the JSON form the peer turns into the reply message
        // States what the item must hold, not all that it holds: the first case lists just "uID"
        // for its user although the reply names that user too. A null stands for a property that
        // the reply gives nothing for, such as "barInfo" for 301002.
        const char* expected;
    };
    // In the first case the page sets only "total_page", yet "hasMore" is expected as "0", because
    // an unset number in a protobuf message reads as zero. In 303011 two similar lists must not be
    // mixed up: "new_recommend" becomes recommendforumArr and "recommend_forum_info" becomes
    // interestForumArr. In 303021 the forum's "slogan" ends up as "title".
    static const Case kCases[] = {
        {301001,
         R"({"data": {"forum": {"id": 5, "name": "天气"}, "page": {"total_page": 3},
                      "thread_list": [{"id": 11, "title": "t", "author_id": 7, "zan": {"num": 2, "liker_id": [7]}}],
                      "thread_id_list": [12], "user_list": [{"id": 7, "name_show": "甲"}]}})",
         R"({"@class": "ZQCFrsDataListItem", "barInfo": {"@class": "ZQCFrsBarInfo", "barId": "5", "barName": "天气"},
             "page": {"totalPage": "3", "hasMore": "0"},
             "threadList": [{"@class": "ZQCFrsDataItem", "tID": "11", "tTitle": "t", "uIdAuthor": "7",
                             "authorInfo": {"@class": "ZQCUserItem", "uNameShow": "甲"},
                             "favorInfo": {"favorerCount": 2, "favorerIdList": ["7"]}}],
             "threadIdList": ["12"], "userListArray": [{"uID": "7"}]})"},
        {303040, R"({"data": {"is_mute": "1"}})", R"({"@class": "ZQCUserMuteCheckIDL", "isMute": "1"})"},
        {301002,
         R"({"data": {"thread_list": [{"id": 13, "author_id": 8}], "user_list": [{"id": 8, "name_show": "乙"}]}})",
         R"({"@class": "ZQCFrsDataListItem", "barInfo": null, "threadIdList": null,
             "threadList": [{"tID": "13", "authorInfo": {"uNameShow": "乙"}}], "userListArray": [{"uID": "8"}]})"},
        {303011,
         R"({"data": {"like_forum": [{"forum_id": 5, "forum_name": "天气", "avatar": "a", "is_sign": 1, "level_id": 3}],
                      "banner": [{"link": "l", "pic_url": "p", "title": "b"}],
                      "new_recommend": [{"forum_id": 6, "forum_name": "n", "member_count": 9, "avatar": "v"}],
                      "is_login": 1, "msign_valid": 1, "msign_text": "m", "msign_level": 7, "time": 8, "is_mem": 2,
                      "recommend_forum_info": [{"forum_id": 9, "forum_name": "r", "member_count": 4}]}})",
         R"({"@class": "ZQCBarSquareItem", "time": 8, "isLogin": "1", "signTogetherIsValidate": "1",
             "signTogetherUnvalidateToast": "m", "signTogetherRestrictLevel": "7", "isMember": "2",
             "likeForums": [{"@class": "ZQCLikeForumItem", "forumId": "5", "forumName": "天气", "barImage": "a",
                             "signFlag": "1", "levelId": "3"}],
             "banner": [{"@class": "ZQCFavoriteForumBannerItem", "picUrl": "p", "link": "l", "title": "b"}],
             "recommendforumArr": [{"@class": "ZQCNewUserRecommendForumsItem", "forumId": "6", "barName": "n",
                                    "barIconUrl": "v"}],
             "interestForumArr": [{"@class": "ZQCForumItem", "forumID": "9", "forumName": "r", "memberCount": "4"}],
             "errorCode": null, "topics": null, "forumDir": null, "recommendBarItem": null})"},
        {303021,
         R"({"data": {"forum_info": {"forum_id": 9, "forum_name": "f", "avatar": "a", "member_count": 3,
                                     "thread_count": 4, "slogan": "s", "is_like": 1, "authen": "x"},
                      "thread_list": [{"tid": 21, "title": "t", "reply_num": 2, "last_time_int": 5}]}})",
         R"({"@class": "ZQCForumDetailItem",
             "barInfo": {"@class": "ZQCBarDetailBarInfo", "barId": "9", "barName": "f", "avatar": "a",
                         "member_num": "3", "thread_num": "4", "title": "s", "authen": "x"},
             "threadList": [{"@class": "ZQCBarDetailHotThread", "tid": "21", "title": "t"}]})"},
    };
    // Has to run before the loop asks the factory for transforms. None of the tested commands may
    // be in the list it returns.
    const auto pending = ZQCIDLTransformFactory::registerCommandTransforms();
    for (const Case& c : kCases) {
        // The cases share the same assertion lines, so the trace is what names the command in a
        // failure message. A failed ASSERT ends the whole test, and the cases after it do not run.
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(std::count(pending.begin(), pending.end(), c.cmd), 0);
        auto bytes = peer::ProtobufCommands::replyBytes(c.cmd, c.reply);
        ASSERT_TRUE(bytes);
        auto transform = ZQCIDLTransformFactory::createIDLTransFormWith(c.cmd);
        ASSERT_TRUE(transform);
        // The span only points into bytes. That is fine because bytes lives until the end of the
        // loop body, past both the parsing and the comparison.
        auto result =
            transform->getMessageWithData(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(result);
        // The transform returns a dictionary that holds the item under "data"; the item is turned
        // into a plain tree so that it can be matched against the expected JSON.
        wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(c.expected), "data");
    }
}

// A forum page reply that sets every field of the thread, forum and user
// records the forum page reads which the protobuf messages have, and the
// JSON-only ones (a thread's "anti", the forum's "fans" and "forum_botton",
// a featured class's "index").
constexpr const char* kForumPageData = R"({
    "forum": {"id": "81570", "name": "天气", "is_like": 1, "level_name": "L", "level_id": 3, "member_num": 1234,
              "thread_num": 10, "post_num": 20, "cur_score": 40, "levelup_score": 50, "album_open_photo_frs": 1,
              "avatar": "http://img.example.com/f.jpg", "has_postpre": 1, "has_game": 1, "game_url": "g",
              "game_name": "gn", "can_use_accelerate": 1, "accelerate_cotent": "x6",
              "top_notice": {"title": "公告", "title_link": "l", "author": "a", "id": 3},
              "good_classify": [{"class_id": 1, "class_name": "精品", "index": 0}],
              "badges": [{"badge_id": "1", "badge_url": "u", "webview": "w"}],
              "recommend_forum": [{"name": "r1", "avatar": "a1", "link": "l1", "st_param": "0"}],
              "banner_list": {"feed_forum": [{"forum_id": 5, "forum_name": "ff", "member_count": 9, "post_num": 8,
                                              "avatar": "v", "reason": "r", "pos": 2, "is_like": 0}]},
              "post_prefix": {"mode": 2, "text": "[a]", "type": "1"},
              "top_code": {"img_url": "i", "game_link": "g", "summary": "s", "code_link": "c", "get_type": 1,
                           "surplusgift": "9", "giftworth": 100},
              "news_info": {"news_link": "n", "summary": "s"},
              "fans": {"open": 1}, "forum_botton": {"is_blueV": 1}},
    "page": {"current_page": 1, "total_page": 3, "has_more": 1, "has_prev": 0},
    "anti": {"zqs": "token", "ifpost": 1, "forbid_info": "no", "ifvoice": 1, "voice_message": "quiet"},
    "user": {"id": "42", "is_manager": 1, "is_mem": 2, "bimg_url": "b", "ios_bimg_format": "f",
             "bimg_end_time": 1500000000, "is_select_tail": 1},
    "thread_list": [
        {"id": "9000000001", "title": "周末的路线", "reply_num": 12, "last_time_int": 1400000000, "is_top": 1,
         "is_membertop": 0, "is_good": 1, "is_livepost": 0, "is_activity": 1, "is_ntitle": 0, "timeline": 5,
         "fid": "81570", "fname": "天气", "author_id": "7", "first_post_id": "8001", "hot_weight": 3,
         "author": {"id": "7", "name_show": "甲",
                    "iconinfo": [{"name": "vip", "icon": "http://img.example.com/vip.png", "url": "u"}],
                    "zshow_icon": [{"icon": "z", "name": "会员", "url": "zu"}]},
         "abstract": [{"type": 0, "text": "四个小时"}, {"type": 1, "text": "路线图", "link": "http://example.com/r"}],
         "media": [{"type": 3, "small_pic": "http://img.example.com/s.jpg", "big_pic": "http://img.example.com/b.jpg",
                    "src_pic": "http://img.example.com/o.jpg", "width": 1080, "height": 720}],
         "media_num": [{"pic": "1"}],
         "voice_info": [{"type": 1, "during_time": 10, "voice_md5": "m"}],
         "zan": {"num": 2, "is_liked": 1, "liker_id": ["7", "8"],
                 "liker_list": [{"id": "8", "name_show": "乙", "portrait": "p8", "user_type": 1, "is_verify": 0}]},
         "location": {"lat": "31.2", "lng": "121.5", "name": "湖边", "sn": "s"},
         "act_info": [{"activity_type": 1, "status": 2, "begin_time": 1, "end_time": 2, "url": "u", "total_num": 3}],
         "post_list": [{"id": "8002", "author_id": "8", "abstract": [{"type": 0, "text": "楼层"}]}],
         "anti": {"ifpost": 1}},
        {"id": "9000000002", "title": "第二", "author_id": "8"}
    ],
    "thread_id_list": ["9000000003", "9000000004"],
    "is_new_url": 1,
    "fortune_bag": 1,
    "fortune_desc": "bag",
    "user_list": [
        {"id": "7", "name": "user_7", "name_show": "甲", "portrait": "p7", "type": 2, "level_id": 5, "is_bawu": 1,
         "bawu_type": "manager", "gender": 1, "sex": 1, "fans_num": 3, "concern_num": 4, "my_like_num": 5,
         "has_concerned": 1, "intro": "hi", "is_verify": 1, "is_mem": 1, "post_num": 6, "zq_age": "2.5",
         "is_friend": 0, "is_guanfang": 0, "iconinfo": [{"name": "vip", "icon": "http://img.example.com/vip.png"}]},
        {"id": "8", "name_show": "乙", "portrait": "p8"}
    ],
    "frs_tab_info": [{"tab_id": 1, "tab_type": 0, "tab_name": "看贴", "tab_url": "t"}],
    "activityhead": {"activity_title": "act", "head_imgs": [{"img_url": "i", "pc_url": "p", "title": "t"}]},
    "gcon_account": {"has_account": 1, "menu_name": "m"}
})";

// Properties only a JSON reply fills: the messages have no field on their path.
const std::set<std::string>& jsonOnlyProperties() {
    // Entries have the form "class.property" with the item's names, not the reply's: a thread's
    // "anti" is listed as ZQCFrsDataItem.tAntiStat. An entry merely allows the property to be
    // missing from the protobuf fill. If both fills have it, it is compared like any other.
    static const std::set<std::string> names = {"ZQCFrsDataItem.tAntiStat", "ZQCFrsBarInfo.fans",
                                                "ZQCFrsBarInfo.isBlueV", "ZQCFrsGoodClassifyItem.index"};
    return names;
}

// What a protobuf fill gives a field the reply did not set.
bool isProtobufDefault(const base::Value& value) {
    // Number fields that are mapped to text properties arrive as "0", so that counts as a default
    // just as empty text does.
    if (auto text = value.string())
        return text->empty() || *text == "0";
    if (value.isNumber())
        return value.doubleValue() == 0;
    if (auto array = value.array())
        return array->count() == 0;
    // A nested item or dictionary is not accepted as a default, even if all its own values are
    // zero. An unset sub-message must therefore not leave an item behind in the protobuf fill.
    return false;
}

// Both fills agree on every value the JSON reply gave, leave out alike
// what it did not give (a protobuf fill may hold the defaults of unset
// fields there), and differ only by the JSON-only properties.
void expectSameFill(const base::Value& fromJson, const base::Value& fromProtobuf, const std::string& at) {
    // Walks two plain trees together: dictionaries by key, arrays by index, anything else by
    // equality. The two sides are not interchangeable, since the JSON tree sets what must be there
    // and the protobuf tree may have extra defaults. The path in "at" grows with each step, for
    // example "threadList/0/authorInfo", and locates a difference.
    auto json = fromJson.dictionary();
    auto protobuf = fromProtobuf.dictionary();
    if (json && protobuf) {
        // A plain dictionary without "@class" gives an empty owner, which matches no entry of
        // jsonOnlyProperties(), so a key missing from its protobuf side is a failure.
        const std::string owner = json->get("@class").stringOr();
        for (const auto& key : json->keys()) {
            if (protobuf->contains(key)) {
                expectSameFill(json->get(key), protobuf->get(key), at + "/" + key);
            } else {
                EXPECT_TRUE(jsonOnlyProperties().contains(owner + "." + key)) << at << "/" << key;
            }
        }
        for (const auto& key : protobuf->keys()) {
            // The second thread of the forum page has no "reply_num", for instance. The protobuf
            // fill may hold a zero for it, but any other value would have come from nowhere in the
            // reply and fails.
            if (!json->contains(key)) {
                EXPECT_TRUE(isProtobufDefault(protobuf->get(key)))
                    << at << "/" << key << ": " << protobuf->get(key).description();
            }
        }
        return;
    }
    auto jsonArray = fromJson.array();
    auto protobufArray = fromProtobuf.array();
    if (jsonArray && protobufArray) {
        // Must stop before the loop, which would otherwise index past the end of a shorter
        // protobuf array. The ASSERT leaves just this call, so the caller goes on with the
        // remaining keys.
        ASSERT_EQ(jsonArray->count(), protobufArray->count()) << at;
        for (size_t i = 0; i < jsonArray->count(); ++i)
            expectSameFill((*jsonArray)[i], (*protobufArray)[i], at + "/" + std::to_string(i));
        return;
    }
    // Also reached when the two sides differ in kind, such as a dictionary against an array, which
    // is then reported as unequal. Class names are compared here as well, since "@class" is one of
    // the keys walked above.
    EXPECT_EQ(fromJson, fromProtobuf) << at;
}

TEST_F(WireOverPeerTest, JsonAndProtobufFormsOfOneForumPageGiveEqualItems) {
    // kForumPageData is just the content of "data". The peer needs the whole reply, so the
    // envelope is put around it here, while initWithData below takes the text as it is.
    serve("/c/f/frs/page", kForumPage, std::string(R"({"error": {"errorno": 0}, "data": )") + kForumPageData + "}");
    auto model = load("/c/f/frs/page", kForumPage, dict({{"kw", "天气"}}));
    auto fromProtobuf = std::dynamic_pointer_cast<ZQCFrsDataListItem>(model->parsed);
    ASSERT_TRUE(fromProtobuf);
    auto fromJson = ZQCBaseItem::initWithData<ZQCFrsDataListItem>(zqtest::json(kForumPageData));
    ASSERT_TRUE(fromJson);

    // The parts the two forms share: the threads (with the authors the user
    // map gave them), the forum, the users and the map itself.
    ASSERT_EQ(fromJson->threadList->count(), 2u);
    // The first thread has an author record of its own and the second has not. For both,
    // authorInfo must be what the page's map holds under the thread's uIdAuthor.
    for (size_t i = 0; i < 2; ++i) {
        auto json = (*fromJson->threadList)[i].objectAs<ZQCFrsDataItem>();
        auto protobuf = (*fromProtobuf->threadList)[i].objectAs<ZQCFrsDataItem>();
        ASSERT_TRUE(json && json->authorInfo && protobuf && protobuf->authorInfo) << i;
        EXPECT_EQ(protobuf->authorInfo,
                  fromProtobuf->userInfoMap->lookup(*protobuf->uIdAuthor).objectAs<ZQCUserItem>());
        expectSameFill(zqtest::plainTree(base::Value(json->authorInfo)),
                       zqtest::plainTree(base::Value(protobuf->authorInfo)), "author " + std::to_string(i));
    }
    EXPECT_EQ((*fromProtobuf->threadList)[1].objectAs<ZQCFrsDataItem>()->authorInfo->uNameShow, "乙");
    expectSameFill(zqtest::plainTree(base::Value(fromJson->threadList)),
                   zqtest::plainTree(base::Value(fromProtobuf->threadList)), "threadList");
    expectSameFill(zqtest::plainTree(base::Value(fromJson->barInfo)),
                   zqtest::plainTree(base::Value(fromProtobuf->barInfo)), "barInfo");
    expectSameFill(zqtest::plainTree(base::Value(fromJson->userListArray)),
                   zqtest::plainTree(base::Value(fromProtobuf->userListArray)), "userListArray");
    expectSameFill(zqtest::plainTree(base::Value(fromJson->userInfoMap)),
                   zqtest::plainTree(base::Value(fromProtobuf->userInfoMap)), "userInfoMap");
    // And the rest of the page, the ids aside: JSON keeps them as the reply
    // gives them, which here is text too.
    expectSameFill(zqtest::plainTree(base::Value(fromJson)), zqtest::plainTree(base::Value(fromProtobuf)), "page");
}

TEST_F(WireOverPeerTest, ACommandSignedWithAnotherSecretIsRefused) {
    // The peer checks the sign with a suffix other than the one the client signs with, so the
    // command is refused although path, number and parameters are the same as in the tests that
    // succeed.
    serve("/c/f/pb/page", kThreadPage, kThreadPageReply, "another-secret");
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}}));
    // The refusal replaces "parsed" by "error", but "completion" still follows, so a caller
    // waiting for the end of the load is released in both cases.
    EXPECT_EQ(model->events, (std::vector<std::string>{"error", "completion"}));
    ASSERT_TRUE(model->error());
    // The prepared reply has errorno 0 and no message, so this number and text can only stem from
    // the refusal.
    EXPECT_EQ(model->error()->userInfoValue("errno").int64Value(), 110003);
    EXPECT_EQ(model->error()->userInfoValue("errmsg").stringOr(), "签名错误");
}

TEST_F(WireOverPeerTest, PathFixturesAnswerCommandsWithTheirReplyMessage) {
    // A service whose replies are the JSON fixtures of their paths.
    zqtest::TempFolder folder;
    // The file's place follows from the request: the path /c/u/user/getuserinfo below "forum",
    // with ".json" added.
    zqtest::writeFile(folder.path() / "forum/c/u/user/getuserinfo.json",
                      R"({"error": {"errorno": 0}, "data": {"user": {"id": "7", "name_show": "甲", "passwd": "PW"}},
                          "server_time": 1})");
    // Declared after the temporary folder and therefore destroyed before it, so the fixture files
    // outlast the server that reads them.
    peer::Server service;
    peer::Options options;
    options.fixtureFolder = folder.path().string();
    ASSERT_TRUE(service.start(options).ok());
    peer::ForumApi::install(service, kSignSuffix);
    // Points the client at this service instead of the fixture's server_. It has to come after
    // start(), as the base URL belongs to the running service, and before load(), which would
    // otherwise go to the wrong server.
    ZQCServerConfig::setCurrent(base::Value(
        dict({{ZQCServerConfig::kForumServerKey, service.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}})));

    // No serve() call precedes this load: the reply comes from the file, and seen_ records
    // nothing.
    auto model = load("/c/u/user/getuserinfo", 303024, dict({{"uid", "7"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
    auto item = std::dynamic_pointer_cast<ZQCGetUserInfoIDL>(model->parsed);
    ASSERT_TRUE(item && item->user);
    EXPECT_EQ(item->user->uID, "7");
    EXPECT_EQ(item->user->uNameShow, "甲");
    service.stop();
}

} // namespace
