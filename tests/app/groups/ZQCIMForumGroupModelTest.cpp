/*
 * Tests the model that loads a forum's groups page by page, keeps a list for each group type and
 * caches first pages. Most tests use a subclass whose send posts the encoded request to a test
 * server at once but holds the answer in a queue. A test asks for a page, may look at the model
 * while it is still loading, and then calls deliver() to hand the answer over. The outcome is read
 * from the model's lists, from the requests it sent and from a recording delegate.
 */
#include "app/groups/ZQCIMForumGroupModel.h"

#include "app/items/ZQCIMErrorItem.h"
#include "app/support/AppTestHome.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "platform/base/StringNumbers.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"

#include "support/HttpPeerFixture.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

const std::string kSampleForumId = std::to_string(SampleForum::kForumId);

// The long connection as this build lacks it: each request is carried to
// the peer as the command's protobuf message, and its answer is handed to
// the model when the test says so, as the message centre would.
class PeerGroupModel : public ZQCIMForumGroupModel {
public:
    // The constructor is private, so make_shared cannot reach it and the object is created with
    // new.
    static std::shared_ptr<PeerGroupModel> create(net::HttpClient& client, std::string url) {
        auto model = std::shared_ptr<PeerGroupModel>(new PeerGroupModel(client, std::move(url)));
        return model;
    }

    // Hands over the answers that have come, in order.
    void deliver() {
        while (!answers_.empty()) {
            // The answer leaves the queue before it is handled, so a request sent during the
            // handling just adds another answer, which this same loop delivers.
            auto answer = answers_.front();
            answers_.pop_front();
            handleMessage(answer);
        }
    }

    // Holds each request passed to sendRequest, in order, including those whose send then fails.
    std::vector<std::shared_ptr<base::Dictionary>> sent;

protected:
    // Returns false when the request cannot be encoded, the server does not answer with status 200
    // or the reply cannot be decoded, and then queues nothing. A reply that carries a service
    // error still counts as sent, and its error arrives through deliver().
    bool sendRequest(const std::shared_ptr<base::Dictionary>& input) override {
        sent.push_back(input);
        // The IM queue's envelope: the request under "data".
        auto bytes = ZQCMsgDecodeAndEncode::encodeMsg(base::Dictionary::create({{"data", input}}), kCommand);
        if (!bytes)
            return false;
        net::HttpRequest request;
        request.url = url_;
        request.method = "POST";
        request.allowsPlainHttp = true;
        request.bodyFormat = net::HttpRequest::BodyFormat::Multipart;
        request.fileParts.push_back({"data", "file", "application/octet-stream", *bytes});
        auto reply = client_.startSynchronous(request);
        if (!reply.ok() || reply.value().head.statusCode != 200)
            return false;
        // The span below only points into this body, so reply has to stay alive until the decoding
        // is done.
        const auto& body = reply.value().body;
        auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(
            std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), kCommand);
        if (!decoded)
            return false;
        auto answer = std::make_shared<ZQCMessageData>();
        answer->messageType = static_cast<int32_t>(kCommand);
        answer->reqParm = base::Value(input);
        auto error = decoded->lookup("error").objectAs<ZQCIMErrorItem>();
        // A missing error number reads as 0, which means success. Number 300001, as scripted in a
        // test below, becomes an error with that code and the service's text under usermsg, and
        // the answer then has no rspItem.
        if (error && base::longLongValue(error->errorNum.value_or("0")) > 0) {
            answer->error = base::Error("com.example.im", base::longLongValue(*error->errorNum),
                                        base::Dictionary::create({{"usermsg", error->errorMsg.value_or("")}}));
        } else {
            answer->rspItem = decoded->lookup("data").objectAs<ZQCIMBaseMessageItem>();
        }
        answers_.push_back(answer);
        return true;
    }

private:
    PeerGroupModel(net::HttpClient& client, std::string url) : client_(client), url_(std::move(url)) {}

    // Held by reference, so the client must outlive the model.
    net::HttpClient& client_;
    std::string url_;
    std::deque<std::shared_ptr<ZQCMessageData>> answers_;
};

// Counts successes and keeps the failure messages as optionals, so a failure without text can be
// told from one with an empty text.
class RecordingGroupDelegate : public ZQCIMForumGroupModelDelegate {
public:
    void dataReturnSucess() override { ++successes; }
    void dataReturnFailtureWithError(const std::optional<std::string>& message) override {
        failures.push_back(message);
    }

    int successes = 0;
    std::vector<std::optional<std::string>> failures;
};

