// The online session's responder models (1000 online, 1003 pulls, 1010
// contacts), the online information's gift and game centre rules through
// the links the start-up gives the session, and the gift manager's version
// check. On virtual time over the stand-in socket.
#include "IMQueueFixture.h"
#include "IMSessionSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/imtransport/ZQCIMCommonModel.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/postactions/ZQCGiftManager.h"
#include "app/shell/ZQCIMSessionLinks.h"
#include "app/telemetry/ZQCPerformIMLogger.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Error.h"
#include "platform/base/NotificationCenter.h"

#include "app/support/AppTestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using imtest::answer;
using imtest::fieldText;
using imtest::login;

// Runs the models on the queue fixture's socket and virtual clock. Settings, model factory,
// session and logger are shared by the whole process, so they are reset around each test, and in
// TearDown before the base fixture goes away.
class ZQCIMResponderModelsTest : public imtest::IMQueueFixture {
protected:
    void SetUp() override {
        IMQueueFixture::SetUp();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        session().resetForTesting();
    }
    void TearDown() override {
        session().resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        // Pull costs add up in the shared logger. Cleared here, they cannot spoil a later test
        // that expects an exact number of pulls.
        ZQCPerformIMLogger::sharedInstance()->resetForTesting();
        IMQueueFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    static ZQCIMCommonModel& common() { return *ZQCIMCommonModel::sharedInstance(); }
    // Lets the queue's pump write what waits behind an unanswered request.
    void flush() {
        // One pump interval makes the next tick due; the idle run after it finishes the work that
        // the tick started, so the socket shows the result.
        time_.advance(ZQCIMManager::kPumpInterval);
        time_.runUntilIdle();
    }
    // The "timestamp" of every contacts request written so far.
    std::vector<std::string> contactsTimes() const {
        // Holds one element per contacts request, so its size also serves as the number of
        // fetches.
        std::vector<std::string> times;
        for (size_t i = 0; i < socket_->sent.size(); ++i)
            if (socket_->header(i).cmd == ZQCIMCommonModel::kContactsCommand)
                times.push_back(fieldText(*imtest::requestData(socket_->sent[i]), "timestamp"));
        return times;
    }

    // As a member it is set up before SetUp runs and stays until TearDown has finished.
    zqtest::AppTestHome appHome_;
};

// Plays the object that asked for the answer. It keeps the message pointers, so a test can check
// that the very same message arrived and not a copy.
struct OnlineAsker {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

TEST_F(ZQCIMResponderModelsTest, TheFactoryNamesTheSessionsModelsAndTheOnlineModelPassesToTheAsker) {
    // SetUp has reset the factory, so the links go in before the first lookup.
    ZQCIMSessionLinks::install();
    EXPECT_EQ(ZQCIMModelFactory::createModel(1000), ZQCIMOnlineModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1003), ZQCHeartbeatModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1010), ZQCIMCommonModel::sharedInstance());
    // Zero and the direct neighbours of known commands get no model; there is no fallback for an
    // unknown number.
    for (int32_t none : {0, 1001, 1011})
        EXPECT_EQ(ZQCIMModelFactory::createModel(none), nullptr) << none;

    auto asker = std::make_shared<OnlineAsker>();
    auto message = answer(ZQCIMManager::kOnlineCommand, std::make_shared<ZQCIMOnlineIDL>());
    message->rsponderUI = asker;
    // The handler receives the asker as an untyped pointer. The cast holds only as long as
    // rsponderUI is an OnlineAsker, since nothing checks the type at run time.
    message->rsponderUIHandle = [](const std::shared_ptr<void>& object, const std::shared_ptr<ZQCMessageData>& m) {
        static_cast<OnlineAsker*>(object.get())->handleMessage(m);
    };
    ZQCIMOnlineModel::sharedInstance()->handleMessage(message);
    ASSERT_EQ(asker->answers.size(), 1u);
    EXPECT_EQ(asker->answers[0], message);
}

