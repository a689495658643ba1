/*
 * Animates list cells in and out through alpha, transform and frame. The two entrance functions
 * move the cell to its starting look at once, then give the final look to a delayed platform
 * animation. The blocks capture a shared reference, so the cell outlives the delay.
 */
#include "app/uifoundation/ZQCTableViewCellCategory.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/lists/TableViewCell.h"

namespace ZQCCategory {

void doCellAppearAnimationWithDelay(ui::TableViewCell& cell, float delay) {
    // Any transform the cell already has is kept as the end state; the enlargement is applied on
    // top of it.
    auto remembered = cell.transform();
    cell.setAlpha(0);
    cell.setTransform(remembered.scaled(1.08, 1.08));
    auto shared = base::sharedFrom(static_cast<ui::View&>(cell));
    ui::ViewAnimation::animate(0.3, delay, 0, [shared, remembered] {
        shared->setTransform(remembered);
        shared->setAlpha(1);
    });
}

void doCellDisappearAnimationWithDelay(ui::TableViewCell& cell, float delay) {
    auto shared = base::sharedFrom(static_cast<ui::View&>(cell));
    ui::ViewAnimation::animate(
        0.45, delay, ui::AnimationOption::CurveEaseOut,
        [shared] {
            shared->setAlpha(0);
            shared->setTransform(ui::AffineTransform::scale(0.92, 0.92));
        },
        [shared](bool) { shared->setTransform(ui::AffineTransform::identity()); });
}

void fadeInWithDelay(ui::TableViewCell& cell, float delay) {
    // A cell at (0, 100) starts at (5, 110) and slides back. Alpha is not lowered here, so a fade
    // shows only on a cell that was already transparent.
    auto original = cell.frame();
    auto moved = original;
    moved.origin.x += 5;
    moved.origin.y += 10;
    cell.setFrame(moved);
    auto shared = base::sharedFrom(static_cast<ui::View&>(cell));
    ui::ViewAnimation::animate(0.25, delay, ui::AnimationOption::CurveEaseOut, [shared, original] {
        shared->setAlpha(1);
        shared->setFrame(original);
    });
}

} // namespace ZQCCategory
