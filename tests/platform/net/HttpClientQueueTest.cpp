#include "HttpPeerFixture.h"

#include "platform/net/HttpError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using nettest::HttpPeerFixture;

namespace {

bool isError(const nettest::EventLog& log, net::HttpError::Code code) {
    return log.error && log.error->is(net::HttpError::kDomain, code);
}

} // namespace

class HttpClientQueueTest : public HttpPeerFixture {
protected:
    // Runs one ordinary request through the client: once it has finished,
    // the worker has dealt with everything asked of it before.
    void flushClient() {
        server_.route("/flush", [](const peer::Request&) { return peer::Response::text("ok"); });
        auto log = start(request("/flush"));
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
    }
};

TEST_F(HttpClientQueueTest, StalledRequestTimesOutAfterItsRetries) {
    for (int retries : {0, 2}) {
        SCOPED_TRACE(retries);
        server_.clearRecords();
        auto gate = peer::Gate::create();
        for (int i = 0; i <= retries; ++i)
            server_.script("/stall", peer::ScriptedReply::stalled(gate));
        auto get = request("/stall");
        get.timeout = 0.3;
        get.retriesOnTimeout = retries;
        auto log = start(get);
        ASSERT_TRUE(runUntil([&] { return log->ended(); }));
        EXPECT_TRUE(isError(*log, net::HttpError::kTimedOut)) << *log->error;
        EXPECT_EQ(server_.requestsTo("/stall").size(), static_cast<size_t>(retries + 1));
        gate->release();
        flushClient();
        EXPECT_EQ(log->ends, 1);
        EXPECT_EQ(server_.requestsTo("/stall").size(), static_cast<size_t>(retries + 1));
    }
}

// A server that answers every connection with a head and then one body
// byte every few milliseconds, for ever: progress enough for any no-progress
// time-out.
class TricklingServer {
public:
    TricklingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TricklingServer() {
        stopped_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    uint16_t port() const { return port_; }

private:
    void serve() {
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        char buffer[4096];
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<size_t>(got));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        bool open = ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) > 0;
        // At most a few seconds, so a client that never gives up fails the
        // test instead of hanging it.
        for (int i = 0; open && !stopped_ && i < 500; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            open = ::send(connection, "x", 1, MSG_NOSIGNAL) == 1;
        }
        ::close(connection);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopped_ = false;
    std::thread thread_;
};

TEST_F(HttpClientQueueTest, AReplyTrickledInSlowlyEndsAtTheOverallTimeOut) {
    TricklingServer trickling;
    ASSERT_NE(trickling.port(), 0);
    net::HttpRequest slow;
    slow.url = "http://127.0.0.1:" + std::to_string(trickling.port()) + "/slow";
    slow.allowsPlainHttp = true;
    slow.timeout = 2;
    slow.overallTimeout = 0.3;
    auto log = start(slow);
    ASSERT_TRUE(runUntil([&] { return log->ended(); }));
    ASSERT_TRUE(log->error);
    EXPECT_TRUE(isError(*log, net::HttpError::kTimedOut)) << *log->error;
    EXPECT_NE(log->error->localizedDescription().find("overall"), std::string::npos) << *log->error;
}

