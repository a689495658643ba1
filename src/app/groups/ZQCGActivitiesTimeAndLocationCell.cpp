/*
 * Fills a table row with an icon and a line of text taken from the activity that the row item
 * carries. setupUI builds both views with fixed frames, and setObject later swaps only their
 * content: the row's type picks time or place, and the ended flag picks the icon variant.
 */
#include "app/groups/ZQCGActivitiesTimeAndLocationCell.h"

#include "app/groups/ZQCGActivitiesCellItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

void ZQCGActivitiesTimeAndLocationCell::setupUI() {
    iconView_ = ui::ImageView::create(ui::Rect{18, 13, 19, 19});
    // The left edge is the icon's left edge, its width and a gap of 10, so the text runs from x =
    // 47 to 302.
    contentLabel_ = ui::Label::create({18 + 19 + 10, 13, 255, 17});
    contentLabel_->setFont(ui::Font::systemFont(16));
    contentLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    contentLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(iconView_);
    contentView()->addSubview(contentLabel_);
}

void ZQCGActivitiesTimeAndLocationCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCGActivitiesTimeAndLocationCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto row = std::dynamic_pointer_cast<ZQCGActivitiesCellItem>(object);
    // An object of another class, or a row without an activity, leaves the cell as it was.
    if (!row || !row->activitiesItem)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& activity = *row->activitiesItem;
    const bool ended = ZQCGroupSafeValues::flagOf(activity.isEnd);
    if (row->itemType == ZQCGActivitiesCellItem::kTime) {
        iconView_->setImage(ZQCSkinImage::imageForKey(ended ? "icon_activity_time_n" : "icon_activity_time_s"));
        contentLabel_->setText(ZQCGroupActivityTexts::startTimeText(activity.gActivityTime).value_or(""));
    } else {
        iconView_->setImage(ZQCSkinImage::imageForKey(ended ? "icon_activity_lbs_n" : "icon_activity_lbs_s"));
        // Every type other than kTime ends up here. A missing place clears the label, so a reused
        // cell does not keep the text of its former row.
        contentLabel_->setText(activity.gActivityArea.value_or(""));
    }
}
