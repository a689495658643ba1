/*
 * Checks a progress bar in three ways. Its value is clamped to the range 0 to 1, and its height
 * stays 14 whether set through create, setFrame or setBounds. Its bar is tested first as plain
 * geometry, then by probing pixels of a rendered view.
 */
#include "app/chat/ZQCProgressView.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCProgressView, KeepsItsProgressBetweenZeroAndOne) {
    auto bar = ZQCProgressView::create({0, 0, 209, 14});
    for (const auto& [given, kept] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}}) {
        bar->setProgress(given);
        EXPECT_EQ(bar->progress(), kept) << given;
    }
}

TEST(ZQCProgressView, IsAlwaysFourteenPointsHigh) {
    auto bar = ZQCProgressView::create({10, 20, 209, 30});
    EXPECT_EQ(bar->frame(), ui::Rect(10, 20, 209, 14));
    bar->setFrame({5, 6, 100, 30});
    EXPECT_EQ(bar->frame(), ui::Rect(5, 6, 100, 14));
    bar->setBounds({0, 0, 80, 2});
    EXPECT_EQ(bar->frame().height(), 14);
    EXPECT_EQ(bar->frame().width(), 80);
}

TEST(ZQCProgressView, TheBarGrowsFromADotToTheWholeBand) {
    const ui::Size size{209, 14};
    // The bar is inset by 3 on each side, so a 209 by 14 view leaves 203 by 8. Zero progress still
    // gives a dot as wide as it is high, and half gives 203 * 0.5 = 101.5.
    EXPECT_EQ(ZQCProgressView::barRect(size, 0), ui::Rect(3, 3, 8, 8));
    EXPECT_EQ(ZQCProgressView::barRect(size, 0.5), ui::Rect(3, 3, 101.5, 8));
    EXPECT_EQ(ZQCProgressView::barRect(size, 1), ui::Rect(3, 3, 203, 8));
}

TEST(ZQCProgressView, DrawsTheBarInItsColourAndNothingPastIt) {
    auto bar = ZQCProgressView::create({0, 0, 100, 14});
    bar->setInnerColor(ui::Color::rgba(1, 0, 0));
    bar->setProgress(0.5);
    auto picture = ui::Renderer::snapshot(*bar, 1);
    ASSERT_TRUE(picture);
    // At width 100 the full bar is 94 wide, so half progress covers x from 3 to 50: 30 is inside
    // it and 80 beyond.
    const auto inside = picture->pixel(30, 7);
    EXPECT_GT(inside.red, 0.9);
    EXPECT_LT(inside.green, 0.1);
    EXPECT_LT(picture->pixel(80, 7).alpha, 0.1) << "past the bar";
    EXPECT_LT(picture->pixel(30, 1).alpha, 0.1) << "above the band";
}

} // namespace
