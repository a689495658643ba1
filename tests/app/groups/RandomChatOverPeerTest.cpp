// The random chat over the long connection to the peer's IM service, on
// virtual time: the room manager's pacing when the room queries fail and
// the end of the room, and the waiting-room model's entry, with the
// account's IM store read back.
#include "../imtransport/IMLongConnectionFixture.h"

#include "app/groups/ZQCChatRoomWaitModel.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMGroupResultItems.h"

#include "peer/im/ImGroups.h"
#include "peer/im/ImSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace randomchatpeertest {

using Manager = ZQCIMRandomChatRoomManager;

// Joins the long-connection fixture, which brings the peer, the virtual clock and the account's
// store, with the room manager. The manager and the settings are shared instances that outlive a
// test, so both are reset before and after each one.
class RandomChatOverPeerTest : public imtest::LongConnectionPeerFixture {
protected:
    // The base fixture comes first because the rest builds on it. Going online is last, so the
    // connection starts with the settings and the manager already reset.
    void SetUp() override {
        LongConnectionPeerFixture::SetUp();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        manager().resetForTesting();
        goOnlineWithEmptyQueue();
    }
    // The manager is reset while the fixture is still up, and only then is the fixture taken down.
    void TearDown() override {
        manager().resetForTesting();
        LongConnectionPeerFixture::TearDown();
        ZQCIMSettings::sharedInstance()->resetForTesting();
    }
    static Manager& manager() { return *Manager::sharedInstance(); }

    // Moves time on second by second to `until` (seconds since `start`),
    // letting the peer answer what each second sent.
    void runTo(double start, double until) {
        // The limit counts from start and not from the call: after runTo(start, 601), a call with
        // 700 moves on only the remaining 99 seconds or so. If the limit has already passed,
        // nothing happens.
        while (time_.uptime() - start < until)
            advanceSettled(1);
    }
    // Gives an empty string when the request is not a dictionary or has no data dictionary, so a
    // malformed request fails the comparison instead of crashing the test.
    std::string fieldOf(const peer::ImService::Received& request, const char* key) const {
        const base::Value parsed = base::Json::parse(request.json);
        auto data = parsed.dictionary() ? parsed.dictionary()->lookup("data").dictionary() : nullptr;
        return data ? imtest::cursorText(data->lookup(key)) : std::string();
    }
};

TEST_F(RandomChatOverPeerTest, ARoomWhoseQueriesFailIsAskedOnThePacingAndEndsWithOneQuit) {
    storeGroup(960002, 3, 7);
    // One error more than the three queries expected, so an unwanted fourth query would fail like
    // the others and be seen in the count alone.
    for (int i = 0; i < 4; ++i)
        im_->scriptError(106001, peer::ImGroups::kNoGroupCode, "房间不存在");
    auto info = std::make_shared<ZQCIMEnterRoomInfo>();
    info->groupId = "960002";
    // The room lasts 600 seconds. Running to 601 below passes its end by one second.
    info->durationTime = 600;
    const double start = time_.uptime();
    ASSERT_TRUE(manager().enterRoom(info));
    // The first failed query puts the room timer into its retry mode. Only from there does the
    // pacing under test begin.
    ASSERT_TRUE(settle([] { return manager().roomTimerMode().modeType() == ZQCIMRoomTimerMode::kRetry; }));

    runTo(start, 601);
    // The quit and the store's deletion travel apart: wait for both.
    ASSERT_TRUE(pumpUntil([&] {
        return !requestsOf(106102).empty() && storeDb_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty();
    }));
    EXPECT_EQ(requestsOf(106001).size(), 3u);
    const auto quits = requestsOf(106102);
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(fieldOf(quits[0], "groupId"), "960002");
    EXPECT_EQ(fieldOf(quits[0], "needFreeze"), "0");
    EXPECT_FALSE(manager().groupId());
    // Nothing more once the room is over.
    runTo(start, 700);
    // Nearly a hundred seconds after the end the counts are unchanged: neither the query timer nor
    // the quit fires again.
    EXPECT_EQ(requestsOf(106001).size(), 3u);
    EXPECT_EQ(requestsOf(106102).size(), 1u);
}

