/*
 * Checks how a finished call is judged, from a good reply through server errors and unreadable
 * bodies to transport failures and a cancel. Each test scripts a reply for one path, makes a call,
 * and compares the places where the outcome shows: the state, the result and the error of the
 * call, the shared profiler and, for form calls, the statistics log. These can differ on purpose,
 * since a server error leaves the call's own result at 0 while the profiler and the log record the
 * server's number.
 */
#include "ServerAPIFixture.h"

#include "app/wire/ZQCIDLTransformFactory.h"

#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/Gate.h"

#include <gtest/gtest.h>

using apptest::kTestCommand;

namespace {

// What the statistics log holds of the last call's net log.
std::string lastNetLog() {
    // Gives empty text when nothing was logged, so a search in it fails as a normal check; calling
    // back() on an empty list would be undefined.
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    return records.empty() ? std::string() : records.back().text;
}

} // namespace

// Installs a JSON transform for kTestCommand, so replies to that command can be written as
// readable JSON while they still pass through the protobuf path of the call.
class ZQCServerAPIReplyTest : public apptest::ServerAPIFixture {
protected:
    void SetUp() override {
        ServerAPIFixture::SetUp();
        jsonTransform_.emplace(kTestCommand, [] { return std::make_shared<apptest::JsonTransform>(); });
    }
    void TearDown() override {
        // The override is dropped first, while the base fixture is still up, in the reverse order
        // of SetUp.
        jsonTransform_.reset();
        ServerAPIFixture::TearDown();
    }

    std::optional<apptest::TransformOverride> jsonTransform_;
};

