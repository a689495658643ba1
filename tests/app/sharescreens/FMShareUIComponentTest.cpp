/*
 * Opens the share sheet over a recording host and checks its layout, tap routing, logged events
 * and closing. openSheet() wires a sheet to host_ as delegate and lets virtual time run, target()
 * finds a button by its share type, and statEvents() reads back what the statistics service
 * recorded. The expected results are read from the host's recorders, the navigation stack, the
 * pasteboard and the sheet itself, so a test must set the host's content or record before the tap
 * that asks for it.
 */
#include "app/sharescreens/FMShareUIComponent.h"

#include "app/sharescreens/ShareTestHost.h"

#include "app/share/FMSocialFactory.h"
#include "app/sharescreens/FMShareActionSheetView.h"
#include "app/sharescreens/ZQCForumShareViewController.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class FMShareUIComponentTest : public sharetest::ShareScreenTest {
protected:
    void SetUp() override {
        ShareScreenTest::SetUp();
        // The factory and the statistics service are process-wide singletons. Without these
        // resets, records left by an earlier test would turn up in statEvents().
        FMSocialFactory::getInstance().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    std::shared_ptr<FMShareUIComponent> openSheet(int32_t source) {
        auto sheet = FMShareUIComponent::create(host_->view(), host_, "https://www.example.com/p/1", source);
        sheet->setDelegate(std::static_pointer_cast<FMShareUIComponentDelegate>(host_));
        sheet->show();
        // Time here is virtual, so the opening has to be played out by hand before a test reads
        // frames or taps a button.
        time_.advance(0.5);
        return sheet;
    }

    // The tag of a grid button is its share type, so a test names a target by type and not by
    // position. The reference belongs to the sheet and must not outlive it.
    static ui::Button& target(FMShareUIComponent& sheet, long type) {
        for (const auto& button : sheet.actionSheetView()->targetButtons()) {
            if (button->tag() == type)
                return *button;
        }
        // A reference cannot report "not found", so a missing target ends the test with an
        // exception.
        throw std::runtime_error("no such target");
    }

    std::vector<std::string> statEvents() const {
        std::vector<std::string> keys;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            keys.push_back(record.text);
        return keys;
    }
};

TEST_F(FMShareUIComponentTest, EachSourceShowsItsTargetsExtraButtonAndHeight) {
    // One source and the sheet it must produce; an empty extra means that no extra button may
    // exist.
    struct Case {
        int32_t source;
        std::vector<long> targets;
        std::optional<std::string> extra;
        double height;
        // Rows of the target grid.
        size_t rows;
    };
    // Five targets need two rows while four fit in one. Source 0 has two rows and an extra button
    // at 348, source 3 drops the button at 298, and source 2 has the button but one row at 248.
    // Source 9 is 348 high without a button, so height does not follow from rows and button alone.
    const Case kCases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6}, "复制贴子地址", 348, 2}, {1, {2, 3, 4, 5, 6}, std::nullopt, 298, 2},
        {2, {2, 3, 4, 6}, "保存游戏结果到相册", 248, 1},    {3, {0, 1, 2, 3, 4, 5, 6}, std::nullopt, 298, 2},
        {7, {0, 1, 2, 3, 4, 5, 6}, "复制贴子地址", 348, 2}, {9, {0, 1, 2, 3, 4, 5, 6}, std::nullopt, 348, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.source);
        auto sheet = openSheet(c.source);
        const auto& panel = *sheet->actionSheetView();
        std::vector<long> tags;
        std::set<double> rowTops;
        for (const auto& button : panel.targetButtons()) {
            tags.push_back(button->tag());
            // Buttons of one row share a top edge, so the number of distinct tops in the set is
            // the number of rows.
            rowTops.insert(button->frame().minY());
        }
        EXPECT_EQ(tags, c.targets);
        EXPECT_EQ(rowTops.size(), c.rows);
        EXPECT_EQ(panel.extraButton() ? panel.extraButton()->titleForState(ui::ControlState::Normal) : std::nullopt,
                  c.extra);
        EXPECT_EQ(panel.frame().height(), c.height);
        // The panel must end exactly at the window's bottom edge once it has opened.
        EXPECT_EQ(panel.frame().maxY(), window_->bounds().height());
        EXPECT_LE(panel.cancelButton()->frame().maxY(), c.height) << "cancel inside the panel";
    }
}

