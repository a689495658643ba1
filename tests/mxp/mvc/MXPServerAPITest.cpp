#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/core/storage/StorageTestHome.h"

#include "mxp/core/MXPLog.h"
#include "mxp/mvc/MXPExtensionJSON.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/mvc/MXPServerAPIHelper.h"

#include "platform/base/NotificationCenter.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using mxptest::MXPQueueFixture;
using zqtest::bytes;
using zqtest::dict;

namespace {

// A client of a JSON API: adds a parameter of its own, may send a protobuf
// body, and reads {"error_code", "error_msg", ...} replies.
class JsonAPI : public MXPServerAPI {
public:
    static std::shared_ptr<JsonAPI> create(const std::string& server) {
        return std::shared_ptr<JsonAPI>(new JsonAPI(server));
    }

    std::optional<base::Data> protobufBody;
    std::vector<bool> parsedAsProtobuf;

protected:
    explicit JsonAPI(const std::string& server) : MXPServerAPI(server, 0) {}

    std::optional<base::Data> getProtobufRequest() override { return protobufBody; }
    std::shared_ptr<base::Dictionary> addExtraParams() override {
        auto params = reqParams() ? reqParams()->copy() : base::Dictionary::create();
        params->set("_client_version", "6.8.0.1");
        return params;
    }
    std::shared_ptr<base::Dictionary> addExtraHttpHeaders() override {
        return protobufBody ? dict({{kDataTypeHeader, "protobuf"}}) : nullptr;
    }
    void parseBodyIsProtobuf(bool isProtobuf) override {
        parsedAsProtobuf.push_back(isProtobuf);
        if (state() != kSucceeded)
            return;
        auto reply = rawData() ? MXPExtension::JSONValue(*rawData()) : base::Value();
        auto fields = reply.dictionary();
        if (!fields) {
            setState(kFailed);
            setError(MXPServerAPIError::unusableReply("reply is not JSON"));
            return;
        }
        if (int64_t code = fields->get("error_code").int64Value()) {
            setState(kFailed);
            setError(MXPServerAPIError::serverError(code, fields->get("error_msg").stringOr()));
            return;
        }
        setParsedData(reply);
    }
};

} // namespace

class MXPServerAPITest : public MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        // Only what a server setting allows.
        queue()->resetForTesting(client_);
        MXPServerAPIHelper::sharedInstance()->resetForTesting();
        failures_ = base::NotificationCenter::defaultCenter().addObserver(
            MXPServerAPI::kFailedNotification, nullptr,
            [this](const base::Notification& n) { failedSenders_.push_back(n.objectAs<MXPServerAPI>().get()); });
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings_.push_back(record.message); });
    }

    void TearDown() override {
        MXPSetLogHandlerForTesting(nullptr);
        failures_.reset();
        MXPQueueFixture::TearDown();
    }

    // Makes a call and runs it to its end; the states the block saw.
    std::vector<int32_t> call(MXPServerAPI& api, const std::string& path, int32_t method = MXPServerAPI::kMethodPOST,
                              std::shared_ptr<base::Dictionary> params = dict({{"kw", "a"}})) {
        auto seen = std::make_shared<std::vector<int32_t>>();
        EXPECT_TRUE(api.accessAPI(path, params, nullptr, method,
                                  [seen](MXPServerAPI& done) { seen->push_back(done.state()); }));
        EXPECT_TRUE(runUntil([&] { return !seen->empty(); }));
        return *seen;
    }

    // The call statistics keep their counts in a cache of this home.
    zqtest::StorageTestHome home_;
    std::shared_ptr<base::ObserverToken> failures_;
    std::vector<const MXPServerAPI*> failedSenders_;
    std::vector<std::string> warnings_;
};

TEST_F(MXPServerAPITest, ServerAddressAndTimeOut) {
    struct Case {
        const char* given;
        const char* server;
    };
    const Case kCases[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"c.zequa.example/", "http://c.zequa.example"},
        {"http://c.zequa.example//", "http://c.zequa.example/"},
        {"https://c.zequa.example", "https://c.zequa.example"},
        {"HTTPS://c.zequa.example/", "HTTPS://c.zequa.example"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(MXPServerAPI::create(c.given, 5)->server(), c.server);
    }
    for (double timeout : {0.0, -1.0})
        EXPECT_EQ(MXPServerAPI::create("h", timeout)->timeout_s(), 20);
    EXPECT_EQ(MXPServerAPI::create("h", 7)->timeout_s(), 7);
}

