// The room chat against the peer's random rooms, on virtual time with the
// peer's room clock beside it: the waiting room's start opens the room chat
// through the chat opener, the sample users talk, the user's messages come
// back acknowledged, the countdown runs and the room ends at its duration
// with one quit and no room row left in the account's store; an early leave
// quits with the lock and a switch lands back in the waiting room.
#include "../imtransport/IMLongConnectionFixture.h"

#include "app/chat/ZQCIMRoomChatScreens.h"
#include "app/groups/ZQCIMChangeRoomManager.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/groups/ZQCIMRoomChatViewController.h"
#include "app/groups/ZQCIMRoomCountdownView.h"
#include "app/groups/ZQCRandomChatWaitingViewController.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImSamples.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace roomchatpeertest {

using Manager = ZQCIMRandomChatRoomManager;
using Room = ZQCIMRoomChatViewController;
constexpr const char* kRoom = "960002";

class RoomChatOverPeerTest : public imtest::LongConnectionPeerFixture {
protected:
    void SetUp() override {
        LongConnectionPeerFixture::SetUp();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        manager().resetForTesting();
        ZQCIMChangeRoomManager::clearCount();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        goOnlineWithEmptyQueue();
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        navigation_->popToRootViewController(false);
        time_.advance(1);
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        manager().resetForTesting();
        ZQCIMChangeRoomManager::clearCount();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        LongConnectionPeerFixture::TearDown();
        ZQCIMSettings::sharedInstance()->resetForTesting();
    }
    static Manager& manager() { return *Manager::sharedInstance(); }

