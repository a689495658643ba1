/*
 * Builds the fixed layout of a list row, with skin colours and an arrow, and leaves picture and
 * texts empty for subclasses to fill through the getters.
 */
#include "app/uifoundation/ZQCListOneStyleCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

void ZQCListOneStyleCell::setupUI() {
    auto width = static_cast<double>(ZQCScreenWidth());
    headerImageView_ = ui::ImageView::create({10, 10, 45, 45});
    // Text starts at 65, 10 points after the picture's right edge (10 + 45), and stops 10 short of
    // the screen's: on a 375-point screen it is 300 wide.
    titleLabel_ = ui::Label::create({65, 12, width - 75, 18});
    titleLabel_->setFont(ui::Font::boldSystemFont(16));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    // The subtitle ends at 53 (37 + 16), within the 63-point row.
    subTitleLabel_ = ui::Label::create({65, 37, width - 75, 16});
    subTitleLabel_->setFont(ui::Font::systemFont(14));
    subTitleLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    subTitleLabel_->setBackgroundColor(ui::Color::clear());
    setAccessoryView(ui::ImageView::create(ZQCSkinImage::imageForKey("icon_arrow")));
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    setSelectedBackgroundView(selected);
    setBackgroundColor(ZQCResColor::contColorForKey("G"));
    contentView()->addSubview(headerImageView_);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(subTitleLabel_);
}
