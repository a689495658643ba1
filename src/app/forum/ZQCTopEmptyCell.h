#pragma once

#include "app/cells/ZQCTableViewCell.h"

// A 10-point spacer row in the skin's list background colour "C": on top of
// the forum page's tab lists and closing blocks of rows.
class ZQCTopEmptyCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCTopEmptyCell)

public:
    static constexpr double kHeight = 10;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
};