TEST_F(MXPServerAPITest, OutcomesOfACall) {
    struct Case {
        const char* name;
        peer::ScriptedReply reply;
        int32_t state;
        std::optional<int64_t> errorCode;
        std::string userInfo;
        std::optional<std::string> rawString;
    };
    const Case kCases[] = {
        {"success",
         peer::ScriptedReply::reply(peer::Response::json(R"({"error_code":0,"data":[1]})")),
         3,
         {},
         "",
         R"({"error_code":0,"data":[1]})"},
        {"HTTP failure", peer::ScriptedReply::reply(peer::Response::text("busy", 503)), 4, 1, "{}", "busy"},
        {"no reply", peer::ScriptedReply::dropped(), 4, 1, "{}", std::nullopt},
        {"unusable reply", peer::ScriptedReply::reply(peer::Response::text("<html>")), 4, 2,
         R"({"reason":"reply is not JSON"})", "<html>"},
        {"server error", peer::ScriptedReply::reply(peer::Response::json(R"({"error_code":110,"error_msg":""})")), 4, 3,
         R"({"reason":"server return non-zero error code","errno":110,"errmsg":"未知错误"})",
         R"({"error_code":110,"error_msg":""})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh peer connection for each, so a dropped one is not retried.
        makeClient(10, false);
        queue()->resetForTesting(client_);
        failedSenders_.clear();
        warnings_.clear();
        server_.script("/c/s/x", c.reply);
        auto api = JsonAPI::create(server_.baseUrl());

        EXPECT_EQ(call(*api, "c/s/x"), (std::vector<int32_t>{c.state}));
        EXPECT_EQ(api->api(), "/c/s/x");
        EXPECT_EQ(api->state(), c.state);
        EXPECT_EQ(api->rawString(), c.rawString);
        EXPECT_EQ(api->parsedAsProtobuf, (std::vector<bool>{false}));
        if (!c.errorCode) {
            EXPECT_FALSE(api->error());
            EXPECT_TRUE(failedSenders_.empty());
            EXPECT_EQ(api->parsedData().dictionary()->lookup("data").array()->count(), 1u);
            continue;
        }
        ASSERT_TRUE(api->error());
        EXPECT_EQ(api->error()->domain(), "com.mxp.serverapi");
        EXPECT_EQ(api->error()->code(), *c.errorCode);
        EXPECT_EQ(base::Value(api->error()->userInfo()), MXPExtension::JSONValue(std::string_view(c.userInfo)));
        EXPECT_EQ(failedSenders_, (std::vector<const MXPServerAPI*>{api.get()}));
        EXPECT_EQ(warnings_ == std::vector<std::string>{"network error"}, c.errorCode == 1);
    }
}

TEST_F(MXPServerAPITest, CostsAndSizesOfACall) {
    server_.script("/c/s/size", peer::ScriptedReply::reply(peer::Response::json(R"({"error_code":0,"data":[]})")));
    auto api = JsonAPI::create(server_.baseUrl());
    call(*api, "/c/s/size");
    EXPECT_EQ(api->downSize(), 26.0f);
    EXPECT_GE(api->totalCost(), api->netCost());
    EXPECT_GE(api->netCost(), 0);
    EXPECT_GT(api->startTime(), 0);
}

TEST_F(MXPServerAPITest, ServerSchemeDecidesPlainHttp) {
    server_.route("/c/s/p",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code":0,"data":[0]})"); });
    auto plain = JsonAPI::create(server_.baseUrl());
    EXPECT_EQ(call(*plain, "/c/s/p"), (std::vector<int32_t>{3}));

    const std::string secureServer = "https://127.0.0.1:" + std::to_string(server_.port());
    auto secure = JsonAPI::create(secureServer);
    EXPECT_EQ(call(*secure, "/c/s/p"), (std::vector<int32_t>{4}));
    EXPECT_EQ(secure->server(), secureServer);
    EXPECT_EQ(secure->httpClient()->request().url, secureServer + "/c/s/p");
    // A plain request to that server is still refused: only the setting of
    // the plain server allowed plain http, and only to itself.
    auto other = MXPHttpRequestQueue::GET("http://localhost:" + std::to_string(server_.port()) + "/c/s/p", nullptr, {});
    ASSERT_TRUE(runUntilEnded(other));
    EXPECT_EQ(other->state(), MXPHttpRequest::kFailed);
    EXPECT_EQ(server_.requestsTo("/c/s/p").size(), 1u);
}

TEST_F(MXPServerAPITest, GetSendsNoParametersAndRefreshPosts) {
    server_.route("/c/s/g",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code":0,"data":[0]})"); });
    auto api = JsonAPI::create(server_.baseUrl());
    call(*api, "/c/s/g", MXPServerAPI::kMethodGET);
    ASSERT_TRUE(api->refresh());
    ASSERT_TRUE(runUntil([&] { return api->state() == MXPServerAPI::kSucceeded; }));

    auto received = server_.requestsTo("/c/s/g");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_TRUE(received[0].query.empty());
    EXPECT_TRUE(received[0].body.empty());
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].formValues, (peer::NameValueList{{"kw", "a"}, {"_client_version", "6.8.0.1"}}));
}

TEST_F(MXPServerAPITest, ProtobufBodyGoesAsTheOnlyPart) {
    server_.route("/c/f/pb",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code":0,"data":[0]})"); });
    auto api = JsonAPI::create(server_.baseUrl());
    api->protobufBody = bytes(std::string("\x0a\x03\x00\xff\x01", 5));
    call(*api, "/c/f/pb?cmd=301001");

    auto received = server_.requestsTo("/c/f/pb");
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].parts.size(), 1u);
    EXPECT_EQ(received[0].parts[0].name, "data");
    EXPECT_EQ(received[0].parts[0].fileName, "data");
    EXPECT_EQ(received[0].parts[0].bytes, std::string("\x0a\x03\x00\xff\x01", 5));
    EXPECT_EQ(received[0].cmd(), 301001);
    EXPECT_EQ(api->parsedAsProtobuf, (std::vector<bool>{true}));
}

