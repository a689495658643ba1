#include "HttpPeerFixture.h"

#include "platform/net/HttpError.h"

#include "platform/base/Compression.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using nettest::HttpPeerFixture;
using zqtest::bytes;
using zqtest::text;

namespace {

net::HttpCookie cookie(std::string name, std::string value) {
    net::HttpCookie cookie;
    cookie.name = std::move(name);
    cookie.value = std::move(value);
    return cookie;
}

} // namespace

class HttpClientTest : public HttpPeerFixture {};

TEST_F(HttpClientTest, FormPostArrivesWithItsHeadersCookiesAndValues) {
    server_.route("/api", [](const peer::Request&) { return peer::Response::json(R"({"ok":1})"); });
    ASSERT_TRUE(cookies_.setCookieFromHeader("stored=s1; Path=/", base::Url::parse(server_.baseUrl()).value()));
    ASSERT_TRUE(cookies_.setCookieFromHeader("shadowed=old; Path=/", base::Url::parse(server_.baseUrl()).value()));
    ASSERT_TRUE(cookies_.setCookieFromHeader("elsewhere=1; Path=/other", base::Url::parse(server_.baseUrl()).value()));

    auto post = request("/api", "POST");
    post.bodyFormat = net::HttpRequest::BodyFormat::UrlEncoded;
    post.formValues = {{"kw", "论坛 a&b=c+d"}, {"empty", ""}, {"kw", "second"}};
    post.headers = {{"sid", "12ab"}, {"net", "1"}, {"User-Agent", "zequa-test"}};
    post.cookies = {cookie("NXUSS", "ticket"), cookie("shadowed", "new")};
    auto log = start(post);
    ASSERT_TRUE(runUntil([&] { return log->ended(); }));

    ASSERT_TRUE(log->response) << *log->error;
    EXPECT_EQ(log->events, (std::vector<std::string>{"started", "connected", "headers", "finished"}));
    EXPECT_TRUE(log->resolvedOnWorker);
    EXPECT_EQ(log->response->head.statusCode, 200);
    EXPECT_EQ(text(log->response->body), R"({"ok":1})");
    EXPECT_EQ(log->response->head.expectedContentLength, 8u);

    const auto received = server_.requestsTo("/api");
    ASSERT_EQ(received.size(), 1u);
    const auto& got = received[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.formValues, (peer::NameValueList{{"kw", "论坛 a&b=c+d"}, {"empty", ""}, {"kw", "second"}}));
    EXPECT_EQ(got.headers.get("sid"), "12ab");
    EXPECT_EQ(got.headers.get("net"), "1");
    EXPECT_EQ(got.headers.get("User-Agent"), "zequa-test");
    EXPECT_EQ(got.headers.getAll("User-Agent").size(), 1u);
    EXPECT_EQ(got.headers.get("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(got.cookies, (peer::NameValueList{{"stored", "s1"}, {"NXUSS", "ticket"}, {"shadowed", "new"}}));
    EXPECT_GT(client_->averageBandwidth(), 0);
}

TEST_F(HttpClientTest, MultipartPostArrivesWithEveryPart) {
    server_.route("/upload", [](const peer::Request&) { return peer::Response::text("done"); });
    // Bytes that look like a boundary or a line end must pass untouched.
    const std::string picture("\xFF\xD8\x00\r\n--boundary\r\n\x01", 18);
    auto post = request("/upload", "POST");
    post.bodyFormat = net::HttpRequest::BodyFormat::Multipart;
    post.formValues = {{"fid", "42"}, {"title", "标题"}};
    post.fileParts = {{"pic", "pic", "image/jpeg", bytes(picture)},
                      {"data", "data.bin", "application/x-protobuf", bytes("\x08\x96\x01")}};
    auto log = start(post);
    ASSERT_TRUE(runUntil([&] { return log->ended(); }));
    ASSERT_TRUE(log->response) << *log->error;

    const auto received = server_.requestsTo("/upload");
    ASSERT_EQ(received.size(), 1u);
    const auto& parts = received[0].parts;
    ASSERT_EQ(parts.size(), 4u);
    struct Expected {
        const char* name;
        std::optional<std::string> fileName;
        std::string contentType;
        std::string bytes;
    };
    const Expected kExpected[] = {
        {"fid", std::nullopt, "", "42"},
        {"title", std::nullopt, "", "标题"},
        {"pic", "pic", "image/jpeg", picture},
        {"data", "data.bin", "application/x-protobuf", "\x08\x96\x01"},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_EQ(parts[i].name, kExpected[i].name);
        EXPECT_EQ(parts[i].fileName, kExpected[i].fileName);
        if (kExpected[i].fileName) {
            EXPECT_EQ(parts[i].contentType, kExpected[i].contentType);
        }
        EXPECT_EQ(parts[i].bytes, kExpected[i].bytes);
    }
}

TEST_F(HttpClientTest, CompressedRepliesAreDecoded) {
    const std::string json(5000, 'x');
    server_.route("/gzip", [&](const peer::Request&) {
        auto response = peer::Response::json(json);
        response.gzip = true;
        return response;
    });
    server_.route("/plain", [&](const peer::Request&) { return peer::Response::json(json); });
    for (const char* path : {"/gzip", "/plain"}) {
        SCOPED_TRACE(path);
        auto log = start(request(path));
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->response) << *log->error;
        EXPECT_EQ(text(log->response->body), json);
        if (std::string(path) == "/gzip") {
            EXPECT_LT(log->response->rawBody.size(), json.size());
            EXPECT_EQ(text(base::gzipDecompress(log->response->rawBody).value()), json);
        } else {
            EXPECT_EQ(log->response->rawBody, log->response->body);
        }
    }
    EXPECT_EQ(server_.requestsTo("/gzip")[0].headers.get("Accept-Encoding"), "gzip, deflate");
}

TEST_F(HttpClientTest, RepliesOfEverySizeArriveWholeWithTheirFields) {
    // Around the room a request keeps for its reply, plain and compressed,
    // each twice so that the second reply reuses what the first grew.
    std::string json;
    server_.route("/reply", [&](const peer::Request& got) {
        auto response = peer::Response::json(json);
        response.gzip = got.target.ends_with("gzip");
        return response;
    });
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{70000}}) {
        for (const char* path : {"/reply", "/reply?gzip"}) {
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(testing::Message() << size << " " << path << " " << round);
                json.assign(size, static_cast<char>('a' + round));
                auto log = start(request(path));
                ASSERT_TRUE(runUntil([&] { return log->ended(); }));
                ASSERT_TRUE(log->response) << *log->error;
                EXPECT_EQ(text(log->response->body), json);
                if (std::string_view(path).ends_with("gzip") && size > 0)
                    EXPECT_EQ(text(base::gzipDecompress(log->response->rawBody).value()), json);
                else
                    EXPECT_EQ(log->response->rawBody, log->response->body);
                const auto& fields = log->response->head.headers;
                EXPECT_EQ(std::count_if(fields.begin(), fields.end(),
                                        [](const auto& field) { return field.first == "Content-Type"; }),
                          1);
                EXPECT_EQ(log->response->head.header("Content-Type"), "application/json; charset=utf-8");
            }
        }
    }
}

