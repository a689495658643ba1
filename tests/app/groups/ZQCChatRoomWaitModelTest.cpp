// The waiting-room model: its room commands, the record it keeps, the room's
// row in the IM store, the room's events in the group-message pulls and the
// start rule, on virtual time.
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCChatRoomWaitModel.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgUserItem.h"

#include "platform/base/NotificationCenter.h"

namespace randomchattest {
namespace waitmodeltest {

using Model = ZQCChatRoomWaitModel;

// Records what the model reports. Events become short strings in calls, so a test can compare
// their order in one go, while starts go to startTimes because there the moment matters.
class Screen : public ZQCChatRoomWaitModelDelegate {
public:
    // Returned by takesPeopleEvents(). A test sets it to false to act as a screen that no longer
    // wants people events.
    bool people = true;
    std::vector<std::string> calls;
    std::vector<double> startTimes;
    // Has to be set before a start can arrive, since calling an empty std::function throws.
    // SetUp() does this.
    std::function<double()> now;

    void dataReturnSucessWithMessageType(int64_t type) override { calls.push_back("ok " + std::to_string(type)); }
    void dataReturnFailtureWithError(const base::Error&, int64_t type) override {
        calls.push_back("failed " + std::to_string(type));
    }
    bool takesPeopleEvents() const override { return people; }
    void enterOneNewPeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override {
        calls.push_back("joined " + person->lookup("userId").stringOr());
    }
    void leaveOnePeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override {
        calls.push_back("left " + person->lookup("userId").stringOr());
    }
    void startChatWithDic(const std::shared_ptr<base::Dictionary>&) override { startTimes.push_back(now()); }
    void updateTopic(const std::string& title, const std::string& content) override {
        calls.push_back("topic " + title + "/" + content);
    }
};

std::shared_ptr<base::Array> users(const std::vector<std::string>& ids) {
    auto list = base::Array::create();
    for (const auto& id : ids) {
        auto user = std::make_shared<ZQCIMMsgUserItem>();
        user->userId = id;
        user->userName = "影友" + id;
        user->portrait = "p" + id;
        list->add(base::Value(user));
    }
    return list;
}

// Runs the model on the virtual clock with the recording Screen as its delegate. Commands end up
// in sent_, and a test answers them by passing answerOf() on one of them to handleMessage().
// Pulled messages take the other way in, through the notification center.
class WaitModelTest : public RandomChatTest {
protected:
    void SetUp() override {
        RandomChatTest::SetUp();
        // Times are counted from start_, for starts here and for commands below, so tests can
        // compare them with small numbers such as 0 and 2.
        screen_->now = [this] {
            return time_.uptime() - start_;
        };
        model_->setDelegate(screen_);
        model_->addObserver();
        model_->setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), time_.uptime() - start_});
            return true;
        });
    }
    // Enters room 960002 (6 seats) with `members` in it.
    void enter(const std::vector<std::string>& members, std::optional<std::string> lastId = "57") {
        // The request has to go first, because the answer below is built from the last command in
        // sent_.
        model_->requestAddChatRoom();
        auto room = std::make_shared<ZQCEnterChatRoomIDL>();
        room->groupID = "960002";
        room->userNum = std::to_string(members.size());
        room->maxUserNum = "6";
        room->userList = users(members);
        room->durationTime = "900";
        // 119 is one short of two full minutes, so a text that rounds up instead of down would
        // show.
        room->silenceTime = "119";
        room->title = "器材闲聊";
        // The default of 57 is the room's watermark. Message ids are a hundred times larger, so it
        // stands for message 5700; std::nullopt leaves the field unset.
        room->lastID = std::move(lastId);
        model_->handleMessage(answerOf(sent_.back(), room));
        // Lets the queued work finish, so that tests can read the room's row as soon as enter()
        // returns.
        time_.runUntilIdle();
    }
    std::shared_ptr<ZQCMessageData> query(std::shared_ptr<ZQCQueryChatRoomInfoIDL> info, bool failed = false) {
        model_->requestChatRoomInfo();
        // The answer is returned and not delivered, so a caller can still change it, as the test
        // with a foreign room does with reqParm.
        return answerOf(sent_.back(), std::move(info), failed);
    }
    // A pull that brings `messages` for `groupId`.
    static void pull(const std::string& groupId, const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = groupId;
        block->msgList = base::Array::create();
        for (const auto& m : messages)
            block->msgList->add(base::Value(m));
        auto pulled = std::make_shared<ZQCGroupMsgIDL>();
        pulled->groupMsg = base::Array::create();
        pulled->groupMsg->add(base::Value(block));
        auto envelope = std::make_shared<ZQCMessageData>();
        envelope->messageType = 202003;
        envelope->rspItem = pulled;
        // The model hears this only because SetUp() called addObserver(); nothing here calls the
        // model directly.
        base::NotificationCenter::defaultCenter().post(ZQCHeartbeatModel::kGetGroupNewMessageNotification, envelope);
    }
    // A room event as the service sends it, with no member as its sender.
    static std::shared_ptr<ZQCIMMsgItem> event(const std::string& msgId, int eventId, const std::string& param,
                                               const std::string& sender = "0") {
        // The parameter is pasted in as raw JSON and must be a complete value. Event 203 with
        // {"userNum":"6"} becomes {"eventId":203,"eventParam":{"userNum":"6"}}.
        auto made =
            message(msgId, "11", R"({"eventId":)" + std::to_string(eventId) + R"(,"eventParam":)" + param + "}");
        made->userId = sender;
        return made;
    }

    std::shared_ptr<Screen> screen_ = std::make_shared<Screen>();
    std::shared_ptr<Model> model_ = Model::create();
};

