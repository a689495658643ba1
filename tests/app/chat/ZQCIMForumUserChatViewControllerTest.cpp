// The forum account's chat on its own: its title, the right side of its
// bar, the forum's page, the read-only broadcast, leaving, and the
// account's message group its messages need.
#include "app/chat/ChatScreenFixture.h"

#include "app/chat/ZQCIMChatNavigationItems.h"
#include "app/chat/ZQCIMChatPages.h"
#include "app/chat/ZQCIMForumUserChatViewController.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using chatscreentest::ChatScreenFixture;
using ForumScreen = ZQCIMForumUserChatViewController;

// Drives one forum account's chat screen through the chat fixture and checks what it puts on the
// navigation bar, sends and leaves behind. Chat type 4 opens the ordinary forum chat and type 5
// the broadcast. The forum page is replaced by a recorder in details_, so a test reads which id,
// name and page type the screen asked for without the page being opened. Settings, statistics and
// the page opener are shared by the whole process, so a test sets what it needs before laying out
// or opening the screen.
constexpr const char* kScreenForum = "2000000017";

class ZQCIMForumUserChatViewControllerTest : public ChatScreenFixture {
protected:
    void SetUp() override {
        ChatScreenFixture::SetUp();
        // The records start empty here, so a record found after a tap was written during this
        // test.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCIMChatPages::setForumDetailOpener([this](const std::shared_ptr<ui::NavigationController>&,
                                                    const std::string& id, const std::string& name,
                                                    int type) { details_.emplace_back(id, name, type); });
    }
    void TearDown() override {
        // The opener captures this fixture through its this pointer, so it is taken out before the
        // fixture goes; a later call would reach a destroyed object.
        ZQCIMChatPages::setForumDetailOpener(nullptr);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ChatScreenFixture::TearDown();
    }
    std::shared_ptr<ForumScreen> openForum(int32_t type, const std::string& name = "摄影") {
        // The cast gives null when another kind of screen opens for this type, which is why the
        // tests assert the result before using it.
        return std::dynamic_pointer_cast<ForumScreen>(open(type, kScreenForum, name));
    }
    static std::shared_ptr<ui::View> rightView(ForumScreen& screen) {
        auto item = screen.navigationItem()->rightBarButtonItem();
        // A bar without a right item gives null, so a comparison fails instead of crashing.
        return item ? item->customView() : nullptr;
    }

    std::vector<std::tuple<std::string, std::string, int>> details_;
};

TEST_F(ZQCIMForumUserChatViewControllerTest, LongForumNamesAreCutInTheTitle) {
    // Eight Chinese characters and sixteen Latin letters both stay whole, so a Chinese character
    // weighs as two letters against the limit. The cut itself counts characters: seventeen letters
    // keep their first eight, just as ten Chinese characters do. The suffix is added after the cut
    // and stands alone when there is no name.
    const std::pair<std::optional<std::string>, std::string> kCases[] = {
        {"一二三四五六七八九十", "一二三四五六七八...吧"},
        {"一二三四五六七八", "一二三四五六七八吧"},
        {"abcdefghijklmnop", "abcdefghijklmnop吧"},
        {"abcdefghijklmnopq", "abcdefgh...吧"},
        {std::nullopt, "吧"},
    };
    for (const auto& [name, title] : kCases)
        EXPECT_EQ(ForumScreen::titleForForumName(name), title) << name.value_or("(none)");
}

