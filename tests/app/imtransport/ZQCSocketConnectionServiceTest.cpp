// The connection keeper on virtual time over a stand-in socket, store and
// message centre.
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCMessageData.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/Error.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "support/NotificationRecorder.h"
#include "support/TempAppHome.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One call of the keeper's sendMessage link, kept so that tests can look at it afterwards.
struct KeeperSent {
    int32_t cmd = 0;
    int32_t modelID = 0;
    std::shared_ptr<base::Dictionary> request;
};

// The keeper reaches the socket, the store and the login state through the links installed here,
// and each link just records the call or returns a field. Nothing answers by itself: a test plays
// the other side by calling open(), closed() or failed(), or by handing a recorded query back to
// handleIMDBResult().
class ZQCSocketConnectionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        keeper().resetForTesting();
        ZQCSocketConnectionLinks links;
        links.socketState = [this] {
            return state_;
        };
        // Keeps the time of each attempt so that back-offs can be measured. state_ stays closed
        // until the test calls open(), as with a connection still under way.
        links.openConnect = [this] {
            opens_.push_back(time_.uptime());
        };
        links.closeConnect = [this] {
            ++closes_;
        };
        links.getGroupIdAndLastMsgId = [this](const std::shared_ptr<base::Dictionary>& userInfo) {
            queries_.push_back(userInfo);
        };
        links.isLogin = [this] {
            return loggedIn_;
        };
        links.sendMessage = [this](int32_t cmd, int32_t modelID, const std::shared_ptr<base::Dictionary>& request) {
            sent_.push_back({cmd, modelID, request});
        };
        // The links hold this fixture's address, so TearDown resets the keeper while the fixture
        // still exists.
        keeper().install(std::move(links));
    }
    void TearDown() override {
        keeper().resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        net::Reachability::resetForTesting();
        ZQCSyncSettings::getInstance()->syncData = nullptr;
        // Runs whatever is still queued now, while the members it might touch are alive, and not
        // in the middle of the next test.
        time_.runUntilIdle();
    }

    static ZQCSocketConnectionService& keeper() { return *ZQCSocketConnectionService::sharedInstance(); }

    void open() {
        // The state changes before the callback, here and in the two helpers below, so a keeper
        // that asks socketState from inside the callback gets an answer that fits the event.
        state_ = ZQCIMSocketLink::kOpen;
        keeper().ZQCSocketDidOpen(nullptr);
    }
    void closed() {
        state_ = ZQCIMSocketLink::kClosed;
        keeper().ZQCSocketDidClose(nullptr, 1006, "", false);
    }
    void failed(int64_t code) {
        state_ = ZQCIMSocketLink::kClosed;
        keeper().ZQCSocketDidFailWithError(nullptr, base::Error("test", code));
    }
    size_t sentOf(int32_t cmd) const {
        size_t n = 0;
        for (const auto& sent : sent_)
            n += sent.cmd == cmd ? 1 : 0;
        return n;
    }
    void post(const char* name, std::shared_ptr<void> object = nullptr) {
        base::NotificationCenter::defaultCenter().post(name, std::move(object));
        // Lets work that the observers put on the queue finish before the test looks at the
        // result.
        time_.runUntilIdle();
    }

    zqtest::TempAppHome home_;
    zqtest::VirtualTime time_;
    int32_t state_ = ZQCIMSocketLink::kClosed;
    bool loggedIn_ = true;
    std::vector<double> opens_;
    int closes_ = 0;
    std::vector<std::shared_ptr<base::Dictionary>> queries_;
    std::vector<KeeperSent> sent_;
};

