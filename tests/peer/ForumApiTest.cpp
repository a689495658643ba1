/*
 * Checks the peer's forum API: how a call's signature is formed, which calls are accepted, and how
 * fixtures are served with the server's own address filled in. The signature and origin functions
 * are tested directly; the other tests mostly send raw HTTP requests to a running server, so the
 * signs are computed here and not by a client. Accepted calls are compared with the fixture,
 * refused ones with the API's sign error.
 */
#include "peer/ForumApi.h"
#include "peer/Server.h"

#include "RawHttpConnection.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>

using peertest::HttpReply;
using peertest::RawHttpConnection;

namespace {

// The server is installed with this suffix and signOf() appends it, so both must use the same one.
constexpr const char* kSuffix = "0123456789abcd";

// Takes the pairs already sorted and joined and does neither itself, so each test spells out the
// exact text it expects to be signed.
std::string signOf(const std::string& pairs) {
    return base::md5HexUpper(pairs + kSuffix);
}

// The path is fixed to the one whose fixture the signing tests compare with; calls to other paths
// build their request themselves.
std::string form(const std::string& body) {
    return RawHttpConnection::request("POST", "/c/s/sync", {{"Content-Type", "application/x-www-form-urlencoded"}},
                                      body);
}

class ForumApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer::Options options;
        options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
        ASSERT_TRUE(server_.start(options).ok());
        peer::ForumApi::install(server_, kSuffix);
    }

    // Opens a new connection for each request, so no case depends on what an earlier one left
    // behind. Gives nullopt if the request could not be sent.
    std::optional<HttpReply> exchange(const std::string& request) {
        RawHttpConnection connection(server_.port());
        if (!connection.send(request))
            return std::nullopt;
        return connection.readReply();
    }

    peer::Server server_;
};

// A refused sign still comes with HTTP status 200; only the code and message in the JSON body tell
// it from a success. A body that is not a JSON object counts as no sign error.
bool isSignError(const HttpReply& reply) {
    const base::Value parsed = base::Json::parse(reply.body);
    auto body = parsed.dictionary();
    return reply.status == 200 && body && body->get("error_code").stringOr() == peer::ForumApi::kSignErrorCode &&
           body->get("error_msg").stringOr() == peer::ForumApi::kSignErrorMessage;
}

// The pairs are joined with no separator, so the signed text runs "NXUSS=T", "_client_id=7",
// "brand=iPad2" and then the suffix.
TEST(ForumApiSignature, SortsKeysAndAppendsTheSuffix) {
    const peer::NameValueList params = {
        {"brand", "iPad"}, {"_client_id", "7"}, {"sign", "ignored"}, {"NXUSS", "T"}, {"brand", "iPad2"}};
    // Capitals sort before "_", "_" before lower case; the last of a
    // repeated key counts; "sign" itself is not signed.
    EXPECT_EQ(peer::ForumApi::signatureOf(params, kSuffix), signOf("NXUSS=T_client_id=7brand=iPad2"));
}

