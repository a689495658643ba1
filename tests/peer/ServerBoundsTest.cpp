/*
 * Checks the limits a peer server keeps: how many requests and bytes it records, how it records
 * large bodies, how long it waits for a slow client and how it behaves when accept fails. Each
 * PeerBounds test sets fields of options_ and then calls start(), which hands them to the server
 * and adds the echo route. One test uses the request log alone and compares the heap before and
 * after. Accept failures come from a hook in the options, so the process never has to run out of
 * descriptors.
 */
#include "peer/RequestLog.h"
#include "peer/Server.h"

#include "RawHttpConnection.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count: its allocator is not malloc's arena.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define ZQ_ASAN_ALLOCATOR 1
#else
#include <malloc.h>
// Defined as 0 and not left undefined, so heapInUse can pick its branch with a plain #if.
#define ZQ_ASAN_ALLOCATOR 0
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using peertest::kBound;
using peertest::RawHttpConnection;

namespace {

// The bytes the process has allocated and not freed.
size_t heapInUse() {
#if ZQ_ASAN_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    // mallinfo2 reports in size_t, where the older mallinfo uses int fields that wrap on large
    // heaps.
    return mallinfo2().uordblks;
#endif
}

// The SHA-256 of "abc".
constexpr char kAbcSha256[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A server started with options a test sets first; an echo route on "/echo".
class PeerBounds : public ::testing::Test {
protected:
    void start() {
        ASSERT_TRUE(server_.start(options_).ok());
        server_.route("/echo", [](const peer::Request& request) { return peer::Response::text(request.body); });
    }

    // Requests on one kept connection; false when a reply is missing.
    bool sendAll(const std::vector<std::string>& requests) {
        // Each reply is read before the next request goes out on the same connection, so the
        // server sees the requests in the order of the list.
        RawHttpConnection connection(server_.port());
        for (const auto& request : requests) {
            if (!connection.send(request) || !connection.readReply())
                return false;
        }
        return true;
    }

    peer::Options options_;
    peer::Server server_;
};

TEST_F(PeerBounds, KeepsTheNewestRequestsWithinTheCount) {
    options_.requestRecords.maxCount = 3;
    start();
    std::vector<std::string> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back(RawHttpConnection::request("GET", "/echo?n=" + std::to_string(i)));
    ASSERT_TRUE(sendAll(requests));

    EXPECT_TRUE(server_.waitForRequests(5, kBound)); // the dropped ones were received too
    std::vector<std::string> targets;
    for (const auto& request : server_.requestsTo("/echo"))
        targets.push_back(request.target);
    EXPECT_EQ(targets, (std::vector<std::string>{"/echo?n=2", "/echo?n=3", "/echo?n=4"}));
}

TEST_F(PeerBounds, DropsTheOldestRequestsPastTheByteBudget) {
    // The two bodies alone come to 500 + 500 = 1000 bytes, which leaves no room for anything else
    // a record counts: one record fits, two do not.
    options_.requestRecords.maxBytes = 1000;
    start();
    const std::string body(500, 'b');
    ASSERT_TRUE(sendAll({RawHttpConnection::request("POST", "/echo?n=1", {}, body),
                         RawHttpConnection::request("POST", "/echo?n=2", {}, body)}));
    auto kept = server_.requests();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].target, "/echo?n=2");
    EXPECT_EQ(kept[0].body, body);
}

TEST_F(PeerBounds, RecordsALargeBodyAsItsLengthAndDigest) {
    // "abc" is one byte above this limit and "ab" exactly at it, so the two requests show that the
    // limit itself is still kept whole.
    options_.requestRecords.maxBodySize = 2;
    start();
    RawHttpConnection connection(server_.port());
    ASSERT_TRUE(connection.send(
        RawHttpConnection::request("POST", "/echo", {{"Content-Type", "application/x-www-form-urlencoded"}}, "abc")));
    auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "abc"); // the handler had all of it

    ASSERT_TRUE(sendAll({RawHttpConnection::request("POST", "/echo", {}, "ab")}));
    auto kept = server_.requestsTo("/echo");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].body.empty());
    // The request was sent as a form, so the decoded values would be a second copy of the body;
    // they have to go with it.
    EXPECT_TRUE(kept[0].formValues.empty());
    EXPECT_EQ(kept[0].elidedBody, (peer::ElidedBytes{3, kAbcSha256}));
    EXPECT_EQ(kept[1].body, "ab");
    EXPECT_FALSE(kept[1].elidedBody);
}

