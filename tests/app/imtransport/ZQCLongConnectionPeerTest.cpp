// The long connection end to end: the keeper and the online session as the
// start-up installs them, against the peer's IM service, on virtual time.
#include "IMLongConnectionFixture.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCIMMsgItem.h"

#include "peer/ProtobufCommands.h"

#include <gtest/gtest.h>

namespace {

using imtest::kLongConnectionTicket;
using imtest::kLongConnectionUid;

constexpr const char* kThreadPagePath = "/c/f/pb/page";
constexpr int32_t kThreadPageCommand = 302001;
constexpr const char* kThreadPageReply =
    R"({"error": {"errorno": 0}, "data": {"post_list": [{"id": "11", "floor": 1}], "thread": {"id": "99"}}})";

// An object that sends requests and keeps their answers.
struct LongConnectionAsker {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

class ZQCLongConnectionPeerTest : public imtest::LongConnectionPeerFixture {
protected:
    void ask(int32_t cmd, int64_t timeOut = 0) {
        ZQCMessageCenter::sharedInstance()->sendMessage(cmd, 0, base::Value(zqtest::dict({{"timestamp", "1"}})),
                                                        std::weak_ptr<LongConnectionAsker>(asker_), nullptr, timeOut);
    }
    // A forum request model loaded socket first, then over HTTP.
    std::shared_ptr<zqtest::RecordingModel> loadThreadPage() {
        auto model = zqtest::RecordingModel::create();
        model->setAddress(kThreadPagePath);
        model->setParams(zqtest::dict({{"kz", "99"}, {"pn", "1"}, {"rn", "20"}, {"r", "0"}}));
        model->setRequestCMD(kThreadPageCommand);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        return model;
    }
    static int64_t codeOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->code() : 0;
    }

    std::shared_ptr<LongConnectionAsker> asker_ = std::make_shared<LongConnectionAsker>();
};

TEST_F(ZQCLongConnectionPeerTest, BecomingActiveConnectsGoesOnlineAndPullsTheGroupsBehind) {
    storeGroup(peer::ImConversations::kChatGroupId, 2);
    goOnline();
    auto online = requestsOf(1001);
    ASSERT_FALSE(online.empty());
    EXPECT_EQ(online.back().flags & 0x80, 0) << "the online request goes in the clear";
    EXPECT_NE(online.back().json.find(kLongConnectionTicket), std::string::npos);
    EXPECT_EQ(im_->onlineSessions(), 1u);

    // The online answer lists the group further on than the store: a pull of
    // type 3 from the stored cursor, encrypted, whose answer the pull
    // responder announces with the messages after the cursor.
    ASSERT_TRUE(settle([&] { return !requestsOf(202003).empty(); }));
    auto pull = requestsOf(202003).front();
    EXPECT_NE(pull.flags & 0x80, 0);
    EXPECT_EQ(cursorsOf(pull), std::vector<std::string>{"701000:2"});
    ASSERT_TRUE(pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) > 0; }));
    auto envelope = pulled_.posts().front().objectAs<ZQCMessageData>();
    ASSERT_TRUE(envelope);
    auto answer = std::dynamic_pointer_cast<ZQCGroupMsgIDL>(envelope->rspItem);
    ASSERT_TRUE(answer && answer->groupMsg && answer->groupMsg->count() == 1);
    auto block = (*answer->groupMsg)[0].objectAs<ZQCIMGroupItem>();
    ASSERT_TRUE(block && block->msgList);
    EXPECT_EQ(block->msgList->count(),
              im_->conversations().after(peer::ImConversations::kChatGroupId, 2, kLongConnectionUid).size());
}