class ZQCIMForumGroupModelTest : public zqtest::HttpPeerFixture {
protected:
    // The base comes first because the installs need its server. The picture and media peers come
    // before the sample forum, which takes both by reference. The command transforms must be
    // registered before a model encodes its first request.
    void SetUp() override {
        zqtest::HttpPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, "0123456789abcd");
        SampleForum::install(server_, "0123456789abcd", *pictures_, *media_);
    }

    // Builds a model that is ready to ask for pages. Passing nullopt leaves the forum id unset.
    // All models made in one test share one delegate, so their successes and failures add up.
    std::shared_ptr<PeerGroupModel> model(std::optional<std::string> forum = kSampleForumId) {
        auto made = PeerGroupModel::create(*client_, server_.baseUrl() + SampleForum::kGroupsPath +
                                                         "?cmd=" + std::to_string(SampleForum::kGroupsCommand));
        auto item = std::make_shared<ZQCIMEnterForumGroupListItem>();
        item->forumID = std::move(forum);
        made->setEnterItem(item);
        made->setDelegate(delegate_);
        made->initFroumGroupOtherData();
        return made;
    }

    // A value that is not there reads as (none), which no test expects, so a missing field shows
    // up in the failure output.
    static std::string sentText(const std::shared_ptr<base::Dictionary>& input, const char* key) {
        return input->get(key).stringOr("(none)");
    }

    // A null list, or one without groups, gives no ids, so the size checks fail cleanly instead of
    // reading through a null pointer.
    static std::vector<std::string> groupIds(const std::shared_ptr<ZQCGroupListIDL>& list) {
        std::vector<std::string> ids;
        if (list && list->groupList) {
            for (const auto& group : *list->groupList)
                ids.push_back(group.objectAs<ZQCIMGroupListItem>()->groupID.value_or(""));
        }
        return ids;
    }

    // Polls for the entry, since it need not be in the cache yet when deliver() returns. The key
    // is built from the sample forum's id, so this works only for models of that forum.
    void waitForCache(ZQCIMForumGroupModel& model, int32_t type) {
        const auto key = ZQCIMForumGroupModel::cacheKey(kSampleForumId, type);
        ASSERT_TRUE(runUntil([&] { return !model.getItemsFromCache(key).isNothing(); })) << key;
    }

    zqtest::AppTestHome home_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<RecordingGroupDelegate> delegate_ = std::make_shared<RecordingGroupDelegate>();
};

TEST_F(ZQCIMForumGroupModelTest, PagesOfTheHotListMergeUntilAShortPage) {
    auto groups = model();
    groups->getFirstPageForumGroupListWithGroupType(2);
    EXPECT_TRUE(groups->isLoading());
    groups->deliver();
    EXPECT_FALSE(groups->isLoading());
    ASSERT_EQ(delegate_->successes, 1);
    // The general list is the same object as the list of the type last asked for, here the hot
    // groups of type 2.
    ASSERT_EQ(groups->groupListIDL(), groups->hotGroupIDL());
    EXPECT_EQ(groupIds(groups->groupListIDL()).size(), 50u);
    EXPECT_TRUE(groups->isHaveMoreData()) << "a full page of 50";
    ASSERT_TRUE(groups->groupListIDL()->groupPerm);
    EXPECT_EQ(groups->groupListIDL()->groupPerm->canCreateNormalGroup, "1");
    const auto* first = (*groups->groupListIDL()->groupList)[0].objectAs<ZQCIMGroupListItem>().get();
    EXPECT_EQ(first->forumID, kSampleForumId) << "the forum id, read as text";

    // 50 + 20 + 5 = the 75 hot groups; a further page asks again at 70.
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    // The second page brought 20 groups for the 20 asked, so there may be more.
    EXPECT_TRUE(groups->isHaveMoreData());
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    // The third page brought 5 of 20, and a short page ends the list.
    EXPECT_FALSE(groups->isHaveMoreData());
    EXPECT_EQ(groups->reqPage(), 2);
    // The model does not refuse to ask after the end. It repeats the last page instead, to pick up
    // groups added since.
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();

    ASSERT_EQ(groups->sent.size(), 4u);
    // The first page asks for 50 and later ones for 20, so page n starts at 50 + (n - 1) * 20:
    // page 1 at 50 and page 2 at 70. The fourth request repeats page 2.
    const std::vector<std::pair<std::string, std::string>> offsets = {
        {"0", "50"}, {"50", "20"}, {"70", "20"}, {"70", "20"}};
    for (size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sentText(groups->sent[i], "offset"), offsets[i].first);
        EXPECT_EQ(sentText(groups->sent[i], "rn"), offsets[i].second);
        EXPECT_EQ(sentText(groups->sent[i], "type"), "2");
        EXPECT_EQ(sentText(groups->sent[i], "forumId"), kSampleForumId);
        EXPECT_EQ(sentText(groups->sent[i], "width"), "140");
        EXPECT_EQ(sentText(groups->sent[i], "height"), "140");
    }
    const auto ids = groupIds(groups->hotGroupIDL());
    EXPECT_EQ(ids.size(), 75u) << "the repeated last page adds no group twice";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 75u);
    // The repeated page counts as a success, though it added nothing.
    EXPECT_EQ(delegate_->successes, 4);
    EXPECT_TRUE(delegate_->failures.empty());
}

