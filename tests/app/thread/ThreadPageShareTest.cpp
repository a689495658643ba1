/*
 * Drives the sharing of a thread by touch, from the page's more menu to the chat that receives it.
 * The tests start from openSheet(), which loads the page and brings the share sheet up; from there
 * they cancel, copy the link, try outside apps or go on to the group picker and the share card. No
 * real chat screen opens: SetUp registers a handler for the chat command that stores the request
 * in chatsOpened_, and the tests read the result there. Animations run on the fixture's virtual
 * clock, so a tap that moves a screen is followed by an advance of time.
 */
#include "app/thread/ThreadScreenFixture.h"

#include "app/groups/GroupsTestSupport.h"

#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/models/ZQCUserGroupListModel.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/sharescreens/FMShareActionSheetView.h"
#include "app/sharescreens/FMShareUIComponent.h"
#include "app/sharescreens/ZQCForumShareCell.h"
#include "app/sharescreens/ZQCForumShareUIComponent.h"
#include "app/sharescreens/ZQCForumShareViewController.h"
#include "app/thread/ZQCMoreOptionsView.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCTableView.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPTextField.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sharing a thread from its page, finger by finger: the more menu's share,
// the share sheet, the group picker, the share card and the chat it goes to.
class ThreadPageShareTest : public zqtest::ThreadScreenFixture {
protected:
    void SetUp() override {
        zqtest::ThreadScreenFixture::SetUp();
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        // The sample forum exists once the base SetUp has run, so its first thread can't be picked
        // earlier.
        threadId_ = std::to_string(forum_->threadIds().front());
        // The chats a share opens: the chat screens record what they were
        // asked to open.
        auto chat = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCIMChatMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                // The handler captures this fixture, so it must not be called after the fixture is
                // gone. The base TearDown resets the message manager before that.
                chatsOpened_.push_back(message->dataConfig.objectAs<ZQCIMChatMessageDataConfig>());
                return nullptr;
            });
        chat->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(chat);
    }
    void TearDown() override {
        ui::Keyboard::resetForTesting();
        // The page is let go before the base TearDown drops the navigation stack and the window it
        // was shown in.
        screen_.reset();
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        zqtest::ThreadScreenFixture::TearDown();
    }

    // Brings up the sheet and leaves the page in screen_, which sheet(), target() and
    // firstFloorOnScreen() read without a null check. They may be called only after this has
    // succeeded.
    void openSheet() {
        screen_ = ZQCPBViewController::create();
        // A failed ASSERT leaves just the function it stands in. The wrapper stops this one too,
        // and the tests wrap openSheet() for the same reason.
        ASSERT_NO_FATAL_FAILURE(openThreadPage(screen_, threadId_));
        tap(*screen_->pbMoreButton());
        // Half a second of virtual time lets the menu come up before its share button is tapped.
        time_.advance(0.5);
        ASSERT_TRUE(screen_->pbMoreController()->isShown());
        tap(*screen_->pbMoreController()->moreOptionsView()->shareBtn());
        time_.advance(0.5);
        ASSERT_TRUE(sheet() && sheet()->isShown()) << "the share opens the share sheet";
    }

    std::shared_ptr<FMShareUIComponent> sheet() const { return screen_->pbMoreController()->component(); }
    // Finds a target by its tag, which is the share type. A reference has to be returned even when
    // no tag matches, so the failure is recorded and the cancel button stands in; the test then
    // carries on with that button.
    ui::Button& target(int32_t type) {
        for (const auto& button : sheet()->actionSheetView()->targetButtons()) {
            if (button->tag() == type)
                return *button;
        }
        ADD_FAILURE() << "no target " << type;
        return *sheet()->actionSheetView()->cancelButton();
    }

    // The floor the share names: the first one on screen.
    std::shared_ptr<ZQCPBCellItem> firstFloorOnScreen() {
        // Cells of other kinds and floor cells without an item are skipped. Null means that no
        // floor is visible, and the caller has to check for it.
        for (const auto& cell : screen_->pbTableView()->visibleCells()) {
            if (auto floor = std::dynamic_pointer_cast<ZQCPBCell>(cell); floor && floor->iPbCellItem())
                return floor->iPbCellItem();
        }
        return nullptr;
    }

    std::string threadId_;
    std::shared_ptr<ZQCPBViewController> screen_;
    // A new fixture is built for each test, so the list starts empty and its size counts the chats
    // opened by that test alone.
    std::vector<std::shared_ptr<ZQCIMChatMessageDataConfig>> chatsOpened_;
};

