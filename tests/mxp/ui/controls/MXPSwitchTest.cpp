/*
 * Drives a switch made of four stacked subviews: background, two images and a knob on top. Setting
 * it from code moves and repaints it silently, while a touch sends ValueChanged when the state
 * really changes. A finger stretches the knob and drags it along, but the state is decided on
 * release: a tap flips it, and a longer hold takes the half where the finger ends. The tests
 * advance the clock after a gesture so that running animations are over before they read the
 * resting state.
 */
#include "mxp/ui/controls/MXPSwitch.h"

#include "platform/ui/view/Touch.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

using ui::Point;
using ui::Rect;

namespace {

class MXPSwitchTest : public zqtest::UiTest {
protected:
    // A 50 × 30 switch at 100, 100 of the window, counting value changes.
    std::shared_ptr<MXPSwitch> shownSwitch() {
        auto toggle = MXPSwitch::create(Rect(100, 100, 50, 30));
        window_->addSubview(toggle);
        // The action counts events and not state, so a change sent twice would show.
        toggle->addTarget([this](ui::Control&, const ui::Event&) { ++changes_; }, ui::ControlEvent::ValueChanged);
        return toggle;
    }

    // Every switch made in a test adds to this one counter, so a test with several of them must
    // set it back to 0 in between.
    int changes_ = 0;
};

TEST_F(MXPSwitchTest, BuildsTrackImagesAndKnobFromTheFrame) {
    struct Case {
        const char* name;
        Rect given;
        Rect frame;
    };
    // An empty rectangle yields a default frame with a position of its own, 135, 100.
    const Case kCases[] = {
        {"empty frame", Rect(), Rect(135, 100, 50, 30)},
        {"given frame", Rect(10, 20, 60, 40), Rect(10, 20, 60, 40)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto toggle = MXPSwitch::create(c.given);
        double w = c.frame.width(), h = c.frame.height();
        EXPECT_EQ(toggle->frame(), c.frame);
        EXPECT_FALSE(toggle->isOn());
        ASSERT_EQ(toggle->subviews().size(), 4u);
        EXPECT_EQ(toggle->subviews().front(), toggle->backgroundView());
        EXPECT_EQ(toggle->subviews().back(), toggle->knobView());
        EXPECT_EQ(toggle->backgroundView()->frame(), Rect(0, 0, w, h));
        EXPECT_EQ(toggle->backgroundView()->layer().cornerRadius(), h / 2);
        EXPECT_EQ(toggle->backgroundView()->layer().borderColor(), ui::Color::rgba(0.89, 0.89, 0.91));
        // Each image gets the part the knob leaves free at the other end: for 50 by 30 the on
        // image covers 0 to 20 and the off image 30 to 50.
        EXPECT_EQ(toggle->onImageView()->frame(), Rect(0, 0, w - h, h));
        EXPECT_EQ(toggle->offImageView()->frame(), Rect(h, 0, w - h, h));
        // The images stay hidden until setDisplayImage(true), as the next test shows.
        EXPECT_TRUE(toggle->onImageView()->isHidden());
        // The knob keeps 1 point from the edge. At height 30 it is 28 across with a radius of 30 /
        // 2 - 1 = 14, a full circle.
        EXPECT_EQ(toggle->knobView()->frame(), Rect(1, 1, h - 2, h - 2));
        EXPECT_EQ(toggle->knobView()->layer().cornerRadius(), h / 2 - 1);
        EXPECT_EQ(toggle->knobView()->layer().shadowOffset(), (ui::Size{0, 3}));
        EXPECT_EQ(toggle->knobView()->layer().shadowOpacity(), 0.5);
    }
    // Type 1 has nearly square corners: a radius of 2 for background and knob whatever the height.
    auto square = MXPSwitch::createWithSwitchType(1);
    EXPECT_EQ(square->backgroundView()->layer().cornerRadius(), 2);
    EXPECT_EQ(square->knobView()->layer().cornerRadius(), 2);
}

TEST_F(MXPSwitchTest, SetOnMovesTheKnobAndRepaintsWithoutAnEvent) {
    auto toggle = shownSwitch();
    toggle->setOn(true);
    // Switched on, the knob keeps the same 1 point gap on the right: 50 - 28 - 1 = 21.
    EXPECT_EQ(toggle->knobView()->frame(), Rect(21, 1, 28, 28));
    EXPECT_EQ(toggle->backgroundView()->backgroundColor(), ui::Color::rgba(0.30, 0.85, 0.39));
    EXPECT_EQ(toggle->backgroundView()->layer().borderColor(), ui::Color::rgba(0.30, 0.85, 0.39));
    EXPECT_EQ(toggle->onImageView()->alpha(), 1);
    EXPECT_EQ(toggle->offImageView()->alpha(), 0);

    // Even when animated, frame and colour read as their end values at once. Time then moves on to
    // show that no event follows late either.
    toggle->setOn(false, true);
    EXPECT_EQ(toggle->knobView()->frame(), Rect(1, 1, 28, 28));
    EXPECT_EQ(toggle->backgroundView()->backgroundColor(), ui::Color::clear());
    time_.advance(1);
    EXPECT_EQ(changes_, 0);

    toggle->setDisplayImage(true);
    EXPECT_FALSE(toggle->onImageView()->isHidden());
    EXPECT_NE(toggle->offImageView()->image(), nullptr);
}

TEST_F(MXPSwitchTest, TouchesToggleOrFollowTheFinger) {
    struct Case {
        const char* name;
        bool startOn;
        Point from, to;
        double holdFor; // 0: a quick tap
        bool endsOn;
        int changes;
    };
    // The switch's middle is at window x 100 + 25 = 125. A tap at 110 flips it although the finger
    // is on the half where the knob already rests; a hold of 0.5 at 145 means "on", so it counts
    // as a change only if the switch was off.
    const Case kCases[] = {
        {"tap on the left while off turns on", false, {110, 115}, {110, 115}, 0, true, 1},
        {"tap on the right while on turns off", true, {145, 115}, {145, 115}, 0, false, 1},
        {"long press on the same half changes nothing", true, {145, 115}, {145, 115}, 0.5, true, 0},
        {"long press on the other half moves there", false, {145, 115}, {145, 115}, 0.5, true, 1},
        {"drag across the middle turns on", false, {105, 115}, {145, 115}, 0.5, true, 1},
        {"drag back across the middle turns off", true, {145, 115}, {105, 115}, 0.5, false, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto toggle = shownSwitch();
        toggle->setOn(c.startOn);
        // Cleared after setOn, so that the count covers the gesture alone.
        changes_ = 0;
        if (c.holdFor == 0)
            touches_.tap(c.from);
        else if (c.from == c.to)
            touches_.longPress(c.from, c.holdFor);
        else
            touches_.drag(c.from, c.to, 10, c.holdFor);
        time_.advance(1);
        EXPECT_EQ(toggle->isOn(), c.endsOn);
        EXPECT_EQ(changes_, c.changes);
        // The knob rests at its end once the finger is up.
        EXPECT_EQ(toggle->knobView()->frame(), c.endsOn ? Rect(21, 1, 28, 28) : Rect(1, 1, 28, 28));
        // All cases put their switch at the same spot of one window, so the old one has to go
        // before the next gesture.
        toggle->removeFromSuperview();
    }
}

TEST_F(MXPSwitchTest, FingerDownStretchesTheKnobAndLayoutWaitsForTheAnimation) {
    auto toggle = shownSwitch();
    toggle->setActiveColor(ui::Color::rgba(0, 0, 1));
    auto finger = touches_.touchDown({110, 115});
    // 33 wide while the finger is down; the off track takes the active colour.
    EXPECT_EQ(toggle->knobView()->frame(), Rect(1, 1, 33, 28));
    EXPECT_EQ(toggle->backgroundView()->backgroundColor(), ui::Color::rgba(0, 0, 1));
    // A layout pass during the touch must leave the knob stretched and not put it back to its
    // resting 28.
    toggle->setNeedsLayout();
    toggle->layoutIfNeeded();
    EXPECT_EQ(toggle->knobView()->frame(), Rect(1, 1, 33, 28));

    touches_.touchMove(finger, {145, 115});
    // The stretched knob stops at 50 - 33 - 1 = 16. It already lies at the right end, yet isOn
    // stays false because the finger is still down.
    EXPECT_EQ(toggle->knobView()->frame(), Rect(16, 1, 33, 28));
    EXPECT_FALSE(toggle->isOn());
    // A cancelled touch drops the move: although the finger was on the "on" half, state, knob and
    // colour go back and no event is sent.
    touches_.touchCancel(finger);
    time_.advance(1);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(toggle->knobView()->frame(), Rect(1, 1, 28, 28));
    EXPECT_EQ(toggle->backgroundView()->backgroundColor(), ui::Color::clear());
}

} // namespace
