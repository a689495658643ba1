/*
 * Checks the page flip first by its helpers and then as a whole. The helpers cut a view into two
 * half pictures, wrap a half in a shaded container, move its anchor to an edge and turn it about
 * that edge. The full transition combines them: one half turns to the middle line during the first
 * half of the time, then the opposite half unfolds from there. The last test drives the same flip
 * by percentage and cancels it, which must put the view tree back as it was.
 */
#include "mxp/ui/animation/MXPBaseInteractiveAnimation.h"
#include "mxp/ui/animation/MXPFlipShadingView.h"
#include "mxp/ui/animation/MXPFlipTransitionAnimation.h"
#include "MXPTransitionTestFixture.h"

#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using zqtest::shown;
using zqtest::valuesNear;

constexpr double kQuarterTurn = std::numbers::pi / 2;

class MXPFlipTransitionAnimationTest : public zqtest::TransitionTest {
protected:
    std::shared_ptr<MXPFlipTransitionAnimation> flip_ = MXPFlipTransitionAnimation::create();
};

TEST_F(MXPFlipTransitionAnimationTest, SettingTheAnchorLeavesTheViewWhereItWas) {
    struct Case {
        ui::Point anchor;
        ui::Rect turnedBySixtyDegrees; // half as wide, about the anchor
    };
    // The view spans x from 50 to 350, and a turn by 60 degrees halves its width, since the cosine
    // is 0.5. The anchored line stays put: the right edge at 350 gives 200 to 350, the left edge
    // at 50 gives 50 to 200, and the centre at 200 gives 125 to 275.
    const Case kCases[] = {
        {{1, 0.5}, ui::Rect(200, 0, 150, 100)},
        {{0, 0.5}, ui::Rect(50, 0, 150, 100)},
        {{0.5, 0.5}, ui::Rect(125, 0, 150, 100)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.anchor.x);
        auto view = ui::View::create(ui::Rect(50, 0, 300, 100));
        container_->addSubview(view);
        // Has to come before the turn, which goes about the current anchor. Moving the anchor
        // alone would shift the view, so the method must make up for it, and the unchanged frame
        // proves that it does.
        flip_->updateAnchorPointAndOffset(c.anchor, view);
        EXPECT_EQ(view->frame(), ui::Rect(50, 0, 300, 100));
        EXPECT_EQ(flip_->anchorPoint(*view), c.anchor);
        flip_->turn(view, std::numbers::pi / 3);
        EXPECT_TRUE(valuesNear(view->frame(), c.turnedBySixtyDegrees, 1e-9));
    }
}

TEST_F(MXPFlipTransitionAnimationTest, SnapshotsAreTheTwoHalvesOfTheView) {
    auto view = from_->view();
    view->setFrame(ui::Rect(0, 0, 200, 100));
    auto right = ui::View::create(ui::Rect(100, 0, 100, 100));
    right->setBackgroundColor(ui::Color::rgb255(0, 200, 0));
    view->addSubview(right);
    // A sibling above the view, there to show that the halves go on top of everything in the
    // container and not just above their source.
    auto other = ui::View::create(ui::Rect(0, 0, 10, 10));
    container_->addSubview(other);

    auto [left, rightHalf] = MXPFlipTransitionAnimation::createSnapshots(view, false);
    EXPECT_EQ(left->frame(), ui::Rect(0, 0, 100, 100));
    EXPECT_EQ(rightHalf->frame(), ui::Rect(100, 0, 100, 100));
    EXPECT_EQ(containerViews(), (std::vector{view, other, left, rightHalf}));
    struct Case {
        const char* name;
        std::shared_ptr<ui::View> half;
        ui::Color color;
    };
    const Case kCases[] = {{"left", left, ui::Color::rgb255(200, 0, 0)},
                           {"right", rightHalf, ui::Color::rgb255(0, 200, 0)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto image = std::dynamic_pointer_cast<ui::ImageView>(c.half)->image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), ui::Size(100, 100));
        // The first and the last column are both read: a cut in the wrong place would let the
        // other half's colour in at one of them.
        EXPECT_EQ(image->bitmap().pixel(0, 0).argb32(), c.color.argb32());
        EXPECT_EQ(image->bitmap().pixel(image->pixelWidth() - 1, 0).argb32(), c.color.argb32());
    }
}

