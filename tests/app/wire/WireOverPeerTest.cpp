#include "app/request/ModelTestSupport.h"
#include "app/request/ServerAPIFixture.h"

#include "app/items/ZQCGetUserInfoIDL.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCValueClassNames.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/Json.h"

#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using zqtest::dict;
using zqtest::RecordingModel;

constexpr int32_t kForumPage = 301001;
constexpr int32_t kThreadPage = 302001;

// A forum page reply item of the tests' own, over the real messages.
class WireForumThreadItem : public ZQCBaseItem {
public:
    std::optional<std::string> tid;
    std::optional<std::string> title;
    std::optional<std::string> authorName;
    std::shared_ptr<base::Array> pictures;

    BASE_MAPPING_RULES({
        {"tid", "id"},
        {"title", "title"},
        {"authorName", "author/name_show"},
        {"pictures", "media"},
    })
    BASE_OBJECT(WireForumThreadItem, ZQCBaseItem, tid, title, authorName, pictures)
};

class WireForumPageItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> currentPage;
    std::optional<base::Number> hasMore;
    std::optional<std::string> forumName;
    std::shared_ptr<base::Array> threads;
    std::shared_ptr<base::Array> threadIdList;
    std::shared_ptr<base::Array> users;

    void setOtherConfig() override { addMappingRuleArrayProperty("threadIdList", ZQCValueClassNames::kString); }

    BASE_MAPPING_RULES({
        {"currentPage", "page/current_page"},
        {"hasMore", "page/has_more"},
        {"forumName", "forum/name"},
        {"threads", "thread_list", &WireForumThreadItem::staticClassInfo},
        {"threadIdList", "thread_id_list"},
        {"users", "user_list", &ZQCUserItem::staticClassInfo},
    })
    BASE_OBJECT(WireForumPageItem, ZQCIMBaseMessageItem, currentPage, hasMore, forumName, threads, threadIdList, users)
};

// What the peer decoded of the last command it served.
struct Seen {
    std::mutex mutex;
    std::optional<peer::ProtobufCommands::Decoded> decoded;

    base::Value request() {
        std::lock_guard lock(mutex);
        return decoded ? base::Json::parse(decoded->json) : base::Value();
    }
};

class WireOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        base::ClassRegistry::add<WireForumThreadItem, WireForumPageItem>();
    }

    // Serves `cmd` on `path` with the reply `json`, checking the sign with
    // `suffix`.
    void serve(const std::string& path, int32_t cmd, std::string json, std::string suffix = kSignSuffix) {
        server_.route(
            path, cmd,
            peer::ProtobufCommands::serve(suffix, [seen = seen_, json](const peer::ProtobufCommands::Decoded& d) {
                std::lock_guard lock(seen->mutex);
                seen->decoded = d;
                return json;
            }));
    }

    // Loads the command long connection first; the message centre sends it
    // over HTTP with its protobuf body.
    std::shared_ptr<RecordingModel> load(const std::string& path, int32_t cmd,
                                         std::shared_ptr<base::Dictionary> params) {
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(std::move(params));
        model->setRequestCMD(cmd);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        EXPECT_TRUE(runUntil([&] { return !model->events.empty(); }));
        return model;
    }

    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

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
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}, {"pn", "1"}, {"rn", "20"}, {"r", "0"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));

    // What the service read: the payload by field type, and the common block.
    auto request = seen_->request().dictionary();
    ASSERT_TRUE(request);
    auto data = request->get("data").dictionary();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("kz").stringOr(), "99") << "an int64 in protobuf's JSON form is text";
    EXPECT_EQ(data->get("pn").int64Value(), 1);
    EXPECT_EQ(data->get("rn").int64Value(), 20);
    auto common = data->get("common").dictionary();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->get("_client_type").int64Value(), 1);
    EXPECT_EQ(common->get("_client_version").stringOr(), "6.8.0.1");
    EXPECT_EQ(common->get("sign").stringOr().size(), 32u);

    auto item = std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->items->count(), 2u);
    auto first = (*item->items)[0].objectAs<ZQCPBCellItem>();
    ASSERT_TRUE(first && first->authorInfo);
    EXPECT_EQ(first->authorInfo->uNameShow, "楼主");
    ASSERT_EQ(item->userListArray->count(), 2u);
    EXPECT_EQ((*item->userListArray)[1].objectAs<ZQCUserItem>()->uID, "8");
    ASSERT_TRUE(item->favorInfo);
    EXPECT_EQ(item->favorInfo->favorerCount, base::Number(3));
}

TEST_F(WireOverPeerTest, JsonAndProtobufRepliesOfTheSameDataGiveEqualItems) {
    serve("/c/f/pb/page", kThreadPage, kThreadPageReply);
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}}));
    auto fromProtobuf = std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    ASSERT_TRUE(fromProtobuf);
    auto json = base::Json::parse(kThreadPageReply).dictionary()->get("data");
    auto fromJson = ZQCBaseItem::initWithData<ZQCPBListItem>(json);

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

