/*
 * Gives the group editors their common background from the theme's colours.
 */
#include "app/groups/ZQCIMGroupUpdateBaseView.h"

#include "app/themes/ZQCResColor.h"

ZQCIMGroupUpdateBaseView::ZQCIMGroupUpdateBaseView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
}