TEST_F(MXPServerAPITest, CancelEndsOnlyACallOnTheWire) {
    auto gate = server_.stallUntilReleased("/c/s/msg", peer::Response::json(R"({"error_code":0,"data":[0]})"));
    auto api = JsonAPI::create(server_.baseUrl());
    std::vector<int32_t> seen;
    ASSERT_TRUE(api->accessAPI("/c/s/msg", dict({}), [&seen](MXPServerAPI& done) { seen.push_back(done.state()); }));
    api->cancel();
    EXPECT_EQ(api->httpClient()->state(), MXPHttpRequest::kCreated);

    ASSERT_TRUE(runUntil([&] { return api->httpClient()->state() == MXPHttpRequest::kReceiving; }));
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    api->cancel();
    api->cancel();
    gate->release();
    EXPECT_EQ(seen, (std::vector<int32_t>{5}));
    EXPECT_EQ(api->state(), MXPServerAPI::kCancelled);
    EXPECT_FALSE(api->error());
    EXPECT_TRUE(failedSenders_.empty());
    EXPECT_EQ(MXPServerAPIHelper::sharedInstance()->manualCancelArray(), (std::vector<int64_t>{2}));
    EXPECT_FALSE(MXPHttpRequestQueue::isNetworkInUse());
}

TEST_F(MXPServerAPITest, CallIsFoundAndCancelledThroughTheResponderItGivesOut) {
    auto api = JsonAPI::create(server_.baseUrl());
    auto other = JsonAPI::create(server_.baseUrl());
    std::vector<int32_t> seen;
    ASSERT_TRUE(api->accessAPI("/c/s/msg", dict({}), [&seen](MXPServerAPI& done) { seen.push_back(done.state()); }));
    EXPECT_EQ(queue()->requests({}, &api->responder()), (MXPHttpRequestQueue::Requests{api->httpClient()}));
    EXPECT_FALSE(other->responder().requestingURL());

    queue()->cancelRequestByResponder(&other->responder());
    EXPECT_TRUE(seen.empty());
    queue()->cancelRequestByResponder(&api->responder());
    EXPECT_EQ(seen, (std::vector<int32_t>{5}));
    EXPECT_EQ(api->state(), MXPServerAPI::kCancelled);
    EXPECT_FALSE(api->responder().requestingURL());
}

TEST_F(MXPServerAPITest, NewCallEndsTheOneOnTheWireFirst) {
    auto gate = server_.stallUntilReleased("/c/s/a");
    server_.route("/c/s/b",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code":0,"data":[0]})"); });
    auto api = JsonAPI::create(server_.baseUrl());
    std::vector<std::string> seen;
    ASSERT_TRUE(api->accessAPI("/c/s/a", dict({}),
                               [&](MXPServerAPI& done) { seen.push_back("a" + std::to_string(done.state())); }));
    ASSERT_TRUE(runUntil([&] { return api->httpClient()->state() == MXPHttpRequest::kReceiving; }));
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    ASSERT_TRUE(api->accessAPI("/c/s/b", dict({}),
                               [&](MXPServerAPI& done) { seen.push_back("b" + std::to_string(done.state())); }));
    gate->release();
    ASSERT_TRUE(runUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a5", "b3"}));
}

TEST_F(MXPServerAPITest, OfflineCallFailsAndCompletes) {
    queue()->setOnline(false);
    auto api = JsonAPI::create(server_.baseUrl());
    std::vector<int32_t> seen;
    EXPECT_FALSE(api->accessAPI("/c/s/off", dict({}), [&seen](MXPServerAPI& done) { seen.push_back(done.state()); }));
    EXPECT_EQ(seen, (std::vector<int32_t>{4}));
    EXPECT_FALSE(api->httpClient());
    ASSERT_TRUE(api->error());
    EXPECT_TRUE(api->error()->is("com.mxp.serverapi", 1));
    EXPECT_EQ(failedSenders_, (std::vector<const MXPServerAPI*>{api.get()}));
}

TEST_F(MXPServerAPITest, DroppingTheObjectEndsItsCallSilently) {
    auto gate = server_.stallUntilReleased("/c/s/gone");
    auto api = JsonAPI::create(server_.baseUrl());
    int calls = 0;
    ASSERT_TRUE(api->accessAPI("/c/s/gone", dict({}), [&calls](MXPServerAPI&) { ++calls; }));
    auto request = api->httpClient();
    ASSERT_TRUE(runUntil([&] { return request->state() == MXPHttpRequest::kReceiving; }));
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    api.reset();
    EXPECT_EQ(request->state(), MXPHttpRequest::kCancelled);
    EXPECT_FALSE(MXPHttpRequestQueue::isNetworkInUse());
    gate->release();
    EXPECT_EQ(calls, 0);
}