TEST_F(ThreadPageShareTest, TheMenusShareSlidesTheSheetUpWithEveryTargetTheCopyButtonAndCancel) {
    ASSERT_NO_FATAL_FAILURE(openSheet());
    const auto& panel = *sheet()->actionSheetView();
    // For a thread with the id 12 the link would be the forum's web address followed by "p/12".
    EXPECT_EQ(sheet()->linkUrl(), ZQCWebConfig::forumWebUrl() + "p/" + threadId_);
    EXPECT_EQ(panel.frame().maxY(), window_->bounds().height()) << "at the bottom of the window";
    EXPECT_EQ(panel.frame().height(), 348);
    std::vector<long> tags;
    for (const auto& button : panel.targetButtons())
        tags.push_back(button->tag());
    // The whole list is compared, so a missing, extra or reordered target fails here.
    EXPECT_EQ(tags, (std::vector<long>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(panel.extraButton()->titleForState(ui::ControlState::Normal), "复制贴子地址");

    // Cancel lowers it below the window.
    tap(*panel.cancelButton());
    time_.advance(0.5);
    EXPECT_FALSE(sheet()->isShown());
    // The panel's top edge has to be at or past the window's bottom edge, so that no strip of it
    // stays visible.
    EXPECT_GE(panel.frame().minY(), window_->bounds().height());
}

TEST_F(ThreadPageShareTest, CopyPutsTheThreadsLinkOnThePasteboardAndClosesTheSheet) {
    ASSERT_NO_FATAL_FAILURE(openSheet());
    // Replaces whatever the shared pasteboard held, so the link found below must come from this
    // tap.
    ui::Pasteboard::general().setString("");
    tap(*sheet()->actionSheetView()->extraButton());
    EXPECT_EQ(ui::Pasteboard::general().string(), ZQCWebConfig::forumWebUrl() + "p/" + threadId_);
    EXPECT_EQ(ZQCProgressHUD::current().text, "复制成功");
    EXPECT_FALSE(sheet()->isShown());
}

TEST_F(ThreadPageShareTest, AnOutsideAppThatIsNotThereSaysSoAndTheSheetStays) {
    ASSERT_NO_FATAL_FAILURE(openSheet());
    // Types 2 and 3 both answer with the WeChat text and type 5 with the QQ text. One sheet serves
    // the three taps, which works because a refused share leaves it open.
    for (int32_t type : {2, 3, 5}) {
        SCOPED_TRACE(type);
        tap(target(type));
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->title(), "提示");
        EXPECT_TRUE(alerts.front()->message().ends_with(type == 5 ? "没有安装QQ" : "没有安装微信"))
            << alerts.front()->message();
        // Removes the alert, so that the next type again finds exactly one and its tap isn't
        // blocked.
        ui::AlertViewBase::resetForTesting();
        EXPECT_TRUE(sheet()->isShown());
    }
}

// Follows one record through the screens: the sheet fills it with the thread and floor, the picker
// adds the chosen group, and the card's send button turns it into a chat request. The groups are
// stored before the sheet opens, because the picker lists what is in the store.
TEST_F(ThreadPageShareTest, SharingToAGroupGoesThroughThePickerAndTheCardIntoThatGroupsChat) {
    // The user's groups as the group list last stored them.
    ZQCUserGroupListModel::create(std::string(kManagerUid))
        ->storeUserGroupListWithIDL(zqtest::groupList({"501", "502"}, false));
    ASSERT_NO_FATAL_FAILURE(openSheet());
    // Taken while the thread page is still on screen, since the picker is pushed over it before
    // the record can be compared.
    const auto floor = firstFloorOnScreen();
    ASSERT_TRUE(floor);

    tap(target(1));
    time_.advance(1);
    auto picker = std::dynamic_pointer_cast<ZQCForumShareViewController>(navigation_->topViewController());
    ASSERT_TRUE(picker) << "the group picker is pushed";
    EXPECT_FALSE(sheet()->isShown());
    auto title = std::dynamic_pointer_cast<ui::Button>(picker->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleForState(ui::ControlState::Normal), "分享到群组");
    // The local picker pointer keeps the controller alive after it leaves the stack, so the record
    // can still be read when the card's title is checked.
    const auto& record = picker->shareContent();
    EXPECT_EQ(record.theType, 1);
    EXPECT_EQ(record.themeID, threadId_);
    EXPECT_EQ(record.postID, floor->iPostID.value_or(""));
    EXPECT_EQ(record.themeTitle, screen_->pbModel()->pbListItem()->postTitle.value_or(""));

    // Lays the list out first, so that cellForRow has a cell to return and the tap a frame to aim
    // at.
    window_->layoutIfNeeded();
    auto& list = *picker->tableView();
    ASSERT_EQ(list.numberOfRows(0), 2) << "the stored groups show";
    // Row 1 is the second stored group, "502", which is why the chat opened at the end is expected
    // to have that id and the name "群502".
    auto row = std::dynamic_pointer_cast<ZQCForumShareCell>(list.cellForRow(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    tap(*row);
    time_.advance(1);
    EXPECT_EQ(navigation_->topViewController(), screen_) << "the picker leaves";
    auto card = screen_->forumShareUIComponent();
    ASSERT_TRUE(card && card->isShown()) << "the page shows the share card";
    EXPECT_EQ(card->themeTitleLabel()->text(), record.themeTitle);
    EXPECT_EQ(card->sendButton()->titleForState(ui::ControlState::Normal), "分享");

    // The field is tapped first, so that it has the keyboard when the text is typed.
    tap(*card->shareTextField());
    time_.advance(1);
    ui::Keyboard::shared().type(" 来看看 ");
    tap(*card->sendButton());
    ASSERT_EQ(chatsOpened_.size(), 1u) << "the share goes to the group's chat";
    EXPECT_EQ(chatsOpened_[0]->chatMsgType, 1) << "a group chat";
    EXPECT_EQ(chatsOpened_[0]->chatObjId, "502");
    EXPECT_EQ(chatsOpened_[0]->chatObjName, "群502");
    EXPECT_EQ(chatsOpened_[0]->enterIMChatType, -1);
    EXPECT_FALSE(screen_->forumShareUIComponent()) << "the card is released";
}

TEST_F(ThreadPageShareTest, CancelOnTheCardSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(openSheet());
    // The card is shown from a record made by hand, without the picker, so this test depends on
    // the card's cancel button alone.
    ZQCForumShareContent record;
    record.theType = 1;
    record.groupID = "501";
    record.themeTitle = "标题";
    screen_->showForumShareView(record);
    auto card = screen_->forumShareUIComponent();
    ASSERT_TRUE(card && card->isShown());
    tap(*card->cancleButton());
    EXPECT_TRUE(chatsOpened_.empty());
    EXPECT_FALSE(screen_->forumShareUIComponent());
}

} // namespace
