/*
 * Drives alerts and action sheets through their whole life on a fake clock and compares the
 * delegate calls with an exact list of strings. One recorder serves as delegate for both kinds, so
 * the same wording describes either. Buttons are pressed by index or by a real touch, and the
 * closing call arrives only once the clock has moved past the dismissal. Shown alerts sit in a
 * list shared by all tests, which the fixture therefore clears.
 */
#include "support/UiTestFixture.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::ActionSheet;
using ui::AlertView;

namespace {

// Writes down each call as "clicked 1", "will 1", "did 1", "cancel".
class Recorder : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView&, long index) override { log("clicked", index); }
    void alertViewWillDismissWithButtonIndex(AlertView&, long index) override { log("will", index); }
    void alertViewDidDismissWithButtonIndex(AlertView&, long index) override { log("did", index); }
    void alertViewCancel(AlertView&) override { calls.push_back("cancel"); }
    void actionSheetClickedButtonAtIndex(ActionSheet&, long index) override { log("clicked", index); }
    void actionSheetWillDismissWithButtonIndex(ActionSheet&, long index) override { log("will", index); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet&, long index) override { log("did", index); }

    // Holds the calls in arrival order, so comparing the whole vector checks order, indexes and
    // the absence of extra calls at once.
    std::vector<std::string> calls;

private:
    void log(const char* what, long index) { calls.push_back(std::string(what) + " " + std::to_string(index)); }
};

class AlertViewTest : public zqtest::UiTest {
protected:
    // Runs before the recorder and the base fixture are destroyed, so an alert a test left open is
    // cleared while both still exist.
    ~AlertViewTest() override { ui::AlertViewBase::resetForTesting(); }

    // Gives the cancel button index 0 and the other button index 1, the numbering the tests below
    // rely on.
    std::shared_ptr<AlertView> confirmAlert() {
        return AlertView::create("删除", "确定删除这条回复吗？", recorder_, "取消", {"确定"});
    }

    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(AlertViewTest, TapReachesTheDelegateInThePlatformsOrder) {
    auto alert = confirmAlert();
    alert->setTag(7);
    ASSERT_EQ(alert->cancelButtonIndex(), 0);
    ASSERT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->show();
    ASSERT_EQ(AlertView::visibleAlerts(), std::vector{alert});
    auto window = alert->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowLevel(), ui::Window::LevelAlert);
    EXPECT_TRUE(window->isKeyWindow());

    // Click and will-dismiss arrive during the tap itself, and the alert leaves the visible list
    // at once. Only did-dismiss waits for the clock.
    alert->tapButton(1);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"clicked 1", "will 1"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_FALSE(alert->isVisible());
    // The window below takes the keyboard back.
    EXPECT_TRUE(window_->isKeyWindow());
    time_.advance(ui::AlertViewBase::kDismissDuration);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"clicked 1", "will 1", "did 1"}));
    EXPECT_EQ(alert->tag(), 7);
}