TEST_F(HttpClientTest, BodiesOfEverySizeGoWithoutWaitingForContinue) {
    server_.route("/upload",
                  [](const peer::Request& got) { return peer::Response::text(std::to_string(got.body.size())); });
    // Around the sizes at which curl versions start to ask the server first.
    for (const size_t size : {size_t{10}, size_t{1024}, size_t{1025}, size_t{2} << 20}) {
        SCOPED_TRACE(size);
        server_.clearRecords();
        auto post = request("/upload", "POST");
        post.bodyFormat = net::HttpRequest::BodyFormat::Raw;
        post.rawBody = base::Data(size, 'a');
        post.rawContentType = "application/octet-stream";
        auto log = start(post);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->response) << *log->error;
        EXPECT_EQ(text(log->response->body), std::to_string(size));
        const auto received = server_.requestsTo("/upload");
        ASSERT_EQ(received.size(), 1u);
        EXPECT_FALSE(received[0].headers.has("Expect"));
    }
}

TEST_F(HttpClientTest, OneSlotCarriesRequestsOfEveryKindInTurn) {
    // With one slot each request goes on an easy handle an earlier one used:
    // nothing of one request's method, body or route may stay for the next,
    // and a request of the kind before it finds the handle as that one left it.
    makeClient(1);
    server_.route("/kind", [](const peer::Request& got) { return peer::Response::text(got.method + " " + got.body); });
    struct Step {
        const char* method;
        const char* body;
        bool connectDirectly;
    };
    const Step kSteps[] = {
        {"POST", "a=1", false}, {"POST", "a=2", false}, {"HEAD", "", false},   {"HEAD", "", false},
        {"POST", "b=2", false}, {"PUT", "c=3", false},  {"PUT", "c=4", false}, {"POST", "d=4", false},
        {"GET", "", false},     {"GET", "", false},     {"DELETE", "", false}, {"GET", "", true},
        {"GET", "", true},      {"GET", "", false},     {"PUT", "e=5", true},  {"POST", "f=6", false},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.method) + (step.connectDirectly ? " connecting directly" : ""));
        auto sent = request("/kind", step.method);
        if (*step.body) {
            sent.bodyFormat = net::HttpRequest::BodyFormat::Raw;
            sent.rawBody = bytes(step.body);
            sent.rawContentType = "text/plain";
        }
        if (step.connectDirectly)
            sent.connectAddress = "127.0.0.1";
        auto log = start(sent);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->response) << *log->error;
        EXPECT_EQ(server_.requests().back().method, step.method);
        const std::string expected = std::string(step.method) + " " + step.body;
        EXPECT_EQ(text(log->response->body), std::string(step.method) == "HEAD" ? "" : expected);
    }
}