TEST_F(MXPFlipTransitionAnimationTest, AShadowWrapsTheViewInItsPlace) {
    struct Case {
        bool reverse;
        double leftAlpha;
        double rightAlpha;
    };
    // The dark end is on the left going forward and on the right in reverse, and the shade falls
    // evenly to nothing across the width. Halfway, at 100 of 200, it is 0.25 in both cases.
    const Case kCases[] = {{false, 0.5, 0}, {true, 0, 0.5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reverse);
        container_->setBounds(ui::Rect(0, 0, 768, 1024));
        auto view = ui::View::create(ui::Rect(40, 30, 200, 100));
        auto above = ui::View::create();
        container_->addSubview(view);
        container_->addSubview(above);
        // Counted from the end, because views from the round before are still in the container.
        // The view is the last but one, with `above` on top of it.
        size_t index = containerViews().size() - 2;

        auto wrapper = MXPFlipTransitionAnimation::addShadowToView(view, c.reverse);
        // The wrapper takes over the view's frame and its place among the siblings, while the view
        // moves inside to the origin. Were it simply added on top, it would cover `above`.
        EXPECT_EQ(containerViews()[index], wrapper);
        EXPECT_EQ(containerViews().back(), above);
        EXPECT_EQ(wrapper->frame(), ui::Rect(40, 30, 200, 100));
        ASSERT_EQ(wrapper->subviews().size(), 2u);
        EXPECT_EQ(wrapper->subviews()[0], view);
        EXPECT_EQ(view->frame(), ui::Rect(0, 0, 200, 100));
        auto shading = std::dynamic_pointer_cast<MXPFlipShadingView>(MXPFlipTransitionAnimation::shadingOf(*wrapper));
        ASSERT_TRUE(shading);
        EXPECT_EQ(shading->frame(), ui::Rect(0, 0, 200, 100));
        EXPECT_DOUBLE_EQ(shading->colorAt(0).alpha, c.leftAlpha);
        EXPECT_DOUBLE_EQ(shading->colorAt(200).alpha, c.rightAlpha);
        EXPECT_DOUBLE_EQ(shading->colorAt(100).alpha, 0.25);
        EXPECT_EQ(shading->colorAt(100).red, 0);
    }
}

TEST_F(MXPFlipTransitionAnimationTest, RemovingOtherViewsLeavesOnlyTheView) {
    auto keep = ui::View::create();
    container_->addSubview(keep);
    container_->addSubview(ui::View::create());
    // Gets nothing but the view to keep, so it finds the others through that view's container.
    MXPFlipTransitionAnimation::removeOtherViews(keep);
    EXPECT_EQ(containerViews(), std::vector{keep});
}

