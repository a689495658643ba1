/*
 * Checks where a released drag button comes to rest and which touches count as taps. One test
 * feeds frames straight into the snapping function; the others send touches to a button in the
 * window and let virtual time finish the movement. The edge margin is 5 points, and the button's
 * start and end sequences are reset around each test because the reset is shared by the class.
 */
#include "app/uifoundation/ZQCDragButton.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace {

class DragButtonTest : public zqtest::ScreenTest {
protected:
    DragButtonTest() { ZQCDragButton::resetSequencesForTesting(); }
    ~DragButtonTest() override { ZQCDragButton::resetSequencesForTesting(); }

    // A button at `frame` on the screen's view, counting its taps.
    std::shared_ptr<ZQCDragButton> buttonAt(const ui::Rect& frame, bool snapping = true) {
        auto button = ZQCDragButton::create(frame);
        button->setIsAdsorbEnable(snapping);
        button->addTarget([this](ui::Control&, const ui::Event&) { ++taps_; }, ui::ControlEvent::TouchUpInside);
        window_->addSubview(button);
        // Lets pending work finish, so that touches start from a settled button.
        time_.runUntilIdle();
        return button;
    }

    ui::TouchInjector touches_;
    int taps_ = 0;
};

TEST_F(DragButtonTest, ReleasedButtonsSnapToTheNearestEdge) {
    const ui::Size screen{768, 1024};
    struct Case {
        const char* name;
        ui::Rect released;
        ui::Point snapped;
    };
    // On the 768 by 1024 screen, a 50-point button rests at x = 5 or 768 - 50 - 5 = 713, and at y
    // = 5 or 1024 - 50 - 5 = 969. At x = 359 both side gaps are 359, and the right wins.
    const Case kCases[] = {
        {"top edge 59 points down goes to the top", {300, 59, 50, 50}, {300, 5}},
        {"top edge at 60 only moves sideways", {300, 60, 50, 50}, {5, 60}},
        {"near the bottom goes to the bottom", {300, 930, 50, 50}, {300, 969}},
        {"half outside the left edge", {-25, 30, 50, 50}, {5, 5}},
        {"inside, nearer the right", {600, 400, 50, 50}, {713, 400}},
        {"equal gaps go right", {359, 400, 50, 50}, {713, 400}},
        {"half outside the right edge at the bottom", {740, 1000, 50, 50}, {713, 969}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ui::Rect snapped = ZQCDragButton::snappedFrame(c.released, screen);
        EXPECT_EQ(snapped.origin, c.snapped);
        EXPECT_EQ(snapped.size, c.released.size);
    }
}

TEST_F(DragButtonTest, ATapSendsTheActionOnceAndADragNone) {
    auto button = buttonAt({300, 300, 50, 50});
    touches_.tap({325, 325});
    time_.runUntilIdle();
    EXPECT_EQ(taps_, 1);
    EXPECT_TRUE(button->isEndSequenceRunning());
    time_.advance(1);
    // Released well inside the screen: to the nearer (left) side.
    EXPECT_EQ(button->frame().origin, (ui::Point{5, 300}));

    // The drag must start inside the button, which now covers x 5 to 55 and y 300 to 350.
    touches_.drag({30, 325}, {505, 500});
    time_.advance(1);
    EXPECT_EQ(taps_, 1);
    // Dragged 475 right and 175 down, then snapped to the right side.
    EXPECT_EQ(button->frame().origin, (ui::Point{768 - 50 - 5, 475}));
    time_.advance(6);
    EXPECT_FALSE(button->isEndSequenceRunning());
    EXPECT_FALSE(button->isSelected());
}

TEST_F(DragButtonTest, WithoutSnappingOrDraggingTheButtonStays) {
    auto loose = buttonAt({300, 300, 50, 50}, false);
    touches_.drag({325, 325}, {400, 500});
    time_.advance(1);
    // With snapping off, the button stays where the finger left it: 300 + 75 and 300 + 175.
    EXPECT_EQ(loose->frame().origin, (ui::Point{375, 475}));

    auto fixed = buttonAt({100, 600, 50, 50});
    fixed->setIsDragEnable(false);
    touches_.drag({125, 625}, {200, 700});
    time_.advance(1);
    EXPECT_FALSE(fixed->isDownSequenceRunning());
    // Turning dragging off does not turn snapping off. The finger's movement is ignored, yet the
    // button still goes from x = 100 to the left edge.
    EXPECT_EQ(fixed->frame().origin, (ui::Point{5, 600}));
    touches_.tap({30, 625});
    time_.runUntilIdle();
    // One tap in total, so neither of the drags above sent the action.
    EXPECT_EQ(taps_, 1);
}

} // namespace