TEST_F(HttpClientTest, OneSlotSendsEachRequestToItsOwnRouteOnTheConnectionItAsksFor) {
    // A handle keeps what its last transfer set: a request of the same kind
    // must still go to its own route, and open a connection of its own or
    // keep one exactly as it asks, also on a handle a request of another
    // kind reset in between.
    makeClient(1);
    server_.route("/a", [](const peer::Request&) { return peer::Response::text("a"); });
    server_.route("/b", [](const peer::Request&) { return peer::Response::text("b"); });
    struct Step {
        const char* method;
        const char* path;
        bool persistent;
        // The connection the one before it used carries it.
        bool reused;
    };
    const Step kSteps[] = {
        {"GET", "/a", true, false},  {"GET", "/b", true, true},   {"GET", "/b", false, false},
        {"GET", "/b", true, false},  {"GET", "/a", true, true},   {"HEAD", "/a", true, true},
        {"GET", "/a", true, true},   {"GET", "/a", false, false}, {"GET", "/a", false, false},
        {"HEAD", "/b", false, false}, {"GET", "/b", true, false}, {"GET", "/a", true, true},
    };
    int64_t previousConnection = -1;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.method) + " " + step.path + (step.persistent ? "" : " on its own connection"));
        auto sent = request(step.path, step.method);
        sent.persistentConnection = step.persistent;
        auto log = start(sent);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->response) << *log->error;
        const auto got = server_.requests().back();
        EXPECT_EQ(got.method, step.method);
        EXPECT_EQ(got.path, step.path);
        EXPECT_EQ(got.connectionId == previousConnection, step.reused);
        previousConnection = got.connectionId;
    }
}

TEST_F(HttpClientTest, CookiesSetByARepliesGoWithLaterRequests) {
    server_.route("/login", [](const peer::Request&) {
        auto response = peer::Response::text("ok");
        response.headers.add("Set-Cookie", "NXUSS=t0ken; Path=/; HttpOnly");
        response.headers.add("Set-Cookie", "theme=dark; Path=/login");
        return response;
    });
    server_.route("/home", [](const peer::Request&) { return peer::Response::text("home"); });
    auto login = start(request("/login", "POST"));
    ASSERT_TRUE(runUntil([&] { return login->ended(); }));
    auto home = start(request("/home"));
    ASSERT_TRUE(runUntil([&] { return home->ended(); }));
    EXPECT_EQ(server_.requestsTo("/home")[0].cookies, (peer::NameValueList{{"NXUSS", "t0ken"}}));
    EXPECT_EQ(cookies_.allCookies().size(), 2u);
}

