/*
 * Runs the app's server API client against a local test server and checks both ends of a call: the
 * values, cookies, headers and parts the server received, and the state, error and data the client
 * kept. A fixture test makes a client with makeAPI(), usually sends through call() and then reads
 * server_.requestsTo(). The server checks the signature with the same suffix, so a succeeded form
 * call also proves its signing. Configuration, profiler and statistics are singletons, so one call
 * can leave traces for the next. The cookie test at the end has no fixture and clears the
 * configuration itself.
 */
#include "ServerAPIFixture.h"

#include "app/request/ZQCCommonParameters.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "peer/ForumApi.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

using apptest::kSignSuffix;
using apptest::kTestCommand;
using zqtest::dict;

namespace {

// Takes the list by value, so the recorded request stays intact. Every entry under the key goes
// and the rest keep their order; a key that is absent changes nothing.
peer::NameValueList without(peer::NameValueList values, std::string_view key) {
    std::erase_if(values, [&](const auto& item) { return item.first == key; });
    return values;
}

} // namespace

class ZQCServerAPIRequestTest : public apptest::ServerAPIFixture {
protected:
    void SetUp() override {
        ServerAPIFixture::SetUp();
        // requireSign stands in front of the handler, so this reply is reached by correctly signed
        // requests only. Later checks depend on its contents: logid 77 turns up in the profiler
        // and in the next call's m_logid, and error_code "0" makes the call succeed.
        server_.route("/c/f/forum/list", peer::ForumApi::requireSign(kSignSuffix, [](const peer::Request&) {
                          return peer::Response::json(R"({"error_code":"0","logid":77,"forum_list":[]})");
                      }));
    }
};

TEST_F(ZQCServerAPIRequestTest, SignedFormCallPassesThePeersCheck) {
    auto api = makeAPI();
    EXPECT_EQ(call(*api, "/c/f/forum/list", dict({{"kw", "天气"}, {"pn", 1}})), 1);

    auto received = server_.requestsTo("/c/f/forum/list");
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_EQ(request.target, "/c/f/forum/list");
    // Order matters here: the common parameters come first, then the caller's in the order given.
    // The number 1 is expected as the text "1", because form values are strings.
    auto expected = apptest::fullFactsParameters();
    expected.emplace_back("kw", "天气");
    expected.emplace_back("pn", "1");
    auto sent = request.formValues;
    // Fatal on purpose, since back() on an empty list is undefined.
    ASSERT_FALSE(sent.empty());
    // The sign has to be the last value, and it is computed over everything before it. It is
    // checked first and then removed from the copy, so that the remaining list can be compared
    // whole with what was signed.
    EXPECT_EQ(sent.back().first, "sign");
    EXPECT_EQ(sent.back().second, peer::ForumApi::signatureOf(expected, kSignSuffix));
    sent.pop_back();
    EXPECT_EQ(sent, expected);

    EXPECT_EQ(request.cookies, (peer::NameValueList{{"ka", "open"}, {"pub_env", "3"}}));
    EXPECT_EQ(request.headers.get("User-Agent"), "nxzq for iOS 6.8.0.1");
    EXPECT_EQ(request.headers.get("sid"), "5eed");
    EXPECT_EQ(request.headers.get("net"), "1");
    // This header marks command calls, which carry a message instead of a form; a form call must
    // not have it.
    EXPECT_FALSE(request.headers.has("x_nx_data_type"));

    EXPECT_EQ(api->state(), MXPServerAPI::kSucceeded);
    EXPECT_EQ(api->result(), 0);
    EXPECT_FALSE(api->error());
    EXPECT_TRUE(api->parsedData().dictionary()->contains("forum_list"));
    EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->logid, 77u);
    // The ticket travels in the body only.
    for (const auto& line : warnings)
        EXPECT_EQ(line.find("TICKET"), std::string::npos) << line;
}