// The fixture's pointer is the only lasting owner of the recorder, so a failed lock after the
// reset proves that the alert keeps no strong reference to its delegate.
TEST_F(AlertViewTest, GoneDelegateHearsNothingAndTheAlertStillCloses) {
    auto alert = confirmAlert();
    alert->show();
    std::weak_ptr<Recorder> watch = recorder_;
    recorder_.reset();
    EXPECT_EQ(watch.lock(), nullptr);
    alert->tapButton(1);
    time_.advance(1);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, OnlyShownAlertsAndRealButtonsTakeTaps) {
    struct Case {
        const char* name;
        bool show;
        long index;
    };
    // With two buttons the valid indexes are 0 and 1, so 2 is the first one past the end. The
    // unshown alert gets a valid index, so only its not being shown can stop the tap.
    const Case kCases[] = {{"not shown", false, 0}, {"past the buttons", true, 2}, {"negative", true, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_->calls.clear();
        auto alert = confirmAlert();
        if (c.show)
            alert->show();
        alert->tapButton(c.index);
        time_.advance(1);
        EXPECT_TRUE(recorder_->calls.empty());
        // An ignored tap must not close the alert either: a shown one is still visible after a
        // full second.
        EXPECT_EQ(alert->isVisible(), c.show);
        // The shown alerts are still open here, so they are cleared before the next case puts up
        // its own.
        ui::AlertViewBase::resetForTesting();
    }
}

TEST_F(AlertViewTest, ATouchOnAButtonTapsIt) {
    auto alert = confirmAlert();
    alert->show();
    // Two buttons share the bottom row, the cancel button on the left.
    ui::Rect confirm = alert->buttonFrame(1);
    ASSERT_GT(confirm.minX(), alert->buttonFrame(0).minX());
    // Goes from button to touch in two steps: a null target view gives window coordinates, and the
    // window then turns those into the screen coordinates the touch needs.
    ui::Point centre = alert->window()->convertPointToScreen(alert->convertPointToView(confirm.center(), nullptr));
    touches_.tap(centre);
    time_.advance(1);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"clicked 1", "will 1", "did 1"}));
}

TEST_F(AlertViewTest, SystemCancelDismissesWithTheCancelIndexWithoutAClick) {
    auto alert = confirmAlert();
    alert->show();
    // Unlike a tap, this finishes without the clock moving: "did 0" is already recorded on the
    // next line.
    alert->cancel();
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"cancel", "will 0", "did 0"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// The destructive button takes 0, the two others 1 and 2, and cancel 3, so the tap on 2 below
// lands on the last ordinary button.
TEST_F(AlertViewTest, ActionSheetNumbersDestructiveFirstAndCancelLast) {
    auto sheet = ActionSheet::create("", recorder_, "取消", "删除", {"复制", "举报"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "复制");
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // Stacked, with the cancel button at the bottom.
    EXPECT_GT(sheet->buttonFrame(3).minY(), sheet->buttonFrame(2).minY());

    auto anchor = ui::View::create(ui::Rect(100, 600, 50, 40));
    window_->addSubview(anchor);
    // The rectangle is in the anchor's own coordinates, starting at (0, 0). The sheet reports it
    // moved by the anchor's origin, hence (100, 600, 50, 40).
    sheet->showFromRect(anchor->bounds(), anchor, true);
    EXPECT_EQ(sheet->sourceRect(), ui::Rect(100, 600, 50, 40));
    ASSERT_EQ(ActionSheet::visibleSheets(), std::vector{sheet});
    // Sheets and alerts are listed separately, so showing a sheet leaves the list of alerts empty.
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // Shown above what it points at.
    EXPECT_LE(sheet->frame().maxY(), 600);

    sheet->tapButton(2);
    time_.advance(1);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"clicked 2", "will 2", "did 2"}));
}

// A sheet whose cancel button was added first (as the framework's sheets
// add it) still fits on the screen when shown from its bottom edge.
TEST_F(AlertViewTest, ActionSheetFromTheScreensFootStaysOnScreen) {
    auto sheet = ActionSheet::create("吧务管理", recorder_, "", "", {});
    // The index returned by the add call is what marks the button as cancel. The four titles added
    // next come after it in number, so cancel is not the last index here.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    for (const char* title : {"删贴", "封禁", "置顶", "加精"})
        sheet->addButtonWithTitle(title);
    auto page = ui::View::create(ui::Screen::main().bounds());
    window_->addSubview(page);
    sheet->showInView(page);
    const double screenBottom = ui::Screen::main().bounds().maxY();
    EXPECT_LE(sheet->frame().maxY(), screenBottom);
    // Checks the cancel row as well as the sheet's frame, because a row could be laid out past the
    // bottom of a frame that itself fits.
    const auto cancel = sheet->convertRectToView(sheet->buttonFrame(sheet->cancelButtonIndex()), nullptr);
    EXPECT_LE(cancel.maxY(), screenBottom) << "the cancel row runs off the bottom";
}

} // namespace
