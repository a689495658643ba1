#include "app/forum/ZQCTopEmptyCell.h"

#include "app/themes/ZQCResColor.h"

void ZQCTopEmptyCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
}

void ZQCTopEmptyCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // Again at every pass, so a skin switch repaints the spacer.
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
}
