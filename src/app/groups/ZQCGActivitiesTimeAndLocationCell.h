#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The start time or the place of an activity behind its icon, grey once
// the activity ended.
class ZQCGActivitiesTimeAndLocationCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGActivitiesTimeAndLocationCell)

public:
    static constexpr double kRowHeight = 45;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 3; }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> contentLabel_;
};
