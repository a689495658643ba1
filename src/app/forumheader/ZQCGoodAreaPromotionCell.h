#pragma once

#include "app/cells/ZQCFrsPromotionCell.h"

#include <memory>
#include <string>

// The advert row of a forum's good area: the forum page's advert row, with
// the promotion mark ("icon_tuiguang") in place of the "推广" tag for the
// large and wide picture styles (2 and 5). Its row height is kept in the
// advert, where the good area reads it back. The owner's block runs from
// the row's own button (setPromotionCellBlock).
class ZQCGoodAreaPromotionCell : public ZQCFrsPromotionCell {
    ZQC_TABLE_VIEW_CELL(ZQCGoodAreaPromotionCell)
public:
    static constexpr const char* kReuseIdentifier = "ZQCGoodAreaPromotionCell";
    static constexpr const char* kPromotionMarkKey = "icon_tuiguang";

    static std::shared_ptr<ZQCGoodAreaPromotionCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    // 0 for anything but an advert; an advert's height as the forum page's
    // row gives it, stored in the advert's promotionItemHeight.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // Binds an advert; anything else leaves the row as it is.
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCFrsPromotionCell::ZQCFrsPromotionCell;
};