TEST_F(ZQCIMForumUserChatViewControllerTest, TheRightSideShowsItsIconsBesideTheForumsPage) {
    auto screen = openForum(4);
    ASSERT_TRUE(screen);
    // Neither icon: the navigation item's own text item.
    ASSERT_TRUE(screen->moreButton());
    EXPECT_EQ(rightView(*screen), screen->moreButton());
    EXPECT_EQ(screen->moreButton()->currentTitle(), ForumScreen::kMoreTitle);

    struct Case {
        const char* name;
        bool reminderOff;
        bool earpiece;
        double width;   // of the container
        double buttonX; // the 60 × 26 button's
    };
    // The icons keep their pictures' widths; 4 between the parts, the
    // earpiece half a reminder icon on from the reminder's right edge.
    const double reminder = ZQCSkinImage::imageForKey(ZQCIMChatNavigationItems::kReminderOffIcon)->size().width;
    const double ear = ZQCSkinImage::imageForKey(ZQCIMChatNavigationItems::kEarpieceIcon)->size().width;
    ASSERT_GT(reminder, 0);
    ASSERT_GT(ear, 0);
    // With both icons the earpiece is placed by its centre, half a reminder icon and 4 past the
    // reminder's right edge. For icons 18 wide that centre is 18 + 9 + 4 = 31, the earpiece ends
    // at 40 and the button starts at 44, ending at 104, which is the container's width.
    const Case cases[] = {
        {"reminder off", true, false, reminder + 60 + 4, reminder + 4},
        {"earpiece", false, true, ear + 60 + 4, ear + 4},
        {"both", true, true, reminder + 60 + ear + 8, reminder * 1.5 + 4 + ear / 2 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting says whether reminders are on, so the case's flag goes in inverted.
        ZQCIMSettings::sharedInstance()->setOfficalForumLetterId(kScreenForum, !c.reminderOff);
        ZQCIMSettings::sharedInstance()->setEarPhone(c.earpiece);
        // The same screen is used for all cases; laying it out again makes the bar take up the
        // changed settings.
        screen->layoutView();
        auto container = rightView(*screen);
        ASSERT_TRUE(container);
        EXPECT_EQ(container->frame(), ui::Rect(0, 9, c.width, 26));
        EXPECT_EQ(screen->moreButton()->superview(), container);
        EXPECT_EQ(screen->moreButton()->frame(), ui::Rect(c.buttonX, 0, 60, 26));
        EXPECT_EQ(container->subviews().size(), c.reminderOff && c.earpiece ? 3u : 2u);
    }
    // The last case left the shared earpiece setting on.
    ZQCIMSettings::sharedInstance()->setEarPhone(false);
    EXPECT_EQ(screen->navigationItem()->titleView() ? true : false, true);

    // "吧资料" opens the forum's page as a forum account's.
    screen->moreButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(details_.size(), 1u);
    // The chat type is not passed through: chat type 4 asks for page type 1, and the broadcast's
    // type 5 asks for 2.
    EXPECT_EQ(details_[0], std::make_tuple(std::string(kScreenForum), std::string("摄影"), 1));
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().text, "aio_side_2_sub");
}

TEST_F(ZQCIMForumUserChatViewControllerTest, ABroadcastIsReadOnlyAndOpensItsPageAsABroadcast) {
    auto screen = openForum(5);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->chatInfo()->chatType, 5);
    EXPECT_TRUE(screen->containerView()->isHidden());
    // With the input container hidden the table takes the whole view, leaving no empty strip at
    // the bottom.
    EXPECT_EQ(screen->tableView()->frame(), screen->view()->bounds());
    screen->moreButtonClick();
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(std::get<2>(details_[0]), 2);
}

TEST_F(ZQCIMForumUserChatViewControllerTest, LeavingMarksTheOfficialForumsVisited) {
    auto screen = openForum(4);
    ASSERT_TRUE(screen);
    // Cleared after opening, so the flag can only be true below if leaving set it.
    ZQCIMSettings::sharedInstance()->setClickOfficalForum(false);
    screen->popButtonClick(screen->view());
    settle();
    EXPECT_TRUE(ZQCIMSettings::sharedInstance()->isClickOfficalForum());
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(ZQCIMForumUserChatViewControllerTest, MessagesNeedTheAccountsMessageGroup) {
    // No official-forum group in the store: a typed message fails at once
    // and keeps its resend button, never left sending.
    auto screen = openForum(4);
    ASSERT_TRUE(screen);
    // "0" is the id the screen holds when it finds no group, not an empty string.
    EXPECT_EQ(screen->privateMsgGroupId(), "0");
    screen->sendPressed(nullptr, "你好");
    settle();
    auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list && !list->empty());
    EXPECT_EQ(list->back()->style, 1);
    EXPECT_EQ(list->back()->sendingStatus, ZQCIMMsgItem::kStatusFailed);

    // With the account's group in the store the screen takes its id.
    popToRoot();
    ZQCIMService::sharedInstance()->resetForTesting();
    ASSERT_TRUE(db_.insert(ZQCIMDB::kGroupList, zqtest::dict({{"gid", "930030"}, {"gtype", "30"}})));
    auto again = openForum(4);
    ASSERT_TRUE(again);
    // The row was stored before this screen opened, and the same id also serves as the name space
    // for uploads.
    EXPECT_EQ(again->privateMsgGroupId(), "930030");
    EXPECT_EQ(again->getUploadNameSpaceId(), "930030");
}

} // namespace
