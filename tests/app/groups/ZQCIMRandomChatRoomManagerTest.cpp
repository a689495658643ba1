// The room manager's timers and states on the virtual clock, its room
// commands and notifications, and its message cache.
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCIMChangeRoomManager.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"

#include "platform/base/NotificationCenter.h"

namespace randomchattest {
namespace roommanagertest {

using Manager = ZQCIMRandomChatRoomManager;

// Runs the random chat room manager on a virtual clock, with its commands recorded instead of
// sent. Entering a room sends a first query; a test then fails or answers it, and run moves the
// clock on and passes later queries to a callback that replies in turn. Two counts work side by
// side, the room's remaining time and the silence allowance, and either one can end the room with
// a quit command. The tests compare the commands in sent_ and the notifications in recorder_ with
// times counted from the start. The message cache, the pacing rule, the room switch counter and
// the room entry's dictionary form are checked without moving the clock.
std::shared_ptr<ZQCIMEnterRoomInfo> roomEntry(const std::string& id, uint32_t duration, uint32_t silence) {
    auto info = std::make_shared<ZQCIMEnterRoomInfo>();
    info->groupId = id;
    info->durationTime = duration;
    info->silenceTime = silence;
    info->topicTitle = "器材闲聊";
    info->topicContent = "你的第一台相机是什么";
    return info;
}

class RoomManagerTest : public RandomChatTest {
protected:
    // A failed reply carries no room information, so the manager has to go on with its own count
    // of the time.
    void fail(const Sent& query) { manager().handleMessage(answerOf(query, nullptr, true)); }
    // A nullopt stands for a value the server did not give, which is a different case from "0".
    void answer(const Sent& query, std::optional<std::string> status, std::optional<std::string> left) {
        manager().handleMessage(answerOf(query, roomInfo(std::move(status), std::move(left))));
    }
    // Gives the last command of whatever kind, so call it straight after enterRoom, when that is
    // the query. With nothing sent the index wraps round and at() throws.
    const Sent& lastQuery() const { return sent_.at(sent_.size() - 1); }

