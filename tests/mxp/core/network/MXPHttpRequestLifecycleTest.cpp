#include "MXPQueueFixture.h"

#include "platform/base/RunLoop.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using mxptest::MXPQueueFixture;
using mxptest::RecordingResponder;
using zqtest::dict;

namespace {

// Absolute stamps near 8e8 seconds hold about seven decimals.
constexpr double kStamp = 1e-6;

} // namespace

// On virtual time: stamps and delayed starts are exact, while replies still
// come over the loopback in real time.
class MXPHttpRequestLifecycleTest : public MXPQueueFixture {
protected:
    static bool runUntilHeld(const std::function<bool()>& done) { return runUntil(done, true); }

    zqtest::VirtualTime time_;
};

TEST_F(MXPHttpRequestLifecycleTest, StatesAndStampsOfASuccessfulRequest) {
    auto gate = server_.stallUntilReleased("/slow", peer::Response::text("hello"));
    auto owner = RecordingResponder::create();
    std::vector<int32_t> blockStates;
    const double created = time_.clock().absoluteTime();
    auto request = owner->responder().GET(url("/slow"), nullptr, {});
    request->setBlockReqCallback([&](const auto& r) { blockStates.push_back(r->state()); });

    EXPECT_EQ(request->state(), MXPHttpRequest::kCreated);
    EXPECT_EQ(request->initTimeStamp(), created);
    time_.advance(0.05);
    EXPECT_TRUE(request->isStartPending());
    time_.advance(0.15);
    EXPECT_FALSE(request->isStartPending());

    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    ASSERT_TRUE(runUntilHeld([&] { return request->state() == MXPHttpRequest::kReceiving; }));
    time_.advance(2);
    gate->release();
    ASSERT_TRUE(runUntilEnded(request, true));

    EXPECT_EQ(owner->statesOf(request), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(blockStates, (std::vector<int32_t>{1, 2, 3}));
    // The start is due at 0.1 s and the loopback's events come in real
    // time: sending and receiving are stamped by when they were heard,
    // at 0.1 s or at 0.2 s, and the costs are the spans between the stamps.
    const double sent = request->sendTimeStamp();
    const double received = request->recvTimeStamp();
    EXPECT_GE(sent, created + MXPHttpRequestQueue::kDefaultDelay - kStamp);
    EXPECT_LE(sent, received);
    EXPECT_LE(received, created + 0.2 + kStamp);
    EXPECT_NEAR(request->doneTimeStamp(), created + 2.2, kStamp);
    EXPECT_NEAR(request->timeCostPending(), sent - created, kStamp);
    EXPECT_NEAR(request->timeCostOverAir(), created + 2.2 - sent, kStamp);
    EXPECT_NEAR(request->timeCostRecving(), created + 2.2 - received, kStamp);
    EXPECT_EQ(request->errorCode(), 0);
    EXPECT_EQ(request->downloadBytes(), 5u);
    EXPECT_EQ(request->downloadTotalBytes(), 5u);
    EXPECT_EQ(request->transSendBytes(), request->getRequestHeaderLen());
    EXPECT_EQ(request->transReceiveBytes(), 5u + queue()->bytesresponseHeader());
    EXPECT_GT(queue()->bytesresponseHeader(), 0u);
    EXPECT_EQ(queue()->bytesDownload(), 5u);
    EXPECT_FALSE(MXPHttpRequestQueue::isNetworkInUse());
}

TEST_F(MXPHttpRequestLifecycleTest, StampsOfRequestsThatNeverConnect) {
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    const std::string deadUrl = closed.baseUrl() + "/x";
    closed.stop();
    queue()->allowPlainHttp(deadUrl);

    const double created = time_.clock().absoluteTime();
    auto refused = queue()->GET(deadUrl, false, nullptr, {});
    time_.advance(0.1);
    ASSERT_TRUE(runUntilEnded(refused, true));
    EXPECT_EQ(refused->state(), MXPHttpRequest::kFailed);
    EXPECT_EQ(refused->errorCode(), -1);
    EXPECT_EQ(refused->recvTimeStamp(), created);
    EXPECT_NEAR(refused->timeCostConnect(), -0.1, kStamp);
    EXPECT_NEAR(refused->timeCostRecving(), 0.1, kStamp);

    auto waiting = queue()->GET(url("/never"), false, nullptr, {});
    time_.advance(0.05);
    queue()->cancelRequest(waiting);
    EXPECT_EQ(waiting->state(), MXPHttpRequest::kCancelled);
    EXPECT_EQ(waiting->timeCostPending(), 0);
    EXPECT_NEAR(waiting->timeCostOverAir(), 0.05, kStamp);
    time_.advance(1);
    EXPECT_TRUE(server_.requestsTo("/never").empty());
}

TEST_F(MXPHttpRequestLifecycleTest, DelayedStartDuringAScrollWaitsExceptForFormPosts) {
    replyOk("/m");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MXPHttpRequest>()> build;
        bool startsDuringScroll;
    };
    const Case kCases[] = {
        {"GET", [&] { return queue()->GET(url("/m"), false, nullptr, {}); }, false},
        {"multipart POST",
         [&] {
             return queue()->POST(url("/m"), nullptr, "", dict({{"a", "1"}}), false, nullptr, {});
         },
         false},
        {"form POST",
         [&] {
             return queue()->POST(url("/m"), dict({{"a", "1"}}), false, nullptr, {});
         },
         true},
    };
    auto& loop = base::RunLoop::main();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        loop.enterTracking();
        auto request = c.build();
        time_.advance(1);
        EXPECT_EQ(request->isStartPending(), !c.startsDuringScroll);
        loop.exitTracking();
        time_.advance(0.1);
        EXPECT_FALSE(request->isStartPending());
        ASSERT_TRUE(runUntilEnded(request, true));
        EXPECT_EQ(request->state(), MXPHttpRequest::kSucceeded);
    }
}