TEST_F(ZQCServerAPIRequestTest, PeerRefusesATamperedCall) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> extra;
    };
    // The cases cover the three ways a form can stop matching its sign: a signed value differs,
    // the sign itself differs, or a value arrives that the sign does not cover.
    const Case kCases[] = {
        {"a signed value changed after signing", dict({{"kw", "other"}})},
        {"a forged sign", dict({{"sign", "00000000000000000000000000000000"}})},
        {"a value added after signing", dict({{"is_good", "1"}})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The fixture's counter runs on through the loop, so it is cleared to let each pass expect
        // exactly one failure.
        failures = 0;
        // The hook adds its values after the client has signed.
        queue()->setParamHookBlock([extra = c.extra](const std::shared_ptr<MXPHttpRequest>&) { return extra; });
        auto api = makeAPI();
        EXPECT_EQ(call(*api, "/c/f/forum/list", dict({{"kw", "天气"}})), 1);
        EXPECT_EQ(api->state(), MXPServerAPI::kFailed);
        ASSERT_TRUE(api->error());
        // Code 3 is the client's own code for a refusal by the server. The server's number,
        // 110003, and its message are kept in userInfo under errno and errmsg.
        EXPECT_TRUE(api->error()->is("com.mxp.serverapi", 3));
        EXPECT_EQ(api->error()->userInfo()->get("errno").int64Value(), 110003);
        EXPECT_EQ(api->error()->userInfo()->get("errmsg").stringOr(), peer::ForumApi::kSignErrorMessage);
        // The result stays 0 although the call failed, so success has to be read from state() or
        // error(). The refusal number does reach the profiler's result.
        EXPECT_EQ(api->result(), 0);
        EXPECT_EQ(ZQCServerAPINetworkProfiler::sharedInstance()->result, 110003);
        EXPECT_EQ(failures, 1);
    }
}

TEST_F(ZQCServerAPIRequestTest, LeanClientSendsOnlyWhatItHas) {
    auto api = makeAPI();
    // Empties the facts that makeAPI() filled in. Only the time is set again, and it comes out
    // unchanged as _timestamp "1000".
    api->facts = ZQCRequestFacts{};
    api->facts.unixMillis = 1000;
    EXPECT_EQ(call(*api, "/c/f/forum/list", nullptr), 1);
    EXPECT_EQ(api->state(), MXPServerAPI::kSucceeded);

    auto received = server_.requestsTo("/c/f/forum/list");
    ASSERT_EQ(received.size(), 1u);
    // The sign is left out of the comparison because the succeeded state above already shows that
    // the server accepted it. What remains is the smallest set of values: an unknown client id is
    // sent as "0", and facts without a value are omitted rather than sent empty.
    EXPECT_EQ(without(received[0].formValues, "sign"), (peer::NameValueList{{"_client_id", "0"},
                                                                            {"_client_type", "1"},
                                                                            {"_client_version", "6.8.0.1"},
                                                                            {"_timestamp", "1000"},
                                                                            {"subapp_type", "ipad"}}));
    EXPECT_TRUE(received[0].cookies.empty());
    EXPECT_FALSE(received[0].headers.has("sid"));
    EXPECT_FALSE(received[0].headers.has("net"));
    // Without a sid the monitor keeps no record of the call.
    EXPECT_TRUE(ZQCNewStatisticLogService::sharedInstance()->records().empty());
}

TEST_F(ZQCServerAPIRequestTest, MeasuresOfOneCallGoWithTheNextOnlyOnce) {
    auto api = makeAPI();
    call(*api, "/c/f/forum/list", dict({{"kw", "a"}}));
    // A GET sends nothing but still builds the parameters, so it consumes
    // the measures of the first call. Unsigned, it is refused, and that
    // outcome goes with the third call.
    call(*api, "/c/f/forum/list", dict({{"kw", "b"}}), MXPServerAPI::kMethodGET);
    call(*api, "/c/f/forum/list", dict({{"kw", "c"}}));
    call(*api, "/c/f/forum/list", dict({{"kw", "d"}}));

    // The requests lie in call order: 0 is "a", 1 is the GET, 2 is "c" and 3 is "d". The first has
    // no call before it and so carries no measures.
    auto received = server_.requestsTo("/c/f/forum/list");
    ASSERT_EQ(received.size(), 4u);
    EXPECT_FALSE(received[0].formValue("m_api"));
    EXPECT_TRUE(received[1].query.empty());
    EXPECT_TRUE(received[1].body.empty());
    struct Case {
        size_t index;
        std::optional<std::string> logid;
        std::optional<std::string> result;
    };
    // Request 2 reports the refused GET: result 110003 and no logid. Request 3 reports the
    // successful "c": logid 77 and no result, so a zero result is left out instead of being sent
    // as "0".
    const Case kCases[] = {{2, std::nullopt, "110003"}, {3, "77", std::nullopt}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        const auto& request = received[c.index];
        EXPECT_EQ(request.formValue("m_api"), "c/f/forum/list");
        EXPECT_EQ(request.formValue("m_logid"), c.logid);
        EXPECT_EQ(request.formValue("m_result"), c.result);
        // Time and sizes differ from run to run, so only their presence is checked.
        EXPECT_TRUE(request.formValue("m_cost"));
        EXPECT_TRUE(request.formValue("m_size_u"));
        EXPECT_TRUE(request.formValue("m_size_d"));
        // The measures have to be added before signing, otherwise the server would refuse the very
        // call that carries them.
        EXPECT_TRUE(peer::ForumApi::isSignedCorrectly(request, kSignSuffix));
    }
}