TEST_F(ZQCIMResponderModelsTest, ThePullModelAnnouncesPullsAndFailures) {
    auto& monitor = *ZQCIMReliabilityMonitorManager::sharedInstance();
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    zqtest::NotificationRecorder posts(
        {ZQCHeartbeatModel::kGetGroupNewMessageNotification, ZQCHeartbeatModel::kHeartbeatFailedNotification});
    auto& model = *ZQCHeartbeatModel::sharedInstance();

    // The error code makes this a failed pull. It must post the failure alone, without announcing
    // new messages.
    model.handleMessage(answer(ZQCIMManager::kPullCommand, nullptr, 110004));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{ZQCHeartbeatModel::kHeartbeatFailedNotification}));

    // Not a pull: nothing.
    posts.clear();
    // This answer carries an item and no error, so it is the command that keeps the model silent.
    model.handleMessage(answer(ZQCIMManager::kHeartbeatCommand, std::make_shared<ZQCIMBaseMessageItem>()));
    EXPECT_TRUE(posts.names().empty());

    // Gives the monitor a noticed time, so that the clearing by the successful pull below can be
    // seen. The check after it makes sure there is something to clear.
    monitor.notifyTimeInfo().setNotifyTime("1418000000");
    ASSERT_FALSE(monitor.notifyTimeInfo().minTime().empty());
    auto pull = std::make_shared<ZQCGroupMsgIDL>();
    pull->groupMsg = base::Array::create();
    // The two items added here are what messageNum counts further down.
    pull->groupMsg->add(base::Value(std::make_shared<ZQCIMGroupItem>()));
    pull->groupMsg->add(base::Value(std::make_shared<ZQCIMGroupItem>()));
    pull->dbCost = 0.25;
    auto message = answer(ZQCIMManager::kPullCommand, pull);
    message->downloadSize = 900;
    // The request cost is arrival minus start, 10.5 - 10 = 0.5. The decompress time travels as
    // text and has to come out as the number 0.125.
    message->sendStartTime = 10;
    message->dataArrivalTime = 10.5;
    message->dataDecompressTime = "0.125";
    model.handleMessage(message);
    ASSERT_EQ(posts.names(), (std::vector<std::string>{ZQCHeartbeatModel::kGetGroupNewMessageNotification}));
    EXPECT_EQ(posts.posts()[0].objectAs<ZQCMessageData>(), message);
    // A pull that succeeds clears the notices' time span, so the next pull starts a new one.
    EXPECT_TRUE(monitor.notifyTimeInfo().minTime().empty());
    const auto costs = ZQCPerformIMLogger::sharedInstance()->pullCosts();
    // Only the successful pull is counted; the failed one and the heartbeat answer before it left
    // no costs.
    EXPECT_EQ(costs.num, 1);
    EXPECT_EQ(costs.downSize, 900);
    EXPECT_EQ(costs.messageNum, 2);
    EXPECT_DOUBLE_EQ(costs.reqCost, 0.5);
    EXPECT_DOUBLE_EQ(costs.compressTime, 0.125);
    EXPECT_DOUBLE_EQ(costs.dbTime, 0.25);
}

