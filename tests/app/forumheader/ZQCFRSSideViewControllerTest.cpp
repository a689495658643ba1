/*
 * Exercises a forum's side panel: its rows, unread counts, unfollow button and opening and
 * closing. openPanel() hangs the panel under the top page with a recording delegate; tests then
 * set flags, post notifications or call handlers directly and read the outcome from the data
 * source, the button or the delegate. Flags on the panel are followed by updateDataSource() before
 * the rows are read. Notifications travel through the shared centre, so the panel has to pick out
 * those about its own forum id. Time is moved by hand through time_.
 */
#include "app/forumheader/ZQCFRSSideViewController.h"

#include "app/forumheader/ZQCFRSSideCell.h"
#include "app/forumheader/ZQCFRSSideDataSource.h"
#include "app/forumheader/ZQCFRSSideRemindCell.h"
#include "app/forumheader/ZQCFRSSideRemindItem.h"
#include "app/forumheader/ZQCFRSSideViewControllerDelegate.h"

#include "app/database/NoticeConfig.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCBadgeView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "section: title/type title/type ..." per section.
std::vector<std::string> sideRows(const ZQCTableViewDataSource& dataSource) {
    // Turns each section into one line of text, so a whole panel can be compared at once and a
    // mismatch prints readably.
    std::vector<std::string> rows;
    for (const auto& section : dataSource.sections()) {
        std::string line = section->headerTitle.value_or("") + ":";
        for (const auto& row : section->items()) {
            auto item = std::dynamic_pointer_cast<ZQCFRSSideItem>(row);
            // A row of another type is written as "?" and fails the comparison without being
            // dereferenced.
            line += " " + (item ? item->itemTitle.value_or("") + "/" + std::to_string(item->sideType) : "?");
        }
        rows.push_back(line);
    }
    return rows;
}

// Records calls in order, so tests can check both which events arrived and their sequence.
class SideDelegate : public ZQCFRSSideViewControllerDelegate {
public:
    void sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& item) override { clicked.push_back(item->sideType); }
    void sideBarIsShow(bool shown) override { shows.push_back(shown); }
    std::vector<int64_t> clicked;
    std::vector<bool> shows;
};

class ZQCFRSSideViewControllerTest : public zqtest::ScreenTest {
protected:
    // The message manager is shared by the process. It is reset before and after each test so that
    // unread counts neither come in from earlier tests nor leak into later ones.
    ZQCFRSSideViewControllerTest() { ZQCNewMessageManager::resetForTesting(); }
    ~ZQCFRSSideViewControllerTest() override { ZQCNewMessageManager::resetForTesting(); }

    // Delegate, id and name are set before the view is first asked for, and the queued work is
    // then run, so callers get a panel that is ready.
    std::shared_ptr<ZQCFRSSideViewController> openPanel() {
        auto panel = ZQCFRSSideViewController::create(1, 262);
        panel->setDelegate(delegate_);
        panel->setForumId("81570");
        panel->setForumName("天气");
        navigation_->topViewController()->view()->addSubview(panel->view());
        time_.runUntilIdle();
        return panel;
    }

    std::shared_ptr<SideDelegate> delegate_ = std::make_shared<SideDelegate>();
};

TEST_F(ZQCFRSSideViewControllerTest, RowsFollowTheManagerFlag) {
    const std::vector<std::string> reader{"内容: 精品区/0 浏览历史/1 吧资料/2", "提醒: 消息/3 通知/4",
                                          "设置: 夜间模式/7 摘要模式/6 添加本吧至桌面/5"};
    // Managers get the reader's rows plus one at the end of the last section, so only that line
    // differs.
    auto manager = reader;
    manager.back() += " 吧务中心/8";
    auto panel = openPanel();
    EXPECT_EQ(sideRows(*panel->dataSource()), reader);
    panel->setIsForumManager(true);
    panel->updateDataSource();
    EXPECT_EQ(sideRows(*panel->dataSource()), manager);
    // Going back to a reader must take the extra row away again.
    panel->setIsForumManager(false);
    panel->updateDataSource();
    EXPECT_EQ(sideRows(*panel->dataSource()), reader);
}

TEST_F(ZQCFRSSideViewControllerTest, EveryRowButNightModeGoesToTheDelegate) {
    auto panel = openPanel();
    panel->setIsForumManager(true);
    panel->updateDataSource();
    // Each row is selected with the same index path, so the outcome depends on the row object
    // alone.
    for (const auto& section : panel->dataSource()->sections())
        for (const auto& row : section->items())
            panel->didSelectObject(row, ui::IndexPath(0, 0));
    // Nine rows are selected and eight reported: type 7, night mode, is absent. 6 comes before 5
    // because that is their order on the panel.
    EXPECT_EQ(delegate_->clicked, (std::vector<int64_t>{0, 1, 2, 3, 4, 6, 5, 8}));
}