TEST_F(HttpClientTest, SynchronousRequestAnswersOnTheCallingThread) {
    server_.route("/sync", [](const peer::Request&) { return peer::Response::text("answer", 404); });
    auto reply = client_->startSynchronous(request("/sync"));
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(reply.value().head.statusCode, 404);
    EXPECT_EQ(text(reply.value().body), "answer");
}

TEST_F(HttpClientTest, RequestsThatCannotBeSentFailWithoutReachingTheServer) {
    struct Case {
        const char* name;
        bool clientAllowsPlainHttp;
        std::function<void(net::HttpRequest&)> change;
    };
    const Case kCases[] = {
        {"plain http not allowed", false,
         [](net::HttpRequest&) {
         }},
        {"not a URL", true,
         [](net::HttpRequest& r) {
             r.url = "not a url";
         }},
        {"another scheme", true,
         [](net::HttpRequest& r) {
             r.url = "ftp://127.0.0.1/x";
         }},
        {"header smuggling a header", true,
         [](net::HttpRequest& r) {
             r.headers = {{"X-Note", "a\r\nX-Injected: 1"}};
         }},
        {"header name with a colon", true,
         [](net::HttpRequest& r) {
             r.headers = {{"X:Y", "1"}};
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        makeClient(10, c.clientAllowsPlainHttp);
        auto get = request("/never");
        c.change(get);
        auto log = start(get);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->error);
        EXPECT_TRUE(log->error->is(net::HttpError::kDomain, net::HttpError::kBadRequest)) << *log->error;
        EXPECT_EQ(log->events, std::vector<std::string>{"failed"});
    }
    // The one request a plain-http client does allow proves nothing was queued before.
    auto allowed = request("/never");
    allowed.allowsPlainHttp = true;
    makeClient(10, false);
    auto log = start(allowed);
    ASSERT_TRUE(runUntil([&] { return log->ended(); }));
    EXPECT_EQ(server_.requestsTo("/never").size(), 1u);
}

TEST_F(HttpClientTest, ConnectionAndTransportFailures) {
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    const std::string refusedUrl = closed.baseUrl() + "/x";
    closed.stop();

    server_.route("/big", [](const peer::Request&) { return peer::Response::text(std::string(4000, 'b')); });
    server_.route("/bomb", [](const peer::Request&) {
        auto response = peer::Response::text(std::string(100000, 'z'));
        response.gzip = true;
        return response;
    });
    server_.script("/dropped", peer::ScriptedReply::dropped());
    struct Case {
        const char* name;
        std::string url;
        uint64_t maxResponseSize;
        net::HttpError::Code code;
    };
    const std::string base = server_.baseUrl();
    const Case kCases[] = {
        {"nobody listens", refusedUrl, 1000, net::HttpError::kConnectionFailed},
        {"reply over the bound", base + "/big", 1000, net::HttpError::kTooLarge},
        {"decoded reply over the bound", base + "/bomb", 5000, net::HttpError::kBadResponse},
        {"connection dropped", base + "/dropped", 1000, net::HttpError::kBadResponse},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        net::HttpRequest get;
        get.url = c.url;
        get.maxResponseSize = c.maxResponseSize;
        // Far beyond the wait: a failure must not come from a time-out.
        get.timeout = 60;
        // A kept connection that drops is tried once more on a fresh one.
        get.persistentConnection = false;
        auto log = start(get);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        ASSERT_TRUE(log->error);
        EXPECT_TRUE(log->error->is(net::HttpError::kDomain, c.code)) << *log->error;
        EXPECT_EQ(log->ends, 1);
    }
}