// Each round starts with a row of another room, 960001, and later rounds also with the 960002 row
// of the round before. Entering has to clear both, so exactly one row of type 7 is left.
TEST_F(WaitModelTest, EnteringWritesTheRoomAsTheOnlyRowOfGroupType7) {
    struct Case {
        const char* name;
        std::optional<std::string> lastId;
        const char* lastMsgid;
    };
    // Watermark 57 becomes 57 × 100 = 5700. A missing watermark and "0" both give 100, so the row
    // never starts at message 0.
    const Case kCases[] = {
        {"watermark 57", "57", "5700"}, {"no watermark", std::nullopt, "100"}, {"watermark 0", "0", "100"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        db_.insert("zq_group_list", zqtest::dict({{"gid", "960001"}, {"gtype", "7"}, {"last_msgid", "100"}}));
        enter({"40020"}, c.lastId);
        const auto rows = db_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}}));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "gid"), "960002");
        EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "last_msgid"), c.lastMsgid);
        EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "gstatus"), "1");
    }
    EXPECT_EQ(model_->lastGroupID(), "960002");
    // The first request had no earlier room to name and sends "0". The third one names the room
    // entered in the rounds before it.
    EXPECT_EQ(sentOf(Model::kEnterCommand).front().text("lastGroupId"), "0");
    EXPECT_EQ(sentOf(Model::kEnterCommand).back().text("lastGroupId"), "960002");
}

TEST_F(WaitModelTest, AFailedOrForeignQueryChangesNothing) {
    enter({"40020", "30001"});
    // Each value set here differs from what enter() gave: six people against two, a new title,
    // watermark 1 against 57 and one user fewer. Any part of it that slipped through would show in
    // the checks below.
    auto full = roomInfo("1", "900");
    full->userNum = "6";
    full->maxUserNum = "6";
    full->title = "换个话题";
    full->lastMsgId = "1";
    full->userList = users({"40020"});
    // An error with an item, an answer without one, and one about another room.
    model_->handleMessage(query(full, true));
    model_->handleMessage(query(nullptr));
    auto foreign = query(full);
    // The content stays good and only the request names 960001, so the answer can be turned down
    // only by comparing that id with the current room.
    foreign->reqParm = base::Value(base::Dictionary::create({{"groupId", base::Value("960001")}}));
    model_->handleMessage(foreign);
    // Three seconds is longer than the two-second delay of a full room, so a start set off by
    // mistake would have come by now.
    time_.advance(3);
    const auto& room = *model_->enterChatRoomIDL();
    EXPECT_EQ(room.userNum, "2");
    EXPECT_EQ(room.title, "器材闲聊");
    EXPECT_EQ(room.userList->count(), 2u);
    EXPECT_EQ(model_->lastMsgID(), "57");
    EXPECT_TRUE(screen_->startTimes.empty());
    // The one entry is the success of entering. The rejected queries are not reported to the
    // screen at all, not even as failures.
    EXPECT_EQ(screen_->calls, (std::vector<std::string>{"ok 106101"}));
}