TEST_F(ZQCIMForumGroupModelTest, FirstPagesAreCachedByTypeAndForum) {
    auto groups = model();
    // Nothing has been answered for this forum yet, so its list counts as stale.
    EXPECT_TRUE(groups->getForumGroupListIsNeedRefresh());
    // Type 2 is left out on purpose, so that the cache has a miss to show below.
    for (int32_t type : {1, 3}) {
        groups->getFirstPageForumGroupListWithGroupType(type);
        groups->deliver();
        waitForCache(*groups, type);
    }
    EXPECT_TRUE(runUntil([&] { return !groups->getForumGroupListIsNeedRefresh(); })) << "answered: fresh";
    // Type 3 was asked for last, so the general list is now the official one.
    EXPECT_EQ(groups->groupListIDL(), groups->officalGroupIDL());

    // This model sends nothing, so whatever it lists must come from the cache.
    auto reopened = model();
    EXPECT_TRUE(reopened->getFromCacheWithGroupType(1));
    EXPECT_EQ(reopened->currentType(), 1);
    EXPECT_EQ(groupIds(reopened->groupListIDL()), groupIds(groups->recommendGroupIDL()));
    EXPECT_TRUE(reopened->getFromCacheWithGroupType(3));
    EXPECT_EQ(groupIds(reopened->groupListIDL()).size(), 3u);
    EXPECT_FALSE(reopened->getFromCacheWithGroupType(2)) << "never loaded";
    // A miss also empties the general list, which still held type 3 a moment ago.
    EXPECT_FALSE(reopened->groupListIDL());
    EXPECT_FALSE(model(std::string("42"))->getFromCacheWithGroupType(1)) << "another forum";

    // Another screen marks the forum's groups stale.
    ZQCIMForumGroupModel::create()->setFrsGroupListRefreshWithForumId(std::string());
    // The call above passes an empty id and this one names the forum. The model that marks it has
    // no enter item of its own, so the mark has to travel by forum id and not by instance.
    ZQCIMForumGroupModel::create()->setFrsGroupListRefreshWithForumId(kSampleForumId);
    auto probe = model();
    // A third model sees the mark. It is polled for, as the stored state may take a moment to
    // arrive.
    EXPECT_TRUE(runUntil([&] { return probe->getForumGroupListIsNeedRefresh(); }));
}

TEST_F(ZQCIMForumGroupModelTest, RequestsWithoutAForumIdOrDuringAFirstPageFailWithoutText) {
    // The query's forum id is 32-bit: an id it cannot hold would be read as
    // the nearest limit, another forum's, so it asks for nothing either.
    const std::optional<std::string> kForums[] = {std::nullopt, "", "2147483648", "30000000000", "-1", "12a"};
    // Six ids that are missing, empty, too large, negative or not a number. 2147483648 is the
    // first value past the 32-bit limit.
    for (const auto& forum : kForums) {
        SCOPED_TRACE(forum.value_or("none"));
        auto groups = model(forum);
        groups->getFirstPageForumGroupListWithGroupType(1);
        groups->getNextForumGroupListDataWithGroupType(1);
        EXPECT_TRUE(groups->sent.empty());
        EXPECT_FALSE(groups->isLoading());
    }
    // Each forum fails twice, once for the first page and once for the next, which makes 12.
    ASSERT_EQ(delegate_->failures.size(), 2 * std::size(kForums));
    for (const auto& failure : delegate_->failures)
        EXPECT_FALSE(failure);

    // The largest id that fits is sent unchanged.
    auto groups = model("2147483647");
    // The answer is not delivered, so the model is still loading when the next page is asked for.
    // That second call sends nothing and adds the thirteenth failure.
    groups->getFirstPageForumGroupListWithGroupType(1);
    groups->getNextForumGroupListDataWithGroupType(1);
    ASSERT_EQ(groups->sent.size(), 1u) << "a next page waits for the first";
    EXPECT_EQ(sentText(groups->sent[0], "forumId"), "2147483647");
    EXPECT_EQ(delegate_->failures.size(), 2 * std::size(kForums) + 1);
}