TEST_F(ZQCLongConnectionPeerTest, APushNoticePullsItsGroup) {
    // Stored as far as the server has them: the online answer pulls nothing.
    const int64_t last =
        im_->conversations().lastMsgId(peer::ImConversations::kOfficialForumGroupId, kLongConnectionUid);
    storeGroup(peer::ImConversations::kOutingGroupId, 1000000);
    storeGroup(peer::ImConversations::kOfficialForumGroupId, last);
    goOnline();

    peer::ImConversations::Message message;
    message.groupId = peer::ImConversations::kOfficialForumGroupId;
    message.userId = peer::ImConversations::kWriterUid;
    message.content = R"([{"type":"0","text":"hello"}])";
    const int64_t written = im_->userWrites(message);
    ASSERT_TRUE(settle([&] { return !requestsOf(202003).empty(); }));
    auto pulls = requestsOf(202003);
    ASSERT_EQ(pulls.size(), 1u);
    // The noticed group alone, from its stored cursor, which is behind.
    EXPECT_EQ(cursorsOf(pulls[0]), std::vector<std::string>{"703000:" + std::to_string(last)});
    EXPECT_NE(pulls[0].json.find("pushTimes"), std::string::npos);

    ASSERT_TRUE(pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) == 1; }));

    // A notice of a group the store lacks pulls from the notice's id.
    message.groupId = peer::ImConversations::kChatGroupId;
    const int64_t second = im_->userWrites(message);
    ASSERT_TRUE(settle([&] { return requestsOf(202003).size() == 2; }));
    EXPECT_EQ(cursorsOf(requestsOf(202003)[1]), std::vector<std::string>{"701000:" + std::to_string(second)});
    EXPECT_EQ(written, last + 1);
}

TEST_F(ZQCLongConnectionPeerTest, AnOpenButSilentSocketFailsTheParkedRequestAndIsReconnected) {
    goOnline();
    const size_t sockets = server_.webSockets().size();
    const size_t onlines = requestsOf(1001).size();
    im_->setSilent(true);
    ask(205005);
    // The queue writes it on its next pump.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf(205005).empty(); }));
    // The request times out with tries left and waits for the retry, whose
    // heartbeat probe gets no answer either.
    time_.advance(46);
    ASSERT_TRUE(settle([&] { return !requestsOf(1003).empty(); }));
    EXPECT_TRUE(asker_->answers.empty());
    im_->setSilent(false);
    // Unanswered within the heartbeat time-out, the probe has the keeper
    // close and reconnect: the parked request fails rather than waiting for
    // good, and a new socket goes online.
    time_.advance(ZQCSocketRetryService::kProbeTimeout);
    ASSERT_TRUE(settle([&] { return !asker_->answers.empty(); }));
    EXPECT_EQ(codeOf(asker_->answers[0]), -1);
    ASSERT_TRUE(pumpUntil([&] {
        return server_.webSockets().size() > sockets && requestsOf(1001).size() > onlines && session().isOnline();
    }));
    ask(205005);
    ASSERT_TRUE(pumpUntil([&] { return asker_->answers.size() == 2; }));
    EXPECT_EQ(codeOf(asker_->answers[1]), 0);
}

TEST_F(ZQCLongConnectionPeerTest, AClosedConnectionFailsWhatIsPendingThenReconnectsAfterTheBackOff) {
    goOnline();
    im_->setSilent(true);
    ask(205005);
    // The queue writes it on its next pump.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf(205005).empty(); }));
    const size_t sockets = server_.webSockets().size();
    const size_t onlines = requestsOf(1001).size();
    im_->setSilent(false);
    im_->closeAll();
    ASSERT_TRUE(settle([&] { return !asker_->answers.empty(); }));
    EXPECT_EQ(codeOf(asker_->answers[0]), -1);

    // The first reconnection waits 1 s.
    time_.advance(0.9);
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server_.webSockets().size(), sockets);
    time_.advance(0.1);
    ASSERT_TRUE(pumpUntil([&] { return server_.webSockets().size() > sockets && requestsOf(1001).size() > onlines; }));
    EXPECT_TRUE(settle([] { return session().isOnline(); }));
}

TEST_F(ZQCLongConnectionPeerTest, ARequestTimesOutWhenTimeIsMovedPastItNeverWhileThePeerIsSlow) {
    goOnlineWithEmptyQueue();
    // The peer takes longer on the wall clock than the request may take on
    // the client's: time waits for the answer on its way, so it comes well
    // within the time-out.
    im_->setDelay(205005, std::chrono::milliseconds(1500));
    const double asked = time_.uptime();
    ask(205005, 1);
    ASSERT_TRUE(pumpUntil([&] { return asker_->answers.size() == 1; }));
    EXPECT_EQ(codeOf(asker_->answers[0]), 0);
    EXPECT_LT(time_.uptime() - asked, 1);

    // Left unanswered, the request fails once time is moved past its
    // time-out, at the queue's next pump, and not before.
    im_->setDelay(205005, std::chrono::milliseconds(0));
    im_->leaveUnanswered(205005);
    ask(205005, 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf(205005).size() == 2; }));
    const double written = time_.uptime();
    time_.advance(0.9);
    EXPECT_EQ(asker_->answers.size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return asker_->answers.size() == 2; }));
    EXPECT_EQ(codeOf(asker_->answers[1]), -1);
    EXPECT_GE(time_.uptime() - written, 1);
}

