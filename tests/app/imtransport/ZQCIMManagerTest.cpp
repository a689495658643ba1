// The request queue on virtual time over a stand-in socket: numbering and
// matching, priorities and the online request's hold, time-outs and retries,
// pull coalescing, the gates, a close, and the answers' forms.
#include "IMQueueFixture.h"

#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "platform/base/UserDefaults.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using imtest::kPeerAnswer;
using imtest::kPeerCommand;

using imtest::FakeSocket;
using imtest::serverPacket;

// The tests put requests in with send, play the server with receive and read what was written from
// socket_->sent. Since time_ moves only when a test advances it, time-outs of a minute run at once
// and in a fixed order. Outcomes are read as notifications, whose envelopes are the very messages
// that were sent.
class ZQCIMManagerTest : public imtest::IMQueueFixture {};

using PullCursors = std::vector<std::pair<const char*, const char*>>;

// A pull's "groupMids": group id and last message id per entry.
std::shared_ptr<base::Array> cursors(const PullCursors& entries) {
    // The entries keep the order given, which matters because the merged lists are compared as
    // whole arrays.
    auto list = base::Array::create();
    for (const auto& [group, last] : entries)
        list->add(base::Value(zqtest::dict({{"groupId", group}, {"lastMsgId", last}})));
    return list;
}

TEST_F(ZQCIMManagerTest, SequenceNumbersStartAtTheHandshakesAndWrapWithin32Bits) {
    send(kPeerCommand);
    ASSERT_EQ(socket_->sent.size(), 1u);
    EXPECT_EQ(socket_->header(0).sequence, 1u);

    socket_->handshakeSeqId = "500";
    // The queue takes its starting number from the socket's handshake when this notice arrives, so
    // handshakeSeqId has to be set before it is posted. The string 500 makes the next request
    // number 500.
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kConnectionSuccessNotification,
                                                   std::static_pointer_cast<ZQCIMSocketLink>(socket_));
    time_.runUntilIdle();
    send(kPeerCommand);
    EXPECT_EQ(socket_->header(1).sequence, 500u);

    // Past 2^31 the numbers stay unsigned; 0xFFFFFFFF is followed by 1.
    queue().setSequence(0xFFFFFFFFu);
    send(kPeerCommand);
    auto last = send(kPeerCommand);
    EXPECT_EQ(socket_->header(2).sequence, 0xFFFFFFFFu);
    // The number after 0xFFFFFFFF is 1, so the wrap skips 0. The push in a later test carries 0
    // and belongs to no request.
    EXPECT_EQ(socket_->header(3).sequence, 1u);

    // The answer to 0xFFFFFFFF finds its request, whose sign the header lost.
    receive(serverPacket(kPeerCommand, 0xFFFFFFFFu, kPeerAnswer, true));
    auto answered = envelopes(ZQCIMManager::kReceivedNotification);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_FALSE(answered[0]->error);
    auto item = std::dynamic_pointer_cast<ZQCIMGetPeerInfoIDL>(answered[0]->rspItem);
    ASSERT_TRUE(item);
    // The item holds the number as a signed value, where 0xFFFFFFFF reads as -1. Matching has to
    // compare the 32 bits and not the signed value with the unsigned one.
    EXPECT_EQ(item->sequence, -1);
    // An answer matching no waiting request is dropped.
    receive(serverPacket(kPeerCommand, 4242, kPeerAnswer, true));
    EXPECT_EQ(envelopes(ZQCIMManager::kReceivedNotification).size(), 1u);
    (void)last;
}

