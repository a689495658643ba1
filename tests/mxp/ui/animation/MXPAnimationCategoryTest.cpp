/*
 * Runs the erasing and blurring effects on one 200 by 100 view and samples what its layers show at
 * chosen moments of a clock that the tests move by hand. The erasure tests follow the mask that
 * the effect gives the view: its size, its slide along one axis and the pixels it lets through.
 * The blur tests follow the image view laid over the view: its picture, its opacity over time and
 * what is still in the view tree at the end.
 */
#include "mxp/ui/animation/MXPAnimationCategory.h"

#include "support/AnimationTestSupport.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/image/Renderer.h"

#include <gtest/gtest.h>

namespace {

using zqtest::shown;
using zqtest::valuesNear;

class MXPAnimationCategoryTest : public zqtest::UiTest {
protected:
    MXPAnimationCategoryTest() {
        view_->setBackgroundColor(ui::Color::rgb255(200, 40, 40));
        window_->addSubview(view_);
    }

    // Turns a moment counted from `start` into the step still missing, so rounding and earlier
    // steps do not add up: after 0.2, a call with 3 moves the clock by 2.8. Moments must be asked
    // for in rising order, or the step would be negative.
    void advanceTo(double start, double at) { time_.advance(start + at - time_.uptime()); }

    // The sides differ on purpose of the tables below: a vertical slide covers 100 and a
    // horizontal one 200, so a mix-up of the axes shows. The initializer runs before the
    // constructor's body, which already uses the view.
    std::shared_ptr<ui::View> view_ = ui::View::create(ui::Rect(10, 20, 200, 100));
};

TEST_F(MXPAnimationCategoryTest, ErasureSlidesTheMaskOffOrOntoTheView) {
    struct Case {
        long direction;
        bool appear;
        const char* keyPath;
        double from;
        double to;
    };
    // Appearing takes directions 0 to 3 and ends at offset 0, where the mask covers the view;
    // disappearing takes 4 to 7 and starts there. Direction 0 begins with the mask 100 above the
    // view and slides it down, and direction 6 sends it back up by the same 100.
    const Case kCases[] = {
        {0, true, "transform.translation.y", -100, 0},  {1, true, "transform.translation.x", -200, 0},
        {2, true, "transform.translation.y", 100, 0},   {3, true, "transform.translation.x", 200, 0},
        {4, false, "transform.translation.y", 0, 100},  {5, false, "transform.translation.x", 0, 200},
        {6, false, "transform.translation.y", 0, -100}, {7, false, "transform.translation.x", 0, -200},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.direction);
        // Read again in each round, because the round before has moved the clock by 3 seconds.
        double start = time_.uptime();
        if (c.appear)
            MXPAnimationCategory::appearUsingErasureWithDuration(view_, 0.4, c.direction);
        else
            MXPAnimationCategory::disappearUsingErasureWithDuration(view_, 0.4, c.direction);
        auto mask = view_->layer().mask();
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->frame(), ui::Rect(0, 0, 200, 100));
        EXPECT_EQ(mask->backgroundColor(), ui::Color::opaqueWhite());
        EXPECT_TRUE(valuesNear(shown(*mask, c.keyPath), c.from));
        advanceTo(start, 0.2);
        // Half of the 0.4 seconds gives the middle of the way: -50 for direction 0, 100 for
        // direction 5.
        EXPECT_TRUE(valuesNear(shown(*mask, c.keyPath), (c.from + c.to) / 2));
        // Kept at the end.
        advanceTo(start, 3);
        EXPECT_TRUE(valuesNear(shown(*mask, c.keyPath), c.to));
        // The end value is held by the animation itself, which therefore has to stay on the mask's
        // layer long after its 0.4 seconds.
        EXPECT_TRUE(mask->layer().animationForKey(MXPAnimationCategory::kErasureKey));
    }
}

TEST_F(MXPAnimationCategoryTest, ErasureFromTheBottomStartsWithTheMaskBelowTheView) {
    MXPAnimationCategory::appearUsingErasureWithDuration(view_, 1, 2);
    // The mask's own frame stays at the origin, so the slide is visible only in the presentation:
    // an offset of 100 puts its top edge exactly on the view's bottom edge, and nothing is
    // uncovered yet.
    EXPECT_EQ(view_->layer().mask()->layer().presentation().frame(), ui::Rect(0, 100, 200, 100));
}

TEST_F(MXPAnimationCategoryTest, OnlyWhatTheMaskCoversIsDrawn) {
    // Halfway through uncovering from the left, the left half shows.
    double start = time_.uptime();
    MXPAnimationCategory::appearUsingErasureWithDuration(view_, 1, 1);
    advanceTo(start, 0.5);
    auto picture = ui::Renderer::snapshot(*view_, 1);
    ASSERT_TRUE(picture);
    // Halfway, the mask has come from -200 to -100 and covers x from -100 to 100. The samples at
    // 98 and 102 lie two points either side of that edge, and at scale 1 a pixel is a point.
    EXPECT_EQ(picture->pixel(10, 50).argb32(), ui::Color::rgb255(200, 40, 40).argb32());
    EXPECT_EQ(picture->pixel(98, 50).argb32(), ui::Color::rgb255(200, 40, 40).argb32());
    EXPECT_EQ(picture->pixel(102, 50).alpha, 0);
    EXPECT_EQ(picture->pixel(190, 50).alpha, 0);
}

