/*
 * Exercises peer::Server over loopback sockets, from request parsing and routing to scripted,
 * stalled and dropped replies. The fixture starts the server before each test, and the test then
 * adds its routes, scripts or gates to the running server. Requests go out as raw bytes through
 * RawHttpConnection, and the tests compare both the reply on the wire and the requests the server
 * recorded. PeerHttpLimit runs on the same fixture with a small request size to test how bodies
 * above it are refused.
 */
#include "peer/Server.h"

#include "RawHttpConnection.h"

#include "platform/base/Compression.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using peertest::HttpReply;
using peertest::RawHttpConnection;

using peertest::kBound;

namespace {

class PeerHttp : public ::testing::Test {
protected:
    // The options are handed over here, so a derived fixture has to change them in its
    // constructor; a test body would be too late.
    void SetUp() override { ASSERT_TRUE(server_.start(options_).ok()); }

    // One request on a fresh connection.
    std::optional<HttpReply> exchange(const std::string& request) {
        // The connection is local and ends with the call. Tests about kept connections or the end
        // of the stream therefore open their own.
        RawHttpConnection connection(server_.port());
        EXPECT_TRUE(connection.isConnected());
        if (!connection.send(request))
            return std::nullopt;
        return connection.readReply();
    }

    std::optional<HttpReply> get(const std::string& target) {
        return exchange(RawHttpConnection::request("GET", target));
    }

