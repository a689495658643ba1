#include "HttpPeerFixture.h"

#include "platform/net/HttpError.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A request is prepared (URL, body, header lines, Cookie header) when it
// starts, but goes on the wire only when a slot is free: what changed in
// between must still count.
class HttpPreparedRequestTest : public nettest::HttpPeerFixture {
protected:
    // Holds the only slot until the gate opens, answering `reply` then.
    std::shared_ptr<nettest::EventLog> holdTheSlot(const std::shared_ptr<peer::Gate>& gate, peer::Response reply) {
        makeClient(1);
        server_.script("/hold", peer::ScriptedReply::stalled(gate, std::move(reply)));
        auto log = start(request("/hold", "POST"));
        EXPECT_TRUE(gate->waitUntilHeld(1, kPeerWait));
        return log;
    }

    static bool runUntilHeld(const std::function<bool()>& done) { return runUntil(done, true); }
};

TEST_F(HttpPreparedRequestTest, CookiesSetByAReplyGoWithARequestStartedBeforeIt) {
    server_.route("/home", [](const peer::Request&) { return peer::Response::text("home"); });
    auto gate = peer::Gate::create();
    auto login = peer::Response::text("ok");
    login.headers.add("Set-Cookie", "NXUSS=t0ken; Path=/");
    auto holder = holdTheSlot(gate, std::move(login));
    auto home = start(request("/home"));
    gate->release();
    ASSERT_TRUE(runUntil([&] { return holder->ended() && home->ended(); }));
    ASSERT_TRUE(home->response) << *home->error;
    EXPECT_EQ(server_.requestsTo("/home")[0].cookies, (peer::NameValueList{{"NXUSS", "t0ken"}}));
}

TEST_F(HttpPreparedRequestTest, CookiesThatExpireWhileARequestWaitsStayBehind) {
    zqtest::VirtualTime time;
    const auto site = base::Url::parse(server_.baseUrl()).value();
    ASSERT_TRUE(cookies_.setCookieFromHeader("short=1; Max-Age=60; Path=/", site));
    ASSERT_TRUE(cookies_.setCookieFromHeader("session=1; Path=/", site));
    server_.route("/home", [](const peer::Request&) { return peer::Response::text("home"); });
    auto gate = peer::Gate::create();
    auto holder = holdTheSlot(gate, peer::Response::text("ok"));
    auto own = request("/home");
    net::HttpCookie mine;
    mine.name = "mine";
    mine.value = "1";
    mine.expires = time.clock().now().addingSeconds(30);
    own.cookies = {mine};
    auto home = start(own);
    time.clock().advance(61);
    gate->release();
    ASSERT_TRUE(runUntilHeld([&] { return holder->ended() && home->ended(); }));
    ASSERT_TRUE(home->response) << *home->error;
    EXPECT_EQ(server_.requestsTo("/hold")[0].cookies, (peer::NameValueList{{"short", "1"}, {"session", "1"}}));
    EXPECT_EQ(server_.requestsTo("/home")[0].cookies, (peer::NameValueList{{"session", "1"}}));
}

TEST_F(HttpPreparedRequestTest, RequestsThatCannotBeSentFailWhenTheirTurnComes) {
    struct Case {
        const char* name;
        std::function<void(net::HttpRequest&)> change;
    };
    const Case kCases[] = {
        {"not a URL",
         [](net::HttpRequest& r) {
             r.url = "http://exa mple.com/";
         }},
        {"method that is not a token",
         [](net::HttpRequest& r) {
             r.method = "GE T";
         }},
        {"header value with a line break",
         [](net::HttpRequest& r) {
             r.headers = {{"X-Note", "a\nb"}};
         }},
        {"connect address that is no address",
         [](net::HttpRequest& r) {
             r.connectAddress = "cdn.example.com";
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto gate = peer::Gate::create();
        auto holder = holdTheSlot(gate, peer::Response::text("ok"));
        auto bad = request("/never");
        c.change(bad);
        auto log = start(bad, "bad");
        auto next = start(request("/after"), "next");
        // Nothing is reported while the request waits for the slot.
        ASSERT_TRUE(runUntil([&] { return !holder->events.empty(); }));
        EXPECT_TRUE(log->events.empty());
        gate->release();
        ASSERT_TRUE(runUntil([&] { return log->ended() && next->ended(); }));
        ASSERT_TRUE(log->error);
        EXPECT_TRUE(log->error->is(net::HttpError::kDomain, net::HttpError::kBadRequest)) << *log->error;
        EXPECT_EQ(log->events, std::vector<std::string>{"failed"});
        EXPECT_EQ(next->events.front(), "started");
    }
    EXPECT_TRUE(server_.requestsTo("/never").empty());
}

} // namespace
