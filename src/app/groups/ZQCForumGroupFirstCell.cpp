/*
 * Lays out a fixed row with a coloured band, an icon and a caption, and repaints it from the
 * current skin. setupUI sets places and text, while the icon's picture and the caption's colour
 * come only with layoutSubviews.
 */
#include "app/groups/ZQCForumGroupFirstCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/view/View.h"

void ZQCForumGroupFirstCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    band_ = ui::View::create({0, 0, width, kBandHeight});
    band_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    contentView()->addSubview(band_);
    // The icon is centred below the band but for a point: 9 above it and 55 - 10 - 9 - 26 = 10
    // beneath.
    addIconImageView_ = ZQCImageView::create({16, kBandHeight + 9, 26, 26});
    contentView()->addSubview(addIconImageView_);
    // The size stays 0 by 0 until sizeToFit, which has to follow setText to measure the caption.
    creatGroupLabel_ = ui::Label::create({16 + 26 + 10, kBandHeight + 13, 0, 0});
    creatGroupLabel_->setBackgroundColor(ui::Color::clear());
    creatGroupLabel_->setText("创建本吧群组");
    creatGroupLabel_->sizeToFit();
    contentView()->addSubview(creatGroupLabel_);
}

void ZQCForumGroupFirstCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // At every pass, so a skin switch repaints the row.
    setCommonBackgroundColor();
    band_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    addIconImageView_->bindResourceImage(ZQCSkinImage::imageForKey("icon_add"));
    const ui::Color text = ZQCResColor::contColorForKey("B");
    if (creatGroupLabel_->textColor() != text)
        creatGroupLabel_->setTextColor(text);
}

ui::Color ZQCForumGroupFirstCell::tableViewCellBottomSeparatorColor() {
    return ZQCResColor::bgLineColorForKey("B");
}