TEST_F(MXPAnimationCategoryTest, ADirectionOutOfRangeMasksTheWholeViewWithoutMoving) {
    struct Case {
        bool appear;
        long direction;
    };
    // The two effects have separate ranges: 4 is good for disappearing but not for appearing, and
    // 3 the other way round. The values -1 and 8 lie outside both.
    const Case kCases[] = {{true, 4}, {true, -1}, {false, 3}, {false, 8}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.direction);
        auto old = view_->layer().mask();
        if (c.appear)
            MXPAnimationCategory::appearUsingErasureWithDuration(view_, 1, c.direction);
        else
            MXPAnimationCategory::disappearUsingErasureWithDuration(view_, 1, c.direction);
        auto mask = view_->layer().mask();
        ASSERT_TRUE(mask);
        // A bad direction still replaces the mask. `old` keeps the earlier one alive, so a new
        // mask cannot turn up at the same address and pass for it.
        EXPECT_NE(mask, old);
        EXPECT_TRUE(mask->layer().animationKeys().empty());
        EXPECT_EQ(mask->layer().presentation().frame(), view_->bounds());
    }
}

TEST_F(MXPAnimationCategoryTest, BlurredAppearanceFadesTheCoverAndTakesItOff) {
    double start = time_.uptime();
    MXPAnimationCategory::appearUsingBlurringWithDuration(view_, 2.5);
    ASSERT_EQ(view_->subviews().size(), 1u);
    auto cover = std::dynamic_pointer_cast<ui::ImageView>(view_->subviews().back());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), ui::Rect(0, 0, 200, 100));
    ASSERT_TRUE(cover->image());
    // The view's picture at the screen's scale, stretched over it.
    EXPECT_EQ(cover->image()->pixelWidth(), 400);
    EXPECT_EQ(cover->image()->pixelHeight(), 200);
    EXPECT_TRUE(valuesNear(shown(*cover, "opacity"), 1.0));
    advanceTo(start, 1.25);
    EXPECT_TRUE(valuesNear(shown(*cover, "opacity"), 0.5, 1e-6));
    advanceTo(start, 2.49);
    EXPECT_EQ(cover->superview(), view_);
    advanceTo(start, 2.5);
    EXPECT_EQ(cover->superview(), nullptr);
    // The cover alone goes; the view it lay on stays in the window, unlike after the blurred
    // disappearance.
    EXPECT_EQ(view_->superview(), window_);
}

TEST_F(MXPAnimationCategoryTest, BlurredDisappearanceFadesTheCoverInThenTakesTheViewOff) {
    double start = time_.uptime();
    MXPAnimationCategory::disapparUsingBlurringWithDuration(view_, 2.5);
    ASSERT_EQ(view_->subviews().size(), 1u);
    auto cover = view_->subviews().back();
    EXPECT_TRUE(valuesNear(shown(*cover, "opacity"), 0.0));
    // The cover's own alpha is 1 from the start, and the zero seen above comes from the running
    // animation.
    EXPECT_DOUBLE_EQ(cover->alpha(), 1);
    advanceTo(start, 2.49);
    EXPECT_EQ(view_->superview(), window_);
    advanceTo(start, 2.5);
    EXPECT_EQ(view_->superview(), nullptr);
}

TEST_F(MXPAnimationCategoryTest, TheCoverIsABlurOfTheView) {
    // A white view with a black square in one corner: the blur spreads the
    // square's edge into greys.
    view_->setBackgroundColor(ui::Color::opaqueWhite());
    auto square = ui::View::create(ui::Rect(0, 0, 40, 40));
    square->setBackgroundColor(ui::Color::black());
    view_->addSubview(square);
    MXPAnimationCategory::appearUsingBlurringWithDuration(view_, 1);
    auto cover = std::dynamic_pointer_cast<ui::ImageView>(view_->subviews().back());
    ASSERT_TRUE(cover && cover->image());
    const ui::Bitmap& pixels = cover->image()->bitmap();
    // Pixels per point, taken from the picture so that the samples below can be given in the
    // view's points. With a picture 400 wide the scale is 2, and point (40, 20) is read at pixel
    // (80, 40).
    double scale = static_cast<double>(pixels.width()) / 200;
    auto grey = [&](double x, double y) {
        return pixels.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)).red;
    };
    EXPECT_LT(grey(5, 5), 0.2);
    EXPECT_GT(grey(150, 80), 0.8);
    // The point lies on the square's right edge, halfway down, where the blur mixes black and
    // white. A sharp copy of the view would give a value near 0 or 1 here.
    double edge = grey(40, 20);
    EXPECT_GT(edge, 0.2);
    EXPECT_LT(edge, 0.8);
}

} // namespace
