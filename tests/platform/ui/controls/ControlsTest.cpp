/*
 * Checks the values, geometry and change events of the switch, slider, page control, segmented
 * control, progress bar and activity indicator. Tests that need touches pass their control through
 * a fixture helper, which puts it in the window and counts its ValueChanged events; tests that
 * work from code alone build the control without a window. Together they pin down a common rule: a
 * user's change is reported, while a change made from code is not.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ui::ControlEvent;
using ui::Point;
using ui::Rect;

namespace {

class ControlsTest : public zqtest::UiTest {
protected:
    // Adds `control` to the window and counts its value changes.
    template <class C> std::shared_ptr<C> shown(std::shared_ptr<C> control) {
        window_->addSubview(control);
        // The action has no owner and writes to the fixture's counter, so it counts for as long as
        // the control has it.
        control->addTarget([this](ui::Control&, const ui::Event&) { ++changes_; }, ControlEvent::ValueChanged);
        return control;
    }

    // One running total for the fixture. Tests set it to 0 before the step they want to count, or
    // let it accumulate and compare the total.
    int changes_ = 0;
};

TEST_F(ControlsTest, SwitchTapTogglesAndDragEndsOnTheSideLifted) {
    auto toggle = shown(ui::Switch::create(Rect(100, 100, 300, 300)));
    // The requested 300 × 300 is ignored: the switch takes the origin from the frame and keeps its
    // own size.
    EXPECT_EQ(toggle->frame(), Rect(100, 100, 51, 31));
    struct Case {
        const char* name;
        bool startOn;
        Point from, to;
        bool endsOn;
        int changes;
    };
    // The switch's middle is at x 125.5. A tap flips the state on whichever half it lands, but a
    // drag is decided by where it is lifted: 145 means on and 115 means off. Ending in the
    // starting state reports no change.
    const Case kCases[] = {
        {"tap turns on", false, {110, 115}, {110, 115}, true, 1},
        {"tap on the right half turns off", true, {145, 115}, {145, 115}, false, 1},
        {"drag to the right turns on", false, {105, 115}, {145, 115}, true, 1},
        {"drag that stays on the off side", false, {105, 115}, {115, 115}, false, 0},
        {"drag to the left turns off", true, {145, 115}, {105, 115}, false, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        toggle->setOn(c.startOn);
        changes_ = 0;
        if (c.from == c.to)
            touches_.tap(c.from);
        else
            touches_.drag(c.from, c.to);
        EXPECT_EQ(toggle->isOn(), c.endsOn);
        EXPECT_EQ(changes_, c.changes);
    }
    changes_ = 0;
    // The last case left the switch off, so this is a real change, and it still reports nothing
    // because it comes from code.
    toggle->setOn(true, true);
    EXPECT_EQ(changes_, 0);
}

TEST_F(ControlsTest, SliderFollowsTheThumbDrag) {
    // 228 wide with a 28-point thumb: 200 points of travel.
    auto slider = shown(ui::Slider::create(Rect(100, 100, 228, 34)));
    slider->setMaximumValue(10);
    // The value 5 is half of 0...10, which puts the thumb 100 points along its travel. Vertically
    // it is centred: (34 - 28) / 2 = 3.
    EXPECT_EQ(slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 5),
              Rect(100, 3, 28, 28));

    // At value 0 the thumb's centre is at 100 + 14 = 114 in the window. Moving 100 of the 200
    // points gives 5, with several changes reported on the way because the slider is continuous.
    touches_.drag({114, 117}, {214, 117});
    EXPECT_DOUBLE_EQ(slider->value(), 5);
    EXPECT_GT(changes_, 1);

    slider->setContinuous(false);
    changes_ = 0;
    // Only 100 points of travel are left, so the value stops at 10. Without continuous reporting
    // the whole drag gives one change.
    touches_.drag({214, 117}, {400, 117}); // beyond the end
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    EXPECT_EQ(changes_, 1);

    changes_ = 0;
    // At value 10 the thumb covers x 300 to 328 in the window, so a drag starting at 150 misses it
    // and is ignored.
    touches_.drag({150, 117}, {110, 117}); // not on the thumb
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    EXPECT_EQ(changes_, 0);
}

// The range starts as 0...1, so 3 becomes 1. A bound moved past the other takes it along: a
// minimum of 12 lifts the maximum from 10 to 12 and the value from 7 to 12, and a maximum of -1
// pulls both down.
TEST_F(ControlsTest, SliderKeepsValueWithinItsRange) {
    auto slider = ui::Slider::create(Rect(0, 0, 100, 34));
    slider->setValue(3);
    EXPECT_EQ(slider->value(), 1);
    slider->setMaximumValue(10);
    slider->setValue(7);
    slider->setMinimumValue(12);
    EXPECT_EQ(slider->maximumValue(), 12);
    EXPECT_EQ(slider->value(), 12);
    slider->setMaximumValue(-1);
    EXPECT_EQ(slider->minimumValue(), -1);
    EXPECT_EQ(slider->value(), -1);
}

TEST_F(ControlsTest, PageControlTapMovesOnePageTowardsTheSide) {
    auto pages = shown(ui::PageControl::create(Rect(0, 200, 320, 37)));
    pages->setNumberOfPages(5);
    struct Case {
        const char* name;
        long start;
        double x;
        long expected;
        int changes;
    };
    // The halves meet at x 160. A tap at 300 goes from page 2 to 3, not to the page whose dot is
    // nearest. At either end the page cannot move, and no change is reported.
    const Case kCases[] = {
        {"left half", 2, 50, 1, 1},
        {"right half", 2, 300, 3, 1},
        {"first page, left", 0, 10, 0, 0},
        {"last page, right", 4, 310, 4, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        pages->setCurrentPage(c.start);
        changes_ = 0;
        touches_.tap({c.x, 218});
        EXPECT_EQ(pages->currentPage(), c.expected);
        EXPECT_EQ(changes_, c.changes);
    }
}

TEST_F(ControlsTest, PageControlDotsAndLimits) {
    auto pages = ui::PageControl::create(Rect(0, 0, 320, 37));
    pages->setNumberOfPages(5);
    pages->layoutIfNeeded();
    ASSERT_EQ(pages->indicatorViews().size(), 5u);
    // 5 dots of 7 with 4 gaps of 9 are 71 wide, centred.
    EXPECT_EQ(pages->indicatorViews()[0]->frame(), Rect(124.5, 15, 7, 7));
    EXPECT_EQ(pages->indicatorViews()[4]->frame().x(), 188.5);

    // Pages count from 0, so 7 is held to the last page, 4. Reducing the number of pages pulls the
    // current page back as well.
    pages->setCurrentPage(7);
    EXPECT_EQ(pages->currentPage(), 4);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_EQ(pages->subviews().size(), 1u);
    EXPECT_FALSE(pages->indicatorViews()[0]->isHidden());
    // The single dot is hidden, not removed, so it is still in the list and shows again once there
    // are two pages.
    pages->setHidesForSinglePage(true);
    EXPECT_TRUE(pages->indicatorViews()[0]->isHidden());
    pages->setNumberOfPages(2);
    EXPECT_FALSE(pages->indicatorViews()[0]->isHidden());
    pages->setNumberOfPages(-2);
    EXPECT_EQ(pages->numberOfPages(), 0);
    EXPECT_TRUE(pages->subviews().empty());
}

TEST_F(ControlsTest, SegmentedControlSelectsOnTap) {
    auto segments = shown(ui::SegmentedControl::create({"a", "b", "c"}, Rect(0, 300, 300, 29)));
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_EQ(segments->frameForSegment(2), Rect(200, 0, 100, 29));

    touches_.tap({150, 310});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes_, 1);
    // Tapping the segment that is already selected is not a change, so the count stays at 1.
    touches_.tap({150, 310});
    EXPECT_EQ(changes_, 1);

    segments->setEnabled(false, 2);
    touches_.tap({250, 310});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes_, 1);

    segments->setSelectedSegmentIndex(0);
    // With three segments, index 3 is out of range. The call is ignored, leaving 0 selected
    // instead of clearing the selection or picking the last segment.
    segments->setSelectedSegmentIndex(3);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_EQ(changes_, 1);

    // The fixed 50 comes off the total first, and the other two segments share the remaining 250,
    // giving 125 each.
    segments->setWidth(50, 0);
    EXPECT_EQ(segments->frameForSegment(1), Rect(50, 0, 125, 29));
    // Segment 0 was the selected one. Its selection goes with it and does not pass to the segment
    // that takes its index.
    segments->removeSegment(0);
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    segments->setImage(ui::Image::create(*ui::Bitmap::create(2, 2)), 0);
    EXPECT_FALSE(segments->titleForSegment(0));
}

TEST_F(ControlsTest, MomentarySegmentShowsSelectionOnlyToItsActions) {
    auto segments = shown(ui::SegmentedControl::create({"a", "b"}, Rect(0, 300, 200, 29)));
    segments->setMomentary(true);
    // Starts at a number that is no segment's index, so the check for 1 below can only pass if the
    // action ran.
    long seen = -2;
    segments->addTarget(
        [&](ui::Control& control, const ui::Event&) {
            seen = static_cast<ui::SegmentedControl&>(control).selectedSegmentIndex();
        },
        ControlEvent::ValueChanged);
    touches_.tap({150, 310});
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    // The selection was cleared after the first tap, so the same segment counts as newly selected
    // and reports a second change.
    touches_.tap({150, 310});
    EXPECT_EQ(changes_, 2);
}

TEST_F(ControlsTest, ProgressIsClamped) {
    struct Case {
        const char* name;
        double set, expected;
    };
    // A NaN compares false with both bounds and would slip through a plain clamp. It has to end as
    // 0, or the bar's width, 200 times the progress, would be NaN too.
    const Case kCases[] = {
        {"within", 0.25, 0.25},
        {"above", 1.7, 1},
        {"below", -0.3, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    auto progress = ui::ProgressView::create(ui::ProgressViewStyle::Bar, Rect(0, 0, 200, 2));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        progress->setProgress(c.set);
        EXPECT_EQ(progress->progress(), c.expected);
        EXPECT_EQ(progress->progressRect(), Rect(0, 0, 200 * c.expected, 2));
    }
}

TEST_F(ControlsTest, ActivityIndicatorHidesWhileStopped) {
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, (ui::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    // Starting or stopping twice in a row must leave the same state as doing it once.
    spinner->startAnimating();
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());

    // The setting takes effect at once: the stopped indicator reappears without being started
    // first.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
    spinner->startAnimating();
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());
}

} // namespace
