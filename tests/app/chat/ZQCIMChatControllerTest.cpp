// Opening a chat: the screen class per type, the stack rules, the welcome
// rows and the page views.
#include "ChatScreenFixture.h"

#include "app/chat/ZQCIMForumUserChatViewController.h"
#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/chat/ZQCIMRoomChatScreens.h"
#include "app/chat/ZQCIMUserChatViewController.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"

#include "mxp/message/MXPRequestMessage.h"

namespace chatcontrollertest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kGroup;

// A room screen for the stack rules; the real one lives with the groups.
class RoomScreen : public ZQCIMChatViewController {
public:
    // The chat info is set before the screen is handed out, so the controller can compare its id
    // and type with those of later openings.
    static std::shared_ptr<RoomScreen> make(const std::string& id) {
        std::shared_ptr<RoomScreen> screen(new RoomScreen());
        screen->setChatInfo(ZQCIMChatInfo::chatInfo(id, ZQCIMChatInfo::kChatRoom));
        return screen;
    }
    // Empty until the enter hook runs, then the id it was given; this is how a test sees that the
    // hook reached this screen.
    std::string entered;
};

class ZQCIMChatControllerTest : public ChatScreenFixture {
protected:
    void SetUp() override {
        ChatScreenFixture::SetUp();
        // The three hooks make a room screen for an id, tell whether a screen is a room, and enter
        // the room. The stack rules depend on the second one to know which screen must stay.
        ZQCIMRoomChatScreens::install({
            [](const std::string& id) { return RoomScreen::make(id); },
            [](const ZQCIMChatViewController& screen) { return dynamic_cast<const RoomScreen*>(&screen) != nullptr; },
            [](ZQCIMChatViewController& screen, const base::Value&, const std::string& id) {
                // The cast is unchecked, so this hook may only be called with a screen that the
                // first hook made.
                static_cast<RoomScreen&>(screen).entered = id;
            },
        });
    }
    void TearDown() override {
        // The hooks are global; emptying them keeps this file's RoomScreen out of tests that run
        // later in the same process.
        ZQCIMRoomChatScreens::install({});
        ChatScreenFixture::TearDown();
    }
    // Screens from the bottom up, as plain pointers for comparison only. They own nothing and must
    // not be used once a screen has been popped and released.
    std::vector<ui::ViewController*> stack() const {
        std::vector<ui::ViewController*> screens;
        for (const auto& screen : navigation_->viewControllers())
            screens.push_back(screen.get());
        return screens;
    }
    // One "obj_tp/group_id" string per recorded view, in recording order, such as
    // "group_lstb/810001". Comparing the whole list therefore catches extra entries and a wrong
    // order too.
    static std::vector<std::string> pageViewKeys() {
        std::vector<std::string> keys;
        for (const auto& params : ZQCStatiLogSenger::sharedInstance()->enterGroupPVs())
            keys.push_back(params->lookup("obj_tp").stringOr() + "/" + params->lookup("group_id").stringOr());
        return keys;
    }
};

TEST_F(ZQCIMChatControllerTest, EachChatTypeGetsItsScreenAndBadInputOpensNothing) {
    struct Case {
        int32_t type;
        std::string id;
        bool opens;
        int32_t chatType;
    };
    // Types 1 to 5 open, while 0 and 6 on either side do not. Ids must be plain decimal numbers
    // because they become part of table names such as zq_usermsg_77. The 20-digit id consists of
    // digits only but exceeds the signed 64-bit maximum of 9223372036854775807.
    const Case cases[] = {
        {1, "810001", true, 1},
        {2, "70", true, 2},
        {3, "5001", true, 3},
        {4, "900", true, 4},
        {5, "901", true, 5},
        {6, "902", false, 0},
        {0, "903", false, 0},
        {1, "", false, 0},
        {1, "../x", false, 0},
        {2, "70; DROP", false, 0},
        {2, "12345678901234567890", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.id);
        // Read anew for each row, since rows that open change the stack; a refused row must leave
        // it exactly as it was.
        const size_t before = navigation_->viewControllers().size();
        auto screen = open(c.type, c.id, "name", -1);
        EXPECT_EQ(screen != nullptr, c.opens);
        if (!screen) {
            EXPECT_EQ(navigation_->viewControllers().size(), before);
            continue;
        }
        EXPECT_EQ(navigation_->topViewController(), screen);
        EXPECT_EQ(screen->chatInfo()->chatType, c.chatType);
        EXPECT_EQ(screen->chatInfo()->chatObjId, c.id);
    }
    // Fresh ids make sure that these are new screens and not ones brought back from the table
    // above.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCIMForumUserChatViewController>(open(5, "904", "f", -1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCIMGroupChatViewController>(open(1, "810002", "g", -1)));
}

