#include "app/forumheader/ZQCGoodAreaPromotionCell.h"

#include "app/items/ZQCPromotionItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

// The mark's size and place: 14 from the top, its right edge 12 from the
// screen's.
constexpr double kGoodAreaMarkWidth = 28;
constexpr double kGoodAreaMarkHeight = 15;
constexpr double kGoodAreaMarkTop = 14;
constexpr double kGoodAreaMarkRightInset = 12;

} // namespace

std::shared_ptr<ZQCGoodAreaPromotionCell> ZQCGoodAreaPromotionCell::create(const std::string& reuseIdentifier) {
    auto cell = std::static_pointer_cast<ZQCGoodAreaPromotionCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

double ZQCGoodAreaPromotionCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* advert = dynamic_cast<const ZQCPromotionItem*>(object);
    if (!advert)
        return 0;
    const auto height = static_cast<double>(cellHeight(advert));
    // The good area reads the row heights back from its list.
    const_cast<ZQCPromotionItem*>(advert)->promotionItemHeight = height;
    return height;
}

void ZQCGoodAreaPromotionCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto advert = std::dynamic_pointer_cast<ZQCPromotionItem>(object);
    if (!advert)
        return;
    ZQCTableViewCell::setObject(object);
    bindData(advert);
    // The large and wide picture styles show the mark in the tag's place.
    const auto style = goodsStyleOf(promotionItem().get());
    if (!style || (*style != 2 && *style != 5))
        return;
    promotionLabel_->setHidden(true);
    promotionImageView_->setImage(ZQCSkinImage::imageForKey(kPromotionMarkKey));
    promotionImageView_->setFrame({static_cast<double>(ZQCScreenWidth()) - kGoodAreaMarkRightInset - kGoodAreaMarkWidth,
                                   kGoodAreaMarkTop, kGoodAreaMarkWidth, kGoodAreaMarkHeight});
    promotionImageView_->setHidden(false);
}