TEST_F(ZQCIMManagerTest, TheOnlineRequestGoesFirstMakesItsKeyWhenWrittenAndHoldsTheRest) {
    // With the socket still connecting, both commands are parked for the retry service. The notice
    // below moves them back to the write queue, although the socket has not opened yet.
    socket_->state = FakeSocket::kConnecting;
    send(kPeerCommand);
    send(kPeerCommand);
    post(ZQCIMManager::kRetrySuccessNotification);
    // Both wait in the write queue behind the closed socket again, in order.
    ASSERT_TRUE(socket_->sent.empty());
    auto online = send(1001, zqtest::dict({{"device", "{}"}}));
    // A second online request replaces the first while neither is written.
    auto newer = send(1001, zqtest::dict({{"device", "{\"n\":2}"}}));
    // No key is made while the requests wait. Making it at the moment of writing means that a
    // replaced online request uses up no key.
    EXPECT_EQ(keysMade_, 0);

    socket_->state = FakeSocket::kOpen;
    post(ZQCIMManager::kRetrySuccessNotification);
    time_.advance(1);
    ASSERT_EQ(socket_->sent.size(), 1u);
    EXPECT_EQ(socket_->header(0).cmd, 1001u);
    // The online request carries the key to the server, so it cannot itself be encrypted with that
    // key.
    EXPECT_FALSE(socket_->header(0).encrypted);
    EXPECT_EQ(keysMade_, 1);
    // The key went into the request that was written, the newer one.
    EXPECT_EQ(zqtest::text(*newer->reqParm.dictionaryView()->lookup("secretKey").data()), "wrapped-1");
    // The replaced request was not written and not given a key; keysMade_ of 1 agrees with that.
    EXPECT_FALSE(online->reqParm.dictionaryView()->contains("secretKey"));

    // While it awaits its answer nothing else is written, however long.
    time_.advance(20);
    EXPECT_EQ(socket_->sent.size(), 1u);
    // An answer with an empty body counts as success and ends the hold. The two commands that
    // waited then go out after the online request, though they were queued before it.
    receive(serverPacket(1001, socket_->header(0).sequence, "", false));
    time_.advance(1.5);
    ASSERT_EQ(socket_->sent.size(), 3u);
    EXPECT_EQ(socket_->header(1).cmd, static_cast<uint32_t>(kPeerCommand));
    EXPECT_EQ(socket_->header(2).cmd, static_cast<uint32_t>(kPeerCommand));
}

TEST_F(ZQCIMManagerTest, TheHeadHeldBehindAnUnansweredOnlineRequestFailsOnThe62ndPass) {
    send(1001, zqtest::dict({{"device", "{}"}}));
    // Its own insertion's pass is the first to find the online request waiting.
    auto held = send(kPeerCommand);
    // The insertion above was pass 1 and this loop runs passes 2 to 61, so the next run is the
    // 62nd. The limit is counted in passes and not in seconds, which is why the clock is not
    // advanced.
    for (int pass = 2; pass <= 61; ++pass) {
        queue().run();
        time_.runUntilIdle();
    }
    EXPECT_TRUE(envelopes(ZQCIMManager::kSendFailureNotification).empty());
    // Only the online request has been written; the held one fails without ever reaching the
    // socket.
    EXPECT_EQ(socket_->sent.size(), 1u);
    queue().run();
    time_.runUntilIdle();
    EXPECT_EQ(envelopes(ZQCIMManager::kSendFailureNotification), std::vector{held});
    EXPECT_EQ(codeOf(held), -1);
    EXPECT_EQ(userMessageOf(held), "请求超时");
    EXPECT_EQ(socket_->sent.size(), 1u);
}