TEST_F(RandomChatOverPeerTest, TheWaitingModelEntersARoomAndKeepsItsRow) {
    struct Screen : ZQCChatRoomWaitModelDelegate {
        std::vector<int64_t> entered;
        void dataReturnSucessWithMessageType(int64_t type) override { entered.push_back(type); }
    };
    auto screen = std::make_shared<Screen>();
    auto model = ZQCChatRoomWaitModel::create();
    model->setDelegate(screen);
    model->requestAddChatRoom();
    ASSERT_TRUE(settle([&] { return !screen->entered.empty(); }));
    const auto& room = model->enterChatRoomIDL();
    ASSERT_TRUE(room);
    const std::string id = room->groupID.value_or("");
    EXPECT_EQ(model->lastGroupID(), id);
    EXPECT_TRUE(room->topicList && room->topicList->count() == 2);
    // The model has its room before the row is in the store, so the write is waited for
    // separately.
    ASSERT_TRUE(settle([&] { return storeDb_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "gid") == id; }));
    // The store keeps the message id times 100, and 100 when the room gives none: a lastID of 12
    // is stored as 1200, while 0 or a missing one is stored as 100.
    const int64_t lastId = base::longLongValue(room->lastID.value_or("0"));
    EXPECT_EQ(storeDb_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "last_msgid"),
              std::to_string(lastId > 0 ? lastId * 100 : 100));
    // Changing rooms names the room being left.
    model->requestAddChatRoom();
    ASSERT_TRUE(settle([&] { return screen->entered.size() == 2; }));
    const auto enters = requestsOf(106101);
    ASSERT_EQ(enters.size(), 2u);
    // The second request carries the first room's id, and the room it brings must be a different
    // one.
    EXPECT_EQ(fieldOf(enters[1], "lastGroupId"), id);
    EXPECT_NE(model->lastGroupID(), id);
    // Destroying the model is enough to end the stay: the room's row goes from the store without a
    // further call.
    model.reset();
    ASSERT_TRUE(settle([&] { return storeDb_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty(); }));
}

TEST_F(RandomChatOverPeerTest, TheWaitingModelHearsTheSampleUsersComeAndGoThroughThePulls) {
    struct Screen : ZQCChatRoomWaitModelDelegate {
        std::vector<std::string> calls;
        void dataReturnSucessWithMessageType(int64_t) override { calls.push_back("entered"); }
        void enterOneNewPeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override {
            calls.push_back("joined " + person->lookup("userId").stringOr());
        }
        void leaveOnePeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override {
            calls.push_back("left " + person->lookup("userId").stringOr());
        }
    };
    auto screen = std::make_shared<Screen>();
    auto model = ZQCChatRoomWaitModel::create();
    model->setDelegate(screen);
    // Observing starts before the first room is entered, so no arrival or departure can slip by
    // unheard.
    model->addObserver();
    // Enter until the draw gives the sample room 960002.
    for (int tries = 0; tries < 6 && model->lastGroupID() != std::optional<std::string>("960002"); ++tries) {
        // Earlier tries have left their calls in the list, so each try waits for it to grow rather
        // than for it to be non-empty.
        const size_t before = screen->calls.size();
        model->requestAddChatRoom();
        ASSERT_TRUE(settle([&] { return screen->calls.size() > before; }));
    }
    ASSERT_EQ(model->lastGroupID(), "960002");
    // The clock is moved only once the row of this room is stored.
    ASSERT_TRUE(settle([&] {
        return storeDb_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "gid") == "960002";
    }));
    // Drops the "entered" calls, so that the first entry checked below is the first arrival.
    screen->calls.clear();
    // Sets the peer's clock a minute past its start, which makes the sample users' comings and
    // goings due. The departure of 40021 is waited for because its arrival must come before it.
    im_->setNow(peer::ImSamples::kClockStart + 60);
    ASSERT_TRUE(pumpUntil(
        [&] { return std::find(screen->calls.begin(), screen->calls.end(), "left 40021") != screen->calls.end(); }));
    EXPECT_EQ(screen->calls[0], "joined 40021");
    EXPECT_NE(std::find(screen->calls.begin(), screen->calls.end(), "joined 40022"), screen->calls.end());
    // The room's chat and its leave wait in the manager's cache for the room chat.
    auto* cached = manager().getMsgArrayFromCache(std::string("960002"));
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->empty());
}

} // namespace randomchatpeertest