TEST_F(MXPHttpRequestLifecycleTest, ChangingToThePresentStateTellsNobody) {
    auto owner = RecordingResponder::create();
    auto request = owner->responder().GET(url("/same"), nullptr, {});
    int calls = 0;
    request->setBlockReqCallback([&](const auto&) { ++calls; });
    request->changeState(MXPHttpRequest::kCreated);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(owner->statesOf(request).empty());
    request->setBlockReqCallback(nullptr);
}

TEST_F(MXPHttpRequestLifecycleTest, OwnerThatLetGoTakesItsResponderAndTheRequestEndsTellingNobody) {
    auto gate = server_.stallUntilReleased("/gone", peer::Response::text("late"));
    auto owner = RecordingResponder::create();
    std::weak_ptr<RecordingResponder> weakOwner = owner;
    auto request = owner->responder().GET(url("/gone"), nullptr, {});
    time_.advance(0.2);
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));
    ASSERT_TRUE(runUntilHeld([&] { return request->state() == MXPHttpRequest::kReceiving; }));
    EXPECT_EQ(owner->statesOf(request), (std::vector<int32_t>{1, 2}));

    owner.reset();
    EXPECT_TRUE(weakOwner.expired());
    EXPECT_FALSE(request->responder());
    gate->release();
    ASSERT_TRUE(runUntilEnded(request, true));
    EXPECT_EQ(request->state(), MXPHttpRequest::kSucceeded);
}

TEST_F(MXPHttpRequestLifecycleTest, CancelsReportOnceAndOnlyToTheirRequests) {
    enum class How { Request, Responder, NullResponder, All };
    struct Case {
        const char* name;
        How how;
        // Which of a1, a2 (started), a3 (waiting), b1 end cancelled.
        std::vector<bool> cancelled;
    };
    const Case kCases[] = {
        {"by request", How::Request, {true, false, false, false}},
        {"by responder", How::Responder, {true, true, true, false}},
        {"by null responder", How::NullResponder, {true, true, true, true}},
        {"all", How::All, {true, true, true, true}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto gate = peer::Gate::create();
        for (int i = 0; i < 3; ++i)
            server_.script("/hold", peer::ScriptedReply::stalled(gate, peer::Response::text("late")));
        replyOk("/hold");
        auto a = RecordingResponder::create();
        auto b = RecordingResponder::create();
        auto a1 = a->responder().GET(url("/hold"), nullptr, {});
        auto a2 = a->responder().POST(url("/hold"), {{"x", "1"}});
        auto b1 = b->responder().GET(url("/hold"), nullptr, {});
        time_.advance(0.1);
        auto a3 = a->responder().GET(url("/hold"), nullptr, {});
        ASSERT_TRUE(gate->waitUntilHeld(3, kPeerWait));
        ASSERT_TRUE(runUntilHeld([&] { return a1->state() == 2 && a2->state() == 2 && b1->state() == 2; }));

        switch (c.how) {
        case How::Request:
            queue()->cancelRequest(a1);
            break;
        case How::Responder:
            a->responder().cancelRequests();
            break;
        case How::NullResponder:
            queue()->cancelRequestByResponder(nullptr);
            break;
        case How::All:
            queue()->cancelAllRequests();
            break;
        }
        gate->release();
        const std::vector<std::shared_ptr<MXPHttpRequest>> all = {a1, a2, a3, b1};
        // The ones left running end after the others' late replies came in.
        time_.advance(0.1);
        ASSERT_TRUE(
            runUntilHeld([&] { return std::all_of(all.begin(), all.end(), [](const auto& r) { return ended(r); }); }));
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            auto* owner = i < 3 ? a.get() : b.get();
            const auto& states = owner->statesOf(all[i]);
            if (c.cancelled[i]) {
                EXPECT_EQ(all[i]->state(), MXPHttpRequest::kCancelled);
                EXPECT_EQ(std::count(states.begin(), states.end(), 5), 1);
                EXPECT_FALSE(all[i]->responder());
            } else {
                EXPECT_EQ(states.back(), MXPHttpRequest::kSucceeded);
            }
        }
        EXPECT_FALSE(MXPHttpRequestQueue::isNetworkInUse());
        server_.clearRecords();
    }
}

