/*
 * Builds the dot's view and paints it through `recolor`, so creation and a later skin switch share
 * one colour lookup.
 */
#include "app/shell/ZQCBadgeDot.h"

#include "app/themes/ZQCResColor.h"

namespace ZQCBadgeDot {

std::shared_ptr<ui::View> create(double x, double y) {
    auto dot = ui::View::create(ui::Rect(x, y, kSide, kSide));
    recolor(*dot);
    // Half of 9 is 4.5, which turns the square into a circle.
    dot->layer().setCornerRadius(kSide / 2);
    dot->setUserInteractionEnabled(false);
    dot->setHidden(true);
    return dot;
}

void recolor(ui::View& dot) {
    dot.setBackgroundColor(ZQCResColor::linkTipColorForKey("D"));
}

} // namespace ZQCBadgeDot