    // Seconds since the room was entered; the peer's rooms run on that clock.
    double elapsed() const { return time_.uptime() - enteredAt_; }
    // Moves time and the peer's clock on second by second up to `until`,
    // letting the peer answer what each second brought; `each` runs after
    // every second.
    void runTo(double until, const std::function<void()>& each = {}) {
        while (elapsed() < until) {
            im_->setNow(peer::ImSamples::kClockStart + static_cast<int64_t>(elapsed() + 1));
            advanceSettled(1);
            // What the peer pushes on its own clock is awaited by nobody.
            settle([&] { return false; }, std::chrono::milliseconds(15));
            if (each)
                each();
        }
    }
    // Runs second by second until `done` holds, at most `seconds` more.
    bool runUntilTrue(const std::function<bool()>& done, double seconds) {
        const double until = elapsed() + seconds;
        while (!done() && elapsed() < until)
            runTo(elapsed() + 1);
        return done();
    }
    std::string fieldOf(const peer::ImService::Received& request, const char* key) const {
        const base::Value parsed = base::Json::parse(request.json);
        auto data = parsed.dictionary() ? parsed.dictionary()->lookup("data").dictionary() : nullptr;
        return data ? imtest::cursorText(data->lookup(key)) : std::string();
    }
    // The waiting room on screen, in the sample room 960002, counting down
    // to the chat; the room chat once it opened.
    std::shared_ptr<Room> enterSampleRoom() {
        waiting_ = ZQCRandomChatWaitingViewController::create();
        navigation_->pushViewController(waiting_, false);
        auto& model = *waiting_->chatRoomWaitModel();
        // The peer's draw is the same every run; the room left is never drawn.
        std::optional<std::string> previous;
        for (int tries = 0; tries < 6 && model.lastGroupID() != std::optional<std::string>(kRoom); ++tries) {
            if (tries > 0)
                model.requestAddChatRoom();
            // The model is in no room ("0") until the answer names one.
            EXPECT_TRUE(settle([&] {
                const auto& id = model.lastGroupID();
                return id && *id != "0" && id != previous;
            }));
            previous = model.lastGroupID();
        }
        EXPECT_EQ(model.lastGroupID(), kRoom);
        EXPECT_TRUE(settle([&] {
            return storeDb_.text("zq_group_list", zqtest::dict({{"gtype", "7"}}), "gid") == kRoom;
        }));
        // The room starts: the countdown, then the chat opener.
        waiting_->startChatWithDic(nullptr);
        enteredAt_ = time_.uptime();
        runUntilTrue([&] { return std::dynamic_pointer_cast<Room>(navigation_->topViewController()) != nullptr; }, 8);
        runTo(elapsed() + 1);
        return std::dynamic_pointer_cast<Room>(navigation_->topViewController());
    }
    static std::vector<std::string> shownUsers() {
        std::vector<std::string> users;
        auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
        for (const auto& item : list ? *list : ZQCIMMsgList())
            users.push_back(item->userId.value_or(""));
        return users;
    }
    void tapAlert(long index) {
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        alerts.back()->tapButton(index);
        runTo(elapsed() + 1);
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCRandomChatWaitingViewController> waiting_;
    double enteredAt_ = 0;
};

TEST_F(RoomChatOverPeerTest, ARoomOpensThroughTheOpenerRunsItsClockAndEndsWithOneQuitAndNoRow) {
    auto room = enterSampleRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->chatInfo()->isEqualTo(std::string(kRoom), 3));
    ASSERT_TRUE(room->enterInfo());
    EXPECT_EQ(room->enterInfo()->durationTime, 600u);
    EXPECT_EQ(manager().groupId(), kRoom);
    // The waiting room stays below the chat.
    const auto stack = navigation_->viewControllers();
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack[stack.size() - 2], waiting_);

    // The room information fills the banner and starts its countdown.
    ASSERT_TRUE(runUntilTrue([&] { return room->totalTime() > 0; }, 5));
    ASSERT_TRUE(room->banner());
    const int32_t total = room->totalTime();
    EXPECT_LE(total, 600);
    EXPECT_GE(total, 590);
    ASSERT_TRUE(room->userInfoList());
    EXPECT_GE(room->userInfoList()->count(), 2u);

    // The user speaks every 45 s, so the silence count never runs out; each
    // message is acknowledged.
    int sent = 0;
    bool warned = false;
    auto speak = [&] {
        if (room->hasWarningTimer())
            warned = true;
        if (room->chatClosed() || room->kickOut() || elapsed() < 45.0 * (sent + 1) || room->isSending())
            return;
        ++sent;
        room->sendPressed(nullptr, "第" + std::to_string(sent) + "句");
    };
    runTo(100, speak);
    EXPECT_TRUE(warned) << "30 s of silence warn before the user speaks at 45 s";
    EXPECT_FALSE(room->hasWarningTimer()) << "speaking took the warning away";
    const auto users = shownUsers();
    // The sample users' words and comings came through the pulls.
    EXPECT_NE(std::find(users.begin(), users.end(), "40021"), users.end());
    EXPECT_NE(std::find(users.begin(), users.end(), "40020"), users.end());
    auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list);
    int acknowledged = 0;
    for (const auto& item : *list)
        acknowledged += item->style == 1 && item->sendingStatus == ZQCIMMsgItem::kStatusDelivered ? 1 : 0;
    EXPECT_GE(acknowledged, 2);
    const int32_t remaining = room->banner()->countdownView()->remainingTime();
    EXPECT_LE(remaining, total - 90);
    EXPECT_GE(remaining, total - 101);

    runTo(610, speak);
    EXPECT_TRUE(room->chatClosed());
    EXPECT_FALSE(room->kickOut());
    ASSERT_TRUE(room->endTip());
    EXPECT_EQ(room->endTip()->text(), "本聊天已经结束");
    EXPECT_EQ(room->banner()->countdownView()->countdownLabel()->text(), "聊天剩余时间：0秒");
    const auto quits = requestsOf(106102);
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(fieldOf(quits[0], "groupId"), kRoom);
    EXPECT_EQ(fieldOf(quits[0], "needFreeze"), "0");
    ASSERT_TRUE(settle([&] { return storeDb_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty(); }));
    EXPECT_FALSE(manager().groupId());
    // Over means over: nothing more is asked or sent.
    const size_t queries = requestsOf(106001).size();
    runTo(700);
    EXPECT_EQ(requestsOf(106001).size(), queries);
    EXPECT_EQ(requestsOf(106102).size(), 1u);
    // Leaving an ended room asks nothing and lands where the waiting room was opened.
    room->popButtonClick(room->view());
    runTo(702);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_EQ(requestsOf(106102).size(), 1u);
}