// Follows the failure count through its life: each failure picks the next delay, the fifth one
// ends the automatic attempts, and only the online answer sets the count back to 0.
TEST_F(ZQCSocketConnectionServiceTest, ReconnectionsBackOffOneFiveTenFifteenSecondsThenGiveUp) {
    zqtest::NotificationRecorder closes({ZQCIMManager::kConnectionCloseNotification});
    keeper().connection();
    ASSERT_EQ(opens_.size(), 1u);
    for (double delay : {1.0, 5.0, 10.0, 15.0}) {
        const size_t before = opens_.size();
        const double failedAt = time_.uptime();
        closed();
        // Stops 0.01 s short of the delay, so an attempt that comes too early is caught as well as
        // one that is missing.
        time_.advance(delay - 0.01);
        EXPECT_EQ(opens_.size(), before) << "early after a back-off of " << delay;
        time_.advance(0.01);
        ASSERT_EQ(opens_.size(), before + 1) << "no attempt after " << delay;
        EXPECT_DOUBLE_EQ(opens_.back() - failedAt, delay);
    }
    // Four failures have used up the four delays, and with the first connection they make 5
    // attempts.
    EXPECT_EQ(keeper().numberOfFailureTimes(), 4);
    closed();
    time_.advance(3600);
    EXPECT_EQ(opens_.size(), 5u) << "the fifth failure schedules nothing";
    // Each of the five closes was announced, including the last one, which led to no new attempt.
    EXPECT_EQ(closes.count(ZQCIMManager::kConnectionCloseNotification), 5u);

    // An open alone does not reset the count: a socket that fails before
    // the online answer is one more failure, and nothing is scheduled.
    keeper().connection();
    open();
    EXPECT_EQ(keeper().numberOfFailureTimes(), 5);
    closed();
    time_.advance(3600);
    EXPECT_EQ(opens_.size(), 6u);
    // The online answer does: the next failure waits 1 s again.
    keeper().connection();
    open();
    post(ZQCIMMessageManager::kOnlineNotificationName);
    EXPECT_EQ(keeper().numberOfFailureTimes(), 0);
    closed();
    time_.advance(1);
    EXPECT_EQ(opens_.size(), 8u);
}

TEST_F(ZQCSocketConnectionServiceTest, ConnectionDoesNothingWhileAnAttemptIsUnderWayOrTheSocketIsOpen) {
    keeper().connection();
    keeper().connection();
    EXPECT_EQ(opens_.size(), 1u) << "while connecting";
    open();
    keeper().connection();
    EXPECT_EQ(opens_.size(), 1u) << "while open";
    // connecting() covers only the time of the attempt, so it is false again once the socket is
    // open.
    EXPECT_FALSE(keeper().connecting());
}

TEST_F(ZQCSocketConnectionServiceTest, TheWatchdogCutsAnAttemptThatDoesNotOpenWithinThirtySeconds) {
    keeper().connection();
    time_.advance(29);
    EXPECT_EQ(closes_, 0);
    time_.advance(1);
    EXPECT_EQ(closes_, 1);
    // The socket service reports the cut attempt's close: the watchdog's
    // reconnection tries again after 1 s, and the close's own, 5 s later,
    // finds that attempt under way.
    closed();
    // Two failures are counted, the watchdog's and the close's, which is where the delays of 1 s
    // and 5 s come from. The attempt seen here is the first one's; 4 s later the second falls due
    // and adds none.
    time_.advance(1);
    EXPECT_EQ(opens_.size(), 2u);
    time_.advance(4);
    EXPECT_EQ(opens_.size(), 2u);
    EXPECT_TRUE(keeper().connecting());
}