TEST_F(WaitModelTest, AQueryReportsWhoCameAndWentAndAFullRoomStartsTwoSecondsLater) {
    enter({"40020", "30001"});
    auto info = roomInfo("0", "900");
    info->userNum = "6";
    info->maxUserNum = "6";
    info->lastMsgId = "60";
    // Compared with the members 40020 and 30001, this list lacks 40020 and adds 40021 and 40022.
    // 30001 is in both and is not reported. The leave is expected before the joins.
    info->userList = users({"30001", "40021", "40022"});
    model_->handleMessage(query(info));
    EXPECT_EQ(screen_->calls, (std::vector<std::string>{"ok 106101", "left 40020", "joined 40021", "joined 40022"}));
    EXPECT_EQ(model_->lastMsgID(), "60");
    // 1.9 and then 0.2 seconds put the checks at 1.9 and 2.1, one on each side of the two-second
    // delay.
    time_.advance(1.9);
    EXPECT_TRUE(screen_->startTimes.empty());
    time_.advance(0.2);
    EXPECT_EQ(screen_->startTimes.size(), 1u);
    // A fresh list that is empty reports nobody.
    screen_->calls.clear();
    // The model still holds 30001, 40021 and 40022 here. Reading an empty list as "everyone left"
    // would report three leaves.
    model_->mergeUserListWithUserList(base::Array::create());
    EXPECT_TRUE(screen_->calls.empty());
}

TEST_F(WaitModelTest, PulledRoomEventsByTheirIds) {
    enter({"40020", "30001"});
    screen_->calls.clear();
    sent_.clear();
    const std::string room = "960002";
    // Two people entered, and 40021 makes three, but event 5700 says 4. It matches neither count,
    // which is why a query follows. The "0" in the leave at 5800 must not be compared in the same
    // way, or a second query would go out.
    pull(room, {
                   // Below the watermark (57 × 100): skipped.
                   event("5600", 201, R"({"userId":"40090","userNum":"3","maxUserNum":"6"})"),
                   // At the watermark: read; the count differs, so the room is asked.
                   event("5700", 201, R"({"userId":"40021","userNum":"4","maxUserNum":"6"})"),
                   // A leave with no count asks nothing.
                   event("5800", 202, R"({"userId":"40020","userNum":"0","maxUserNum":"6"})"),
                   event("5900", 205, R"({"title":"今天拍了什么","content":"晒图"})"),
                   message("6000", "1", R"([{"type":"0","text":"大家好"}])"),
                   message("6100", "11", ""),
               });
    // This pull is for another room, so 40091 must not turn up among the calls, although its id
    // lies above the watermark.
    pull("960001", {event("7000", 201, R"({"userId":"40091","userNum":"3","maxUserNum":"6"})")});
    EXPECT_EQ(screen_->calls, (std::vector<std::string>{"joined 40021", "left 40020", "topic 今天拍了什么/晒图"}));
    EXPECT_EQ(sentOf(Model::kQueryCommand).size(), 1u);
    // The leave and the chat message wait in the manager's cache.
    auto* cached = manager().getMsgArrayFromCache(room);
    ASSERT_TRUE(cached);
    // The cache must hold only 5800 and 6000. The skipped 5600, the join, the topic change and the
    // event with empty content are all kept out of it.
    std::vector<std::string> ids;
    for (const auto& m : *cached)
        ids.push_back(m->msgId.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"5800", "6000"}));
}

TEST_F(WaitModelTest, StartsComeAtOnceFromTheStartEventAndLaterFromAFullRoom) {
    enter({"40020", "30001"});
    pull("960002", {event("5800", 203, R"({"userNum":"6","maxUserNum":"6"})")});
    // No time has been advanced, so a start at 0 means that event 203 does not go through the
    // two-second delay.
    EXPECT_EQ(screen_->startTimes, (std::vector<double>{0}));
    // This join brings the count to 6 of 6, so the delayed rule applies: the second start comes at
    // 2. The earlier start does not hold it back.
    pull("960002", {event("5900", 201, R"({"userId":"40021","userNum":"6","maxUserNum":"6"})")});
    time_.advance(2);
    EXPECT_EQ(screen_->startTimes, (std::vector<double>{0, 2}));
    // A screen that takes no people events neither asks nor starts.
    screen_->people = false;
    sent_.clear();
    pull("960002", {event("6000", 201, R"({"userId":"40022","userNum":"6","maxUserNum":"6"})")});
    time_.advance(3);
    EXPECT_EQ(screen_->startTimes.size(), 2u);
    EXPECT_TRUE(sentOf(Model::kQueryCommand).empty());
}