    zqtest::NotificationRecorder recorder_{{Manager::kSilenceWarningNotification, Manager::kKickoutNotification,
                                            Manager::kRoomOffNotification, Manager::kInfoReadyNotification,
                                            ZQCIMChatModelManager::kPushMsgToCacheNotification,
                                            ZQCIMChatModelManager::kMergeMsgNotification}};
};

TEST(ZQCIMRoomTimerMode, PacingWaitsHalfTheTimeThenRetriesGrowing) {
    struct Case {
        const char* name;
        std::vector<uint32_t> left;
        bool dataReady;
        std::vector<uint32_t> waits;
    };
    // Normal pacing waits half the time left, but at least 120 s and never beyond the end: 600
    // gives 300, 200 gives 120 and 90 gives 90. Retries wait 120, 180 and 240 s and then all that
    // is left, under the same cap, so 100 s left gives 100.
    const Case kCases[] = {
        {"first use: half of 600", {600}, false, {300}},
        {"first use: at least 120", {200}, false, {120}},
        {"first use: at most what is left", {90}, false, {90}},
        {"no information yet: 120, 180, 240, then the rest",
         {600, 600, 600, 600, 600, 600},
         false,
         {300, 120, 180, 240, 600, 600}},
        {"retries never wait past the end", {600, 100}, false, {300, 100}},
        {"information arrived: normal pacing", {600, 400}, true, {300, 200}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCIMRoomTimerMode mode;
        std::vector<uint32_t> waits;
        for (size_t i = 0; i < c.left.size(); ++i) {
            waits.push_back(mode.calcInterval(c.left[i]));
            // Set after the first wait, as a reply can only come once the room has started. The
            // first wait is therefore paced normally in all cases.
            if (i == 0)
                mode.setIsDataReady(c.dataReady);
        }
        EXPECT_EQ(waits, c.waits);
        // Missing information alone does not change the mode; the second calcInterval does, so the
        // cases with a single wait still report normal.
        EXPECT_EQ(mode.modeType(), c.dataReady         ? ZQCIMRoomTimerMode::kNormal
                                   : c.left.size() > 1 ? ZQCIMRoomTimerMode::kRetry
                                                       : ZQCIMRoomTimerMode::kNormal);
    }
}

TEST_F(RoomManagerTest, FailingQueriesArePacedAndTheRoomEndsAtItsTimeWithOneQuit) {
    // The room's conversation row, as the waiting room wrote it.
    db_.insert("zq_group_list", zqtest::dict({{"gid", "960002"}, {"gtype", "7"}, {"last_msgid", "300"}}));
    ASSERT_TRUE(manager().enterRoom(roomEntry("960002", 600, 0)));
    fail(lastQuery());
    run(700, [this](const Sent& query) { fail(query); });

    // The retries come after 120 s and then 180 s, at 120 and 300. The next wait of 240 s ends at
    // 540 with only 60 s left, too little for another query, so the room just runs out at 600.
    EXPECT_EQ(timesOf(Manager::kQueryCommand), (std::vector<double>{0, 120, 300}));
    const auto quits = sentOf(Manager::kQuitCommand);
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].at, 600);
    EXPECT_EQ(quits[0].text("groupId"), "960002");
    // Running out of time is not the user's fault, so no freeze is asked for and no freeze time is
    // stored. Removal for silence sends "1" instead.
    EXPECT_EQ(quits[0].text("needFreeze"), "0");
    EXPECT_EQ(recorder_.count(Manager::kRoomOffNotification), 1u);
    EXPECT_EQ(recorder_.count(Manager::kInfoReadyNotification), 0u);
    EXPECT_FALSE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
    // The store deleted the row; its answer reset the manager.
    EXPECT_TRUE(db_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty());
    EXPECT_FALSE(manager().groupId());
    EXPECT_FALSE(manager().hasRoomTimer());
}

TEST_F(RoomManagerTest, AnsweredQueriesFollowTheServersTime) {
    ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 600, 0)));
    answer(lastQuery(), "1", "600");
    EXPECT_EQ(recorder_.count(Manager::kInfoReadyNotification), 1u);
    // The server finds less time left at each query.
    const std::vector<std::string> lefts = {"250", "125"};
    size_t next = 0;
    // at() throws if a third query goes out, so the two values also limit the number of queries.
    run(700, [&](const Sent& query) { answer(query, "1", lefts.at(next++)); });

    // The answer at 300 leaves 250 s, half of which is 125, so the next query is at 425. That
    // answer leaves 125 s and the minimum wait of 120 ends at 545, where 5 s are too few to ask
    // again. The room closes at 425 + 125 = 550, not at the 600 it was entered with.
    EXPECT_EQ(timesOf(Manager::kQueryCommand), (std::vector<double>{0, 300, 425}));
    EXPECT_EQ(timesOf(Manager::kQuitCommand), (std::vector<double>{550}));
    // Only the first answer announces the information; the two later ones just correct the time.
    EXPECT_EQ(recorder_.count(Manager::kInfoReadyNotification), 1u);
    EXPECT_EQ(recorder_.count(Manager::kRoomOffNotification), 1u);
    // The end notice went to the chat's cache.
    ASSERT_EQ(recorder_.count(ZQCIMChatModelManager::kPushMsgToCacheNotification), 1u);
    for (const auto& note : recorder_.posts()) {
        if (note.name() != ZQCIMChatModelManager::kPushMsgToCacheNotification)
            continue;
        auto object = note.objectAs<base::Dictionary>();
        ASSERT_TRUE(object);
        EXPECT_EQ(object->lookup("chatObjIdKey").stringOr(), "960001");
        const auto* items = object->lookup("merge_msg").arrayView();
        ASSERT_TRUE(items && items->count() == 1);
        auto notice = (*items)[0].objectAs<ZQCIMMsgItem>();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->msgType, "11");
        // Both sides are parsed and written again, so the layout of the JSON text does not matter.
        EXPECT_EQ(base::Json::write(base::Json::parse(notice->content.value_or(""))),
                  base::Json::write(base::Json::parse(R"({"userMsg":"聊天时间已到","eventId":"-999"})")));
    }
}