TEST_F(FMShareUIComponentTest, ATargetTapLogsItsEventAndTheInAppTypesOpenTheirPickers) {
    // The in-app types need a card. With no record the host returns nullopt and no picker opens,
    // as the next test shows.
    host_->record = ZQCForumShareContent{};
    host_->record->themeID = "1";
    auto sheet = openSheet(0);
    tap(target(*sheet, 1));
    time_.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCForumShareViewController>(navigation_->topViewController()))
        << "groups: the group picker";
    EXPECT_FALSE(sheet->isShown());
    // Takes the picker off without animation, so the same sheet can be shown again over the host.
    navigation_->popViewController(false);
    time_.runUntilIdle();

    sheet->show();
    time_.advance(0.5);
    tap(target(*sheet, 0));
    ASSERT_TRUE(host_->holder) << "friends: the friend picker's holder, handed to the host";
    // The host copies its record and writes the tapped type into it, so 0 here proves that the
    // friend target asked for the card.
    EXPECT_EQ(host_->holder->shareContent().theType, 0);
    // Checked before the two micro-blog taps below, which could add further requests to the list.
    EXPECT_EQ(host_->asked, (std::vector<int32_t>{1, 0}));

    // The other micro-blog logs no event; the zone logs "pb_share_txw".
    sheet->show();
    time_.advance(0.5);
    tap(target(*sheet, 6));
    sheet->show();
    time_.advance(0.5);
    tap(target(*sheet, 4));
    // Four taps give three keys, in tap order, so one of the last two taps adds none.
    EXPECT_EQ(statEvents(), (std::vector<std::string>{"pb_share_zqg", "pb_share_zqf", "pb_share_sina"}));
    EXPECT_TRUE(sheet->isShown()) << "a micro-blog not logged in keeps the sheet while its login runs";
}

TEST_F(FMShareUIComponentTest, WithoutAnInAppCardNothingOpensButTheSheetCloses) {
    // host_->record is left empty, so the host has no card to give for the group target.
    auto sheet = openSheet(0);
    tap(target(*sheet, 1));
    time_.advance(1);
    EXPECT_EQ(navigation_->topViewController(), host_);
    EXPECT_FALSE(sheet->isShown());
}

TEST_F(FMShareUIComponentTest, CopyAsksForTheCopyTypeButPastesTheLinkGivenAtCreation) {
    // The host's link differs from the one openSheet() passes to create(), so the pasted text
    // shows which of the two was used.
    host_->content.linkUrl = "https://www.example.com/other";
    auto sheet = openSheet(0);
    tap(*sheet->actionSheetView()->extraButton());
    // 8 is not the tag of any grid button in the table above; it reaches the host through the
    // extra button.
    EXPECT_EQ(host_->asked, (std::vector<int32_t>{8}));
    EXPECT_EQ(ui::Pasteboard::general().string(), "https://www.example.com/p/1");
    EXPECT_EQ(host_->log, (std::vector<std::string>{"cancelShare"}));
    EXPECT_FALSE(sheet->isShown());
}

TEST_F(FMShareUIComponentTest, ATapOnTheLayerAboveThePanelClosesTheSheetAndTellsTheHost) {
    auto sheet = openSheet(0);
    // The panel for source 0 is 348 high in a 1024 high window, so it starts at 676 and a tap at y
    // 100 lands well above it.
    touches_.tap(window_->convertPointToScreen({384, 100}));
    time_.runUntilIdle();
    EXPECT_FALSE(sheet->isShown());
    EXPECT_EQ(host_->log, (std::vector<std::string>{"cancelShare"}));
    // The host may open it again.
    sheet->show();
    time_.advance(0.5);
    EXPECT_TRUE(sheet->isShown());
    // The second opening must bring the panel back to its full position, not just set the shown
    // flag.
    EXPECT_EQ(sheet->actionSheetView()->frame().maxY(), window_->bounds().height());
}

} // namespace