TEST_F(ZQCIMManagerTest, TimeOutsMoveThroughTheRetryQueueUntilTheTriesAreSpent) {
    // An IM command with the defaults: 45 s, three tries.
    auto request = send(kPeerCommand);
    const uint32_t sequence = socket_->header(0).sequence;
    for (int attempt = 1; attempt < 3; ++attempt) {
        // One second past the 45 s limit. The request moves to the retry queue and the retry
        // service is started, but nothing is written again until that service reports success.
        time_.advance(46);
        EXPECT_EQ(retryStarts_, attempt);
        post(ZQCIMManager::kRetrySuccessNotification);
        ASSERT_EQ(socket_->sent.size(), static_cast<size_t>(attempt + 1));
        // A retry keeps its first number, so an answer to any of the tries finds the request.
        EXPECT_EQ(socket_->header(attempt).sequence, sequence);
    }
    EXPECT_TRUE(envelopes(ZQCIMManager::kSendFailureNotification).empty());
    // The loop wrote the second and third tries, so this time-out is the last. It is announced
    // both as a failure and as a time-out, whereas the earlier ones were not announced at all.
    time_.advance(46);
    EXPECT_EQ(envelopes(ZQCIMManager::kSendFailureNotification), std::vector{request});
    EXPECT_EQ(envelopes(ZQCIMManager::kSendTimeoutNotification), std::vector{request});
    EXPECT_EQ(codeOf(request), -1);

    // A forum request routed with a time-out has one try.
    auto forum = send(kPeerCommand, nullptr, 5);
    // At 4 s of 5 the one time-out recorded is still that of the first request. A further 1.5 s
    // passes the limit, and with a single try the request fails without going to the retry queue.
    time_.advance(4);
    EXPECT_EQ(envelopes(ZQCIMManager::kSendTimeoutNotification).size(), 1u);
    time_.advance(1.5);
    EXPECT_EQ(envelopes(ZQCIMManager::kSendTimeoutNotification).back(), forum);
    // Its answer, come late, is dropped.
    receive(serverPacket(kPeerCommand, socket_->header(3).sequence, kPeerAnswer, true));
    EXPECT_TRUE(envelopes(ZQCIMManager::kReceivedNotification).empty());
}

TEST_F(ZQCIMManagerTest, PullsCoalesceWhileQueuedAndCarryThePushTimesOfThoseDroppedInFlight) {
    // Both pulls are written into the queue before time runs, so they meet while queued. With the
    // send helper the first could already be in flight and the second would be dropped instead.
    auto first = std::make_shared<ZQCMessageData>();
    first->messageType = ZQCIMManager::kPullCommand;
    first->reqParm = zqtest::dict({{"groupMids", cursors({{"1", "10"}, {"2", "20"}})}, {"pushTimes", "100"}});
    auto second = std::make_shared<ZQCMessageData>();
    second->messageType = ZQCIMManager::kPullCommand;
    second->reqParm = zqtest::dict({{"groupMids", cursors({{"2", "25"}, {"3", "30"}})}, {"pushTimes", "200"}});
    queue().writeItem(first);
    queue().writeItem(second);
    time_.runUntilIdle();
    ASSERT_EQ(socket_->sent.size(), 1u);
    const auto* merged = first->reqParm.dictionaryView();
    EXPECT_EQ(merged->get("pushTimes").stringOr(), "100,200");
    // The second pull is merged into the first: group 2 takes the later cursor, 25 in place of 20,
    // while groups 1 and 3 come from one pull each. The server is asked once for all three.
    EXPECT_EQ(base::Value(merged->get("groupMids")), base::Value(cursors({{"1", "10"}, {"2", "25"}, {"3", "30"}})));

    // Pulls asked while one is in flight are dropped; their push times ride
    // with the next pull.
    send(ZQCIMManager::kPullCommand, zqtest::dict({{"pushTimes", "300"}}));
    send(ZQCIMManager::kPullCommand, zqtest::dict({{"pushTimes", "400"}}));
    EXPECT_EQ(socket_->sent.size(), 1u);
    receive(serverPacket(ZQCIMManager::kPullCommand, socket_->header(0).sequence, "", true));
    auto next = send(ZQCIMManager::kPullCommand, zqtest::dict({{"pushTimes", "500"}}));
    EXPECT_EQ(socket_->sent.size(), 2u);
    // The pull's own time comes first, followed by those of the dropped pulls in the order they
    // were dropped.
    EXPECT_EQ(next->reqParm.dictionaryView()->get("pushTimes").stringOr(), "500,300,400");
    EXPECT_EQ(envelopes(ZQCIMManager::kReceivedNotification).size(), 1u);
}

