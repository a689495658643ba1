/*
 * Runs the appear, disappear and fade-in animations on a single cell and checks the look they
 * leave behind once the clock has passed their end.
 */
#include "app/uifoundation/ZQCTableViewCellCategory.h"

#include "support/UiTestFixture.h"

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/view/LayerPresentation.h"

#include <gtest/gtest.h>

namespace {

class CellAnimationTest : public zqtest::UiTest {
protected:
    std::shared_ptr<ui::TableViewCell> cell_ = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cell");
};

TEST_F(CellAnimationTest, AppearStartsLargeAndClearAfterItsDelayAndSettlesOnTheCellsLook) {
    auto own = ui::AffineTransform::translation(3, 0);
    // A transform of the cell's own, so that settling back on it can be told from a reset to
    // identity.
    cell_->setTransform(own);
    ZQCCategory::doCellAppearAnimationWithDelay(*cell_, 0.5f);
    // Reads the presentation, which is what is on screen during the animation; alpha() below is
    // the cell's settled value.
    EXPECT_EQ(cell_->layer().presentation().opacity, 0);
    time_.advance(0.9);
    EXPECT_EQ(cell_->alpha(), 1);
    EXPECT_EQ(cell_->transform(), own);
}

TEST_F(CellAnimationTest, DisappearEndsClearWithTheScaleUndone) {
    ZQCCategory::doCellDisappearAnimationWithDelay(*cell_, 0.1f);
    // The scale is already set on the cell when the call returns and is taken back once the
    // animation ends, so a reused cell does not stay shrunken.
    EXPECT_EQ(cell_->transform(), ui::AffineTransform::scale(0.92, 0.92));
    time_.advance(1);
    EXPECT_EQ(cell_->alpha(), 0);
    EXPECT_TRUE(cell_->transform().isIdentity());
}

TEST_F(CellAnimationTest, FadeInComesBackToItsFrame) {
    cell_->setFrame({0, 100, 320, 44});
    cell_->setAlpha(0);
    ZQCCategory::fadeInWithDelay(*cell_, 0);
    time_.advance(0.3);
    EXPECT_EQ(cell_->frame(), ui::Rect(0, 100, 320, 44));
    EXPECT_EQ(cell_->alpha(), 1);
}

} // namespace