TEST_F(RoomChatOverPeerTest, LeavingARunningRoomAsksThenQuitsWithTheLockAndSkipsTheWaitingRoom) {
    auto room = enterSampleRoom();
    ASSERT_TRUE(room);
    ASSERT_TRUE(runUntilTrue([&] { return room->userInfoList() != nullptr; }, 5));
    room->popButtonClick(room->view());
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "若中途退出，15分钟内将无法进入下一轮聊天");
    ASSERT_NO_FATAL_FAILURE(tapAlert(1));
    ASSERT_TRUE(runUntilTrue([&] { return requestsOf(106102).size() == 1; }, 5));
    EXPECT_EQ(fieldOf(requestsOf(106102)[0], "needFreeze"), "1");
    EXPECT_TRUE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
    ASSERT_TRUE(settle([&] { return storeDb_.rows("zq_group_list", zqtest::dict({{"gtype", "7"}})).empty(); }));
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_EQ(ZQCIMChangeRoomManager::sharedInstance().currentChangeCount(), 0);
}

TEST_F(RoomChatOverPeerTest, SwitchingLandsInTheWaitingRoomWhichEntersAnotherRoomWithoutAQuit) {
    auto room = enterSampleRoom();
    ASSERT_TRUE(room);
    const size_t enters = requestsOf(106101).size();
    room->moreButtonClick();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(tapAlert(1));
    runTo(elapsed() + 2);
    EXPECT_EQ(navigation_->topViewController(), waiting_);
    EXPECT_EQ(ZQCIMChangeRoomManager::sharedInstance().currentChangeCount(), 1);
    EXPECT_TRUE(requestsOf(106102).empty());
    EXPECT_FALSE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
    // Back on top, the waiting room enters a new room, naming the one left.
    ASSERT_TRUE(runUntilTrue([&] { return requestsOf(106101).size() > enters; }, 5));
    EXPECT_EQ(fieldOf(requestsOf(106101).back(), "lastGroupId"), kRoom);
}

TEST_F(RoomChatOverPeerTest, TheRoomSendsTextPictureVoiceAndBigEmoticonsAndNothingElse) {
    auto room = enterSampleRoom();
    ASSERT_TRUE(room);
    auto item = [](const std::string& recordId, const std::string& text) {
        auto message = std::make_shared<ZQCIMMsgItem>();
        message->recordId = recordId;
        message->sendText = text;
        message->duration = "0";
        return base::Value(message);
    };
    auto voice = base::Dictionary::create({{"voice_md5", "abc"}, {"during", "3"}});
    struct Case {
        const char* name;
        base::Value message;
        int32_t mediaType;
        std::shared_ptr<base::Dictionary> extra;
        const char* msgType; // nullptr: nothing goes out
    };
    const Case kCases[] = {
        {"text", item("7001", R"([{"type":"0","text":"hi"}])"), 0, nullptr, "1"},
        {"picture", item("7002", R"([{"type":"3","src":"http://img.example.com/a.jpg"}])"), 1, nullptr, "2"},
        {"big emoticon", item("7003", R"([{"type":"11","c":"dice"}])"), 4, nullptr, "4"},
        {"voice", base::Value(voice), 2, base::Dictionary::create({{"recordId", "7004"}, {"during", "3"}}), "3"},
        {"voice without its length", base::Value(voice), 2, base::Dictionary::create({{"recordId", "7005"}}), nullptr},
        {"shared card", item("7006", "{}"), 9, nullptr, nullptr},
        {"a dictionary as text", base::Value(voice), 0, nullptr, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const size_t before = requestsOf(202001).size();
        room->sendMessage(c.message, c.mediaType, c.extra);
        runTo(elapsed() + 1);
        const auto sends = requestsOf(202001);
        if (!c.msgType) {
            EXPECT_EQ(sends.size(), before);
            continue;
        }
        ASSERT_EQ(sends.size(), before + 1);
        EXPECT_EQ(fieldOf(sends.back(), "groupId"), kRoom);
        EXPECT_EQ(fieldOf(sends.back(), "msgType"), c.msgType);
        EXPECT_EQ(fieldOf(sends.back(), "toUid"), "") << "a room names no peer";
    }
    const auto voiceSend = requestsOf(202001).back();
    EXPECT_EQ(fieldOf(voiceSend, "recordId"), "7004");
    EXPECT_EQ(fieldOf(voiceSend, "duration"), "3");
    EXPECT_EQ(fieldOf(voiceSend, "content"), R"([{"voice_md5":"abc","during":"3"}])");
}

} // namespace roomchatpeertest