TEST_F(RoomManagerTest, AnAnswersStatusAndTimeDecideWhetherTheRoomGoesOn) {
    struct Case {
        const char* name;
        std::optional<std::string> status;
        std::optional<std::string> left;
        bool off;
        uint32_t leftAfter;
    };
    // Status "2" is the one here that closes the room by itself; otherwise the time decides. A
    // given time replaces the local 600, a missing one keeps it, and zero or less closes the room.
    // leftAfter is read only for rooms that stay open.
    const Case kCases[] = {
        {"closed although time is left", "2", "900", true, 0},
        {"an unknown status counts as open", "7", "900", false, 900},
        {"a negative status counts as open", "-1", "900", false, 900},
        {"no status counts as open", std::nullopt, "800", false, 800},
        {"no time keeps the local count", "1", std::nullopt, false, 600},
        {"a negative time counts as none", "1", "-5", true, 0},
        {"no time left", "1", "0", true, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        manager().resetForTesting();
        // Installed after the reset and before enterRoom, which already sends a query. Both
        // records are emptied as well, or the counts of earlier cases would add up.
        manager().setCommandSenderForTesting(recordInto());
        recorder_.clear();
        sent_.clear();
        ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 600, 0)));
        answer(lastQuery(), c.status, c.left);
        EXPECT_EQ(recorder_.count(Manager::kRoomOffNotification), c.off ? 1u : 0u);
        EXPECT_EQ(sentOf(Manager::kQuitCommand).size(), c.off ? 1u : 0u);
        EXPECT_EQ(manager().hasRoomTimer(), !c.off);
        if (!c.off) {
            EXPECT_EQ(manager().roomLeftTimeSec(), c.leftAfter);
        }
        // Lets what a closed room has queued finish, so that it cannot reach into the next case.
        time_.runUntilIdle();
    }
}

TEST_F(RoomManagerTest, AWakeUpAsksTheServerOnlyWithMoreThanTwoMinutesLeft) {
    struct Case {
        uint32_t duration;
        size_t queries;
    };
    // Both rooms wake after 120 s: with 121 s left a query goes out.
    for (const auto& c : {Case{241, 2}, Case{240, 1}}) {
        SCOPED_TRACE(c.duration);
        manager().resetForTesting();
        manager().setCommandSenderForTesting(recordInto());
        sent_.clear();
        ASSERT_TRUE(manager().enterRoom(roomEntry("960001", c.duration, 0)));
        // No time is given, so the local count stays at the case's duration.
        answer(lastQuery(), "1", std::nullopt);
        run(120);
        EXPECT_EQ(sentOf(Manager::kQueryCommand).size(), c.queries);
    }
}

TEST_F(RoomManagerTest, EnteringTheRunningRoomAgainLeavesItsTimersAlone) {
    ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 600, 60)));
    answer(lastQuery(), "1", std::nullopt);
    run(10);
    const size_t sent = sent_.size();
    EXPECT_TRUE(manager().enterRoom(roomEntry("960001", 900, 120)));
    EXPECT_EQ(sent_.size(), sent);
    // A restart would show 900 and 120 here. The room's time is still 600 because its first wait
    // lasts 300 s and nothing is taken off before it ends, while the silence count has already
    // dropped by the ten seconds.
    EXPECT_EQ(manager().roomLeftTimeSec(), 600u);
    EXPECT_EQ(manager().leftSilenceTimeSec(), 50u);
    EXPECT_TRUE(manager().hasRoomTimer());
    // A missing entry or an empty id is refused without disturbing the running room.
    EXPECT_FALSE(manager().enterRoom(nullptr));
    EXPECT_FALSE(manager().enterRoom(roomEntry("", 600, 60)));
    EXPECT_EQ(manager().groupId(), "960001");
}

TEST_F(RoomManagerTest, ARoomWithoutTimeWhoseFirstQueryFailsClosesAtOnce) {
    ASSERT_TRUE(manager().enterRoom(roomEntry("960003", 0, 0)));
    // With no time there is no timer that could end the room later, so the failed query has to
    // close it.
    EXPECT_FALSE(manager().hasRoomTimer());
    fail(lastQuery());
    EXPECT_EQ(recorder_.count(Manager::kRoomOffNotification), 1u);
    EXPECT_EQ(sentOf(Manager::kQuitCommand).size(), 1u);
}

