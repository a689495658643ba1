#pragma once

#include "app/cells/ZQCMyFavouriteBarCell.h"

// A forum row of the share chooser: the liked-forum row without its
// official-account button, 63 points high; its separator starts 63 points
// in, the last row's runs the full width.
class ZQCShareToFourmCell final : public ZQCMyFavouriteBarCell {
    ZQC_TABLE_VIEW_CELL(ZQCShareToFourmCell)

public:
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;
    // Every row draws its bottom line.
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;

protected:
    using ZQCMyFavouriteBarCell::ZQCMyFavouriteBarCell;
};
