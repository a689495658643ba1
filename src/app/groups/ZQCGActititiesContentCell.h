#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The activity's description, as tall as its text and at least 85 points.
class ZQCGActititiesContentCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGActititiesContentCell)

public:
    static constexpr double kMinimumHeight = 85;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    // The text's height in 16 pt across the window less 36, plus 5.
    static double cellHeight(const std::string& text);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 4; }

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> contentLabel_;
};