TEST_F(ZQCIMForumGroupModelTest, FailedPagesAreAskedForAgain) {
    const std::string path = SampleForum::kGroupsPath;
    // Scripts an error for one request. The request after it gets the normal answer again, which
    // is what lets the tests below retry.
    auto busy = [&] {
        server_.script(path, SampleForum::kGroupsCommand,
                       peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(103002, 300001, "服务繁忙")));
    };
    auto groups = model();
    // A failed first page: the next request starts the list again at 0,
    // as long as a first page, so the page from 50 leaves no group out.
    busy();
    groups->getFirstPageForumGroupListWithGroupType(2);
    groups->deliver();
    ASSERT_EQ(delegate_->failures.size(), 1u);
    // The service's own text reaches the delegate, unlike the failures without text in the test
    // above.
    EXPECT_EQ(delegate_->failures[0], "服务繁忙");
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    EXPECT_EQ(sentText(groups->sent.back(), "offset"), "0");
    EXPECT_EQ(sentText(groups->sent.back(), "rn"), "50");
    EXPECT_EQ(groupIds(groups->hotGroupIDL()).size(), 50u);

    // A failed page 1 is asked for again at the same offset.
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    EXPECT_EQ(sentText(groups->sent.back(), "offset"), "50");
    const auto ids = groupIds(groups->hotGroupIDL());
    // The 50 groups of the retried first page and the 20 of page 1.
    EXPECT_EQ(ids.size(), 70u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 70u) << "every group once, none left out";
    busy();
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    EXPECT_EQ(sentText(groups->sent.back(), "offset"), "70");
    groups->getNextForumGroupListDataWithGroupType(2);
    groups->deliver();
    // A failed page does not move the list on, so the retry asks from 70 again and not from 90.
    EXPECT_EQ(sentText(groups->sent.back(), "offset"), "70");
    // One for each scripted error; the retries between them succeeded.
    EXPECT_EQ(delegate_->failures.size(), 2u);
}

TEST_F(ZQCIMForumGroupModelTest, ASendTheLongConnectionRefusesIsAFailureWithoutText) {
    // The product's model: this build has no long connection.
    auto groups = ZQCIMForumGroupModel::create();
    auto item = std::make_shared<ZQCIMEnterForumGroupListItem>();
    item->forumID = "123";
    groups->setEnterItem(item);
    groups->setDelegate(delegate_);
    // The refusal is known before this call returns, so the checks follow without a deliver() or a
    // wait.
    groups->getFirstPageForumGroupListWithGroupType(1);
    EXPECT_FALSE(groups->isLoading());
    ASSERT_EQ(delegate_->failures.size(), 1u);
    EXPECT_FALSE(delegate_->failures[0]);
}

// Runs without the fixture or a server, so it has to register the command transforms itself.
TEST(ZQCIMForumGroupWire, RequestsSerialiseAsTheServiceReadsThem) {
    ZQCIDLTransformFactory::registerCommandTransforms();
    struct Case {
        const char* type;
        const char* offset;
        const char* rn;
        const char* hex;
    };
    // The expected bytes differ between a first page and a later one in type, offset and count
    // alone.
    const Case cases[] = {
        // offset 0 is present and written.
        {"1", "0", "50",
         "0a0e087b10011800203228"
         "8c01308c01"},
        {"2", "50", "20",
         "0a0e087b10021832201428"
         "8c01308c01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        auto request = base::Dictionary::create({{"forumId", "123"},
                                                 {"type", c.type},
                                                 {"offset", c.offset},
                                                 {"rn", c.rn},
                                                 {"height", "140"},
                                                 {"width", "140"}});
        // The same envelope and command as in sendRequest above, with the request under "data".
        auto bytes = ZQCMsgDecodeAndEncode::encodeMsg(base::Dictionary::create({{"data", request}}), 103002);
        ASSERT_TRUE(bytes);
        // The whole message is compared byte for byte, so a field that is dropped, added or
        // written in another order fails the case.
        EXPECT_EQ(zqtest::text(*bytes), zqtest::bytesFromHex(c.hex));
    }
}

} // namespace
