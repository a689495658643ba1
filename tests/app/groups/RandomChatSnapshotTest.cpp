// Pictures of the random chat with real fonts, in
// build/<preset>/snapshots/randomchat, for people to look at: the waiting
// room, the topic chooser and editor, and the room banner with its countdown
// and the silence warning, with the peer's sample rooms and members.
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCIMChatChooseTopicView.h"
#include "app/groups/ZQCIMRoomBanner.h"
#include "app/groups/ZQCIMRoomCountdownView.h"
#include "app/groups/ZQCIMRoomWarningView.h"
#include "app/groups/ZQCRandomChatWaitingViewController.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"

namespace randomchattest {
namespace randomchatsnapshottest {

// Ends with a slash because the portrait keys are appended to it as they are.
constexpr const char* kHost = "http://portrait.example.com/big/";

// Runs the screens on the snapshot fixture's virtual clock, so that each picture is taken at a
// fixed moment of an animation or countdown. Room commands are written into sent_ and answered by
// hand instead of going to a peer.
class RandomChatSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    // Portraits are stored before any screen exists, so seats and banner find them at first
    // drawing. The five keys match the five members below by index.
    RandomChatSnapshotTest() : SnapshotTest("randomchat") {
        std::vector<std::string> keys;
        for (int i = 0; i < 5; ++i)
            keys.push_back(portrait(i));
        storePortraits(kHost, keys);
        ZQCIMRandomChatRoomManager::sharedInstance()->resetForTesting();
    }
    ~RandomChatSnapshotTest() override { ZQCIMRandomChatRoomManager::sharedInstance()->resetForTesting(); }

    static std::string portrait(int i) { return "room" + std::to_string(i) + ".jpg"; }
    // The sample room "今天拍了什么" with `count` of its members, the reader first.
    static std::shared_ptr<base::Array> members(int count) {
        // The three tables of names, ids and portraits go by the same index and have five entries,
        // so count must be from 0 to 5. Id 30001 is the account login_ signs in.
        const char* names[] = {"我", "光影行者", "拍拍", "山野40012", "街角"};
        const char* ids[] = {"30001", "40010", "40011", "40012", "40013"};
        auto list = base::Array::create();
        for (int i = 0; i < count; ++i) {
            auto user = std::make_shared<ZQCIMMsgUserItem>();
            user->userId = ids[i];
            user->userName = names[i];
            user->portrait = portrait(i);
            list->add(base::Value(user));
        }
        return list;
    }
    // Brings the waiting room to the state after a successful entry. With no title the room has no
    // topic yet, which is the state the topic chooser is used in.
    std::shared_ptr<ZQCRandomChatWaitingViewController> waitingRoom(std::optional<std::string> title, int count) {
        auto screen = ZQCRandomChatWaitingViewController::create();
        // Set before the push, so the enter command that showing the screen brings about is caught
        // here. The true tells the model that it was sent.
        screen->chatRoomWaitModel()->setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
        navigation_->pushViewController(screen, false);
        time_.advance(0.5);
        auto room = std::make_shared<ZQCEnterChatRoomIDL>();
        room->groupID = "960001";
        room->maxUserNum = "8";
        room->userNum = std::to_string(count);
        room->userList = members(count);
        room->averageWaitTime = "40";
        room->title = std::move(title);
        room->topicList = base::Array::create();
        for (const char* topic : {"今天拍了什么", "器材闲聊", "夜景怎么拍", "你的第一台相机"}) {
            auto item = std::make_shared<ZQCChatroomTopicItem>();
            item->title = topic;
            room->topicList->add(base::Value(item));
        }
        // Answers the last command written down, so the screen must have sent one by now. The
        // answer goes straight into the model, and the idle run lets the screen take it up.
        screen->chatRoomWaitModel()->handleMessage(answerOf(sent_.back(), room));
        time_.runUntilIdle();
        return screen;
    }

    zqtest::TestLogin login_{"30001"};
    std::vector<Sent> sent_;
};

TEST_F(RandomChatSnapshotTest, WaitingRoomWithTopic) {
    auto screen = waitingRoom("今天拍了什么", 4);
    time_.advance(1);
    shoot("waiting_room_topic");
}

TEST_F(RandomChatSnapshotTest, WaitingRoomOwnerChoosesTopic) {
    auto screen = waitingRoom(std::nullopt, 2);
    // The third person of the members table joins a room already holding the first two, so the
    // name, id and portrait go on from the seats already filled.
    auto person = base::Dictionary::create(
        {{"userId", base::Value("40011")}, {"userName", base::Value("拍拍")}, {"portrait", base::Value(portrait(2))}});
    screen->enterOneNewPeopleWithDic(person);
    time_.advance(2);
    shoot("waiting_room_owner");
}

TEST_F(RandomChatSnapshotTest, TopicChooserAndEditor) {
    auto screen = waitingRoom(std::nullopt, 1);
    screen->setChatRoomTopic();
    time_.advance(0.5);
    shoot("topic_chooser");
    std::shared_ptr<ZQCIMChatChooseTopicView> chooser;
    // The chooser is searched for among the window's own subviews, since it is laid over the
    // screen and not inside it.
    for (const auto& view : window_->subviews())
        if (auto found = std::dynamic_pointer_cast<ZQCIMChatChooseTopicView>(view))
            chooser = found;
    ASSERT_TRUE(chooser);
    // Switches from the list of topics to the editor. The half second after it lets the change
    // finish before text is typed.
    chooser->customTopic();
    time_.advance(0.5);
    chooser->textField()->insertText("周末去哪儿拍夜景");
    time_.runUntilIdle();
    shoot("topic_editor");
}

TEST_F(RandomChatSnapshotTest, RoomBannerCountdownAndWarning) {
    auto page = ui::View::create(window_->bounds());
    page->setBackgroundColor(ui::Color::hex(0xF5F6F7));
    window_->addSubview(page);
    auto banner = ZQCIMRoomBanner::create({0, 64, window_->bounds().width(), 68});
    banner->setBackgroundColor(ui::Color::hex(0xECEEF0));
    page->addSubview(banner);
    banner->bindUserData(members(5), 600);
    time_.advance(5);
    auto warning = ZQCIMRoomWarningView::create();
    warning->showInView(page);
    // The number is set by hand, so the warning shows 27 whatever the room's clock says.
    warning->updateCountingdown(27);
    shoot("room_banner_warning");
    banner->finishToZero(false);
    // The countdown is stepped directly, without moving the clock. 600 less the 5 seconds advanced
    // and the 542 steps is 53, inside the minute the picture is named for.
    for (int i = 0; i < 542; ++i)
        banner->countdownView()->updateUI();
    warning->dismiss();
    shoot("room_banner_last_minute");
}

} // namespace randomchatsnapshottest
} // namespace randomchattest
