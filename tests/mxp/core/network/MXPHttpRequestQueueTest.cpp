#include "MXPQueueFixture.h"

#include "platform/base/RunLoop.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using mxptest::MXPQueueFixture;
using mxptest::RecordingResponder;
using zqtest::bytes;
using zqtest::dict;

class MXPHttpRequestQueueTest : public MXPQueueFixture {
protected:
    // Builds with the queue, runs the request to its end and gives what the
    // peer received.
    std::optional<peer::Request> sendAndRecord(const std::shared_ptr<MXPHttpRequest>& request) {
        if (!request || !runUntilEnded(request))
            return std::nullopt;
        auto received = server_.requests();
        if (received.empty())
            return std::nullopt;
        return received.back();
    }
};

TEST_F(MXPHttpRequestQueueTest, TimeOutsRetriesAndPrioritiesByKind) {
    const double libraryDefault = net::HttpRequest().timeout;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MXPHttpRequest>(MXPHttpRequestQueue&)> build;
        double timeout;
        int priority;
    };
    const std::string target = url("/t");
    const Case kCases[] = {
        {"GET", [&](auto& q) { return q.GET(target, false, nullptr, {}); }, 30, net::HttpRequest::kLowPriority},
        {"form POST on a fast network",
         [&](auto& q) {
             return q.POST(target, dict({{"net_type", "1"}}), false, nullptr, {});
         },
         10, net::HttpRequest::kHighPriority},
        {"form POST on another network",
         [&](auto& q) {
             return q.POST(target, dict({{"net_type", "3"}}), false, nullptr, {});
         },
         30, net::HttpRequest::kHighPriority},
        {"form POST with a numeric network type",
         [&](auto& q) {
             return q.POST(target, dict({{"net_type", 1}}), false, nullptr, {});
         },
         10, net::HttpRequest::kHighPriority},
        {"form POST without a network type", [&](auto& q) { return q.POST(target, dict({}), false, nullptr, {}); },
         libraryDefault, net::HttpRequest::kHighPriority},
        {"multipart POST",
         [&](auto& q) {
             return q.POST(target, dict({}), "", dict({{"net_type", "1"}}), false, nullptr, {});
         },
         120, net::HttpRequest::kHighPriority},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto request = c.build(*queue());
        ASSERT_TRUE(request);
        EXPECT_EQ(request->request().timeout, c.timeout);
        // However slowly a reply comes, an attempt ends: calls within a
        // minute, uploads within five.
        EXPECT_EQ(request->request().overallTimeout, std::string_view(c.name).starts_with("multipart") ? 300 : 60);
        EXPECT_EQ(request->request().retriesOnTimeout, 2);
        EXPECT_EQ(request->request().effectivePriority(), c.priority);
        queue()->cancelRequest(request);
    }
}

TEST_F(MXPHttpRequestQueueTest, SidAndNetHeadersOnlyWithANetworkType) {
    replyOk("/h");
    int ids = 0;
    queue()->setSidGenerator([&] { return "5eed" + std::to_string(++ids); });
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MXPHttpRequest>()> build;
        std::optional<std::string> sid;
        std::optional<std::string> net;
    };
    const auto values = dict({{"net_type", "2"}, {"a", "1"}});
    const Case kCases[] = {
        {"GET",
         [&] {
             return queue()->GET(url("/h"), false, dict({{"net_type", "2"}}), {});
         },
         {},
         {}},
        {"form POST", [&] { return queue()->POST(url("/h"), values, false, nullptr, {}); }, "5eed1", "2"},
        {"form POST without a type",
         [&] {
             return queue()->POST(url("/h"), dict({{"a", "1"}}), false, nullptr, {});
         },
         {},
         {}},
        {"multipart POST", [&] { return queue()->POST(url("/h"), nullptr, "", values, false, nullptr, {}); }, "5eed2",
         "2"},
        {"multipart POST without a type",
         [&] {
             return queue()->POST(url("/h"), nullptr, "", dict({{"a", "1"}}), false, nullptr, {});
         },
         {},
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto request = c.build();
        auto received = sendAndRecord(request);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->headers.get("sid"), c.sid);
        EXPECT_EQ(received->headers.get("net"), c.net);
        EXPECT_EQ(request->sid(), c.sid.value_or(""));
    }
}

