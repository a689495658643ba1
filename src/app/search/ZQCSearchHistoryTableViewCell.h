/*
 * Declares the table cell for a search history text, with a fixed height and its separator
 * described through overrides.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class Label;
}

// A search history row, 43 points high: the text, with a bottom line inset
// 10 points.
class ZQCSearchHistoryTableViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCSearchHistoryTableViewCell)
public:
    static constexpr double kRowHeight = 43;

    // Ignores both arguments and is static, so the height is known without a cell.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 3; }
    // The left inset of 10 matches the label's left edge in layoutSubviews(); change the two
    // together.
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 10, 0, 0}; }
    void resetSkin();
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
};
