/*
 * Runs request models against a scripted forum server and checks which hooks run, in which order,
 * and what state, cache and HUD are left behind. RecordingModel notes its hooks in an events list,
 * so the loading tests start a load, pump the run loop until that list changes, and compare it as
 * a whole. Two tests put the dispatch queues under manual control to stop a load between its reply
 * and its delivery. The long-connection answers and the toast rules skip the network and call
 * handleMessage or showErrorProgress directly. The last tests check which models read each other's
 * cache entries.
 */
#include "app/request/ModelTestSupport.h"
#include "app/items/ItemTestSupport.h"

#include "app/items/ZQCPageItem.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageQueues.h"

#include "platform/base/DispatchQueue.h"

#include "peer/ForumApi.h"
#include "peer/Gate.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;
using zqtest::dict;
using zqtest::RecordingModel;

// Cache files are written on the storage's background queue.
void finishCacheWrites() {
    // An empty synchronous block returns after the writes queued ahead of it, so a model created
    // next reads what was stored and not a half-finished state.
    MXPStorageQueues::asyncQueue()->sync([] {});
}

// Builds an answer for handleMessage without a connection. The item is present even when an error
// is given, so a case with an error shows that the parsed hook stays silent because of the error
// and not for lack of an item. The size 42 has to turn up again as the socketSize of the view log.
std::shared_ptr<ZQCMessageData> answer(std::optional<base::Error> error) {
    auto message = std::make_shared<ZQCMessageData>();
    message->error = std::move(error);
    message->rspItem = std::make_shared<ZQCPageItem>();
    message->downloadSize = 42;
    return message;
}

class ZQCBaseModelTest : public zqtest::ForumPeerFixture {
protected:
    // The HUD is reached through static calls, so a toast left standing would still be current
    // when the next test reads it. It goes before the base fixture is torn down.
    void TearDown() override {
        ZQCProgressHUD::dismiss();
        zqtest::ForumPeerFixture::TearDown();
    }

    // Sets only an address and one caller parameter. With no item class set, a reply ends in the
    // raw hook; tests that want a mapped item set the class themselves.
    std::shared_ptr<RecordingModel> pageModel(const std::string& path) {
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(dict({{"kw", "forum"}}));
        return model;
    }

    // Answers correctly signed calls of `path` with `body`.
    void replyJson(const std::string& path, std::string body) {
        // The body is captured by value because the handler runs when a request arrives, after
        // this function has returned.
        server_.route(path, peer::ForumApi::requireSign(
                                kSignSuffix, [body](const peer::Request&) { return peer::Response::json(body); }));
    }
};

TEST_F(ZQCBaseModelTest, JsonReplyIsMappedOffTheMainThreadAndDeliveredInOrder) {
    replyJson("/c/f/page", R"({"error_code": "0", "page": 1, "current_page": "3", "has_more": "1"})");
    auto model = pageModel("/c/f/page");
    // Naming an item class is what sends the reply to the parsed hook; the next test leaves it out
    // and gets the raw hook instead.
    model->setParseDataClassType(&ZQCPageItem::staticClassInfo());
    model->loadInner();
    EXPECT_TRUE(model->isLoading());
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(model->events, (Events{"parsed", "completion"}));
    auto page = std::dynamic_pointer_cast<ZQCPageItem>(model->parsed);
    ASSERT_TRUE(page);
    // The reply holds both page 1 and current_page 3, so this value proves that the mapping reads
    // current_page.
    EXPECT_EQ(page->pCurrentPage, "3");
    EXPECT_TRUE(model->isNetworkRequestSuccessful());
    EXPECT_EQ(model->procState(), 3);

    // The form joins the caller's kw with entries added on the way out. The timestamp differs on
    // each run, so only its presence is checked, while the others have fixed values.
    const auto sent = server_.requests().back();
    EXPECT_EQ(sent.method, "POST");
    for (const auto& [key, value] : {std::pair{"kw", "forum"},
                                     {"_client_type", "1"},
                                     {"_client_version", "6.8.0.1"},
                                     {"_client_id", "0"},
                                     {"subapp_type", "ipad"}}) {
        EXPECT_EQ(sent.formValue(key), value) << key;
    }
    EXPECT_TRUE(sent.formValue("_timestamp"));
    EXPECT_EQ(sent.headers.get("User-Agent"), "nxzq for iOS 6.8.0.1");
}