// A pull dropped behind one in flight keeps its groups: once that one has
// finished, however, one pull asks for them with the dropped push times.
TEST_F(ZQCIMManagerTest, PullsDroppedInFlightKeepTheirGroupsForOnePullOnceTheFlightEnds) {
    // The three ways a pull in flight can finish. Each must release the groups kept behind it, or
    // they would stay unasked until some later push.
    enum class End { Answered, TimedOut, Closed };
    struct Dropped {
        PullCursors cursors;
        // Null leaves the key out of the request, just as an empty cursor list does for groupMids.
        const char* pushTimes;
    };
    struct Case {
        const char* name;
        std::vector<Dropped> dropped;
        End end;
        PullCursors expectedCursors;
        const char* expectedPushTimes;
    };
    // In the second case 960002 is asked for at 5 and then at 6. The later cursor replaces the
    // earlier and the entry moves to the end, so 960003 comes first in the expected list.
    const Case cases[] = {
        {"another group goes out after the answer",
         {{{{"960002", "5"}}, nullptr}},
         End::Answered,
         {{"960002", "5"}},
         nullptr},
        {"the later cursor of a group wins",
         {{{{"960002", "5"}, {"960003", "7"}}, nullptr}, {{{"960002", "6"}}, nullptr}},
         End::Answered,
         {{"960003", "7"}, {"960002", "6"}},
         nullptr},
        {"the push times travel with it",
         {{{{"960002", "5"}}, "300"}, {{}, "400"}, {{{"960004", "9"}}, "500"}},
         End::Answered,
         {{"960002", "5"}, {"960004", "9"}},
         "300,400,500"},
        {"a pull timed out for good", {{{{"960002", "5"}}, "300"}}, End::TimedOut, {{"960002", "5"}}, "300"},
        {"a pull failed by a close", {{{{"960002", "5"}}, "300"}}, End::Closed, {{"960002", "5"}}, "300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_.clear();
        // The socket's record is not cleared between cases, so positions are counted from here:
        // first is the pull in flight and first + 1 the pull made from the dropped ones.
        const size_t first = socket_->sent.size();
        auto flying = send(ZQCIMManager::kPullCommand, zqtest::dict({{"groupMids", cursors({{"701000", "40"}})}}),
                           c.end == End::TimedOut ? 1 : 0);
        for (const auto& dropped : c.dropped) {
            auto request = zqtest::dict({});
            if (!dropped.cursors.empty())
                request->set("groupMids", cursors(dropped.cursors));
            if (dropped.pushTimes)
                request->set("pushTimes", dropped.pushTimes);
            send(ZQCIMManager::kPullCommand, request);
        }
        // None of the dropped pulls was written, so whatever goes out after this point was caused
        // by the end of the one in flight.
        ASSERT_EQ(socket_->sent.size(), first + 1);

        switch (c.end) {
        case End::Answered:
            receive(serverPacket(ZQCIMManager::kPullCommand, socket_->header(first).sequence, "", true));
            break;
        case End::TimedOut:
            // Passes the 60 s that a pull waits. The pull was sent with a time-out in this case,
            // so it has one try and does not come back through the retry queue.
            time_.advance(61);
            break;
        case End::Closed:
            post(ZQCIMManager::kConnectionCloseNotification);
            break;
        }
        ASSERT_EQ(socket_->sent.size(), first + 2);
        EXPECT_EQ(socket_->header(first + 1).cmd, static_cast<uint32_t>(ZQCIMManager::kPullCommand));
        receive(serverPacket(ZQCIMManager::kPullCommand, socket_->header(first + 1).sequence, "", true));

        const auto answered = envelopes(ZQCIMManager::kReceivedNotification);
        ASSERT_FALSE(answered.empty());
        // The kept groups travel in a new request; the finished one is not sent again with other
        // contents.
        ASSERT_NE(answered.back(), flying);
        const auto* kept = answered.back()->reqParm.dictionaryView();
        ASSERT_TRUE(kept);
        EXPECT_EQ(base::Value(kept->get("groupMids")), base::Value(cursors(c.expectedCursors)));
        EXPECT_EQ(kept->get("pushTimes").stringOr(), c.expectedPushTimes ? c.expectedPushTimes : "");
        // One pull for all of them, and nothing left for a later one.
        EXPECT_EQ(socket_->sent.size(), first + 2);
        auto next = send(ZQCIMManager::kPullCommand, zqtest::dict({{"pushTimes", "900"}}));
        // Only its own time is carried, which shows that the kept pull used up the dropped times
        // and they are not reported twice.
        EXPECT_EQ(next->reqParm.dictionaryView()->get("pushTimes").stringOr(), "900");
        // Answers this last pull, so the next case does not start with one in flight and find its
        // own pull dropped.
        receive(serverPacket(ZQCIMManager::kPullCommand, socket_->header(first + 2).sequence, "", true));
    }
}

// A request passes several gates before it is written: network, network problem, online state,
// active state and socket. The first four fail it with a code, while a socket that is not open
// only parks it, since a new connection can still carry it.
TEST_F(ZQCIMManagerTest, TheGatesFailOrParkEachRequestByItsCommand) {
    struct Case {
        const char* name;
        int32_t cmd;
        int32_t netStatus;
        bool problem;
        bool online;
        bool active;
        int32_t socketState;
        int64_t code; // 0: written; 1: parked for the retry service
    };
    // The exemptions keep the queue able to recover. A pull passes a network problem because its
    // answer is what clears the problem, and the online request passes the online gate because
    // nothing else could bring the session online.
    const Case kCases[] = {
        {"no network", kPeerCommand, 0, false, true, true, FakeSocket::kOpen, -2},
        {"no network stops a pull too", ZQCIMManager::kPullCommand, 0, false, true, true, FakeSocket::kOpen, -2},
        {"network problem", kPeerCommand, 1, true, true, true, FakeSocket::kOpen, -2},
        {"network problem lets a pull through", ZQCIMManager::kPullCommand, 1, true, true, true, FakeSocket::kOpen, 0},
        {"network problem lets the online request through", 1001, 1, true, true, true, FakeSocket::kOpen, 0},
        {"not online", kPeerCommand, 1, false, false, true, FakeSocket::kOpen, -4},
        {"not online still sends the online request", 1001, 1, false, false, true, FakeSocket::kOpen, 0},
        {"not active", kPeerCommand, 1, false, true, false, FakeSocket::kOpen, -3},
        {"not active still sends the heartbeat", ZQCIMManager::kHeartbeatCommand, 1, false, true, false,
         FakeSocket::kOpen, 0},
        {"not active still sends the offline request", 1002, 1, false, true, false, FakeSocket::kOpen, 0},
        {"socket connecting", kPeerCommand, 1, false, true, true, FakeSocket::kConnecting, 1},
        {"socket closed", kPeerCommand, 1, false, true, true, FakeSocket::kClosed, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty queue. The fixture's set-up is run again after the reset,
        // and only then are the records cleared and the case's own states put in place.
        queue().resetForTesting();
        SetUp();
        recorder_.clear();
        socket_->sent.clear();
        retryStarts_ = 0;
        netStatus_ = c.netStatus;
        queue().setNetworkProblem(c.problem);
        online_ = c.online;
        active_ = c.active;
        socket_->state = c.socketState;
        // Empty parameters are enough, as the gates judge the command and the state and not the
        // contents.
        auto request = send(c.cmd, zqtest::dict({}));
        if (c.code == 0) {
            EXPECT_EQ(socket_->sent.size(), 1u);
            EXPECT_FALSE(request->error);
        } else if (c.code == 1) {
            EXPECT_TRUE(socket_->sent.empty());
            // A parked request has no error and starts the retry service once; it is neither
            // written nor failed.
            EXPECT_EQ(retryStarts_, 1);
            EXPECT_FALSE(request->error);
        } else {
            EXPECT_TRUE(socket_->sent.empty());
            EXPECT_EQ(envelopes(ZQCIMManager::kSendFailureNotification), std::vector{request});
            EXPECT_EQ(codeOf(request), c.code);
        }
    }
}

TEST_F(ZQCIMManagerTest, ACloseFailsEveryPendingRequestIncludingTheRetryQueue) {
    // Already written and awaiting its answer, while the next one finds the socket closed and goes
    // to the retry queue. A close has to fail both, and the written one is announced first.
    auto waiting = send(kPeerCommand);
    socket_->state = FakeSocket::kClosed;
    auto parked = send(kPeerCommand);
    auto asker = std::make_shared<int>(7);
    waiting->rsponderUI = asker;
    post(ZQCIMManager::kConnectionCloseNotification);
    auto failed = envelopes(ZQCIMManager::kSendFailureNotification);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], waiting);
    EXPECT_EQ(failed[1], parked);
    for (const auto& envelope : failed) {
        EXPECT_EQ(codeOf(envelope), -1);
        EXPECT_EQ(userMessageOf(envelope), "网络错误");
    }
    // The responders are let go once the observers have run.
    EXPECT_TRUE(waiting->rsponderUI.expired());
    EXPECT_EQ(asker.use_count(), 1);
    // A retry failure fails what the retry queue holds.
    auto again = send(kPeerCommand);
    post(ZQCIMManager::kRetryFailureNotification);
    EXPECT_EQ(envelopes(ZQCIMManager::kSendFailureNotification).back(), again);
}