// Only the complete marker counts: two in a row are both replaced, while "{pee}" and an unclosed
// "{peer" stay as they are.
TEST(ForumApiOrigin, ReplacesEveryMarkerAndLeavesOtherTextAlone) {
    const struct {
        const char* fixture;
        const char* served;
    } cases[] = {
        {R"({"a": "{peer}/pic/x"})", R"({"a": "http://127.0.0.1:81/pic/x"})"},
        {"{peer}{peer}", "http://127.0.0.1:81http://127.0.0.1:81"},
        {"{pee}{peer", "{pee}{peer"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(peer::ForumApi::withOrigin(c.fixture, "http://127.0.0.1:81"), c.served) << c.fixture;
}

TEST_F(ForumApiTest, AnswersOnlyCorrectlySignedCalls) {
    // Signed over the decoded text: the forms below send "天气" as %E5%A4%A9%E6%B0%94, and the same
    // sign must hold for them and for the multipart body, which carries it unencoded.
    const std::string sign = signOf("_client_id=7kw=天气");
    const std::string boundary = "zqboundary";
    // The "pic" part has a file name and is missing from the signed text, so the call passes only
    // if the server leaves file parts out.
    const std::string multipart =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"_client_id\"\r\n\r\n7\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"kw\"\r\n\r\n天气\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"pic\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n\xff\xd8\r\n--" +
        boundary + "\r\nContent-Disposition: form-data; name=\"sign\"\r\n\r\n" + sign + "\r\n--" + boundary + "--\r\n";
    struct Case {
        const char* name;
        std::string request;
        bool accepted;
    };
    // The refused forms each differ from the first in one respect: no sign, another value, an
    // extra pair or another suffix. The GET call names kw before _client_id and is still accepted,
    // because the keys are sorted before signing.
    const Case kCases[] = {
        {"form call signed right", form("_client_id=7&kw=%E5%A4%A9%E6%B0%94&sign=" + sign), true},
        {"form call without sign", form("_client_id=7&kw=%E5%A4%A9%E6%B0%94"), false},
        {"form call with a changed value", form("_client_id=8&kw=%E5%A4%A9%E6%B0%94&sign=" + sign), false},
        {"form call with an added value", form("_client_id=7&kw=%E5%A4%A9%E6%B0%94&pn=2&sign=" + sign), false},
        {"form call signed with another suffix",
         form("_client_id=7&kw=%E5%A4%A9%E6%B0%94&sign=" + base::md5HexUpper("_client_id=7kw=天气zzzzzzzzzzzzzz")),
         false},
        {"GET signed in its query",
         RawHttpConnection::request("GET", "/c/s/sync?kw=%E5%A4%A9%E6%B0%94&_client_id=7&sign=" + sign), true},
        {"multipart call: file parts are not signed",
         RawHttpConnection::request("POST", "/c/s/sync",
                                    {{"Content-Type", "multipart/form-data; boundary=" + boundary}}, multipart),
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto reply = exchange(c.request);
        ASSERT_TRUE(reply);
        if (c.accepted) {
            EXPECT_EQ(reply->status, 200);
            // The expected body goes through the same origin replacement, since the served reply
            // carries the server's address where the fixture has a marker.
            EXPECT_EQ(reply->body,
                      peer::ForumApi::withOrigin(server_.fixture("forum/c/s/sync.json").value(), server_.baseUrl()));
        } else {
            EXPECT_TRUE(isSignError(*reply)) << reply->body;
        }
    }
}

TEST_F(ForumApiTest, OtherPathsAndCommandCalls) {
    // The sign is correct, so the 404 below comes from the path and not from a refused signature.
    const std::string body = "kw=a&sign=" + signOf("kw=a");
    auto unknown = exchange(RawHttpConnection::request("POST", "/c/f/nothing",
                                                       {{"Content-Type", "application/x-www-form-urlencoded"}}, body));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    // A command's sign lies in its message; on a path without a fixture the
    // peer leaves it to a route of its own.
    auto command = exchange(RawHttpConnection::request(
        "POST", "/c/f/frs/nothing?cmd=301001",
        {{"x_nx_data_type", "protobuf"}, {"Content-Type", "application/x-protobuf"}}, "\x0a\x00"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->status, 404);
    // On a fixture's path a call without its request message is refused.
    auto unreadable = exchange(RawHttpConnection::request(
        "POST", "/c/f/frs/page?cmd=301001",
        {{"x_nx_data_type", "protobuf"}, {"Content-Type", "application/x-protobuf"}}, "\x0a\x00"));
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->status, 400);

    // A route of its own goes ahead of the forum's fixtures.
    server_.route("/c/f/own", peer::ForumApi::requireSign(kSuffix, [](const peer::Request&) {
                      return peer::Response::json(R"({"error_code":"0"})");
                  }));
    auto own = exchange(
        RawHttpConnection::request("POST", "/c/f/own", {{"Content-Type", "application/x-www-form-urlencoded"}}, body));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->body, R"({"error_code":"0"})");
}

TEST(ForumApiUnset, RefusesEveryCallWithoutASuffix) {
    // Needs a server of its own, because the fixture class installs the API with kSuffix.
    peer::Server server;
    peer::Options options;
    options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
    ASSERT_TRUE(server.start(options).ok());
    peer::ForumApi::install(server, "");
    RawHttpConnection connection(server.port());
    ASSERT_TRUE(connection.send(form("kw=a&sign=" + base::md5HexUpper("kw=a"))));
    auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(isSignError(*reply)) << reply->body;
}

// Reads the fixture through the server without installing the API or sending a request, so it
// checks the file's content alone.
TEST(ForumApiFixtures, SyncReplyCarriesEverySettingsSection) {
    peer::Server server;
    peer::Options options;
    options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
    ASSERT_TRUE(server.start(options).ok());
    const base::Value parsed = base::Json::parse(server.fixture("forum/c/s/sync.json").value());
    auto sync = parsed.dictionary();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->get("error_code").stringOr(), "0");
    // Expectations, not assertions, so that one run names every section that is missing.
    for (const char* section :
         {"client", "version", "dis_adv_config", "wl_config", "config", "mainbar", "lcs_strategy"})
        EXPECT_TRUE(sync->get(section).isDictionary()) << section;
    EXPECT_TRUE(sync->get("recmd_face").isArray());
    auto config = sync->lookup("config").dictionary();
    for (const char* key : {"keepalive", "log_together", "photo_strategy", "photo_cdn_time", "ios_patch",
                            "webview_checkurl", "imNotifyRecordStrategy"})
        EXPECT_TRUE(config->get(key).isDictionary()) << key;
    // An exact count: adding or removing a switch in the fixture means changing it here too.
    EXPECT_EQ(config->lookup("switch").array()->count(), 13u);
}

} // namespace