TEST_F(ZQCSocketConnectionServiceTest, AFailureReconnectsUnlessAWriteFailedOnAnOpenSocket) {
    struct Case {
        const char* name;
        bool opened;
        int64_t code;
        bool reconnects;
    };
    // Only the first case has both an open socket and the write failure code. The second and the
    // fourth each change one of the two, and either change is enough to bring a reconnection.
    const Case cases[] = {
        {"write failure on an open socket", true, ZQCSocketConnectionService::kWriteFailureCode, false},
        {"write failure during an attempt", false, ZQCSocketConnectionService::kWriteFailureCode, true},
        {"send while connecting", false, 27000, true},
        {"any other failure of an open socket", true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh keeper by running the fixture's own set-up and tear-down by hand,
        // inside the pair that gtest runs. SetUp doesn't empty opens_, so that is done here;
        // state_ is already closed again because failed() left it so.
        SetUp();
        opens_.clear();
        zqtest::NotificationRecorder closes({ZQCIMManager::kConnectionCloseNotification});
        keeper().connection();
        if (c.opened)
            open();
        failed(c.code);
        // The close is announced in every case, including the one without a reconnection.
        EXPECT_EQ(closes.count(ZQCIMManager::kConnectionCloseNotification), 1u);
        EXPECT_FALSE(keeper().connecting());
        time_.advance(1);
        // One attempt is the connection() call above; a second can only be the reconnection after
        // the first back-off of 1 s.
        EXPECT_EQ(opens_.size(), c.reconnects ? 2u : 1u);
        TearDown();
    }
}

TEST_F(ZQCSocketConnectionServiceTest, WithoutANetworkNothingConnectsUntilItReturns) {
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    time_.runUntilIdle();
    EXPECT_FALSE(keeper().canConnection());
    keeper().connection();
    EXPECT_TRUE(opens_.empty());
    // The test asks for at least one close because the exact number is not part of what it checks.
    EXPECT_GE(closes_, 1);
    // 60 s is longer than any back-off, so an attempt that was merely delayed would show up here.
    time_.advance(60);
    EXPECT_TRUE(opens_.empty());

    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
    time_.runUntilIdle();
    EXPECT_TRUE(keeper().canConnection());
    // The test doesn't call connection() again: the network's return alone brings the attempt,
    // after the 1 s back-off.
    time_.advance(1);
    EXPECT_EQ(opens_.size(), 1u);

    // A connection still to be established counts as none.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi, true);
    time_.runUntilIdle();
    EXPECT_FALSE(keeper().canConnection());
}

TEST_F(ZQCSocketConnectionServiceTest, HeartbeatsFollowQuietTimeoutsAndAnswers) {
    keeper().connection();
    open();
    time_.advance(100);
    // The answer comes 100 s after the opening and starts the 180 s again, so the heartbeat is due
    // at 280 s and not at 180 s. The 179 s below end at 279 s, just before it.
    post(ZQCIMManager::kReceivedNotification);
    time_.advance(179);
    EXPECT_EQ(sentOf(ZQCIMManager::kHeartbeatCommand), 0u) << "an answer pushes the heartbeat back";
    time_.advance(1);
    ASSERT_EQ(sentOf(ZQCIMManager::kHeartbeatCommand), 1u);
    EXPECT_EQ(sent_.back().modelID, 0);
    // The request is an empty dictionary, not a null pointer.
    EXPECT_TRUE(sent_.back().request && sent_.back().request->empty());

    post(ZQCIMManager::kSendTimeoutNotification);
    EXPECT_EQ(sentOf(ZQCIMManager::kHeartbeatCommand), 2u) << "a time-out checks the connection at once";
    // The heartbeat sent for the time-out starts the quiet period again too, so the next one
    // follows 180 s after it.
    time_.advance(180);
    EXPECT_EQ(sentOf(ZQCIMManager::kHeartbeatCommand), 3u);
}

TEST_F(ZQCSocketConnectionServiceTest, AHeartbeatAnswerWithAnErrorClosesAndReconnects) {
    keeper().connection();
    open();
    auto answer = std::make_shared<ZQCMessageData>();
    answer->messageType = ZQCIMManager::kHeartbeatCommand;
    // The same answer is handed over twice, first without and then with an error, so the error is
    // the only difference that can cause the close.
    keeper().handleMessage(answer);
    EXPECT_EQ(closes_, 0) << "an answer without error";
    answer->error = base::Error("test", 110001);
    keeper().handleMessage(answer);
    EXPECT_EQ(closes_, 1);
    // The keeper has only asked for the close; this reports it as done, and the reconnection then
    // follows within 1 s.
    closed();
    time_.advance(1);
    EXPECT_EQ(opens_.size(), 2u);
}

TEST_F(ZQCSocketConnectionServiceTest, TheRetryServiceReconnectsAtOnceAndHearsTheOutcome) {
    zqtest::NotificationRecorder retry(
        {ZQCSocketRetryService::kRetrySuccessNotification, ZQCSocketRetryService::kRetryFailureNotification});
    ZQCSocketRetryService::sharedInstance()->start();
    time_.runUntilIdle();
    ASSERT_EQ(opens_.size(), 1u) << "a closed socket is reconnected at once";
    // Failed reconnections during the retry try again at once, no back-off.
    for (size_t attempt = 2; attempt <= 5; ++attempt) {
        // The clock isn't moved in this loop, so each new attempt must be made directly inside the
        // failure callback.
        failed(1);
        EXPECT_EQ(opens_.size(), attempt);
    }
    // Failures during a retry are not counted, so they use up none of the back-off steps.
    EXPECT_EQ(keeper().numberOfFailureTimes(), 0);
    // The opening ends the retry: success is announced once and the service no longer counts as
    // busy.
    open();
    EXPECT_EQ(retry.count(ZQCSocketRetryService::kRetrySuccessNotification), 1u);
    EXPECT_FALSE(ZQCSocketRetryService::sharedInstance()->retryInProgress());
}

TEST_F(ZQCSocketConnectionServiceTest, AnAccountChangeRestartsTheCountAndTheConnection) {
    keeper().connection();
    closed();
    time_.advance(1);
    closed();
    // Two failures are behind the keeper here, and its 5 s reconnection is still waiting. A third
    // failure on the old count would mean 10 s.
    ASSERT_EQ(keeper().numberOfFailureTimes(), 2);
    keeper().usersActiveConnection();
    EXPECT_EQ(keeper().numberOfFailureTimes(), 1) << "counted anew, with this reconnection";
    // Only 1 s passes, too little for the waiting 5 s reconnection, so the third attempt must come
    // from the account change.
    time_.advance(1);
    EXPECT_EQ(opens_.size(), 3u) << "1 s after the change, not 10";
}

TEST_F(ZQCSocketConnectionServiceTest, ThePullIntervalComesFromTheFirstStrategyEntry) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Array> strategy;
        double interval;
    };
    // The first entry counts if it is a number above 0 or a text that reads as one; otherwise the
    // interval is 420 s. In the last case the 30 behind the "600" has no effect.
    const Case cases[] = {
        {"no strategy", nullptr, 420},
        {"empty", base::Array::create(), 420},
        {"zero", base::Array::create({base::Value(0)}), 420},
        {"negative", base::Array::create({base::Value(-30)}), 420},
        {"not a number", base::Array::create({base::Value("often")}), 420},
        {"a number", base::Array::create({base::Value(600)}), 600},
        {"a numeric text", base::Array::create({base::Value("600"), base::Value(30)}), 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sync = std::make_shared<SyncData>();
        sync->imGetMsgStrategy = c.strategy;
        ZQCSyncSettings::getInstance()->syncData = sync;
        EXPECT_DOUBLE_EQ(ZQCSocketConnectionService::pullInterval(), c.interval);
    }
}