TEST_F(ZQCServerAPIReplyTest, OutcomesOfAReply) {
    struct Case {
        const char* name;
        int32_t cmd;
        peer::Response reply;
        int32_t state;
        // Error code and user information (JSON); nothing when accepted.
        std::optional<int64_t> errorCode;
        std::string userInfo;
        // The call's own verdict: 0 when the server's answer could be read, even if it was an
        // error, and -3 when it could not.
        int32_t result;
        // What the profiler and the net log keep: the server's error number where there is one,
        // otherwise the same value as result.
        int32_t recordResult;
        // True when the body was a JSON dictionary on a form call, even if it was then rejected.
        // Protobuf replies leave parsedData without a dictionary.
        bool keepsParsedData;
    };
    const auto json = [](const char* text) {
        return peer::Response::json(text);
    };
    // Takes a C string, so a body given here ends at its first zero byte.
    const auto bytes = [](const char* text) {
        return peer::Response::binary(text);
    };
    // Error code 2 stands for a reply that cannot be used, 3 for one in which the server reports
    // an error. A zero error_code does not settle it: with errno 5 beside it the call still fails
    // with 5. For the message usermsg wins over errmsg, and a fixed text is used when both are
    // missing. In protobuf replies a negative number such as -1 is accepted.
    const Case kCases[] = {
        {"JSON accepted by error_code", 0, json(R"({"error_code":"0","logid":"9","x":1})"), 3, {}, "", 0, 0, true},
        {"JSON accepted by error/errno", 0, json(R"({"error":{"errno":"0"},"x":1})"), 3, {}, "", 0, 0, true},
        {"empty body", 0, json(""), 4, 2, R"({"reason":"server return empty body"})", -3, -3, false},
        {"array body", 0, json("[1,2]"), 4, 2, R"({"reason":"body is not json dict"})", -3, -3, false},
        {"not JSON", 0, peer::Response::text("<html>"), 4, 2, R"({"reason":"body is not json dict"})", -3, -3, false},
        {"no error code", 0, json(R"({"x":1})"), 4, 2, R"({"reason":"error code not found"})", -3, -3, true},
        {"error_code non-zero", 0, json(R"({"error_code":"110000","error_msg":"请先登录"})"), 4, 3,
         R"({"reason":"server return non-zero error code","errno":110000,"errmsg":"请先登录"})", 0, 110000, true},
        {"error_code zero, errno non-zero with usermsg", 0,
         json(R"({"error_code":0,"error":{"errno":"5","usermsg":"太快了","errmsg":"too fast"}})"), 4, 3,
         R"({"reason":"server return non-zero error code","errno":5,"errmsg":"太快了"})", 0, 5, true},
        {"errno non-zero with errmsg only", 0, json(R"({"error":{"errno":7,"errmsg":"busy"}})"), 4, 3,
         R"({"reason":"server return non-zero error code","errno":7,"errmsg":"busy"})", 0, 7, true},
        {"errno non-zero without a message", 0, json(R"({"error":{"errno":8}})"), 4, 3,
         R"({"reason":"server return non-zero error code","errno":8,"errmsg":"未知错误"})", 0, 8, true},
        {"protobuf accepted",
         kTestCommand,
         bytes(R"({"error":{"errorNum":"0"},"data":{"x":1}})"),
         3,
         {},
         "",
         0,
         0,
         false},
        {"protobuf with a negative error number",
         kTestCommand,
         bytes(R"({"error":{"errorNum":"-1"},"data":{"x":1}})"),
         3,
         {},
         "",
         0,
         0,
         false},
        {"protobuf server error", kTestCommand,
         bytes(R"({"error":{"errorNum":"230001","errorMsg":"帖子已删除"},"data":{}})"), 4, 3,
         R"({"reason":"server return non-zero error code","errno":230001,"errmsg":"帖子已删除"})", 0, 230001, false},
        {"protobuf that does not decode", kTestCommand, bytes("\x0a\x03"), 4, 2,
         R"({"errmsg":"protobuf data is Error","errno":"2"})", -3, -3, false},
        {"protobuf body with an empty reply", kTestCommand, bytes(""), 4, 2, R"({"reason":"server return empty body"})",
         -3, -3, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The counter, the log and the scripted reply are renewed for each case, so the exact
        // checks below see this call alone.
        failures = 0;
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        server_.script("/c/f/r", peer::ScriptedReply::reply(c.reply));
        auto api = makeAPI();
        api->setRequestCMD(c.cmd);
        EXPECT_EQ(call(*api, "/c/f/r", nullptr), 1);

        EXPECT_EQ(api->state(), c.state);
        EXPECT_EQ(api->result(), c.result);
        EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->result, c.recordResult);
        EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->api, "c/f/r");
        EXPECT_EQ(api->parsedData().isDictionary(), c.keepsParsedData);
        // Decoded protobuf data exists only for a command call that was accepted; a server error
        // leaves it empty although the body decoded.
        EXPECT_EQ(api->protobufParserData().hasValue(), c.cmd > 0 && c.state == 3);
        EXPECT_EQ(failures, c.errorCode ? 1 : 0);
        if (c.errorCode) {
            ASSERT_TRUE(api->error());
            EXPECT_EQ(api->error()->domain(), "com.mxp.serverapi");
            EXPECT_EQ(api->error()->code(), *c.errorCode);
            // Comparing values and not text makes types count: the server's "110000" has to arrive
            // as a number, while the undecodable protobuf case carries its errno as the text "2".
            EXPECT_EQ(base::Value(api->error()->userInfo()), MXPExtension::JSONValue(std::string_view(c.userInfo)));
        } else {
            EXPECT_FALSE(api->error());
        }
        // Only form calls leave a net log, with the outcome the server saw.
        if (c.cmd > 0) {
            EXPECT_TRUE(ZQCNewStatisticLogService::sharedInstance()->records().empty());
        } else {
            EXPECT_NE(lastNetLog().find("interface=c%2Ff%2Fr&"), std::string::npos) << lastNetLog();
            // The closing ampersand pins the whole number; without it result=5 would also match
            // result=50.
            EXPECT_NE(lastNetLog().find("result=" + std::to_string(c.recordResult) + "&"), std::string::npos);
            EXPECT_NE(lastNetLog().find("sid=5eed"), std::string::npos);
        }
    }
}