    peer::Options options_;
    peer::Server server_;
};

TEST_F(PeerHttp, ListensOnLoopbackAndAnswersRoutedGetsOnOneKeptConnection) {
    EXPECT_NE(server_.port(), 0);
    EXPECT_EQ(server_.baseUrl(), "http://127.0.0.1:" + std::to_string(server_.port()));
    // The handler puts the page number into its answer, so a reply matched to the wrong request
    // would show.
    server_.route("/forum/list", [](const peer::Request& request) {
        return peer::Response::json(R"({"page":")" + request.queryValue("page").value_or("") + R"("})");
    });

    // Opened outside the loop so that both requests share it; the equal connection ids below
    // confirm this from the server's side.
    RawHttpConnection connection(server_.port());
    for (const char* page : {"1", "2"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(connection.send(RawHttpConnection::request("GET", std::string("/forum/list?page=") + page)));
        auto reply = connection.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, std::string(R"({"page":")") + page + R"("})");
        EXPECT_EQ(reply->headers.get("content-type"), "application/json; charset=utf-8");
    }
    auto recorded = server_.requestsTo("/forum/list");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(recorded[0].target, "/forum/list?page=1");
    EXPECT_EQ(recorded[0].connectionId, recorded[1].connectionId);
}

TEST_F(PeerHttp, AnswersHeadWithTheLengthButNoBody) {
    server_.route("/file", [](const peer::Request&) { return peer::Response::text("0123456789"); });
    RawHttpConnection connection(server_.port());
    ASSERT_TRUE(connection.send(RawHttpConnection::request("HEAD", "/file")));
    // The flag marks a reply to HEAD: its Content-Length of 10 announces bytes that do not follow.
    auto head = connection.readReply(true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->headers.get("Content-Length"), "10");
    // Stray body bytes would be read as the start of the next reply.
    ASSERT_TRUE(connection.send(RawHttpConnection::request("GET", "/file")));
    auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "0123456789");
}

TEST_F(PeerHttp, RecordsFormPostExactly) {
    server_.route("/post", [](const peer::Request&) { return peer::Response::json("{}"); });
    // Covers the odd forms of a pair: percent-encoded UTF-8, a plus for a space, an empty value, a
    // name with no equals sign and a repeated name. The %26 must be decoded only after the body is
    // split at "&", or "b&c" would fall apart into two pairs.
    const std::string body = "name=%E5%BC%A0+san&empty=&flag&tag=a&tag=b%26c";
    auto reply = exchange(RawHttpConnection::request("POST", "/post?q=x+y%2Bz&cmd=12",
                                                     {{"Content-Type", "application/x-www-form-urlencoded"},
                                                      {"X-Client-Version", "6.8"},
                                                      {"Cookie", "ticket=abc=1; lang=zh"},
                                                      {"Cookie", "second=2"}},
                                                     body));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    auto recorded = server_.requests();
    ASSERT_EQ(recorded.size(), 1u);
    const auto& request = recorded[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/post");
    // The query is kept in its raw form next to the decoded items, where "x+y%2Bz" becomes "x
    // y+z": the bare plus is a space, the encoded one a plus.
    EXPECT_EQ(request.query, "q=x+y%2Bz&cmd=12");
    EXPECT_EQ(request.queryItems, (peer::NameValueList{{"q", "x y+z"}, {"cmd", "12"}}));
    EXPECT_EQ(request.cmd(), 12);
    EXPECT_EQ(request.formValues,
              (peer::NameValueList{{"name", "张 san"}, {"empty", ""}, {"flag", ""}, {"tag", "a"}, {"tag", "b&c"}}));
    // A cookie is split at its first equals sign only, so "ticket=abc=1" keeps "abc=1" as its
    // value. Pairs from the second Cookie header follow those of the first.
    EXPECT_EQ(request.cookies, (peer::NameValueList{{"ticket", "abc=1"}, {"lang", "zh"}, {"second", "2"}}));
    // Asked for in other letter case than it was sent, since header names do not depend on case.
    EXPECT_EQ(request.headers.get("x-client-version"), "6.8");
    EXPECT_EQ(request.headers.getAll("COOKIE").size(), 2u);
    EXPECT_EQ(request.body, body);
}

TEST_F(PeerHttp, ParsesMultipartPartsWithBinaryFile) {
    server_.route("/upload", [](const peer::Request&) { return peer::Response::text("ok"); });
    // The file holds a zero byte, bytes that are not valid UTF-8 and a line starting with two
    // dashes, so a parser that stops at zero or takes any such line for the boundary would cut it
    // short.
    constexpr char kFile[] = "\x89PNG\r\n\x1a\n\0\xff\r\n--not-the-boundary";
    // Built with an explicit length because the zero byte would end a plain C string copy; the -1
    // leaves out only the literal's own terminator.
    const std::string file(kFile, sizeof kFile - 1);
    const std::string body = "--XyZ\r\n"
                             "Content-Disposition: form-data; name=\"subject\"\r\n\r\n"
                             "标题\r\n"
                             "--XyZ\r\n"
                             "Content-Disposition: form-data; name=\"upload\"; filename=\"a;b.png\"\r\n"
                             "Content-Type: image/png\r\n\r\n" +
                             file + "\r\n--XyZ--\r\n";
    // The boundary is quoted in the header but bare in the body, so the quotes must be removed
    // before it is searched for.
    auto reply = exchange(RawHttpConnection::request(
        "POST", "/upload", {{"Content-Type", "multipart/form-data; boundary=\"XyZ\""}}, body));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    auto recorded = server_.requestsTo("/upload");
    ASSERT_EQ(recorded.size(), 1u);
    const auto& parts = recorded[0].parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "subject");
    // A part without a filename has no value here, which is different from an empty file name.
    EXPECT_FALSE(parts[0].fileName);
    EXPECT_EQ(parts[0].bytes, "标题");
    EXPECT_EQ(parts[1].name, "upload");
    // The semicolon is inside quotes and must not end the parameter.
    EXPECT_EQ(parts[1].fileName, "a;b.png");
    EXPECT_EQ(parts[1].contentType, "image/png");
    // The line break before the closing boundary belongs to the delimiter, so it must not appear
    // at the end of the file.
    EXPECT_EQ(parts[1].bytes, file);
}

TEST_F(PeerHttp, DecodesChunkedRequestBodies) {
    server_.route("/post", [](const peer::Request&) { return peer::Response::text("ok"); });
    // The chunks of 4 and 5 bytes join to "a=12&b=34". The "&" opens the second chunk, so the form
    // can only be parsed correctly from the joined body.
    auto reply = exchange("POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                          "4\r\na=12\r\n5\r\n&b=34\r\n0\r\n\r\n");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].formValues, (peer::NameValueList{{"a", "12"}, {"b", "34"}}));
}

TEST_F(PeerHttp, CompressesGzipReplies) {
    // Two hundred nearly equal entries compress well, which makes the size comparison below
    // certain to hold for real gzip output.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "{\"tid\":" + std::to_string(i) + "},";
    // The handler refers to the local text, so no request may reach this route after the test body
    // ends.
    server_.route("/big", [&text](const peer::Request&) {
        auto response = peer::Response::json(text);
        response.gzip = true;
        return response;
    });
    auto reply = get("/big");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->headers.get("Content-Encoding"), "gzip");
    // The length must be that of the compressed bytes, as the client uses it to find the end of
    // the body.
    EXPECT_EQ(reply->headers.get("Content-Length"), std::to_string(reply->body.size()));
    EXPECT_LT(reply->body.size(), text.size());
    auto plain =
        base::gzipDecompress(std::span(reinterpret_cast<const uint8_t*>(reply->body.data()), reply->body.size()));
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(std::string(plain.value().begin(), plain.value().end()), text);
}

TEST_F(PeerHttp, RoutesByPathCommandAndPrefix) {
    server_.route("/api", 1, [](const peer::Request&) { return peer::Response::text("one"); });
    server_.route("/api", 2, [](const peer::Request&) { return peer::Response::text("two"); });
    server_.route("/api", [](const peer::Request&) { return peer::Response::text("plain"); });
    server_.routePrefix("/static/", [](const peer::Request&) { return peer::Response::text("static"); });
    server_.routePrefix("/static/img/", [](const peer::Request&) { return peer::Response::text("image"); });
    struct Case {
        const char* target;
        int status;
        const char* body;
    };
    // A command with no handler of its own, such as 3, and one that is not a number, such as "1x",
    // both fall back to the plain route. "/apix" gets 404 because a plain route matches the whole
    // path. "/static/img/a.png" matches both prefixes, and the longer one answers.
    const Case kCases[] = {
        {"/api?cmd=1", 200, "one"},          {"/api?v=3&cmd=2", 200, "two"}, {"/api?cmd=3", 200, "plain"},
        {"/api?cmd=1x", 200, "plain"},       {"/api", 200, "plain"},         {"/static/a/b.css", 200, "static"},
        {"/static/img/a.png", 200, "image"}, {"/apix?cmd=1", 404, nullptr},  {"/", 404, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.target);
        auto reply = get(c.target);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        // The 404 rows have no expected body, so only their status is compared.
        if (c.body) {
            EXPECT_EQ(reply->body, c.body);
        }
    }
}

TEST_F(PeerHttp, UsesScriptedRepliesOnceEachInOrderBeforeTheRoute) {
    server_.route("/s", [](const peer::Request&) { return peer::Response::text("route"); });
    // Status 201 sets this reply apart from the route's 200 as well as by its text.
    server_.script("/s", peer::ScriptedReply::reply(peer::Response::text("first", 201)));
    auto busy = peer::Response::text("busy", 503);
    busy.headers.set("Retry-After", "3");
    server_.script("/s", peer::ScriptedReply::delayed(std::chrono::milliseconds(5), busy));
    server_.script("/s", 7, peer::ScriptedReply::reply(peer::Response::text("seven")));
    struct Step {
        const char* target;
        int status;
        const char* body;
    };
    // The order of the steps matters, since each one uses up a script. Command 7 takes its own
    // script first and later the path's second one; by the last step nothing is left and the route
    // answers.
    const Step kSteps[] = {
        {"/s?cmd=7", 200, "seven"}, // the command's script goes first
        {"/s", 201, "first"},
        {"/s?cmd=7", 503, "busy"}, // then the path's scripts serve any command
        {"/s", 200, "route"},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.body);
        auto reply = get(step.target);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, step.status);
        EXPECT_EQ(reply->body, step.body);
    }
    // Scripted replies are recorded just like routed ones, so all four requests are there.
    EXPECT_EQ(server_.requestsTo("/s").size(), 4u);
}

