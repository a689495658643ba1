// Pictures of the room chat with real fonts, in build/<preset>/snapshots/
// randomchat, for people to look at: the running room with its banner,
// countdown, topic card and the sample users' talk, the silence warning, and
// the room once its time is over.
#include "../chat/ChatScreenFixture.h"
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCIMRoomChatViewController.h"
#include "app/groups/ZQCIMRoomWarningView.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/application/NavigationBar.h"

namespace roomchatsnapshottest {

using Room = ZQCIMRoomChatViewController;
using randomchattest::Sent;
// The same id is used for the cached start event, the room info, each sample message and the pull,
// so they all land in one room.
constexpr const char* kRoom = "960002";
constexpr const char* kHost = "http://portrait.example.com/big/";

// Each test calls runningRoom() to open the room and feed it an answer and four messages, then
// moves virtual time where needed and calls shoot() with the name of the picture. Commands the
// manager sends stop in sent_, and runningRoom() answers the query from there, so the pictures
// depend on fixed data only.
class RoomChatSnapshotTest : public zqtest::SnapshotTest<chatscreentest::ChatScreenFixture> {
protected:
    RoomChatSnapshotTest() : SnapshotTest("randomchat") {}
    void SetUp() override {
        SnapshotTest::SetUp();
        zqtest::resetRichTextState();
        ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
        // The keys run from p40020 to p40024 and must match the portrait values that runningRoom()
        // gives its five users; a user outside this range would have no stored picture.
        std::vector<std::string> keys;
        for (int i = 0; i < 5; ++i)
            keys.push_back("p" + std::to_string(40020 + i));
        randomchattest::storePortraits(kHost, keys);
        Room::installAsRoomScreens();
        manager().resetForTesting();
        // The sender records the command and its input and returns true, so the manager takes it
        // as sent. The time is stored as 0 because nothing here reads it.
        manager().setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
    }
    void TearDown() override {
        // The test's own reference to the room goes first, before the base class takes down what
        // the room was opened in.
        room_.reset();
        SnapshotTest::TearDown();
        manager().resetForTesting();
        zqtest::resetRichTextState();
    }
    static ZQCIMRandomChatRoomManager& manager() { return *ZQCIMRandomChatRoomManager::sharedInstance(); }

    static std::shared_ptr<ZQCIMMsgItem> roomMessage(int64_t id, const std::string& uid, const std::string& type,
                                                     const std::string& content) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = item->recordId = std::to_string(id);
        item->groupId = kRoom;
        item->msgType = type;
        item->userId = uid;
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = uid;
        item->userInfo->userName = "路人" + uid;
        item->content = content;
        // The division is in whole numbers, so messages 300 to 600 get the times 1419000003 to
        // 1419000006, one second apart and in the order of their ids.
        item->createTime = std::to_string(1419000000 + id / 100);
        return item;
    }
    // The words go into the JSON as they are, so a quote or a backslash in them would have to be
    // escaped by the caller.
    static std::string text(const std::string& words) { return R"([{"type":"0","text":")" + words + R"("}])"; }
    // The sample room 960002 running, with its members and their talk.
    std::shared_ptr<Room> runningRoom(uint32_t silence = 120) {
        // The start event waited in the manager's cache while the waiting room was up.
        manager().saveMsg(roomMessage(100, "", "11", R"({"eventId":203,"userMsg":"人齐了，开聊吧"})"),
                          std::string(kRoom));
        ZQCIMEnterRoomInfo info;
        info.groupId = kRoom;
        info.durationTime = 600;
        info.silenceTime = silence;
        info.topicTitle = "器材闲聊";
        info.topicContent = "你的第一台相机是什么";
        room_ = std::dynamic_pointer_cast<Room>(open(3, kRoom, "", -1, info.toValue()));
        // A failed cast gives a null pointer, which the tests catch with ASSERT_TRUE before they
        // touch the room.
        if (!room_)
            return nullptr;
        auto answer = std::make_shared<ZQCQueryChatRoomInfoIDL>();
        answer->status = "1";
        // The time left is less than the 600 the room was opened with, so the picture shows a chat
        // that is already partly over.
        answer->leftTime = "252";
        answer->userList = base::Array::create();
        for (int i = 0; i < 5; ++i) {
            auto user = std::make_shared<ZQCIMMsgUserItem>();
            user->userId = std::to_string(40020 + i);
            user->portrait = "p" + *user->userId;
            answer->userList->add(base::Value(user));
        }
        // Only queries the room has already sent by now can be answered, so this has to come after
        // open().
        for (const auto& s : sent_)
            if (s.cmd == ZQCIMRandomChatRoomManager::kQueryCommand)
                manager().handleMessage(randomchattest::answerOf(s, answer));
        // The first three senders are among the users of the answer above. The last message comes
        // from the test account itself, so the picture holds the user's own talk as well as that
        // of others.
        pull({roomMessage(300, "40020", "1", text("大家好，聊聊镜头吧")),
              roomMessage(400, "40021", "1", text("我用的是一台老胶片机，五十毫米定焦")),
              roomMessage(500, "40022", "1", text("定焦好，画质干净")),
              roomMessage(600, chatscreentest::kAccount, "1", text("我第一台是卡片机，哈哈"))},
             kRoom, "7");
        settle(2);
        return room_;
    }

    std::vector<Sent> sent_;
    std::shared_ptr<Room> room_;
};

TEST_F(RoomChatSnapshotTest, TheRunningRoomWithItsBannerAndCountdown) {
    auto room = runningRoom();
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->banner());
    EXPECT_EQ(room->banner()->profileBanner()->subviews().size(), 5u);
    shoot("room_chat");
    // Posting the notification directly brings up the warning without waiting through the silence
    // time.
    base::NotificationCenter::defaultCenter().post(ZQCIMRandomChatRoomManager::kSilenceWarningNotification);
    time_.advance(3);
    shoot("room_chat_warning");
}

TEST_F(RoomChatSnapshotTest, TheRoomOnceItsTimeIsOver) {
    // The silence time is 0 here because the loop below may run for up to 300 seconds, well past
    // the 120 that the other picture uses.
    auto room = runningRoom(0);
    ASSERT_TRUE(room);
    // The answer left 252 on the clock, so 300 steps of one second are enough with 48 to spare.
    // The limit keeps the loop finite if the room never closes, and the assertion after it then
    // fails.
    for (int i = 0; i < 300 && !room->chatClosed(); ++i)
        time_.advance(1);
    ASSERT_TRUE(room->chatClosed());
    shoot("room_chat_ended");
}

} // namespace roomchatsnapshottest