// A server that completes the handshake, then answers the online request
// with junk and cuts the connection: each such connection is a failure, so
// the attempts back off (1, 5, 10, 15 s) and then wait for the next trigger
// instead of coming every second; only an online answer counts afresh.
TEST_F(ZQCLongConnectionPeerTest, APeerSendingJunkAfterTheHandshakeIsTriedAgainAfterGrowingPauses) {
    im_->setJunk(true);
    start();
    // Time moves on only once the client has heard the cut, so the pauses
    // are measured from each failure. An attempt is a connection the peer
    // accepted and heard the online request on.
    auto attemptOver = [&] {
        return settle([&] {
            const auto sockets = server_.webSockets();
            return !keeper().connecting() &&
                   ZQCSocketService::sharedInstance()->socketConnectState() != ZQCIMSocketLink::kOpen &&
                   std::none_of(sockets.begin(), sockets.end(), [](const auto& socket) { return socket->isOpen(); });
        });
    };
    std::vector<double> startedAt;
    size_t attempts = 0;
    for (double second = 0; second <= 120 && startedAt.size() <= 10; second += 0.5) {
        ASSERT_TRUE(attemptOver()) << "at " << second << " s";
        if (requestsOf(1001).size() > attempts)
            startedAt.push_back(second);
        attempts = requestsOf(1001).size();
        time_.advance(0.5);
    }
    ASSERT_EQ(startedAt.size(), 5u) << "attempts in 120 s";
    const double pauses[] = {1, 5, 10, 15};
    for (size_t i = 0; i < std::size(pauses); ++i)
        EXPECT_DOUBLE_EQ(startedAt[i + 1] - startedAt[i], pauses[i]) << "pause " << i;
    EXPECT_FALSE(session().isOnline());

    // A server that answers again: the next trigger goes online, which
    // counts afresh, so a later cut is tried again after 1 s.
    im_->setJunk(false);
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(pumpUntil([] { return session().isOnline(); }));
    EXPECT_EQ(keeper().numberOfFailureTimes(), 0);
    const size_t sockets = server_.requestsTo("/ws").size();
    im_->closeAll();
    ASSERT_TRUE(settle([&] { return keeper().numberOfFailureTimes() == 1; }));
    time_.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestsTo("/ws").size() > sockets && session().isOnline(); }));
}

TEST_F(ZQCLongConnectionPeerTest, AHandshakeThatNeverCompletesIsCutAndTriedAgain) {
    server_.stallWebSocketHandshakes(true);
    start();
    ASSERT_TRUE(settle([&] { return server_.requestsTo("/ws").size() == 1; }));
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(keeper().connecting());
    EXPECT_FALSE(session().isOnline());
    server_.stallWebSocketHandshakes(false);
    // The watchdog cuts the attempt after 30 s; a later one opens.
    time_.advance(ZQCSocketConnectionService::kAttemptTimeout);
    ASSERT_TRUE(pumpUntil([] { return session().isOnline(); }));
    EXPECT_GE(server_.requestsTo("/ws").size(), 2u);
}

TEST_F(ZQCLongConnectionPeerTest, ResigningActiveSaysGoodbyeAndBecomingActiveComesBackOnline) {
    // The goodbye is settled without moving time: it must not wait behind
    // the online answer's pull and contacts requests for the queue's pump.
    goOnlineWithEmptyQueue();
    const size_t onlines = requestsOf(1001).size();
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    ASSERT_TRUE(settle([&] { return !requestsOf(1002).empty() && !session().isOnline(); }));
    EXPECT_NE(requestsOf(1002).front().flags & 0x80, 0);

    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(settle([&] { return requestsOf(1001).size() > onlines && session().isOnline(); }));
}