TEST_F(ZQCIMResponderModelsTest, ANewFriendChangeFetchesContactsOnlyWhenItSaysSo) {
    struct Case {
        const char* name;
        bool loggedIn;
        // nullopt: posted without an object.
        std::optional<std::shared_ptr<base::Dictionary>> object;
        // Whether the change leads to exactly one contacts request; otherwise there must be none.
        bool fetches;
    };
    // Logins outlive the restarts below, so the visitor comes first.
    const Case cases[] = {
        {"visitor", false, std::nullopt, false},
        {"no object", true, std::nullopt, true},
        {"is402Message true", true, zqtest::dict({{"is402Message", "1"}}), true},
        {"is402Message as a number", true, zqtest::dict({{"is402Message", 1}}), true},
        {"is402Message false", true, zqtest::dict({{"is402Message", "0"}}), false},
        {"without is402Message", true, zqtest::dict({{"uid", "5"}}), false},
    };
    ZQCIMSessionLinks::install();
    // A refresh asks for the whole list, logged in or not.
    common().refreshContact();
    flush();
    // The whole list is asked for with a time of "0", whatever the last list's time was.
    EXPECT_EQ(contactsTimes(), (std::vector<std::string>{"0"}));
    // A change posted without an object fetches, but a dictionary must carry a true is402Message,
    // as "1" or 1. A dictionary that lacks the key therefore does not fetch, although a missing
    // object does. A visitor fetches in neither case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::AppTestHome::restart();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        // Requests of the case before are dropped, so the count below belongs to this case alone.
        socket_->sent.clear();
        if (c.loggedIn)
            login("1001");
        auto& center = base::NotificationCenter::defaultCenter();
        if (c.object)
            center.post(ZQCIMCommonModel::kChangeNewFriendStatusNotification, *c.object);
        else
            center.post(ZQCIMCommonModel::kChangeNewFriendStatusNotification);
        flush();
        EXPECT_EQ(contactsTimes().size(), c.fetches ? 1u : 0u);
    }

    // A fetch asks from the last list's time.
    login("1001");
    socket_->sent.clear();
    // Stores a time other than "0", so the request shows whether it was read from the settings.
    ZQCIMSettings::sharedInstance()->setServerLastGetContactsTime("1418000000");
    common().getContactsMsg(nullptr);
    flush();
    EXPECT_EQ(contactsTimes(), (std::vector<std::string>{"1418000000"}));
}

TEST_F(ZQCIMResponderModelsTest, TheCommonModelAnnouncesEveryContactsAndTrendsAnswer) {
    zqtest::NotificationRecorder posts({ZQCIMCommonModel::kGetContactsSuccessNotification,
                                        ZQCIMCommonModel::kGetFriendTrendsSuccessNotification,
                                        ZQCIMCommonModel::kGetContactsFailNotification});
    // An answer with an error is still posted under the contacts success name, so a listener has
    // to look at the message's own error. Of the null message and the pull answer further down,
    // just one brings the fail notification: four calls make three posts.
    const auto failed = answer(ZQCIMCommonModel::kContactsCommand, nullptr, 1);
    common().handleMessage(failed);
    common().handleMessage(answer(ZQCIMCommonModel::kFriendTrendsCommand, std::make_shared<ZQCIMBaseMessageItem>()));
    common().handleMessage(nullptr);
    common().handleMessage(answer(ZQCIMManager::kPullCommand, nullptr));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{ZQCIMCommonModel::kGetContactsSuccessNotification,
                                                       ZQCIMCommonModel::kGetFriendTrendsSuccessNotification,
                                                       ZQCIMCommonModel::kGetContactsFailNotification}));
    EXPECT_EQ(posts.posts()[0].objectAs<ZQCMessageData>(), failed);

    // Trends go out with the caller's request and come back to the model.
    common().getFriendTrendsWithReqParams(zqtest::dict({{"offset", "0"}}));
    // No request is waiting ahead of this one, so it is written without advancing the clock to the
    // next pump.
    time_.runUntilIdle();
    ASSERT_EQ(socket_->sent.size(), 1u);
    EXPECT_EQ(socket_->header(0).cmd, static_cast<uint32_t>(ZQCIMCommonModel::kFriendTrendsCommand));
}

