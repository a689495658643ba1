/*
 * Builds a fixed row of icon, title and arrow once, then refills icon and title for each bound
 * activity. Colours and the arrow's picture are set in layoutSubviews, so each layout pass looks
 * them up again.
 */
#include "app/forum/ZQCFrsActivitiesCell.h"

#include "app/items/ZQCStarActivityItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {
constexpr uint64_t kActivityIconType = 10;
} // namespace

void ZQCFrsActivitiesCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    activitiesIcon_ = ZQCImageView::create({12, 6, 27, 27}, kActivityIconType);
    activitiesIcon_->setIsNeedMask(false);
    // On a 320-point screen the title starts at 45 and is 320 - 75 = 245 wide, so it ends at 290,
    // 6 points before the arrow at 296.
    activitiesLabel_ = ui::Label::create({12 + 27 + 6, 11, width - 75, 16});
    activitiesLabel_->setFont(ui::Font::systemFont(14));
    // Stands only until the first activity is bound; one without a title then blanks it.
    activitiesLabel_->setText(kPresetTitle);
    activitiesLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    arrow_ = ZQCImageView::create({width - 24, (kHeight - 17) / 2, 12, 17});
    arrow_->setIsNeedMask(false);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{activitiesIcon_, activitiesLabel_, arrow_})
        contentView()->addSubview(view);
}

void ZQCFrsActivitiesCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    auto activity = std::dynamic_pointer_cast<ZQCStarActivityItem>(object);
    // An object of another type leaves the icon and title as they were.
    if (!activity)
        return;
    // Both always set: a reused row shows nothing of the activity before.
    activitiesIcon_->setImageWithURL(activity->icon);
    activitiesLabel_->setText(activity->title.value_or(""));
}

void ZQCFrsActivitiesCell::layoutSubviews() {
    ZQCFrsHostCell::layoutSubviews();
    activitiesIcon_->setBackgroundColor(ui::Color::clear());
    activitiesLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    activitiesLabel_->setBackgroundColor(ui::Color::clear());
    arrow_->bindResourceImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}