TEST_F(PeerHttp, StalledReplyAnswersOnceReleasedWhileOthersAreServed) {
    server_.route("/fast", [](const peer::Request&) { return peer::Response::text("fast"); });
    auto gate = server_.stallUntilReleased("/slow", peer::Response::text("late"));
    RawHttpConnection slow(server_.port());
    ASSERT_TRUE(slow.send(RawHttpConnection::request("GET", "/slow")));
    // Without this wait "/fast" could be answered before "/slow" had even arrived, and the test
    // would prove nothing about serving others meanwhile.
    ASSERT_TRUE(gate->waitUntilHeld(1, kBound));

    auto fast = get("/fast");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->body, "fast");

    gate->release();
    auto reply = slow.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "late");
}

TEST_F(PeerHttp, StopReleasesGatesAndClosesHeldConnections) {
    auto gate = server_.stallUntilReleased("/slow");
    RawHttpConnection slow(server_.port());
    ASSERT_TRUE(slow.send(RawHttpConnection::request("GET", "/slow")));
    // Makes sure stop() meets a request that is really held at the gate, not one still on its way.
    ASSERT_TRUE(gate->waitUntilHeld(1, kBound));
    // Taken before the stop, because the last check tries to connect to the same port again.
    const auto port = server_.port();
    server_.stop();
    EXPECT_TRUE(gate->isReleased());
    EXPECT_TRUE(slow.readsEndOfStream());
    // A refused connection shows that the listening socket is closed too, not just the held
    // connection.
    EXPECT_FALSE(RawHttpConnection(port).isConnected());
}