TEST_F(ZQCSocketConnectionServiceTest, TheTimedPullRunsWhileLoggedInAndEveryPullPostponesIt) {
    keeper().connection();
    open();
    time_.advance(300);
    // Without this pull the timed one would be due at 420 s. Made at 300 s, it moves that to 300 +
    // 420 = 720 s, so 419 s later there is still one query and a second after that there are two.
    keeper().pullMsgData(nullptr, ZQCSocketConnectionService::kPullAfterOnline);
    ASSERT_EQ(queries_.size(), 1u);
    time_.advance(419);
    EXPECT_EQ(queries_.size(), 1u) << "the pull postponed the timed one";
    time_.advance(1);
    ASSERT_EQ(queries_.size(), 2u);
    EXPECT_EQ(queries_.back()->get("method").stringOr(), ZQCSocketConnectionService::kGetGroupIdAndLastMsgId);
    // param2 carries the reason for the pull and param stays empty, because a timed pull has no
    // notice or online answer behind it.
    EXPECT_EQ(queries_.back()->get("param2").int64Value(), ZQCSocketConnectionService::kPullTimed);
    EXPECT_FALSE(queries_.back()->get("param").hasValue());

    // The login is asked for when the timer falls due, so a whole interval passes without a query
    // while nobody is logged in.
    loggedIn_ = false;
    time_.advance(420);
    EXPECT_EQ(queries_.size(), 2u) << "nobody logged in";
    loggedIn_ = true;

    post(ui::kApplicationWillResignActiveNotification);
    // 840 s is two whole intervals, so a timer still running in the background would have shown
    // itself twice.
    time_.advance(840);
    EXPECT_EQ(queries_.size(), 2u) << "no timed pull in the background";
    post(ui::kApplicationDidBecomeActiveNotification);
    // After the return to the foreground a full interval passes before the next timed pull.
    time_.advance(420);
    EXPECT_EQ(queries_.size(), 3u);
}