TEST_F(HttpClientQueueTest, CancelReportsOnceAndNothingFollows) {
    enum class Stage { Waiting, OnTheWire, ReplyUndelivered };
    struct Case {
        const char* name;
        Stage stage;
        std::vector<std::string> events;
        size_t requestsSeen;
    };
    const Case kCases[] = {
        {"waiting for a slot", Stage::Waiting, {"failed"}, 0},
        {"on the wire", Stage::OnTheWire, {"started", "connected", "failed"}, 1},
        // Every event of the request is queued for the main loop, unseen.
        {"reply arrived but not delivered", Stage::ReplyUndelivered, {"failed"}, 1},
    };
    server_.route("/target", [](const peer::Request&) { return peer::Response::text("ok"); });
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        makeClient(1);
        auto gate = peer::Gate::create();
        std::shared_ptr<nettest::EventLog> blocker;
        std::shared_ptr<nettest::EventLog> target;
        switch (c.stage) {
        case Stage::Waiting:
            // Holds the only slot so the target never leaves the line.
            server_.script("/blocker", peer::ScriptedReply::stalled(gate));
            blocker = start(request("/blocker"));
            ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
            target = start(request("/target"));
            break;
        case Stage::OnTheWire:
            server_.script("/target", peer::ScriptedReply::stalled(gate));
            target = start(request("/target"));
            ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
            ASSERT_TRUE(runUntil([&] { return target->events.size() == 2; }));
            break;
        case Stage::ReplyUndelivered:
            target = start(request("/target"));
            // With one slot, this answer means the target has ended on the worker.
            ASSERT_TRUE(client_->startSynchronous(request("/unrouted")).ok());
            break;
        }
        client_->cancel(target->handle);
        client_->cancel(target->handle);
        gate->release();
        if (blocker) {
            ASSERT_TRUE(runUntil([&] { return blocker->ended(); }));
        }
        flushClient();
        EXPECT_EQ(target->events, c.events);
        EXPECT_TRUE(isError(*target, net::HttpError::kCancelled));
        EXPECT_EQ(target->ends, 1);
        EXPECT_EQ(server_.requestsTo("/target").size(), c.requestsSeen);
    }
}

TEST_F(HttpClientQueueTest, EleventhRequestWaitsForAFreeSlot) {
    std::vector<std::shared_ptr<peer::Gate>> gates;
    for (int i = 0; i < 11; ++i) {
        gates.push_back(peer::Gate::create());
        server_.script("/slot", peer::ScriptedReply::stalled(gates.back()));
    }
    std::vector<std::shared_ptr<nettest::EventLog>> logs;
    for (int i = 0; i < 11; ++i)
        logs.push_back(start(request("/slot"), std::to_string(i)));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(gates[i]->waitUntilHeld(1, kPeerWait));
    // The client announces a start when a request takes a slot; the
    // eleventh's comes only after another request has finished.
    ASSERT_TRUE(runUntil([&] {
        return std::count_if(logs.begin(), logs.end(), [](const auto& log) { return !log->events.empty(); }) >= 10;
    }));
    gates[0]->release();
    ASSERT_TRUE(gates[10]->waitUntilHeld(1, kPeerWait));
    for (auto& gate : gates)
        gate->release();
    ASSERT_TRUE(
        runUntil([&] { return std::all_of(logs.begin(), logs.end(), [](auto& log) { return log->ended(); }); }));

    const auto& order = *order_;
    const auto eleventhStart = std::find(order.begin(), order.end(), "started:10");
    const auto firstEnd = std::find_if(order.begin(), order.end(),
                                       [](const std::string& event) { return event.starts_with("finished:"); });
    ASSERT_NE(eleventhStart, order.end());
    EXPECT_LT(firstEnd, eleventhStart);
    EXPECT_EQ(server_.requestsTo("/slot").size(), 11u);
}

TEST_F(HttpClientQueueTest, QueuedPostsStartBeforeQueuedGets) {
    makeClient(1);
    auto gate = peer::Gate::create();
    server_.script("/blocker", peer::ScriptedReply::stalled(gate));
    server_.routePrefix("/q", [](const peer::Request&) { return peer::Response::text("ok"); });
    auto blocker = start(request("/blocker"));
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));

    std::vector<std::shared_ptr<nettest::EventLog>> logs;
    logs.push_back(start(request("/q/get1")));
    logs.push_back(start(request("/q/post1", "POST")));
    logs.push_back(start(request("/q/get2")));
    logs.push_back(start(request("/q/post2", "POST")));
    auto urgent = request("/q/urgent-get");
    urgent.priority = 10;
    logs.push_back(start(urgent));
    gate->release();
    ASSERT_TRUE(
        runUntil([&] { return std::all_of(logs.begin(), logs.end(), [](auto& log) { return log->ended(); }); }));

    std::vector<std::string> paths;
    for (const auto& received : server_.requests())
        paths.push_back(received.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/blocker", "/q/urgent-get", "/q/post1", "/q/post2", "/q/get1", "/q/get2"}));
}