// A body above the record limit is neither kept nor counted by its copy:
// sixty uploads of a few megabytes leave the log holding next to nothing.
TEST(PeerRequestLog, ALargeBodyRecordedAsItsDigestHoldsNoMemory) {
    peer::RequestLog log;
    // Only the body limit of 1024 should act here. Even sixty whole uploads at three copies of 2
    // MiB would make 360 MiB, below the byte budget of 1 GiB, and sixty is below the count of
    // 1000.
    log.setLimits({1000, size_t{1} << 30, 1024});
    peer::Request upload;
    upload.method = "POST";
    upload.target = upload.path = "/upload";
    upload.body.assign(size_t{2} << 20, 'u');
    // The same 2 MiB now sit in the body, a form value and a part, so a record that dropped only
    // one of them would still be large.
    upload.formValues = {{"data", upload.body}};
    upload.parts.push_back({"data", "data", "image/jpeg", {}, upload.body});

    // Measured once the upload is built, so that its own copies do not count as growth.
    const size_t before = heapInUse();
    for (int i = 0; i < 60; ++i)
        log.record(upload);
    // The min keeps the unsigned difference from wrapping: if the heap went from 10 to 8, this
    // gives 8 - 8 = 0.
    const size_t grown = heapInUse() - std::min(heapInUse(), before);
    EXPECT_LT(grown, size_t{1} << 20) << "the records hold " << grown << " bytes";
    auto kept = log.all();
    ASSERT_EQ(kept.size(), 60u);
    EXPECT_EQ(kept[0].elidedBody->size, upload.body.size());
    EXPECT_TRUE(kept[0].body.empty());
    EXPECT_TRUE(kept[0].parts.empty());
}

// A body sent a byte now and then, never finished, loses its connection once
// the body time has passed.
TEST_F(PeerBounds, ClosesConnectionsWhoseBodyDoesNotArriveInTime) {
    options_.bodyTimeout = std::chrono::milliseconds(50);
    start();
    RawHttpConnection connection(server_.port());
    // Declares 100 bytes and sends two, so the server is left waiting for 98 more.
    ASSERT_TRUE(connection.send("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nab"));
    EXPECT_TRUE(connection.readsEndOfStream());
}

TEST_F(PeerBounds, ClosesConnectionsThatKeepSilent) {
    // Both waits are shortened because the table covers heads that never complete as well as a
    // connection left open after its reply.
    options_.headerTimeout = std::chrono::milliseconds(20);
    options_.idleTimeout = std::chrono::milliseconds(20);
    start();
    struct Case {
        const char* name;
        std::string sent;
        bool answered;
    };
    const Case kCases[] = {
        {"nothing sent", "", false},
        {"head cut short", "GET /echo HTTP/1.1\r\nHost: 127.0", false},
        {"idle after a reply", RawHttpConnection::request("GET", "/echo"), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RawHttpConnection connection(server_.port());
        ASSERT_TRUE(connection.send(c.sent));
        if (c.answered) {
            // The reply has to be read off first, so that the next thing on the stream is its end.
            auto reply = connection.readReply();
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 200);
        }
        EXPECT_TRUE(connection.readsEndOfStream());
    }
}

// Counts the accepts a test fails on purpose and the warnings they cause.
struct AcceptProbe {
    // The hooks and waitForCalls lock this; the tests read the fields without it only after
    // server_.stop().
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    // To be set before the server starts. Each failed accept takes one off, and at zero the hook
    // returns 0.
    int failuresLeft = 0;
    std::vector<std::string> warnings;

    // The hooks keep a pointer to this probe, so it must outlive their use, and they must be in
    // the options before start() passes those on.
    void install(peer::Options& options) {
        options.acceptFault = [this] {
            std::lock_guard lock(mutex);
            ++calls;
            changed.notify_all();
            if (failuresLeft == 0)
                return 0;
            --failuresLeft;
            return EMFILE;
        };
        options.warn = [this](std::string_view text) {
            std::lock_guard lock(mutex);
            warnings.emplace_back(text);
        };
    }

    bool waitForCalls(int count) {
        // The predicate is tested before the first sleep, so a call made before this wait began is
        // not missed.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kBound, [&] { return calls >= count; });
    }
};

TEST_F(PeerBounds, WaitsBeforeAcceptingAgainWhenOutOfDescriptors) {
    AcceptProbe probe;
    probe.failuresLeft = 1000000;
    probe.install(options_);
    // With an hour between attempts, a second call during the test can only mean that the delay
    // was skipped. It also means stop() has to break off the wait.
    options_.acceptRetryDelay = std::chrono::hours(1);
    start();
    ASSERT_TRUE(probe.waitForCalls(1));
    // The probe is a local and goes away before the fixture's server does, so the server must be
    // stopped here; the counters can then be read without the lock.
    server_.stop();
    EXPECT_EQ(probe.calls, 1); // a loop that retried at once would have called many times
    EXPECT_EQ(probe.warnings.size(), 1u);
}

TEST_F(PeerBounds, AcceptsAgainOnceDescriptorsAreFreeAndWarnsOncePerRun) {
    AcceptProbe probe;
    probe.failuresLeft = 3;
    probe.install(options_);
    options_.acceptRetryDelay = std::chrono::milliseconds(1);
    start();
    // The client can connect while accepts still fail, since the system holds the connection in
    // the listen queue; its reply comes after the third failure.
    ASSERT_TRUE(sendAll({RawHttpConnection::request("GET", "/echo")}));
    server_.stop();
    // Three failures and one success make four; the loop may already have asked for the next
    // connection, hence no exact count.
    EXPECT_GE(probe.calls, 4);
    EXPECT_EQ(probe.warnings.size(), 1u);
}

} // namespace