TEST_F(RoomManagerTest, SilenceWarnsAtThirtySecondsAndRemovesOnceAtTheEnd) {
    // What still fires or arrives between the removal and the store's answer.
    auto stale = base::NotificationCenter::defaultCenter().addObserver(
        Manager::kKickoutNotification, nullptr, [this](const base::Notification&) {
            EXPECT_FALSE(manager().hasSpeakTimer());
            EXPECT_FALSE(manager().hasRoomTimer());
            const base::Value tick(base::Dictionary::create({{Manager::kIntervalKey, base::Value(1)}}));
            manager().handleSpeakTimerFired(tick);
            manager().handleRoomTimerFired(tick);
            manager().becomeActive(base::Notification("UIApplicationDidBecomeActiveNotification"));
        });
    ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 900, 60)));
    answer(lastQuery(), "1", std::nullopt);
    std::vector<double> warnings;
    auto warned = base::NotificationCenter::defaultCenter().addObserver(
        Manager::kSilenceWarningNotification, nullptr,
        [&](const base::Notification&) { warnings.push_back(time_.uptime() - start_); });
    // Goes well past the removal at 60 s but not to the room timer's first wake-up at 450 s, so a
    // second query could only come from the calls made by hand above.
    run(200);

    // An allowance of 60 s reaches the warning mark of 30 s left after 30 s.
    EXPECT_EQ(warnings, (std::vector<double>{30}));
    EXPECT_EQ(recorder_.count(Manager::kKickoutNotification), 1u);
    EXPECT_EQ(recorder_.count(Manager::kRoomOffNotification), 0u);
    const auto quits = sentOf(Manager::kQuitCommand);
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].at, 60);
    EXPECT_EQ(quits[0].text("needFreeze"), "1");
    EXPECT_EQ(sentOf(Manager::kQueryCommand).size(), 1u);
    EXPECT_TRUE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
}

TEST_F(RoomManagerTest, SpeakingRefillsTheAllowanceAndTheWarningComesAgain) {
    ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 900, 60)));
    answer(lastQuery(), "1", std::nullopt);
    std::vector<double> warnings;
    auto warned = base::NotificationCenter::defaultCenter().addObserver(
        Manager::kSilenceWarningNotification, nullptr,
        [&](const base::Notification&) { warnings.push_back(time_.uptime() - start_); });
    run(50);
    EXPECT_EQ(manager().leftSilenceTimeSec(), 10u);
    manager().breakSilence();
    run(40);
    // The first warning is at 30. Speaking at 50, with 10 s left, restores the full 60, so the
    // second comes at 50 + 30 = 80. Removal would follow at 110, after the run has ended at 90.
    EXPECT_EQ(warnings, (std::vector<double>{30, 80}));
    EXPECT_EQ(recorder_.count(Manager::kKickoutNotification), 0u);
}

TEST_F(RoomManagerTest, SilenceLimitsOfZeroAndOfThirtySeconds) {
    ASSERT_TRUE(manager().enterRoom(roomEntry("960001", 900, 0)));
    answer(lastQuery(), "1", std::nullopt);
    run(300);
    EXPECT_EQ(recorder_.count(Manager::kSilenceWarningNotification), 0u);
    EXPECT_EQ(recorder_.count(Manager::kKickoutNotification), 0u);
    EXPECT_FALSE(manager().hasSpeakTimer());

    // Another room may be entered while one is running. Its allowance starts right at the warning
    // mark, so the warning comes at once, without the clock moving.
    ASSERT_TRUE(manager().enterRoom(roomEntry("960002", 900, 30)));
    EXPECT_EQ(recorder_.count(Manager::kSilenceWarningNotification), 1u);
}