TEST_F(MXPFlipTransitionAnimationTest, TheLeavingHalfTurnsToTheSpineThenTheComingHalfTurnsFlat) {
    struct Case {
        bool reverse;
        size_t leavingIndex; // the halves not turning stay put in between
        double spine;
        ui::Rect leavingHalf;
        ui::Rect comingHalf;
    };
    // The container is 768 wide, so the spine is at 384. Going forward the left half leaves and
    // the right half comes; in reverse they change sides, and with them the anchors, which lie on
    // the edge touching the spine.
    const Case kCases[] = {
        {false, 3, 384, ui::Rect(0, 0, 384, 1024), ui::Rect(384, 0, 384, 1024)},
        {true, 4, 384, ui::Rect(384, 0, 384, 1024), ui::Rect(0, 0, 384, 1024)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reverse);
        // The second round would otherwise still see the completion of the first. The leaving view
        // is added again for the same reason: the flip before took it out.
        completions_.clear();
        container_->addSubview(from_->view());
        flip_->setReverse(c.reverse);
        double start = time_.uptime();
        flip_->animateTransition(*makeContext());

        auto views = containerViews();
        // Two full views and two halves of each. The check must stop the test here, as the indexes
        // below reach up to 5.
        ASSERT_EQ(views.size(), 6u);
        EXPECT_EQ(views[0], from_->view());
        EXPECT_EQ(views[1], to_->view());
        EXPECT_EQ(to_->view()->frame(), bounds_);
        auto leaving = views[c.leavingIndex];
        auto coming = views[5];
        EXPECT_EQ(flip_->anchorPoint(*leaving), (ui::Point{c.reverse ? 0.0 : 1.0, 0.5}));
        EXPECT_EQ(flip_->anchorPoint(*coming), (ui::Point{c.reverse ? 1.0 : 0.0, 0.5}));
        auto leavingShade = MXPFlipTransitionAnimation::shadingOf(*leaving);
        auto comingShade = MXPFlipTransitionAnimation::shadingOf(*coming);

        // At the start the leaving half is flat and clear, the coming one
        // edge-on at the spine and dark.
        EXPECT_TRUE(valuesNear(leaving->layer().presentation().frame(), c.leavingHalf, 1e-6));
        EXPECT_TRUE(valuesNear(coming->layer().presentation().frame(), ui::Rect(c.spine, 0, 0, 1024), 1e-6));
        EXPECT_TRUE(valuesNear(shown(*leavingShade, "opacity"), 0.0));
        EXPECT_TRUE(valuesNear(shown(*comingShade, "opacity"), 1.0));

        // The two turns share the 0.6 seconds equally. At 0.3 both halves stand edge-on at the
        // spine with no width: the leaving one has finished and the coming one is about to start.
        advanceTo(start, 0.3);
        EXPECT_TRUE(valuesNear(leaving->layer().presentation().frame(), ui::Rect(c.spine, 0, 0, 1024), 1e-6));
        EXPECT_TRUE(valuesNear(shown(*leavingShade, "opacity"), 1.0, 1e-6));
        EXPECT_TRUE(valuesNear(coming->layer().presentation().frame(), ui::Rect(c.spine, 0, 0, 1024), 1e-6));

        advanceTo(start, 0.59);
        EXPECT_TRUE(completions_.empty());
        EXPECT_GT(coming->layer().presentation().frame().width(), 300);
        // The coming half's own frame is already the final one, and only its presentation is still
        // a little narrower.
        EXPECT_EQ(coming->frame(), c.comingHalf);
        advanceTo(start, 0.6);
        EXPECT_EQ(completions_, std::vector<bool>{true});
        EXPECT_EQ(containerViews(), std::vector{to_->view()});
        EXPECT_EQ(to_->view()->frame(), bounds_);
        // Empties the container, so that the leaving view is again at index 0 in the next round.
        to_->view()->removeFromSuperview();
    }
}

TEST_F(MXPFlipTransitionAnimationTest, ACancelledFlipLeavesOnlyTheLeavingView) {
    auto interaction = MXPBaseInteractiveAnimation::create();
    interaction->startInteractiveTransition(makeContext(), flip_);
    EXPECT_EQ(containerViews().size(), 6u);
    // At 0.7 the flip is 0.42 seconds in and past the spine, so the cancel has to undo the coming
    // half's turn as well as the finished turn of the leaving half.
    interaction->updateInteractiveTransition(0.7);
    interaction->cancelInteractiveTransition();
    time_.advance(1);
    EXPECT_EQ(completions_, std::vector<bool>{false});
    EXPECT_EQ(containerViews(), std::vector{from_->view()});
    EXPECT_EQ(from_->view()->frame(), bounds_);
    EXPECT_DOUBLE_EQ(from_->view()->alpha(), 1);
}

} // namespace
