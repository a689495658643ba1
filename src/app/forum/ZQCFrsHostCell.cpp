/*
 * Gives a row its single bottom line and renews its background after the base class has laid out.
 */
#include "app/forum/ZQCFrsHostCell.h"

uint64_t ZQCFrsHostCell::tableViewCellSeparatorLocation() {
    return ZQCCellSeparatorBottom;
}

ui::EdgeInsets ZQCFrsHostCell::tableViewCellBottomSeparatorInset() {
    return {0, kSeparatorInset, 0, 0};
}

void ZQCFrsHostCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}