// The stored rows' and the notices' cursors, as the pull request carries them.
std::shared_ptr<base::Dictionary> storedRow(const char* gid, base::Value last) {
    // An empty last leaves last_msgid out of the row altogether, which is how a stored group
    // without a last message id is built.
    auto fields = base::Dictionary::create({{"gid", gid}});
    if (last.hasValue())
        fields->set("last_msgid", last);
    return fields;
}

std::shared_ptr<ZQCIMNewMessageNoticeIDL> pushNotice(const char* groupId, const char* msgId, int64_t pushTime = 0) {
    auto item = std::make_shared<ZQCIMNewMessageNoticeIDL>();
    item->groupId = groupId;
    item->msgID = msgId;
    item->pushTime = pushTime;
    return item;
}

// Builds an online answer that names, for each group, the id of its last message on the server, in
// the server's own ids.
std::shared_ptr<ZQCIMOnlineIDL> onlineAnswer(std::vector<std::pair<const char*, const char*>> groups) {
    auto item = std::make_shared<ZQCIMOnlineIDL>();
    item->groupInfo = base::Array::create();
    for (const auto& [groupId, lastMsgId] : groups) {
        auto info = std::make_shared<ZQCIMGroupInfo>();
        info->groupId = groupId;
        info->lastMsgId = lastMsgId;
        item->groupInfo->add(base::Value(info));
    }
    return item;
}

