#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A fixed row of a leading picture, a title line, a subtitle line and an
// arrow, 63 points high; subclasses fill the three views.
class ZQCListOneStyleCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCListOneStyleCell)
public:
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return 63; }

    const std::shared_ptr<ui::ImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }
    // Kept for subclasses.
    bool lastItem = false;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subTitleLabel_;
};