TEST_F(MXPHttpRequestQueueTest, HeadersCookiesFormValuesAndTheParamHook) {
    replyOk("/f");
    queue()->setParamHookBlock([](const std::shared_ptr<MXPHttpRequest>&) { return dict({{"hooked", "yes"}}); });
    const auto headers = dict({{"X-Kept", "1"}, {"X-Number", 2}});
    std::vector<net::HttpCookie> cookies(1);
    cookies[0].name = "NXUSS";
    cookies[0].value = "c1";

    auto post = sendAndRecord(queue()->POST(url("/f"), dict({{"kw", "中文 a&b"}, {"pn", 2}}), false, headers, cookies));
    ASSERT_TRUE(post);
    EXPECT_EQ(post->headers.get("X-Kept"), "1");
    EXPECT_FALSE(post->headers.has("X-Number"));
    EXPECT_EQ(post->cookie("NXUSS"), "c1");
    EXPECT_EQ(post->formValues, (peer::NameValueList{{"kw", "中文 a&b"}, {"pn", "2"}, {"hooked", "yes"}}));

    auto get = sendAndRecord(queue()->GET(url("/f"), false, headers, cookies));
    ASSERT_TRUE(get);
    EXPECT_EQ(get->method, "GET");
    EXPECT_TRUE(get->body.empty());
    EXPECT_TRUE(get->queryItems.empty());
    EXPECT_EQ(get->cookie("NXUSS"), "c1");
}

TEST_F(MXPHttpRequestQueueTest, MultipartSendsDataEntriesAsFileParts) {
    replyOk("/up");
    struct Case {
        const char* name;
        std::string contentType;
        std::string expectedType;
    };
    const Case kCases[] = {{"default type", "", "image/jpeg"},
                           {"given type", "application/x-protobuf", "application/x-protobuf"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto files = dict({{"pic", bytes(std::string("\x89PNG\0\x01", 6))}, {"notData", "text"}});
        auto received =
            sendAndRecord(queue()->POST(url("/up"), files, c.contentType, dict({{"tid", "7"}}), false, nullptr, {}));
        ASSERT_TRUE(received);
        ASSERT_EQ(received->parts.size(), 2u);
        EXPECT_EQ(received->parts[0].name, "tid");
        EXPECT_EQ(received->parts[0].bytes, "7");
        EXPECT_FALSE(received->parts[0].fileName);
        const auto* pic = received->part("pic");
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->fileName, "pic");
        EXPECT_EQ(pic->contentType, c.expectedType);
        EXPECT_EQ(pic->bytes, std::string("\x89PNG\0\x01", 6));
        EXPECT_FALSE(received->part("notData"));
    }
}

TEST_F(MXPHttpRequestQueueTest, KeepAliveOnlyWhenTheFormAsksForIt) {
    replyOk("/ka");
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> values;
        bool shareConnection;
    };
    const Case kCases[] = {
        {"with ka", dict({{"ka", "open"}}), true},
        {"without ka", dict({{"a", "1"}}), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto first = sendAndRecord(queue()->POST(url("/ka"), c.values, false, nullptr, {}));
        auto second = sendAndRecord(queue()->POST(url("/ka"), c.values, false, nullptr, {}));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->connectionId == second->connectionId, c.shareConnection);
    }
    auto request = queue()->POST(url("/ka"), dict({{"ka", "1"}}), false, nullptr, {});
    EXPECT_EQ(request->request().keepAliveTimeout, 600);
    queue()->cancelRequest(request);
}

