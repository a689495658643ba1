#include "mxp/ui/controls/MXPActivityIndicator.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using ui::Rect;

namespace {

using MXPActivityIndicatorTest = zqtest::UiTest;

} // namespace

TEST_F(MXPActivityIndicatorTest, StylesSizeTheView) {
    struct Case {
        const char* name;
        int64_t style;
        double side;
        ui::Color color;
        ui::Size fin;
    };
    const Case kCases[] = {
        {"large white", 0, 34, ui::Color::opaqueWhite(), {3, 9}},
        {"white", 1, 20, ui::Color::opaqueWhite(), {2, 5}},
        {"grey", 2, 20, ui::Color::darkGray(), {2, 5}},
        {"unknown is grey", 9, 20, ui::Color::darkGray(), {2, 5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto indicator = MXPActivityIndicator::createWithActivityIndicatorStyle(c.style);
        EXPECT_EQ(indicator->frame(), Rect(0, 0, c.side, c.side));
        EXPECT_EQ(indicator->color(), c.color);
        EXPECT_EQ(indicator->finSize(), c.fin);
        EXPECT_EQ(indicator->steps(), 12u);
        EXPECT_EQ(indicator->stepDuration(), 0.1);
        EXPECT_EQ(indicator->direction(), -1);
    }

    auto grey = MXPActivityIndicator::create(Rect(10, 20, 0, 0));
    grey->setIndicatorRadius(12);
    EXPECT_EQ(grey->frame(), Rect(10, 20, 34, 34));
    // The radius is applied with the fin height in effect before the new fins.
    grey->setIndicatorRadiusAndFinSize(10, ui::Size{2, 8});
    EXPECT_EQ(grey->frame(), Rect(10, 20, 30, 30));
    EXPECT_EQ(grey->finSize(), (ui::Size{2, 8}));
}

TEST_F(MXPActivityIndicatorTest, FinsFadeBehindTheBrightOne) {
    auto indicator = MXPActivityIndicator::create();
    const double twelfth = 1.0 / 12;
    EXPECT_DOUBLE_EQ(indicator->colorOfFin(0).alpha, 1);
    EXPECT_DOUBLE_EQ(indicator->colorOfFin(1).alpha, twelfth);
    EXPECT_NEAR(indicator->colorOfFin(11).alpha - indicator->colorOfFin(10).alpha, twelfth, 1e-12);

    indicator->setSteps(7);
    EXPECT_DOUBLE_EQ(indicator->anglePerStep(), 51 * std::numbers::pi / 180);
    indicator->setSteps(0);
    EXPECT_EQ(indicator->anglePerStep(), 0);
}

TEST_F(MXPActivityIndicatorTest, TicksMoveTheBrightFinClockwise) {
    auto indicator = MXPActivityIndicator::create();
    indicator->setHidesWhenStopped(true);
    indicator->stopAnimating();
    EXPECT_TRUE(indicator->isHidden());
    indicator->startAnimating();
    EXPECT_FALSE(indicator->isHidden());
    time_.advance(0.3);
    EXPECT_EQ(indicator->currentStep(), 3);
    EXPECT_DOUBLE_EQ(indicator->colorOfFin(3).alpha, 1);

    // Drawn: the fin three steps clockwise from the top (the right side) is
    // the bright one; the one at the top, three steps behind it, is at 1 - 3/12.
    auto canvas = ui::BitmapContext::create(indicator->bounds().size, 4);
    ui::DrawingContext context(*canvas);
    indicator->draw(context, indicator->bounds());
    auto alphaAt = [&](double x, double y) {
        return canvas->bitmap().pixel(int(x * 4), int(y * 4)).alpha;
    };
    EXPECT_NEAR(alphaAt(17.5, 10), 1, 0.02);
    EXPECT_NEAR(alphaAt(10, 2.5), 0.75, 0.02);
    EXPECT_NEAR(alphaAt(10, 10), 0, 0.001);

    indicator->startAnimating();
    EXPECT_EQ(indicator->currentStep(), 0);
    time_.advance(0.1);
    EXPECT_EQ(indicator->currentStep(), 1);
    indicator->stopAnimating();
    EXPECT_TRUE(indicator->isHidden());
    time_.advance(1);
    EXPECT_EQ(indicator->currentStep(), 1);
    EXPECT_FALSE(indicator->isAnimating());
}