// A ticket given as NXUSS_LOGOUT must arrive under that name and as NXUSS as well. The succeeded
// state shows that the sign covers both values.
TEST_F(ZQCServerAPIRequestTest, LogoutTicketIsSentAndSigned) {
    auto api = makeAPI();
    EXPECT_EQ(call(*api, "/c/f/forum/list", dict({{"NXUSS_LOGOUT", "OLD-TICKET"}})), 1);
    EXPECT_EQ(api->state(), MXPServerAPI::kSucceeded);
    auto received = server_.requestsTo("/c/f/forum/list");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].formValue("NXUSS"), "OLD-TICKET");
    EXPECT_EQ(received[0].formValue("NXUSS_LOGOUT"), "OLD-TICKET");
}

TEST_F(ZQCServerAPIRequestTest, CallWithoutASignatureSuffixFailsUnsent) {
    // The element type is written out because it cannot be deduced from a string literal and
    // nullptr together. The empty string tests a configuration with a blank suffix, nullptr one
    // with no configuration at all.
    for (const char* suffix : std::initializer_list<const char*>{"", nullptr}) {
        SCOPED_TRACE(suffix ? "empty" : "unset");
        failures = 0;
        warnings.clear();
        ZQCServerConfig::setCurrent(suffix ? base::Value(dict({{ZQCServerConfig::kSignSuffixKey, suffix}}))
                                           : base::Value());
        auto api = makeAPI();
        int calls = 0;
        // The callback counter is read straight after accessAPI returns, so the refusal must be
        // reported before the return and not later from a queue. The caller gets both signals:
        // false and one callback.
        EXPECT_FALSE(api->accessAPI("/c/f/forum/list", dict({{"kw", "a"}}), [&calls](MXPServerAPI&) { ++calls; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(api->state(), MXPServerAPI::kFailed);
        // Code 1 means the call was stopped in the client, unlike code 3 for a refusal by the
        // server. No HTTP client may exist at this point.
        EXPECT_TRUE(api->error() && api->error()->is("com.mxp.serverapi", 1));
        EXPECT_FALSE(api->httpClient());
        EXPECT_EQ(failures, 1);
        // Building the parameters directly must fail too, with null, so that no other path can
        // obtain an unsigned set.
        EXPECT_FALSE(api->addExtraParamsWithIsContaintRequestParams(true));
        // The log says why, so a client started without settings says what it lacks.
        ASSERT_EQ(warnings.size(), 1u);
        // The single warning has to name both the missing server and the missing setting.
        EXPECT_NE(warnings[0].find("no server is configured"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("signSuffix"), std::string::npos) << warnings[0];
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ZQCServerAPIRequestTest, CommandCallSendsItsMessageWithTheCommonBlock) {
    // Held in an optional so that the override can be ended by reset() right after the call
    // instead of at the end of the test. With JSON in place of the usual encoding, the message can
    // be read back below.
    std::optional<apptest::TransformOverride> json;
    json.emplace(kTestCommand, [] { return std::make_shared<apptest::JsonTransform>(); });
    server_.route("/c/f/frs/page", kTestCommand, [](const peer::Request&) {
        return peer::Response::binary(R"({"error":{"errorNum":"0"},"data":{"page":1}})");
    });
    auto api = makeAPI();
    // Setting the command turns the call into a message call: no form values, one part named
    // "data", the data type header and no sid header.
    api->setRequestCMD(kTestCommand);
    EXPECT_EQ(call(*api, "/c/f/frs/page?cmd=301001", dict({{"kw", "a"}})), 1);
    json.reset();

    auto received = server_.requestsTo("/c/f/frs/page");
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_TRUE(request.formValues.empty());
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "data");
    EXPECT_EQ(request.headers.get("x_nx_data_type"), "protobuf");
    EXPECT_EQ(request.headers.get("User-Agent"), "nxzq for iOS 6.8.0.1");
    EXPECT_FALSE(request.headers.has("sid"));
    EXPECT_EQ(request.cookies, (peer::NameValueList{{"ka", "open"}, {"pub_env", "3"}}));

    auto message = zqtest::jsonDictionary(request.parts[0].bytes);
    ASSERT_TRUE(message);
    auto data = message->lookup("data").dictionary();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get("kw").stringOr(), "a");
    auto common = data->lookup("common").dictionary();
    ASSERT_TRUE(common);
    // The common block alone, signed over the caller's parameters too.
    peer::NameValueList signedOver;
    for (const auto& [key, value] : *common)
        signedOver.emplace_back(key, value.stringOr());
    EXPECT_EQ(without(signedOver, "sign"), apptest::fullFactsParameters());
    // The caller's kw stands beside the common block in the message, yet the sign covers it, so it
    // is appended before the signature is recomputed. The list still holds the sign entry here;
    // the values can match only because signatureOf does not count it.
    signedOver.emplace_back("kw", "a");
    EXPECT_EQ(common->get("sign").stringOr(), peer::ForumApi::signatureOf(signedOver, kSignSuffix));

    EXPECT_EQ(api->state(), MXPServerAPI::kSucceeded);
    EXPECT_EQ(api->protobufParserData().dictionary()->get("page").int64Value(), 1);
}

TEST_F(ZQCServerAPIRequestTest, SettingsSyncComesFromThePeersFixture) {
    // The server is started again with a fixture folder. The order matters: baseUrl() is read
    // after the start, plain HTTP is then allowed for that address, and the client is made last.
    server_.stop();
    peer::Options options;
    options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
    ASSERT_TRUE(server_.start(options).ok());
    queue()->allowPlainHttp(server_.baseUrl());
    peer::ForumApi::install(server_, kSignSuffix);

    auto api = makeAPI();
    EXPECT_EQ(call(*api, "/c/s/sync", dict({{"_msg_status", "1"}})), 1);
    EXPECT_EQ(api->state(), MXPServerAPI::kSucceeded);
    auto reply = api->parsedData().dictionary();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->lookup("client").dictionary()->get("client_id").stringOr(), "wappc_1481200120398_716");
    auto keepAlive = reply->lookup("config").dictionary()->lookup("keepalive").dictionary();
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(keepAlive->lookup("wifi").dictionary()->get("switch").stringOr(), "1");
}

TEST(ZQCServerAPICookies, CookiesAndHeadersFollowTheSwitches) {
    // Virtual time stands still between making the cookie and checking it, so the expiry can be
    // compared exactly.
    zqtest::VirtualTime time;
    ZQCServerConfig::setCurrent(base::Value(dict({{ZQCServerConfig::kCookieDomainKey, "127.0.0.1"}})));
    // Nothing is sent in this test, so no server needs to listen at this address.
    auto api = apptest::TestServerAPI::create("127.0.0.1:1");
    auto cookies = api->addExtraCookieParams();
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].name, "ka");
    EXPECT_EQ(cookies[0].value, "open");
    EXPECT_EQ(cookies[0].domain, "127.0.0.1");
    EXPECT_EQ(cookies[0].path, "/");
    ASSERT_TRUE(cookies[0].expires);
    EXPECT_EQ(cookies[0].expires->absoluteSeconds(), time.clock().absoluteTime() + 2629743);
    EXPECT_EQ(cookies[1].name, "pub_env");
    EXPECT_EQ(cookies[1].value, "3");
    // Without an expiry this is a session cookie, whereas "ka" outlives the session.
    EXPECT_FALSE(cookies[1].expires);

    api->facts.keepAlive = false;
    EXPECT_EQ(api->addExtraCookieParams().size(), 1u);
    api->facts.smallFlow = false;
    EXPECT_TRUE(api->addExtraCookieParams().empty());

    // Wrapped in base::Value, the dictionaries are compared by content. The match is exact, so an
    // additional header would fail it.
    EXPECT_EQ(base::Value(api->addExtraHttpHeaders()), base::Value(dict({{"User-Agent", "nxzq for iOS 6.8.0.1"}})));
    api->setRequestCMD(kTestCommand);
    EXPECT_EQ(base::Value(api->addExtraHttpHeaders()),
              base::Value(dict({{"x_nx_data_type", "protobuf"}, {"User-Agent", "nxzq for iOS 6.8.0.1"}})));
    // The configuration is global and there is no fixture here to clear it for the next test.
    ZQCServerConfig::setCurrent(base::Value());
}
