/*
 * Checks the activity spinner by reading back the pixels it draws. The fixture's helper renders a
 * view to a picture and returns the opacity of one of twelve spokes. One test steps the fake clock
 * and compares that opacity with the frame the spinner reports. The other stops the spinner and
 * looks at the whole screen, then at the spinner alone.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class ActivityIndicatorDrawingTest : public zqtest::UiTest {
protected:
    // The opacity of the spoke `index` (0 up, clockwise) of a spinner drawn alone.
    static uint32_t spokeAlpha(const ui::ActivityIndicatorView& spinner, int index) {
        // The picture is taken at scale 1, so one view point is one pixel and the sums below give
        // pixel positions directly.
        auto picture = ui::Renderer::snapshot(spinner, 1);
        EXPECT_TRUE(picture);
        if (!picture)
            return 0;
        double side = spinner.bounds().width();
        double angle = 2 * std::numbers::pi * index / 12;
        // Samples 70% of the way out from the centre, on the spoke itself. For a side of 20 and
        // index 0 that is x = 10, y = 10 - 7 = 3.
        double reach = side / 2 * 0.7;
        int x = static_cast<int>(side / 2 + reach * std::sin(angle));
        int y = static_cast<int>(side / 2 - reach * std::cos(angle));
        return picture->argb(x, y) >> 24;
    }
};

TEST_F(ActivityIndicatorDrawingTest, SpokesTurnOneFrameEveryTwelfthOfASecond) {
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->startAnimating();
    struct Case {
        double at;
        int lead;
    };
    // The expected lead is the whole part of 12 × time, modulo 12: 0.29 gives 3.48, so 3, and 1.54
    // gives 18.48, so 18 - 12 = 6. The times sit between frame changes, so rounding cannot tip a
    // case over.
    const Case cases[] = {{0.04, 0}, {0.13, 1}, {0.29, 3}, {1.04, 0}, {1.54, 6}};
    double start = time_.uptime();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The table holds times since the start, so only the difference is advanced: 0.04 first,
        // then 0.09 to reach 0.13.
        time_.advance(c.at - (time_.uptime() - start));
        EXPECT_EQ(spinner->currentFrame(), c.lead);
        EXPECT_EQ(spokeAlpha(*spinner, c.lead), 0xFFu) << "the leading spoke in full colour";
        uint32_t behind = spokeAlpha(*spinner, (c.lead + 11) % 12);
        // The spoke just ahead of the lead was the leader eleven frames ago, which makes it the
        // faintest of the circle, yet still not fully clear.
        uint32_t farthest = spokeAlpha(*spinner, (c.lead + 1) % 12);
        EXPECT_LT(behind, 0xFFu);
        EXPECT_GT(behind, farthest) << "the spokes behind fade";
        EXPECT_GT(farthest, 0u);
    }
}

TEST_F(ActivityIndicatorDrawingTest, AStoppedSpinnerDrawsOnlyWhenKeptShown) {
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    spinner->startAnimating();
    time_.advance(0.3);
    spinner->stopAnimating();
    EXPECT_EQ(spinner->currentFrame(), 0);
    window_->addSubview(spinner);
    auto screen = ui::Renderer::snapshotScreen(1);
    ASSERT_TRUE(screen);
    // Pixel (10, 3) is where spoke 0 of a 20-point spinner at the window's origin would show.
    EXPECT_EQ(screen->argb(10, 3) >> 24, 0u) << "hidden while stopped";

    spinner->setHidesWhenStopped(false);
    EXPECT_EQ(spokeAlpha(*spinner, 0), 0xFFu) << "a still spinner at its first frame";
}

} // namespace