// With no item class the decoded dictionary is handed over as it came. Here error_code is the
// number 0 and in the test above the text "0"; both count as success.
TEST_F(ZQCBaseModelTest, ReplyWithoutItemClassGoesToTheRawHook) {
    replyJson("/c/s/raw", R"({"error_code": 0, "list": [1, 2]})");
    auto model = pageModel("/c/s/raw");
    model->loadInner();
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(model->events, (Events{"unparsed", "completion"}));
    ASSERT_TRUE(model->unparsed);
    EXPECT_EQ(model->unparsed->lookup("list").array()->count(), 2u);
}

// A non-zero error_code replaces the data hooks by the error hook, yet completion still follows,
// so code waiting on completion is released on failure too.
TEST_F(ZQCBaseModelTest, ServerErrorShowsItsMessageThenCallsErrorHookAndCompletion) {
    replyJson("/c/f/page", R"({"error_code": "3", "error_msg": "吧不存在"})");
    auto model = pageModel("/c/f/page");
    model->loadInner();
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(model->events, (Events{"error", "completion"}));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, "吧不存在");
    EXPECT_FALSE(model->isNetworkRequestSuccessful());
}

TEST_F(ZQCBaseModelTest, ModelReleasedDuringTheParseIsDestroyedAndDeliversNothing) {
    replyJson("/c/f/page", R"({"error_code": "0", "current_page": "1"})");
    // In manual mode queued blocks wait for drainAllForTesting, which opens a gap between the
    // arrival of the reply and its parse. The model is released inside that gap.
    base::DispatchQueue::setManualForTesting(true);
    auto model = pageModel("/c/f/page");
    model->setParseDataClassType(&ZQCPageItem::staticClassInfo());
    auto completions = std::make_shared<int>(0);
    // The block captures the counter and not the model. A model holding a block that holds the
    // model would never expire, and the check below would fail for the wrong reason.
    model->setCompletionBlock([completions] { ++*completions; });
    std::weak_ptr<RecordingModel> weak = model;
    model->loadInner();
    // Polls the state of the call because no hook can end the wait while the parse is held back.
    ASSERT_TRUE(runUntil([&] { return model->serverApi()->state() == MXPServerAPI::kSucceeded; }));
    EXPECT_TRUE(model->events.empty()) << "the parse is still waiting on its queue";
    model.reset();
    EXPECT_TRUE(weak.expired()) << "the parse does not hold the model";
    // Both steps are needed before the count means anything: draining runs the held parse, and the
    // run loop then runs whatever the parse posted to the main thread.
    base::DispatchQueue::drainAllForTesting();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(*completions, 0);
    base::DispatchQueue::setManualForTesting(false);
}

TEST_F(ZQCBaseModelTest, CancelledOrSupersededParseDeliversNothing) {
    replyJson("/c/f/page", R"({"error_code": "0", "current_page": "1"})");
    base::DispatchQueue::setManualForTesting(true);
    auto model = pageModel("/c/f/page");
    model->setParseDataClassType(&ZQCPageItem::staticClassInfo());
    model->loadInner();
    ASSERT_TRUE(runUntil([&] { return model->serverApi()->state() == MXPServerAPI::kSucceeded; }));
    // The call has already succeeded here, so no traffic is left to stop. The cancel has to reach
    // the parse still waiting in its queue; afterwards not even completion is noted, unlike a
    // cancel during the transfer, which does call it.
    model->cancel();
    base::DispatchQueue::drainAllForTesting();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(model->events.empty());
    base::DispatchQueue::setManualForTesting(false);
}

TEST_F(ZQCBaseModelTest, ASecondLoadEndsTheFirstAsCancelled) {
    // The first call waits at the gate; later ones are answered at once.
    replyJson("/c/f/page", R"({"error_code": "0"})");
    auto gate = server_.stallUntilReleased("/c/f/page", peer::Response::json(R"({"error_code": "0"})"));
    auto model = pageModel("/c/f/page");
    model->loadInnerWithShotConnection();
    // The second load must meet a first one that is truly in flight. The client has to be
    // receiving and the server has to hold the request; with either missing, the test could cancel
    // a call that was never sent.
    ASSERT_TRUE(runUntil([&] { return model->serverApi()->httpClient()->state() == MXPHttpRequest::kReceiving; }));
    ASSERT_TRUE(gate->waitUntilHeld(1, std::chrono::seconds(5)));
    // The second call cancels the first, whose completion comes at once with
    // state 5 and no hook.
    model->loadInnerWithShotConnection();
    EXPECT_EQ(model->events, (Events{"completion"}));
    EXPECT_EQ(model->procState(), MXPServerAPI::kCancelled);
    // Being replaced is not a failure, so the model carries no error although its first load
    // ended.
    EXPECT_FALSE(model->error());
    gate->release();
    // Three entries are the lone completion of the cancelled call plus the hook and completion of
    // the second. A late answer to the first call would add more and break the comparison.
    ASSERT_TRUE(runUntil([&] { return model->events.size() == 3; }));
    EXPECT_EQ(model->events, (Events{"completion", "unparsed", "completion"})) << "the second call answers";
    EXPECT_EQ(model->procState(), MXPServerAPI::kSucceeded);
}