TEST_F(ZQCIMManagerTest, AnswersCarryTheirErrorsBareHeadersSucceedAndPushesArriveOneByOne) {
    const int64_t uploadBefore = base::UserDefaults::standard().integer(ZQCIMManager::kUploadBytesKey);
    // Four requests are sent before any is answered, so headers 0 to 2 match the first three in
    // this order and a mix-up between them would show.
    auto failed = send(kPeerCommand);
    auto bare = send(kPeerCommand);
    auto garbled = send(kPeerCommand);
    auto beat = send(ZQCIMManager::kHeartbeatCommand, zqtest::dict({}));
    EXPECT_GT(base::UserDefaults::standard().integer(ZQCIMManager::kUploadBytesKey), uploadBefore);

    receive(serverPacket(kPeerCommand, socket_->header(0).sequence, imtest::errorAnswer(110004), true));
    receive(serverPacket(kPeerCommand, socket_->header(1).sequence, "", true));
    receive(serverPacket(kPeerCommand, socket_->header(2).sequence, "\xff\xff", true));
    // A heartbeat answer matches the oldest heartbeat whatever its number.
    receive(serverPacket(ZQCIMManager::kHeartbeatCommand, 999, "", true));
    // Failed answers arrive through the same notification as successful ones; the error on the
    // envelope is the only difference. The send failure notification is kept for requests that got
    // no answer.
    EXPECT_EQ(envelopes(ZQCIMManager::kReceivedNotification), (std::vector{failed, bare, garbled, beat}));
    EXPECT_EQ(codeOf(failed), 110004);
    EXPECT_FALSE(bare->error);
    // An empty body is a success without an item, so a receiver must check rspItem even when there
    // is no error.
    EXPECT_FALSE(bare->rspItem);
    EXPECT_EQ(codeOf(garbled), 2);
    EXPECT_EQ(userMessageOf(garbled), "protobuf data is error");
    EXPECT_FALSE(beat->error);
    EXPECT_GT(bare->downloadSize, 0u);

    // A push of three notices: three announcements, no request touched.
    recorder_.clear();
    std::string push = zqtest::bytesFromHex("08 e8 07"); // pushTime 1000
    for (int group = 1; group <= 3; ++group) {
        // Each notice is wrapped twice, and each wrapper begins with the size of what it holds, so
        // the inner part has to be built first. For group 1 the notice is 4 bytes, the wrapper
        // around it makes 6, and 8 are added to the push.
        const std::string notice = "\x08" + imtest::varint(static_cast<uint64_t>(group)) + "\x10\x05";
        const std::string pusher = "\x12" + imtest::varint(notice.size()) + notice;
        push += "\x12" + imtest::varint(pusher.size()) + pusher;
    }
    receive(serverPacket(ZQCIMManager::kPushCommand, 0, push, true));
    std::vector<std::string> groups;
    // Every recorded post has to be a notice, so an announcement made for a request would fail the
    // cast here.
    for (const auto& note : recorder_.posts()) {
        auto notice = note.objectAs<ZQCIMNewMessageNoticeIDL>();
        ASSERT_TRUE(notice) << note.name();
        EXPECT_EQ(notice->messageType, ZQCIMManager::kPushCommand);
        // The time is given once for the whole push and is copied into each of its notices.
        EXPECT_EQ(notice->pushTime, 1000);
        groups.push_back(notice->groupId.value_or(""));
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ZQCIMManagerTest, PullsTimingOutAgainAndAgainRaiseTheNetworkProblemAndAPullAnswerClearsIt) {
    // A pull has 60 s and one try; the eleventh final time-out in a row
    // raises the problem and closes the socket.
    for (int pull = 1; pull <= 11; ++pull) {
        send(ZQCIMManager::kPullCommand, zqtest::dict({}), 1);
        time_.advance(61);
        // Ten time-outs leave the flag down and the eleventh raises it: 11 pulls of 61 s each,
        // with no pull answer between them to start the count again.
        EXPECT_EQ(queue().networkProblem(), pull == 11);
    }
    EXPECT_EQ(socket_->closes, 1);
    auto refused = send(kPeerCommand);
    EXPECT_EQ(codeOf(refused), -2);
    // An ordinary command has just been refused with -2, but a pull still goes out, and its answer
    // is the way back.
    send(ZQCIMManager::kPullCommand, zqtest::dict({}));
    recorder_.clear();
    receive(serverPacket(ZQCIMManager::kPullCommand, socket_->header(socket_->sent.size() - 1).sequence, "", true));
    EXPECT_FALSE(queue().networkProblem());
    bool sawCleared = false;
    for (const auto& note : recorder_.posts()) {
        // Looks for an announcement carrying false among the posts. Checking the flag alone would
        // not show that observers were told of the change.
        if (auto flag = note.objectAs<bool>(); flag && !*flag)
            sawCleared = true;
    }
    EXPECT_TRUE(sawCleared);
}

// Closes with no online answer between them raise the problem too, from the
// eleventh on, but never close the socket: the connection they count is gone
// already, and a close then would cut the attempt that follows.
TEST_F(ZQCIMManagerTest, ClosesInARowRaiseTheNetworkProblemWithoutCuttingTheNextAttempt) {
    for (int close = 1; close <= 20; ++close) {
        post(ZQCIMManager::kConnectionCloseNotification);
        // The same limit as for pulls, but the flag also stays up for every close after the
        // eleventh.
        EXPECT_EQ(queue().networkProblem(), close >= 11) << close;
    }
    EXPECT_EQ(socket_->closes, 0);
}

TEST_F(ZQCIMManagerTest, CancelsDetachTheAskerButKeepTheRequestAndChatMessagesAreFound) {
    // The closed socket keeps the message parked in the queue, so it can still be looked up and
    // cancelled.
    socket_->state = FakeSocket::kClosed;
    auto asker = std::make_shared<int>(1);
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = 205001;
    message->reqParm = zqtest::dict({{"toUid", "88"}, {"recordId", "1201"}});
    message->rsponderUI = asker;
    queue().writeItem(message);
    time_.runUntilIdle();
    // The peer's id, the record id and the command must all agree; the two lines below each change
    // one of them and find nothing.
    EXPECT_TRUE(queue().isExsitSendChatMessageWithObjID("88", "1201", 205001));
    EXPECT_FALSE(queue().isExsitSendChatMessageWithObjID("88", "1201", 202001));
    EXPECT_FALSE(queue().isExsitSendChatMessageWithObjID("89", "1201", 205001));
    queue().cancelByHandler(asker.get());
    // The asker is alive here, so the reference was cleared by the cancel. The message stays
    // queued and will still be sent, only without anyone to hear the answer.
    EXPECT_TRUE(message->rsponderUI.expired());
    EXPECT_TRUE(queue().isExsitSendChatMessageWithObjID("88", "1201", 205001));
}

} // namespace