// A notice narrows the pull to its own group and to the lower of the two ids: 100 against a stored
// 123 gives 100, while 200 gives 123. An online answer narrows nothing unless each stored group it
// lists is caught up, and then no request is sent. With ids 123 and 5 stored, an answer of 123 and
// 4 sends nothing, but 123 and 6 sends both cursors. Group 99 is not stored, so its 1000 doesn't
// count as behind.
TEST_F(ZQCSocketConnectionServiceTest, ThePullCarriesTheStoredCursorsNarrowedByTheNoticeOrTheOnlineAnswer) {
    using Rows = std::vector<std::shared_ptr<base::Dictionary>>;
    struct Case {
        const char* name;
        Rows rows;
        std::shared_ptr<ZQCIMBaseMessageItem> item;
        // "gid:lastMsgId" of each cursor; empty when nothing is sent.
        std::vector<std::string> cursors;
    };
    // A stored id becomes a server id by dividing by 100 and dropping the rest: 12345 gives 123,
    // 500 gives 5 and the text "250" gives 2. 99 would give 0 and is raised to 1, the same value a
    // row without an id gets. A row with -1 is left out of the request.
    const Case cases[] = {
        {"server ids, at least 1; -1 is skipped",
         {storedRow("11", base::Value(12345)), storedRow("12", base::Value(-1)), storedRow("13", base::Value()),
          storedRow("14", base::Value::null()), storedRow("15", base::Value(99)), storedRow("16", base::Value("250"))},
         nullptr,
         {"11:123", "13:1", "14:1", "15:1", "16:2"}},
        {"a notice behind the store pulls from the notice",
         {storedRow("11", base::Value(12345)), storedRow("12", base::Value(500))},
         pushNotice("11", "100"),
         {"11:100"}},
        {"a store behind the notice pulls from the store",
         {storedRow("11", base::Value(12345)), storedRow("12", base::Value(500))},
         pushNotice("11", "200"),
         {"11:123"}},
        {"a notice of a group not stored", {storedRow("11", base::Value(12345))}, pushNotice("77", "9"), {"77:9"}},
        {"an empty store with a notice", {}, pushNotice("77", "9"), {"77:9"}},
        {"an empty store without a notice", {}, nullptr, {}},
        {"an online answer with every group caught up",
         {storedRow("11", base::Value(12345)), storedRow("12", base::Value(500))},
         onlineAnswer({{"11", "123"}, {"12", "4"}, {"99", "1000"}}),
         {}},
        {"an online answer with one group behind keeps them all",
         {storedRow("11", base::Value(12345)), storedRow("12", base::Value(500))},
         onlineAnswer({{"11", "123"}, {"12", "6"}}),
         {"11:123", "12:5"}},
        {"an online answer listing no group keeps them all",
         {storedRow("11", base::Value(12345))},
         onlineAnswer({}),
         {"11:123"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the records of the case before have to go first.
        sent_.clear();
        queries_.clear();
        // A pull has two steps: this call only asks the store for its rows, and the request goes
        // out when the rows come back.
        keeper().pullMsgData(c.item, ZQCSocketConnectionService::kPullAfterPush);
        ASSERT_EQ(queries_.size(), 1u);
        auto rows = base::Array::create();
        for (const auto& r : c.rows)
            rows->add(base::Value(r));
        // Hands the rows back together with the very dictionary the keeper sent with its query, as
        // it accepts only answers that carry its own method and reason.
        keeper().handleIMDBResult(base::Value(rows), queries_.front());
        if (c.cursors.empty()) {
            EXPECT_TRUE(sent_.empty());
            continue;
        }
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].cmd, ZQCIMManager::kPullCommand);
        EXPECT_EQ(sent_[0].modelID, ZQCSocketConnectionService::kPullModelID);
        // Collected in the order of the request, so the comparison also checks that the cursors
        // follow the order of the stored rows.
        std::vector<std::string> cursors;
        const base::Value mids = sent_[0].request->get("groupMids");
        for (const auto& entry : *mids.arrayView())
            cursors.push_back(entry.dictionaryView()->get("groupId").stringOr() + ":" +
                              entry.dictionaryView()->get("lastMsgId").stringOr());
        EXPECT_EQ(cursors, c.cursors);
        EXPECT_EQ(sent_[0].request->get("smallWidth").stringOr(), "200");
        EXPECT_EQ(sent_[0].request->get("smallHeight").stringOr(), "200");
    }
}

TEST_F(ZQCSocketConnectionServiceTest, APushTimeGoesWithThePullAndForeignAnswersAreIgnored) {
    keeper().pullMsgData(pushNotice("11", "5", 1700000000), ZQCSocketConnectionService::kPullAfterPush);
    ASSERT_EQ(queries_.size(), 1u);
    // An answer to some other query, recognised by its method name.
    auto other = base::Dictionary::create({{"method", "kSomethingElse"}, {"param2", 1}});
    keeper().handleIMDBResult(base::Value(base::Array::create()), other);
    // Here the method is right but param2 is the text "1" where the keeper's own queries carry a
    // number, so it is ignored as well.
    auto textType =
        base::Dictionary::create({{"method", ZQCSocketConnectionService::kGetGroupIdAndLastMsgId}, {"param2", "1"}});
    keeper().handleIMDBResult(base::Value(base::Array::create()), textType);
    EXPECT_TRUE(sent_.empty());

    // The rows are the same empty array as in the two ignored answers, so it is the dictionary
    // that decides. With nothing stored, the notice alone is enough to send the pull.
    keeper().handleIMDBResult(base::Value(base::Array::create()), queries_.front());
    ASSERT_EQ(sent_.size(), 1u);
    // The notice's time was set as a number and goes out as text.
    EXPECT_EQ(sent_[0].request->get("pushTimes").stringOr(), "1700000000");
}

} // namespace