TEST_F(WireOverPeerTest, ForumPageRequestAndReplyFillTheForumPageItem) {
    // The forum page's row with this branch's own forum page item.
    ZQCIDLBaseTransform::Row row;
    row.request = ZQCWireSchema::shared().findMessage("zqclient.FrsPage.FrsPageReqIdl");
    row.reply = ZQCWireSchema::shared().findMessage("zqclient.FrsPage.FrsPageResIdl");
    row.itemClass = &WireForumPageItem::staticClassInfo();
    row.variant = ZQCIDLBaseTransform::Variant::ExtraRule;
    row.name = "ZQCIDLFrsPageTrans";
    ASSERT_TRUE(row.request && row.reply);
    apptest::TransformOverride forumPage(
        kForumPage, [row] { return std::make_shared<ZQCIDLBaseTransform>(ZQCWireSchema::shared(), row); });
    serve("/c/f/frs/page", kForumPage, R"({
        "error": {"errorno": 0},
        "data": {
            "forum": {"id": "5", "name": "天气"},
            "page": {"current_page": 1, "has_more": 1},
            "anti": {"zqs": "z-token"},
            "thread_list": [
                {"id": "9000000001", "title": "第一", "author": {"name_show": "甲"},
                 "media": [{"type": 3, "big_pic": "http://img.example.com/1.jpg", "width": 640}]},
                {"id": "9000000002", "title": "第二"}
            ],
            "thread_id_list": ["9000000001", "9000000002", "9000000003"],
            "user_list": [{"id": "1", "name_show": "甲"}]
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
    auto data = seen_->request().dictionary()->get("data").dictionary();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("kw").stringOr(), "天气");
    EXPECT_EQ(data->get("rn_need").int64Value(), 30);
    EXPECT_TRUE(data->get("common").dictionary());

    auto item = std::dynamic_pointer_cast<WireForumPageItem>(model->parsed);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->currentPage, "1");
    EXPECT_EQ(item->hasMore, base::Number(1));
    EXPECT_EQ(item->forumName, "天气");
    ASSERT_EQ(item->threads->count(), 2u);
    auto first = (*item->threads)[0].objectAs<WireForumThreadItem>();
    EXPECT_EQ(first->tid, "9000000001");
    EXPECT_EQ(first->authorName, "甲");
    ASSERT_EQ(first->pictures->count(), 1u);
    EXPECT_EQ((*first->pictures)[0].dictionary()->get("width").stringOr(), "640");
    EXPECT_FALSE((*item->threads)[1].objectAs<WireForumThreadItem>()->authorName) << "a path through an absent author";
    ASSERT_EQ(item->threadIdList->count(), 3u);
    EXPECT_EQ((*item->threadIdList)[2].stringOr(), "9000000003");
    ASSERT_EQ(item->users->count(), 1u);
}

TEST_F(WireOverPeerTest, ACommandSignedWithAnotherSecretIsRefused) {
    serve("/c/f/pb/page", kThreadPage, kThreadPageReply, "another-secret");
    auto model = load("/c/f/pb/page", kThreadPage, dict({{"kz", "99"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"error", "completion"}));
    ASSERT_TRUE(model->error());
    EXPECT_EQ(model->error()->userInfoValue("errno").int64Value(), 110003);
    EXPECT_EQ(model->error()->userInfoValue("errmsg").stringOr(), "签名错误");
}

TEST_F(WireOverPeerTest, PathFixturesAnswerCommandsWithTheirReplyMessage) {
    // A service whose replies are the JSON fixtures of their paths.
    zqtest::TempFolder folder;
    zqtest::writeFile(folder.path() / "forum/c/u/user/getuserinfo.json",
                      R"({"error": {"errorno": 0}, "data": {"user": {"id": "7", "name_show": "甲", "passwd": "PW"}},
                          "server_time": 1})");
    peer::Server service;
    peer::Options options;
    options.fixtureFolder = folder.path().string();
    ASSERT_TRUE(service.start(options).ok());
    peer::ForumApi::install(service, kSignSuffix);
    ZQCServerConfig::setCurrent(base::Value(
        dict({{ZQCServerConfig::kForumServerKey, service.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}})));

    auto model = load("/c/u/user/getuserinfo", 303024, dict({{"uid", "7"}}));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
    auto item = std::dynamic_pointer_cast<ZQCGetUserInfoIDL>(model->parsed);
    ASSERT_TRUE(item && item->user);
    EXPECT_EQ(item->user->uID, "7");
    EXPECT_EQ(item->user->uNameShow, "甲");
    service.stop();
}

} // namespace
