#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCImageView;

namespace ui {
class Label;
}

// A 45-point row of the forum side panel: a 20-point icon, the title and, on
// the right, an optional subtitle.
class ZQCFRSSideCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFRSSideCell)
public:
    static constexpr double kRowHeight = 45;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

    const std::shared_ptr<ZQCImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitleLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subtitleLabel_;
};