TEST_F(ZQCServerAPIReplyTest, ReplyWithoutAnErrorCodeIsLoggedByItsKeysOnly) {
    server_.script("/c/f/r", peer::ScriptedReply::reply(peer::Response::json(
                                 R"({"user":{"portrait":"secret-portrait"},"zqs":"secret-zqs"})")));
    auto api = makeAPI();
    call(*api, "/c/f/r", nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the top-level keys and no values, so neither the portrait nor the zqs
    // content reaches the log. The nested portrait key is not listed either.
    EXPECT_EQ(warnings[0], "error code not found in server ret: keys [user, zqs]");
}

TEST_F(ZQCServerAPIReplyTest, CommandWithoutATransformIsUnusable) {
    // Without a transform there is no message: the call goes as a form call
    // but keeps the protobuf marker, and its reply cannot be decoded.
    server_.script("/c/f/r", peer::ScriptedReply::reply(peer::Response::json(R"({"error_code":"0"})")));
    auto api = makeAPI();
    api->setRequestCMD(apptest::kCommandWithoutTransform);
    call(*api, "/c/f/r", nullptr);
    // On a plain form call this body would be accepted for its error_code of 0. Here it ends like
    // any undecodable protobuf reply, with result -3.
    EXPECT_EQ(api->state(), MXPServerAPI::kFailed);
    EXPECT_EQ(api->result(), -3);
    auto received = server_.requestsTo("/c/f/r");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].headers.get("x_nx_data_type"), "protobuf");
}

TEST_F(ZQCServerAPIReplyTest, TransportOutcomes) {
    // A short limit and no retries let the stalled case end after one attempt of 0.3 seconds.
    MXPHttpRequestTimeouts timeouts;
    timeouts.fastFormPost = 0.3;
    timeouts.retriesOnTimeout = 0;
    queue()->setTimeouts(timeouts);
    struct Case {
        const char* name;
        peer::ScriptedReply reply;
        int32_t result;
    };
    // Created outside the loop because the stalled reply waits on it; it is released after the
    // last case.
    auto gate = peer::Gate::create();
    const Case kCases[] = {
        {"HTTP status other than 200", peer::ScriptedReply::reply(peer::Response::text("busy", 503)), -1},
        {"connection dropped", peer::ScriptedReply::dropped(), -1},
        {"time-out", peer::ScriptedReply::stalled(gate), -2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new client keeps a dropped or stalled connection from reaching the next case. The
        // queue is reset onto that client, and its time-outs and sid generator are then set again.
        makeClient(10, false);
        queue()->resetForTesting(client_);
        queue()->setTimeouts(timeouts);
        queue()->setSidGenerator([] { return std::string("5eed"); });
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        server_.script("/c/f/r", c.reply);
        auto api = makeAPI();
        EXPECT_EQ(call(*api, "/c/f/r", nullptr), 1);
        EXPECT_EQ(api->state(), MXPServerAPI::kFailed);
        // All three failures share error code 1. Only the result tells a time-out, -2, from a bad
        // status or a lost connection, -1.
        EXPECT_TRUE(api->error() && api->error()->is("com.mxp.serverapi", 1));
        EXPECT_EQ(api->result(), c.result);
        EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->result, c.result);
        EXPECT_NE(lastNetLog().find("result=" + std::to_string(c.result) + "&"), std::string::npos) << lastNetLog();
    }
    gate->release();
}

TEST_F(ZQCServerAPIReplyTest, CancelledCallReportsMinusFour) {
    auto gate = server_.stallUntilReleased("/c/f/r", peer::Response::json(R"({"error_code":"0"})"));
    auto api = makeAPI();
    int calls = 0;
    ASSERT_TRUE(api->accessAPI("/c/f/r", nullptr, [&calls](MXPServerAPI&) { ++calls; }));
    // Waits until the client is receiving and then until the server holds the request, so the
    // cancel meets a call in flight and not one still queued.
    ASSERT_TRUE(runUntil([&] { return api->httpClient()->state() == MXPHttpRequest::kReceiving; }));
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    api->cancel();
    gate->release();
    // The run loop is not pumped after the cancel, so the count of 1 shows that the completion ran
    // inside cancel itself.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(api->state(), MXPServerAPI::kCancelled);
    EXPECT_EQ(api->result(), -4);
    EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->result, -4);
    // A cancel still runs the completion but is not counted as a failure, unlike the failed
    // replies above, which raise this counter to 1.
    EXPECT_EQ(failures, 0);
}