TEST_F(RoomManagerTest, TheCacheKeepsOneStartEventAndPutsTheTopicCardAfterIt) {
    const std::optional<std::string> room = "960001";
    manager().saveMsg(message("400", "1", "[]"), room);
    manager().saveMsg(startEvent("500"), room);
    manager().saveMsg(message("600", "1", "[]"), room);
    manager().saveMsg(startEvent("700"), room);
    manager().saveMsg(startEvent("300"), room);
    manager().saveMsg(message("800", "1", "[]"), room);
    // The start event 700 has replaced 500 and nothing older is kept before it, so 400 and 600 are
    // gone. The late event 300 is older than 700 and is ignored.
    EXPECT_EQ(manager().getRandomRoomStartMsgItemIndex(room), 0);

    manager().mergeMsgChatMsgDataSource(room, "器材闲聊", std::nullopt);
    ASSERT_EQ(recorder_.count(ZQCIMChatModelManager::kMergeMsgNotification), 1u);
    auto object = recorder_.posts().back().objectAs<base::Dictionary>();
    ASSERT_TRUE(object);
    std::vector<std::string> ids;
    for (const auto& value : *object->lookup("merge_msg").arrayView())
        ids.push_back(value.objectAs<ZQCIMMsgItem>()->msgId.value_or(""));
    // The topic card takes the start event's id plus one, 700 + 1 = 701, which places it before
    // message 800.
    EXPECT_EQ(ids, (std::vector<std::string>{"700", "701", "800"}));
    auto card = (*object->lookup("merge_msg").arrayView())[1].objectAs<ZQCIMMsgItem>();
    EXPECT_EQ(card->msgType, "-999");
    EXPECT_EQ(card->recordId, "701");
    // A topic without content is written as an empty string, so the key is still there.
    EXPECT_EQ(base::Json::write(base::Json::parse(card->content.value_or(""))),
              base::Json::write(base::Json::parse(R"({"topic_title":"器材闲聊","topic_content":""})")));
    // The cache is emptied by the merge.
    EXPECT_EQ(manager().getRandomRoomStartMsgItemIndex(room), -1);
}

TEST_F(RoomManagerTest, MergingARoomTheCacheDoesNotHoldPostsNothingAndEmptiesTheCache) {
    manager().saveMsg(startEvent("500"), std::string("960002"));
    manager().mergeMsgChatMsgDataSource(std::string("960001"), "器材闲聊", "");
    EXPECT_EQ(recorder_.count(ZQCIMChatModelManager::kMergeMsgNotification), 0u);
    // The cache is emptied even though the room it held was not the one being merged.
    EXPECT_EQ(manager().getRandomRoomStartMsgItemIndex(std::string("960002")), -1);
    EXPECT_FALSE(manager().getMsgArrayFromCache(std::nullopt));
}

TEST(ZQCIMChangeRoomManager, TwoSwitchesInARowUntilALeaveWithoutSwitching) {
    // The count is static and outlives a test, so it is cleared before the first check.
    ZQCIMChangeRoomManager::clearCount();
    EXPECT_TRUE(ZQCIMChangeRoomManager::canChangeRoom());
    ZQCIMChangeRoomManager::addChangeRoomCount();
    EXPECT_TRUE(ZQCIMChangeRoomManager::canChangeRoom());
    ZQCIMChangeRoomManager::addChangeRoomCount();
    EXPECT_FALSE(ZQCIMChangeRoomManager::canChangeRoom());
    ZQCIMChangeRoomManager::clearCount();
    EXPECT_TRUE(ZQCIMChangeRoomManager::canChangeRoom());
}

TEST(ZQCIMEnterRoomInfo, TravelsAsTheOpenCommandsDictionary) {
    ZQCIMEnterRoomInfo info;
    info.groupId = "960001";
    info.durationTime = 900;
    info.silenceTime = 119;
    info.topicTitle = "器材闲聊";
    const auto back = ZQCIMEnterRoomInfo::fromValue(info.toValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->groupId, "960001");
    EXPECT_EQ(back->durationTime, 900u);
    EXPECT_EQ(back->silenceTime, 119u);
    EXPECT_EQ(back->topicTitle, "器材闲聊");
    // A field that was never set comes back unset, not as an empty string.
    EXPECT_FALSE(back->topicContent);
    EXPECT_FALSE(ZQCIMEnterRoomInfo::fromValue(base::Value("960001")));
    // A negative length from elsewhere counts as none.
    const auto negative =
        ZQCIMEnterRoomInfo::fromValue(base::Value(base::Dictionary::create({{"durationTime", base::Value(-5)}})));
    // Taken over unchecked into an unsigned 32-bit field, -5 would become 4294967291 seconds.
    EXPECT_EQ(negative->durationTime, 0u);
}

} // namespace roommanagertest
} // namespace randomchattest