TEST_F(ZQCFRSSideViewControllerTest, CountsAndTheAbstractModeFillTheirRows) {
    // A reference to the shared settings' own pointer, so a config created here is the one the
    // settings hold.
    auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    if (!notice)
        notice = std::make_shared<NoticeConfig>();
    auto panel = openPanel();
    const auto dataSource = panel->dataSource();
    struct Mode {
        int32_t status;
        std::optional<std::string> subtitle;
    };
    // 0, 1 and 2 each have a text; 5 is outside that range and must leave the subtitle unset, not
    // keep the one from mode 2.
    for (const Mode& mode : {Mode{0, "总开启"}, Mode{1, "仅wifi下开启"}, Mode{2, "不开启"}, Mode{5, std::nullopt}}) {
        notice->abstractOnStatus = mode.status;
        // Changing the status alone is not relied on; the notification is posted, and the row is
        // read straight after it.
        base::NotificationCenter::defaultCenter().post("kZQCSwitchAbstractNotice");
        EXPECT_EQ(dataSource->abstractItem()->itemSubtitle1, mode.subtitle) << mode.status;
    }

    EXPECT_EQ(dataSource->messageItem()->unreadCount, 0);
    EXPECT_EQ(dataSource->notifyItem()->unreadCount, 0);
    // Posts the new-message notification itself.
    ZQCNewMessageManager::getInstance()->updateChatNumNotice(150, 20, 0, 0, 0, 0);
    // The second number is taken off the first: 150 - 20 = 130. Below, 5 - 20 would be -15, and
    // the row shows 0.
    EXPECT_EQ(dataSource->messageItem()->unreadCount, 130);
    ZQCNewMessageManager::getInstance()->updateChatNumNotice(5, 20, 0, 0, 0, 0);
    EXPECT_EQ(dataSource->messageItem()->unreadCount, 0) << "more news than chats counts as none";

    auto table = ui::TableView::create({0, 0, 262, 400});
    EXPECT_EQ(&dataSource->cellClassForObject(*table, dataSource->notifyItem().get()),
              &ZQCFRSSideRemindCell::cellClass());
    EXPECT_EQ(&dataSource->cellClassForObject(*table, dataSource->abstractItem().get()), &ZQCFRSSideCell::cellClass());
    auto cell = std::static_pointer_cast<ZQCFRSSideRemindCell>(
        ZQCFRSSideRemindCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "r")));
    // Set by hand because the update before has brought the count down to 0.
    dataSource->messageItem()->unreadCount = 130;
    cell->setObject(dataSource->messageItem());
    EXPECT_FALSE(cell->badgeView()->isHidden());
    // The badge keeps the true number, 130; "99+" is held separately as its replacement text.
    EXPECT_EQ(cell->badgeView()->badge(), 130);
    EXPECT_EQ(cell->badgeView()->maxReplaceString(), "99+");
    dataSource->messageItem()->unreadCount = 0;
    // The same cell is filled again, so the badge it showed for 130 has to be hidden, as happens
    // when a table reuses cells.
    cell->setObject(dataSource->messageItem());
    EXPECT_TRUE(cell->badgeView()->isHidden()) << "no badge at 0";
}

TEST_F(ZQCFRSSideViewControllerTest, TheUnfollowButtonFollowsThisForumsLikeState) {
    auto panel = openPanel();
    const auto& button = panel->unlikeButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isHidden());
    panel->resetUnlikeButtonPosition(true);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(panel->tableView()->contentInset().bottom, ZQCFRSSideViewController::kUnlikeInset);
    // The button sits right below the rows, and the bottom inset checked above makes room to
    // scroll to it.
    EXPECT_EQ(button->frame().origin.y, panel->tableView()->contentSize().height);

    auto& center = base::NotificationCenter::defaultCenter();
    // The forum id travels as a string here; further down a whole forum item is posted as well,
    // and the panel must read both forms.
    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification, std::make_shared<std::string>("81570"));
    EXPECT_TRUE(button->isHidden());
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, std::make_shared<std::string>("999"));
    EXPECT_TRUE(button->isHidden()) << "following another forum leaves this one's button alone";
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumId = "999";
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, liked);
    EXPECT_TRUE(button->isHidden());
    liked->forumId = "81570";
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, liked);
    EXPECT_FALSE(button->isHidden());
    panel->resetUnlikeButtonPosition(false);
    EXPECT_TRUE(button->isHidden());
    // The button was hidden by the direct call above, so its return shows that the plain id string
    // works for this forum too.
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, std::make_shared<std::string>("81570"));
    EXPECT_FALSE(button->isHidden());
}

TEST_F(ZQCFRSSideViewControllerTest, AnUnfollowThatCannotGoLeavesNoSpinner) {
    auto panel = openPanel();
    panel->unlikeForum();
    // The panel's own question is closed with "否": the test answers the one
    // below, and no alert outlives the test.
    const auto shown = ui::AlertView::visibleAlerts();
    // Exactly one question may be open; it is closed with index 0 and without animation.
    ASSERT_EQ(shown.size(), 1u);
    shown[0]->dismissWithClickedButtonIndex(0, false);
    auto alert = ui::AlertView::create("取消关注“天气吧”?", "", {}, "否", {"是"});
    panel->alertViewClickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden) << "否 does nothing";
    // Nobody is logged in: the follow model has no token and sends nothing.
    panel->alertViewClickedButtonAtIndex(*alert, 1);
    // The spinner is already gone when the handler returns: with nothing sent, no answer would
    // come to take it down.
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_EQ(ZQCProgressHUD::current().text, "取消关注失败, 请稍候再试!");
    // The toast is shared state, so it is cleared for the next test.
    ZQCProgressHUD::dismiss();
}

TEST_F(ZQCFRSSideViewControllerTest, OpeningAndClosingAreReported) {
    auto panel = openPanel();
    // One method both opens and closes. The clock is moved on after each call so that the change
    // is finished and reported before the next one starts.
    panel->showHideSidebar();
    time_.advance(1);
    panel->showHideSidebar();
    time_.advance(1);
    EXPECT_EQ(delegate_->shows, (std::vector<bool>{true, false}));
}

} // namespace