// Events 203, 201 and 205 would otherwise start the chat, add a person and change the topic. With
// a member's id as the sender instead of "0", none of them may have an effect, even though their
// content is well formed.
TEST_F(WaitModelTest, RoomEventsFromAMemberAreIgnored) {
    enter({"40020", "30001"});
    screen_->calls.clear();
    sent_.clear();
    pull("960002", {event("5800", 203, R"({"userNum":"6","maxUserNum":"6"})", "40020"),
                    event("5900", 201, R"({"userId":"40021","userNum":"6","maxUserNum":"6"})", "40020"),
                    event("6000", 205, R"({"title":"广告","content":""})", "40020")});
    time_.advance(3);
    EXPECT_TRUE(screen_->calls.empty());
    EXPECT_TRUE(screen_->startTimes.empty());
    EXPECT_TRUE(sent_.empty());
    // An index of -1 means that no start event is in the room's cache either, so the chat screen
    // would not find a forged one there later.
    EXPECT_EQ(manager().getRandomRoomStartMsgItemIndex(std::string("960002")), -1);
}

TEST_F(WaitModelTest, LeavesAndTopicsNeedARoom) {
    // The first call is made before any request and the next one while the request is still
    // unanswered. Neither has a room to leave, so no quit command may be sent.
    model_->exitRoomChatRoom(false);
    model_->requestAddChatRoom();
    // Entering: no room until the answer.
    model_->exitRoomChatRoom(true);
    EXPECT_TRUE(sentOf(Model::kQuitCommand).empty());
    enter({"40020"});
    model_->exitRoomChatRoom(true);
    ASSERT_EQ(sentOf(Model::kQuitCommand).size(), 1u);
    // The argument true of exitRoomChatRoom() travels as needFreeze "1".
    EXPECT_EQ(sentOf(Model::kQuitCommand)[0].text("needFreeze"), "1");
    model_->updateTopicWithContent("夜拍", "");
    const auto topic = sentOf(Model::kTopicCommand);
    ASSERT_EQ(topic.size(), 1u);
    // The answer carries no item, so the new title has to come from what was asked for and not
    // from the reply.
    model_->handleMessage(answerOf(topic[0], nullptr));
    EXPECT_EQ(model_->enterChatRoomIDL()->title, "夜拍");
}

TEST_F(WaitModelTest, TheStartEventForTheRoomChatComesFromTheRoomsRow) {
    // Seconds become whole minutes by dropping the rest: 900 / 60 gives 15, and 119 / 60 gives 1.
    // A missing or empty value counts as 0.
    EXPECT_EQ(
        Model::startText(std::string("900"), std::string("119")),
        "小伙伴们这里可以尽情畅聊，所有内容在15分钟聊天结束后都不会保存，同时1分钟内不说话的用户会被自动踢出聊天");
    EXPECT_EQ(Model::startText(std::nullopt, std::string("")),
              "小伙伴们这里可以尽情畅聊，所有内容在0分钟聊天结束后都不会保存，同时0分钟内不说话的用户会被自动踢出聊天");
    enter({"40020"});
    // The model builds a start event itself and puts it in the manager's cache, where the room
    // chat looks for it by index. Its id is the last_msgid of the row, 57 × 100 = 5700.
    model_->constructA203Message();
    time_.runUntilIdle();
    const int64_t start = manager().getRandomRoomStartMsgItemIndex(std::string("960002"));
    ASSERT_EQ(start, 0);
    const auto& made = manager().getMsgArrayFromCache(std::string("960002"))->front();
    EXPECT_EQ(made->msgId, "5700");
    EXPECT_EQ(made->recordId, "5700");
    const base::Value parsed = base::Json::parse(made->content.value_or(""));
    const auto content = parsed.dictionary();
    ASSERT_TRUE(content);
    // eventParam has to be a dictionary inside the content, not a string of JSON, and it names the
    // room.
    const base::Value param = content->lookup("eventParam");
    ASSERT_TRUE(param.dictionaryView());
    EXPECT_EQ(param.dictionaryView()->lookup("groupId").stringOr(), "960002");
}

TEST_F(WaitModelTest, AGoneModelLeavesNoRoomRow) {
    enter({"40020"});
    // The row is checked first, so that the empty result at the end can only come from the model
    // going away.
    ASSERT_EQ(db_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).size(), 1u);
    model_.reset();
    // The row is looked up only after the queued work has run, since removing it need not be
    // finished when reset() returns.
    time_.runUntilIdle();
    EXPECT_TRUE(db_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty());
}

} // namespace waitmodeltest
} // namespace randomchattest
