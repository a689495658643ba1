/*
 * Checks the night mode row, the settings row and the bottom bar of the forum side bar as separate
 * views. The skin and the unread counts live in shared managers, so tests change them there or
 * through a control and then look at the views. Skin changes and downloads are finished by running
 * the test clock until idle. Download states are also imitated by posting the resource manager's
 * progress notification, with no real download behind it.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forumheader/ZQCFrsNightCell.h"
#include "app/forumheader/ZQCFrsSettingCell.h"
#include "app/forumheader/ZQCFrsSideBarBottomView.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResManager.h"
#include "app/cells/ZQCBaseCell.h"
#include "app/widgets/ZQC7StyleSwitch.h"
#include "app/widgets/ZQCBadgeView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsSideRowsTest : public zqtest::CellTest {
protected:
    // The unread counts sit in a shared instance, so counts set by one test would otherwise give a
    // badge to bars made in a later one.
    ~FrsSideRowsTest() override { ZQCNewMessageManager::resetForTesting(); }

    static std::shared_ptr<ZQCFrsNightCell> nightRow() {
        return std::static_pointer_cast<ZQCFrsNightCell>(
            ZQCFrsNightCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "n")));
    }
    // Reaches every row listening at that moment. The status and progress travel in the
    // notification's dictionary and the object is null, so rows must not rely on a sender.
    static void postProgress(int64_t status, double progress) {
        base::NotificationCenter::defaultCenter().post(
            ZQCResManager::kDownloadProgressNotification, nullptr,
            base::Dictionary::create({{"resDownloadStatus", status}, {"progress", progress}}));
    }
    static bool inNight() { return ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kNightBundleName; }
};

TEST_F(FrsSideRowsTest, TheNightSwitchChangesTheSkinAndFollowsChangesMadeElsewhere) {
    auto row = nightRow();
    EXPECT_FALSE(row->switchBtn()->isHidden()) << "the night pictures ship with the application";
    EXPECT_TRUE(row->downloadButton()->isHidden());
    EXPECT_TRUE(row->progressView()->isHidden());
    EXPECT_FALSE(row->switchBtn()->isOn());
    EXPECT_EQ(row->tableViewCellSeparatorLocation(), 4u);

    // The handler is called without moving the switch first, so the switch turning on below comes
    // from the skin change and not from a touch.
    row->switchBtnPressed();
    time_.runUntilIdle();
    EXPECT_TRUE(inNight());
    EXPECT_TRUE(row->switchBtn()->isOn());

    // Another screen turns the day skin back on.
    ZQCResManager::sharedInstance()->changeStyle(ZQCResManager::kDefaultBundleName, nullptr);
    time_.runUntilIdle();
    EXPECT_FALSE(row->switchBtn()->isOn());

    // The controls keep their right edge at 246 in a laid-out row.
    row->setFrame({0, 0, 262, 45});
    row->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(row->switchBtn()->frame().maxX(), 246);
    EXPECT_DOUBLE_EQ(row->downloadButton()->frame().maxX(), 246);
}

TEST_F(FrsSideRowsTest, ADownloadShowsItsProgressAndEndsOnTheSwitchOrTheButton) {
    struct Case {
        const char* name;
        int64_t endStatus;
        bool switchShown;
    };
    // Status 4 stands for an ending other than finished. The row then offers the download button
    // again, while finished offers the switch.
    for (const auto& c : {Case{"finished", ZQCResManager::kDownloadFinished, true}, Case{"failed", 4, false}}) {
        SCOPED_TRACE(c.name);
        // A new row for each case keeps the controls left by the first ending out of the second.
        auto row = nightRow();
        postProgress(ZQCResManager::kDownloading, 0.5);
        EXPECT_FALSE(row->progressView()->isHidden());
        EXPECT_DOUBLE_EQ(row->progressView()->progress(), 0.5);
        EXPECT_TRUE(row->switchBtn()->isHidden());
        EXPECT_TRUE(row->downloadButton()->isHidden());
        postProgress(c.endStatus, 1);
        EXPECT_TRUE(row->progressView()->isHidden());
        // The closing notification says progress 1, yet the hidden bar goes back to 0, so the next
        // download doesn't begin with a full bar.
        EXPECT_DOUBLE_EQ(row->progressView()->progress(), 0);
        // The pair of checks makes sure that exactly one of the two controls is left visible.
        EXPECT_EQ(!row->switchBtn()->isHidden(), c.switchShown);
        EXPECT_EQ(row->downloadButton()->isHidden(), c.switchShown);
    }
    // The download button's own request ends as finished.
    auto row = nightRow();
    row->downloadButtonPressed();
    time_.runUntilIdle();
    EXPECT_FALSE(row->switchBtn()->isHidden());
    EXPECT_TRUE(row->progressView()->isHidden());
}

TEST_F(FrsSideRowsTest, TheSettingRowHasItsFixedDarkLayout) {
    auto row = std::static_pointer_cast<ZQCFrsSettingCell>(
        ZQCFrsSettingCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Subtitle, "s")));
    EXPECT_EQ(row->titleLabel()->frame(), ui::Rect(20, 0, 120, 49));
    // The label is centred in the 49 points of the title: 14 above, 21 for itself and 14 below.
    // Its right edge is at 177 + 83 = 260.
    EXPECT_EQ(row->detailLabel()->frame(), ui::Rect(177, 14, 83, 21));
    EXPECT_EQ(row->detailLabel()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_TRUE(row->messageLabel()->isHidden());
    // Starting at 48, the line lies in the last of the title's 49 points.
    EXPECT_DOUBLE_EQ(row->bottomLine()->frame().y(), 48);
    EXPECT_TRUE(row->contentView()->backgroundColor() == ui::Color::hex(0x1D1F22));
}

TEST_F(FrsSideRowsTest, TheBottomBarCountsUnreadOnceAndItsNightButtonSwitchesTheSkin) {
    // The counts must be in the manager before the bar is created, as the badge is checked
    // straight after creation.
    ZQCNewMessageManager::getInstance()->updateChatNumNotice(150, 20, 0, 0, 0, 0);
    auto bar = ZQCFrsSideBarBottomView::create({0, 0, 275, 80});
    EXPECT_FALSE(bar->badgeView()->isHidden());
    // Of the 150 and 20 passed in, the badge counts 150 - 20 = 130; adding them would give 170.
    // The badge keeps the full number and holds "99+" separately as its replacement text.
    EXPECT_EQ(bar->badgeView()->badge(), 130);
    EXPECT_EQ(bar->badgeView()->maxReplaceString(), "99+");
    EXPECT_EQ(bar->messageLabel()->text(), "我的消息");
    EXPECT_EQ(bar->desktopLabel()->text(), "添加到桌面");
    EXPECT_EQ(bar->nightModeLabel()->text(), "夜间模式");

    int messages = 0;
    int desktop = 0;
    bar->messageBlock = [&] {
        ++messages;
    };
    bar->desktopBlock = [&] {
        ++desktop;
    };
    // The bar has to be in the window before the taps, because a button's centre is converted to
    // window coordinates and the touch finds its target there.
    show(bar);
    touches_.tap(bar->messageButton()->convertPointToView(bar->messageButton()->bounds().center(), nullptr));
    touches_.tap(bar->desktopButton()->convertPointToView(bar->desktopButton()->bounds().center(), nullptr));
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(desktop, 1);

    bar->nightModeButtonPressed();
    time_.runUntilIdle();
    EXPECT_TRUE(inNight());
    // The label names the mode that the next press would bring, so it reads day mode while the
    // night skin is on.
    EXPECT_EQ(bar->nightModeLabel()->text(), "日间模式");
    bar->nightModeButtonPressed();
    time_.runUntilIdle();
    EXPECT_FALSE(inNight());
    EXPECT_EQ(bar->nightModeLabel()->text(), "夜间模式");

    // Without unread messages there is no badge.
    ZQCNewMessageManager::resetForTesting();
    // The bar made earlier isn't asked; a new one is created after the reset and must start with
    // its badge hidden.
    EXPECT_TRUE(ZQCFrsSideBarBottomView::create({0, 0, 275, 80})->badgeView()->isHidden());
}

} // namespace