TEST_F(MXPHttpRequestLifecycleTest, StalledRequestsTimeOutAfterTwoRetries) {
    MXPHttpRequestTimeouts timeouts;
    timeouts.get = 0.3;
    timeouts.fastFormPost = 0.3;
    queue()->setTimeouts(timeouts);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MXPHttpRequest>()> build;
    };
    const Case kCases[] = {
        {"GET",
         [&] {
             return queue()->GET(url("/stall"), false, nullptr, {});
         }},
        {"form POST on a fast network",
         [&] {
             return queue()->POST(url("/stall"), dict({{"net_type", "1"}}), false, nullptr, {});
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        auto gate = peer::Gate::create();
        for (int i = 0; i < 3; ++i)
            server_.script("/stall", peer::ScriptedReply::stalled(gate));
        auto request = c.build();
        time_.advance(0.1);
        ASSERT_TRUE(runUntilEnded(request, true));
        EXPECT_EQ(request->state(), MXPHttpRequest::kFailed);
        EXPECT_EQ(request->errorCode(), -1);
        EXPECT_EQ(server_.requestsTo("/stall").size(), 3u);
        gate->release();
    }
}

TEST_F(MXPHttpRequestLifecycleTest, RepliesOtherThan200FailWithoutAnErrorCode) {
    server_.route("/missing", [](const peer::Request&) { return peer::Response::text("gone", 404); });
    server_.script("/drop", peer::ScriptedReply::dropped());
    struct Case {
        const char* path;
        int64_t errorCode;
        int status;
    };
    // The drop goes first: a kept connection that breaks is tried again.
    const Case kCases[] = {{"/drop", -1, 0}, {"/missing", 0, 404}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        auto request = queue()->GET(url(c.path), false, nullptr, {});
        time_.advance(0.1);
        ASSERT_TRUE(runUntilEnded(request, true));
        EXPECT_EQ(request->state(), MXPHttpRequest::kFailed);
        EXPECT_EQ(request->errorCode(), c.errorCode);
        EXPECT_EQ(request->responseStatusCode(), c.status);
    }
}

TEST_F(MXPHttpRequestLifecycleTest, PostsGoAheadOfWaitingFetches) {
    makeClient(1, false);
    queue()->resetForTesting(client_);
    queue()->allowPlainHttp(server_.baseUrl());
    server_.routePrefix("/", [](const peer::Request&) { return peer::Response::text("ok"); });
    auto gate = server_.stallUntilReleased("/blocker");
    auto blocker = queue()->GET(url("/blocker"), false, nullptr, {});
    time_.advance(0.1);
    ASSERT_TRUE(gate->waitUntilHeld(1, kPeerWait));

    std::vector<std::shared_ptr<MXPHttpRequest>> requests = {
        queue()->GET(url("/get1"), false, nullptr, {}),
        queue()->POST(url("/post1"), dict({{"a", "1"}}), false, nullptr, {}),
        queue()->GET(url("/get2"), false, nullptr, {}),
        queue()->POST(url("/post2"), nullptr, "", dict({{"a", "1"}}), false, nullptr, {}),
    };
    time_.advance(0.1);
    gate->release();
    ASSERT_TRUE(runUntilHeld(
        [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return ended(r); }); }));
    std::vector<std::string> order;
    for (const auto& received : server_.requests())
        order.push_back(received.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/blocker", "/post1", "/post2", "/get1", "/get2"}));
}