TEST_F(PeerHttp, DroppedReplyEndsTheStreamWithoutAnswer) {
    server_.script("/drop", peer::ScriptedReply::dropped());
    RawHttpConnection connection(server_.port());
    ASSERT_TRUE(connection.send(RawHttpConnection::request("GET", "/drop")));
    EXPECT_TRUE(connection.readsEndOfStream());
    // The request was read and recorded even though it got no answer.
    EXPECT_EQ(server_.requestsTo("/drop").size(), 1u);
}

TEST_F(PeerHttp, AnswersMalformedRequestsWithBadRequest) {
    // The Host line lacks its colon, so the head cannot be parsed. Such a request is answered but
    // not recorded.
    auto reply = exchange("GET /x HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_TRUE(server_.requests().empty());
}

class PeerHttpLimit : public PeerHttp {
protected:
    // Runs before SetUp starts the server, so the limit is already in the options that are handed
    // over.
    PeerHttpLimit() { options_.maxRequestSize = 1024; }
};

TEST_F(PeerHttpLimit, RefusesBodiesAboveTheLimit) {
    server_.route("/post", [](const peer::Request&) { return peer::Response::text("ok"); });
    const std::string fits(1024, 'a');
    // 600 bytes is 258 in hex, the chunk size written below. Each chunk alone is under 1024, but
    // together they make 1200, so the server has to add them up as they come.
    const std::string chunk(600, 'b');
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case kCases[] = {
        {"at the limit", RawHttpConnection::request("POST", "/post", {}, fits), 200},
        // Refused from the declared length, before any body is sent.
        {"declared too large", "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1025\r\n\r\n", 413},
        {"chunks adding up past it",
         "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n258\r\n" + chunk + "\r\n258\r\n" +
             chunk + "\r\n0\r\n\r\n",
         413},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RawHttpConnection connection(server_.port());
        ASSERT_TRUE(connection.send(c.request));
        auto reply = connection.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        if (c.status == 413) {
            // The rest of a refused body may still be on its way and would be read as a new
            // request, so the connection must be closed and not kept.
            EXPECT_EQ(reply->headers.get("Connection"), "close");
            EXPECT_TRUE(connection.readsEndOfStream());
        }
    }
    // Only the body exactly at the limit was recorded; the two refused requests left no entry.
    EXPECT_EQ(server_.requestsTo("/post").size(), 1u);
}

TEST_F(PeerHttpLimit, AnswersExpectContinueByTheDeclaredLength) {
    server_.route("/post", [](const peer::Request& request) { return peer::Response::text(request.body); });
    // Ends in the middle of the Content-Length line, so each use adds its own number and the blank
    // line.
    const std::string head = "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: ";

    RawHttpConnection small(server_.port());
    ASSERT_TRUE(small.send(head + "5\r\n\r\n"));
    // The interim 100 is a reply of its own and has to be read before the final one. The body is
    // sent only after it, as a client that expects it would do.
    auto interim = small.readReply();
    ASSERT_TRUE(interim);
    EXPECT_EQ(interim->status, 100);
    ASSERT_TRUE(small.send("hello"));
    auto reply = small.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "hello");

    RawHttpConnection large(server_.port());
    // 4096 is above the limit of 1024, so the first reply is already the 413, with no 100 before
    // it and no body byte sent.
    ASSERT_TRUE(large.send(head + "4096\r\n\r\n"));
    auto refused = large.readReply();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
}

} // namespace