TEST_F(ZQCLongConnectionPeerTest, AForumRequestGoesOnTheSocketElseOverHttpAndAfterThreeFailuresOverHttpFor300s) {
    size_t httpCalls = 0;
    server_.route(kThreadPagePath, kThreadPageCommand,
                  peer::ProtobufCommands::serve(kSignSuffix, [&httpCalls](const peer::ProtobufCommands::Decoded&) {
                      ++httpCalls;
                      return std::string(kThreadPageReply);
                  }));
    goOnline();
    auto onSocket = [&] {
        return requestsOf(kThreadPageCommand).size();
    };
    auto completed = [](const std::shared_ptr<zqtest::RecordingModel>& model) {
        return [model] {
            return !model->events.empty() && model->events.back() == "completion";
        };
    };

    // Online, it travels on the socket, answered there.
    im_->relay(kThreadPageCommand, std::string(kThreadPageReply));
    auto model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 1u);
    EXPECT_EQ(model->events.front(), "parsed");
    EXPECT_EQ(httpCalls, 0u);

    // Unanswered on the socket, it times out and goes over HTTP; three times.
    im_->relay(kThreadPageCommand, std::nullopt);
    im_->leaveUnanswered(kThreadPageCommand);
    for (size_t failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        model = loadThreadPage();
        ASSERT_TRUE(pumpUntil(completed(model)));
        EXPECT_EQ(onSocket(), 1 + failure);
        EXPECT_EQ(httpCalls, failure);
    }

    // After the third failure it goes straight over HTTP, for 300 s.
    im_->leaveUnanswered(kThreadPageCommand, false);
    im_->relay(kThreadPageCommand, std::string(kThreadPageReply));
    model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 4u);
    EXPECT_EQ(httpCalls, 4u);
    // The hold runs out second by second, so what falls due on the way (the
    // heartbeat) is answered before the clock passes its time-out, as it
    // would be in real time, however slow the machine.
    for (int second = 0; second < 301; ++second) {
        time_.advance(1);
        settle([] { return !ZQCIMManager::sharedInstance()->holdsRequests(); }, std::chrono::seconds(2));
    }
    ASSERT_TRUE(settle([] { return session().isOnline(); }));
    model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 5u);
    EXPECT_EQ(httpCalls, 4u);
}

// The whole way of a message a sample user writes while its chat is open:
// the notice, the pull, the store, the merge on the main thread, and the
// open chat's screen told, the messages in order.
TEST_F(ZQCLongConnectionPeerTest, WhatAUserWritesWhileTheChatIsOpenJoinsItInOrder) {
    const auto group = peer::ImConversations::kChatGroupId;
    storeGroup(group, im_->conversations().lastMsgId(group, kLongConnectionUid));
    goOnline();
    auto& manager = *ZQCIMChatModelManager::sharedInstance();
    ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
    manager.resetForTesting();
    zqtest::NotificationRecorder changes{{ZQCIMChatModelManager::kMsgChangedNotification}};
    auto chat = ZQCIMChatInfo::chatInfo(std::to_string(group), ZQCIMChatInfo::kChatGroup);
    manager.loadChatMsgs(chat, -1);
    ASSERT_TRUE(settle([] { return true; }));

    peer::ImConversations::Message message;
    message.groupId = group;
    message.userId = peer::ImConversations::kWriterUid;
    message.content = R"([{"type":"0","text":"first"}])";
    const int64_t first = im_->userWrites(message);
    message.content = R"([{"type":"0","text":"second"}])";
    const int64_t second = im_->userWrites(message);
    auto shownIds = [&] {
        std::vector<std::string> ids;
        if (auto list = manager.messageDataSource()) {
            for (const auto& item : *list)
                ids.push_back(item->msgId.value_or("?"));
        }
        return ids;
    };
    ASSERT_TRUE(pumpUntil([&] { return shownIds().size() >= 2; }));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{std::to_string(first * 100), std::to_string(second * 100)}));
    ASSERT_GE(changes.count(ZQCIMChatModelManager::kMsgChangedNotification), 1u);
    auto last = changes.posts().back().objectAs<base::Dictionary>();
    EXPECT_EQ(last->lookup(ZQCIMChatModelManager::kInfoKey).stringOr(), "newMsgNotifyInfo");
    EXPECT_EQ(last->lookup(ZQCIMChatInfo::kChatObjIdKey).stringOr(), std::to_string(group));
    manager.resetForTesting();
    ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
}

} // namespace