// A load without an address stops before any state change that would lead to a hook. Callers get
// neither error nor completion, just the warning.
TEST_F(ZQCBaseModelTest, MissingAddressSendsNothingAndCallsNoHook) {
    zqtest::WarningRecorder warnings;
    auto model = RecordingModel::create();
    model->loadInner();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(model->events.empty());
    EXPECT_EQ(warnings.messages(), std::vector<std::string>{"address is nil"});
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ZQCBaseModelTest, LongConnectionFallsBackToHttpWithTheCommandOnThePath) {
    std::string target;
    // A prefix route accepts the path with or without a query, so the exact target can be recorded
    // and compared. The command 301001 is set on the model, but this type of load sends the bare
    // path without it.
    server_.routePrefix("/c/f/frs/page", [&](const peer::Request& request) {
        target = request.target;
        return peer::Response::json(R"({"error_code": "0"})");
    });
    auto model = pageModel("/c/f/frs/page");
    model->setRequestCMD(301001);
    model->loadWithLongConnection(ZQCBaseModel::kLongConnection);
    // Already false when the call returns, since the load has gone over to HTTP by then.
    EXPECT_FALSE(model->isLongConnectLoading());
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(target, "/c/f/frs/page") << "a type 2 load over HTTP is a plain form post";
}

// Values that name no transport still record the type and a start time, but nothing is sent, even
// though the address is valid.
TEST_F(ZQCBaseModelTest, OtherTransportTypesOnlyStampTheLoad) {
    for (int32_t type : {0, 4, -1}) {
        SCOPED_TRACE(type);
        auto model = pageModel("/c/f/page");
        model->loadWithLongConnection(type);
        EXPECT_EQ(model->messageRequestType(), type);
        EXPECT_GT(model->requestStartTime(), 0);
        EXPECT_FALSE(model->isLoading());
    }
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ZQCBaseModelTest, LongConnectionAnswers) {
    struct Case {
        const char* name;
        int32_t type;
        std::optional<int64_t> code;
        Events events;
        ZQCProgressHUD::Kind hud;
    };
    // Every case starts with the spinner showing, so a spinner at the end means that the answer
    // left the HUD alone. Code -2 on a kLongThenHttp load stays silent because HTTP may still
    // answer. Code 110004 runs the error hook but shows no toast, while 7 does both. The same 7 on
    // a kHttpOnly load runs no hook, as that load does not wait for this channel.
    const Case kCases[] = {
        {"success", ZQCBaseModel::kLongThenHttp, std::nullopt, {"parsed", "completion"}, ZQCProgressHUD::Kind::Hidden},
        {"transport failure waits for HTTP", ZQCBaseModel::kLongThenHttp, -2, {}, ZQCProgressHUD::Kind::Spinner},
        {"server error", ZQCBaseModel::kLongConnection, 7, {"error", "completion"}, ZQCProgressHUD::Kind::Error},
        {"not online shows nothing",
         ZQCBaseModel::kLongConnection,
         110004,
         {"error", "completion"},
         ZQCProgressHUD::Kind::Spinner},
        {"error of an HTTP load reaches nobody", ZQCBaseModel::kHttpOnly, 7, {}, ZQCProgressHUD::Kind::Spinner},
    };
    zqtest::WarningRecorder warnings; // the loads have no address: nothing goes out
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCProgressHUD::show();
        auto model = RecordingModel::create();
        model->loadWithLongConnection(c.type);
        std::optional<base::Error> error;
        if (c.code)
            error = base::Error("im", *c.code, dict({{"errmsg", "不能发送"}}));
        model->handleMessage(answer(error));
        EXPECT_EQ(model->events, c.events);
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.hud);
        if (c.code) {
            // The user information was built with errmsg alone; errno is added from the error's
            // code as text, so code 7 reads "7". This holds for the silent cases too: the error is
            // stored even when no hook runs.
            EXPECT_EQ(model->error()->userInfoValue("errno").stringOr(), std::to_string(*c.code));
        }
        EXPECT_FALSE(model->isLongConnectLoading());
        // The size is noted for failed and ignored answers as well as for good ones.
        EXPECT_EQ(model->viewLogData()->socketSize, 42);
        ZQCProgressHUD::dismiss();
    }
}