TEST_F(ZQCIMResponderModelsTest, OnlineInfoTellsTheGameCentreDoorAndShowsTheBadgeForANewerLaunch) {
    using Door = ZQCGameCenterDoorCacheManager;
    struct Case {
        const char* name;
        const char* hasGameCenter;
        const char* lastLaunch;
        // A null pointer means that no stamp is stored; in stampAfter it means that none may have
        // been written.
        const char* storedStamp;
        bool doorOpen;
        // The badge was clicked away before; false shows it again.
        bool badgeClicked;
        const char* stampAfter;
    };
    // A launch counts as newer when its time exceeds the stored stamp or no stamp exists; then the
    // stamp is replaced and the badge returns. So 1418000200 beats 1418000100, but not the other
    // way round. With the door closed, even a first launch time leaves stamp and badge alone.
    const Case cases[] = {
        {"newer launch", "1", "1418000200", nullptr, true, false, "1418000200"},
        {"newer than stored", "1", "1418000200", "1418000100", true, false, "1418000200"},
        {"older launch", "1", "1418000100", "1418000200", true, true, "1418000200"},
        {"no launch", "1", "", nullptr, true, true, nullptr},
        {"closed", "2", "1418000200", nullptr, false, true, nullptr},
        {"nothing said", "", "1418000200", nullptr, false, true, nullptr},
    };
    ZQCIMSessionLinks::install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the door manager's own name space, so the test prepares and reads the same values
        // the manager works with.
        MXPConfig config(Door::kNameSpace);
        config.removeObjectForKey(Door::kTimeStampKey);
        if (c.storedStamp)
            (void)config.setObject(base::Value(std::string(c.storedStamp)), Door::kTimeStampKey);
        // The badge starts as clicked away, so a false afterwards can only come from handling the
        // message.
        config.setBool(true, Door::kBadgeKey);
        // Starts from the opposite of the expected state, so a door that is never updated fails
        // the case. An empty text therefore has to close an open door, just as "2" does.
        config.setBool(!c.doorOpen, Door::kHasGameCenterKey);
        zqtest::NotificationRecorder posts({Door::kDoorUpdateNotification});

        auto info = std::make_shared<ZQCGetOnlineInfoItem>();
        info->hasGameCenter = c.hasGameCenter;
        info->gameLastLaunchtime = c.lastLaunch;
        // The answer goes in through the session, not the door manager, so this also covers the
        // links installed above.
        session().handleMessage(answer(ZQCIMMessageManager::kGetOnlineInfoCommand, info));

        EXPECT_TRUE(session().hasOnlineInfo());
        EXPECT_EQ(Door::sharedInstance()->hasGameCenter(), c.doorOpen);
        EXPECT_EQ(Door::sharedInstance()->isGameBadgeClicked(), c.badgeClicked);
        EXPECT_EQ(config.stringForKey(Door::kTimeStampKey),
                  c.stampAfter ? std::optional<std::string>(c.stampAfter) : std::nullopt);
        // Only asks for at least one post, so handling may announce the door more than once.
        EXPECT_GE(posts.count(Door::kDoorUpdateNotification), 1u);
    }
}

TEST_F(ZQCIMResponderModelsTest, TheGiftListIsFetchedAgainOnlyForANewerVersion) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> cache;
        const char* version;
        bool needed;
    };
    // Only a higher version asks for a new list: 6 against a stored 5 does, 6 against 6 or 7 does
    // not. A list without a version needs nothing at "0", while having no list at all does need
    // one.
    const Case cases[] = {
        {"no list", nullptr, "3", true},
        {"list without version", zqtest::dict({{"gifts", "none"}}), "0", false},
        {"older list", zqtest::dict({{ZQCGiftManager::kCacheVersionKey, "5"}}), "6", true},
        {"same list", zqtest::dict({{ZQCGiftManager::kCacheVersionKey, "6"}}), "6", false},
        {"newer list", zqtest::dict({{ZQCGiftManager::kCacheVersionKey, "7"}}), "6", false},
    };
    auto& gifts = *ZQCGiftManager::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gifts.setGiftCache(c.cache);
        EXPECT_EQ(gifts.isNeedUpdateGift(c.version), c.needed);
        // The check also leaves a usable cache behind: even after starting with no list, or with
        // one lacking a version, there is a list whose version is not empty.
        ASSERT_TRUE(gifts.giftCache());
        EXPECT_FALSE(gifts.giftCache()->get(ZQCGiftManager::kCacheVersionKey).stringOr().empty());
    }
    // The fixture does not reset the gift manager, so the last case's list is removed here.
    gifts.setGiftCache(nullptr);
}

} // namespace