TEST_F(ZQCIMChatControllerTest, TheLowestChatScreenIsBroughtBackDroppedOrKeptWhenARoom) {
    // The plain pointer stays good throughout, because the navigation keeps its root at the
    // bottom.
    auto root = navigation_->viewControllers().front().get();
    auto privateChat = open(2, "70", "Ann", 2);
    ASSERT_TRUE(privateChat);
    auto group = open(1, kGroup, "Group", 0);
    // The group opened over the private chat, which it replaced as lowest.
    EXPECT_EQ(stack(), (std::vector<ui::ViewController*>{root, group.get()}));

    // The same conversation again: the same screen on top, titled anew, no page view.
    const auto views = ZQCStatiLogSenger::sharedInstance()->enterGroupPVs().size();
    auto again = open(1, kGroup, "Renamed", 0);
    EXPECT_EQ(again, group);
    EXPECT_EQ(stack(), (std::vector<ui::ViewController*>{root, group.get()}));
    EXPECT_EQ(group->chatObjName(), "Renamed");
    EXPECT_EQ(ZQCStatiLogSenger::sharedInstance()->enterGroupPVs().size(), views);

    // A room lowest stays under what opens next.
    popToRoot();
    auto room = open(3, "5001", "Room", -1);
    ASSERT_TRUE(room);
    // The cast shows that the screen came from the installed factory, and the id shows that the
    // enter hook ran on it.
    EXPECT_EQ(std::dynamic_pointer_cast<RoomScreen>(room)->entered, "5001");
    auto other = open(2, "71", "Bob", 2);
    // Three screens, where the private chat above was dropped in the same position: only being a
    // room makes the difference.
    EXPECT_EQ(stack(), (std::vector<ui::ViewController*>{root, room.get(), other.get()}));
}

TEST_F(ZQCIMChatControllerTest, PageViewsAreRecordedOncePerEnterTypeAccountAndChat) {
    // Nothing is popped between these seven opens, so the first records its view and the other six
    // only bring the same screen back, whatever their enter type.
    for (int32_t enter : {0, 0, 1, 2, 3, 4, -1})
        open(1, kGroup, "Group", enter);
    // Brought back, the screen records nothing: each open above is a fresh screen after a pop.
    EXPECT_EQ(pageViewKeys(), (std::vector<std::string>{"group_lstb/810001"}));
    // Now every open makes a fresh screen. Four of them add just two entries, so a new screen
    // alone is not enough: a key already recorded is not recorded again.
    for (int32_t enter : {1, 2, 3, -1}) {
        popToRoot();
        open(1, kGroup, "Group", enter);
    }
    EXPECT_EQ(pageViewKeys(), (std::vector<std::string>{"group_lstb/810001", "group_info/810001", "msg_lstb/810001"}));
}

TEST_F(ZQCIMChatControllerTest, WelcomeRowsAreWrittenOnce) {
    // The pop makes the second open build a new screen, so a welcome row written without looking
    // for an earlier one would show up as a second row.
    open(4, "900", "Official", 6);
    popToRoot();
    open(4, "900", "Official", 6);
    auto forumRows = db_.rows("zq_forumusermsg_900");
    ASSERT_EQ(forumRows.size(), 1u);
    // A missing column reads as an empty string, so the searches below fail as ordinary
    // expectations instead of throwing.
    const std::string forumContent = ZQCDBStatement::textOf(*forumRows.front(), "content").value_or("");
    EXPECT_NE(forumContent.find("-997"), std::string::npos);
    // The name passed to open, "Official", is worked into the welcome text.
    EXPECT_NE(forumContent.find("你关注的“Official吧”为官方吧"), std::string::npos);

    open(2, "77", "Picks", 8);
    auto userRows = db_.rows("zq_usermsg_77");
    ASSERT_EQ(userRows.size(), 1u);
    EXPECT_NE(ZQCDBStatement::textOf(*userRows.front(), "content").value_or("").find("-992"), std::string::npos);
    // Opening also stores the name in the user list, apart from the message table of the chat.
    EXPECT_EQ(db_.text("zq_user_list", zqtest::dict({{"uid", "77"}}), "uname"), "Picks");
}

TEST_F(ZQCIMChatControllerTest, TheBusCommandOpensTheChat) {
    ZQCIMChatController::registerTasks(*MXPMessageManager::sharedInstance());
    // The last argument, 7, is the source type that must arrive on the screen at the end.
    auto config = ZQCIMChatMessageDataConfig::buildWithNavigationController(
        navigation_, 1, std::string(kGroup), std::string("Group"), std::nullopt, {}, -1, 7);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCIMChatController::kOpenCommand, base::Value(config)));
    // Sending the request returns no screen, so the opening has to settle before the result is
    // read from the top of the navigation.
    settle();
    auto screen = std::dynamic_pointer_cast<ZQCIMChatViewController>(navigation_->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isSameAsChatObj(std::string(kGroup), 1));
    EXPECT_EQ(screen->sourceType(), 7);
}

} // namespace chatcontrollertest