TEST_F(MXPHttpRequestQueueTest, PlainHttpOnlyToAllowedServers) {
    replyOk("/p");
    queue()->resetForTesting(client_);
    auto refused = queue()->GET(url("/p"), false, nullptr, {});
    ASSERT_TRUE(runUntilEnded(refused));
    EXPECT_EQ(refused->state(), MXPHttpRequest::kFailed);
    EXPECT_EQ(refused->errorCode(), -1);
    EXPECT_TRUE(server_.requests().empty());

    queue()->allowPlainHttp(server_.baseUrl() + "/");
    auto allowed = queue()->GET(url("/p"), false, nullptr, {});
    ASSERT_TRUE(runUntilEnded(allowed));
    EXPECT_EQ(allowed->state(), MXPHttpRequest::kSucceeded);
}

TEST_F(MXPHttpRequestQueueTest, SynchronousStartEndsBeforeReturning) {
    replyOk("/sync", "done");
    std::vector<int32_t> states;
    queue()->setParamHookBlock([&](const std::shared_ptr<MXPHttpRequest>& request) {
        request->setBlockReqCallback([&](const std::shared_ptr<MXPHttpRequest>& r) { states.push_back(r->state()); });
        return nullptr;
    });
    auto request = queue()->POST(url("/sync"), dict({{"a", "1"}}), true, nullptr, {});
    ASSERT_TRUE(request);
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(request->response()->body, bytes("done"));
    EXPECT_FALSE(queue()->requesting(url("/sync")));
    EXPECT_EQ(server_.requestsTo("/sync").size(), 1u);
}

TEST_F(MXPHttpRequestQueueTest, OfflineBuildsNothingAndEndsWhatWaits) {
    auto owner = RecordingResponder::create();
    auto waiting = owner->responder().GET(url("/w"), nullptr, {});
    queue()->setOnline(false);
    EXPECT_EQ(owner->statesOf(waiting), (std::vector<int32_t>{5}));
    EXPECT_FALSE(owner->responder().GET(url("/w"), nullptr, {}));
    EXPECT_FALSE(queue()->POST(url("/w"), dict({}), false, nullptr, {}));
    EXPECT_FALSE(queue()->POST(url("/w"), dict({}), "", dict({}), false, nullptr, {}));
    EXPECT_FALSE(MXPHttpRequestQueue::isNetworkInUse());
}

TEST_F(MXPHttpRequestQueueTest, LookUpsByUrlAndResponder) {
    auto a = RecordingResponder::create();
    auto b = RecordingResponder::create();
    auto a1 = a->responder().GET(url("/one"), nullptr, {});
    auto a2 = a->responder().POST(url("/two"), {{"k", "v"}});
    auto b1 = b->responder().GET(url("/one"), nullptr, {});

    EXPECT_TRUE(MXPHttpRequestQueue::isNetworkInUse());
    EXPECT_TRUE(queue()->requesting({}, nullptr));
    EXPECT_TRUE(queue()->requesting(url("/one")));
    EXPECT_FALSE(queue()->requesting(url("/one?x=1")));
    EXPECT_EQ(queue()->requests(url("/one")), (MXPHttpRequestQueue::Requests{a1, b1}));
    EXPECT_EQ(queue()->requests({}, &a->responder()), (MXPHttpRequestQueue::Requests{a1, a2}));
    EXPECT_FALSE(b->responder().requestingURL(url("/two")));
    EXPECT_TRUE(a->responder().requestingURL(url("/two")));
    EXPECT_EQ(b->responder().requests(), (MXPHttpRequestQueue::Requests{b1}));
    b->responder().cancelRequests();
    EXPECT_FALSE(b->responder().requestingURL());
    EXPECT_TRUE(a->responder().requestingURL());
}

TEST_F(MXPHttpRequestQueueTest, KeyValueListEndsAtTheFirstMissingValue) {
    replyOk("/kv");
    auto owner = RecordingResponder::create();
    auto request = owner->responder().POST(url("/kv"), {{"a", "1"}, {"b", base::Value()}, {"c", "3"}});
    auto received = sendAndRecord(request);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->formValues, (peer::NameValueList{{"a", "1"}}));
    EXPECT_EQ(owner->statesOf(request), (std::vector<int32_t>{1, 2, 3}));
}