TEST_F(ZQCBaseModelTest, ErrorToastRules) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> info;
        bool internetToast;
        ZQCProgressHUD::Kind kind;
        const char* text;
    };
    // The message picks the look: the no-more text becomes an attention although its errno 3 also
    // occurs with plain errors. Number 5 suppresses the toast whatever the message says. An empty
    // or non-text message falls back to a general sentence. Empty user information counts as a
    // network failure, which the flag can silence. errno may be text or a number.
    const Case kCases[] = {
        {"no more is an attention", dict({{"errmsg", "没有更多了"}, {"errno", "3"}}), true,
         ZQCProgressHUD::Kind::Attention, "没有更多了"},
        {"number 5 shows nothing", dict({{"errmsg", "验证码"}, {"errno", "5"}}), true, ZQCProgressHUD::Kind::Hidden,
         ""},
        {"server message", dict({{"errmsg", "吧不存在"}, {"errno", 3}}), true, ZQCProgressHUD::Kind::Error, "吧不存在"},
        {"empty message", dict({{"errmsg", ""}, {"errno", "3"}}), true, ZQCProgressHUD::Kind::Error,
         "网络不稳定，请稍后再试"},
        {"message not text", dict({{"errmsg", 12}, {"errno", "3"}}), true, ZQCProgressHUD::Kind::Error,
         "网络不稳定，请稍后再试"},
        {"network failure", dict({}), true, ZQCProgressHUD::Kind::Error, "你的网络有些问题，请重新再试试!"},
        {"network failure, toast off", dict({}), false, ZQCProgressHUD::Kind::Hidden, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starting from a dismissed HUD makes Hidden mean that showErrorProgress showed nothing.
        ZQCProgressHUD::dismiss();
        auto model = RecordingModel::create();
        model->setShowToastOnInternetNotAccessible(c.internetToast);
        model->setError(base::Error("com.mxp.serverapi", 3, c.info));
        model->showErrorProgress();
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.kind);
        EXPECT_EQ(ZQCProgressHUD::current().text, c.text);
    }
}

TEST_F(ZQCBaseModelTest, ModelsOfOneClassShareTheirCacheNamespace) {
    auto first = RecordingModel::create();
    first->setCacheItems(base::Value("kept"), "k");
    finishCacheWrites();
    // A separate instance of the same class finds the entry because the namespace is the qualified
    // class name, not something tied to the object.
    auto second = RecordingModel::create();
    EXPECT_EQ(second->getItemsFromCache("k").stringOr(), "kept");
    EXPECT_EQ(second->mxpCache().nameSpace(), "zqtest::RecordingModel");
    second->cacheName = "named_v1";
    auto third = RecordingModel::create();
    // The name is set before this model first touches its cache, so the key is looked up under
    // named_v1, where nothing was stored.
    third->cacheName = "named_v1";
    EXPECT_TRUE(third->getItemsFromCache("k").isNothing());
}

// Two empty subclasses that differ only in their type, so whatever keeps their caches apart must
// come from the class itself.
class GroupListModel : public ZQCIMBaseModel {};
class GroupMessagesModel : public ZQCIMBaseModel {};

TEST_F(ZQCBaseModelTest, IMModelsKeepOneCacheNamespacePerClass) {
    GroupListModel first;
    first.setCacheItems(base::Value("groups"), "42_usergroupList");
    finishCacheWrites();
    GroupListModel second;
    EXPECT_EQ(second.getItemsFromCache("42_usergroupList").stringOr(), "groups");
    // The same key in a sibling class finds nothing, so one class cannot read or overwrite the
    // other's entry.
    GroupMessagesModel other;
    EXPECT_TRUE(other.getItemsFromCache("42_usergroupList").isNothing());
}

} // namespace
