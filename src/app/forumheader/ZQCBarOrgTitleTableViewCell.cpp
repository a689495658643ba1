/*
 * Shows a level as an icon, a title and an experience figure inside a panel inset by 12 points.
 * setupUI creates the views, setObject passes a matching object to bindData, and layoutSubviews
 * applies the theme colours and the stripe, which depends on the row's position and not on its
 * data.
 */
#include "app/forumheader/ZQCBarOrgTitleTableViewCell.h"
#include "app/forumheader/ZQCFrsLevelIcon.h"

#include "app/items/ZQCBarOrgTitleItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kLevelTitleWidth = 60;

std::shared_ptr<ui::Label> levelRowLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(12));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

double ZQCBarOrgTitleTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCBarOrgTitleItem>() ? kRowHeight : 0;
}

void ZQCBarOrgTitleTableViewCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    // The panel is 35 high in a 36-point row, which leaves one point at the bottom, where the
    // separator goes.
    innerView_ = ui::View::create({12, 0, width - 24, 35});
    contentView()->addSubview(innerView_);
    levelImage_ = ZQCImageView::create({14, 10.5, 25, 15}, 0);
    titleLabel_ = levelRowLabel({levelImage_->frame().maxX() + 54, 10, 50, 12});
    experienceLabel_ = levelRowLabel({width - 122, 12, 60, 12});
    innerView_->addSubview(levelImage_);
    innerView_->addSubview(titleLabel_);
    innerView_->addSubview(experienceLabel_);
}

void ZQCBarOrgTitleTableViewCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    experienceLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    const long row = indexPath() ? indexPath()->row() : 0;
    // Rows 0 and 2 get \"E\", row 1 gets \"D\", the same colour as the content view behind it. A
    // cell without an index path counts as row 0.
    innerView_->setBackgroundColor(ZQCResColor::bgLineColorForKey(row % 2 == 1 ? "D" : "E"));
}

void ZQCBarOrgTitleTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (auto level = std::dynamic_pointer_cast<ZQCBarOrgTitleItem>(object))
        bindData(*level);
}

void ZQCBarOrgTitleTableViewCell::bindData(const ZQCBarOrgTitleItem& item) {
    levelImage_->setImage(ZQCFrsLevelIcon::gradeIcon(item.level));
    titleLabel_->setText(item.titleStr.value_or(""));
    // sizeToFit supplies the height, but its width varies with the text. Setting the width back to
    // 60 keeps the centred titles in one column.
    titleLabel_->sizeToFit();
    auto frame = titleLabel_->frame();
    frame.size.width = kLevelTitleWidth;
    titleLabel_->setFrame(frame);
    experienceLabel_->setText(item.experience.value_or(""));
}
