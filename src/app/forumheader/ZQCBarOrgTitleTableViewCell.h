/*
 * Declares a reusable row whose views are created in setupUI and refilled through setObject as the
 * table reuses the cell. The static height is worked out from the object alone, so no cell is
 * needed to ask for it.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCBarOrgTitleItem;
class ZQCImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// One level of the level-title page: the grade icon "icon_grade_lv<n>", the
// title the forum gives the level and the experience it needs; rows striped.
class ZQCBarOrgTitleTableViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgTitleTableViewCell)
public:
    static constexpr double kRowHeight = 36;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    void setObject(const std::shared_ptr<base::Object>& object) override;
    // Writes straight into the views, so setupUI must have run.
    void bindData(const ZQCBarOrgTitleItem& item);
    void layoutSubviews() override;
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    // The 12-point insets match the side margins of innerView_, so the separator lines up with the
    // striped panel.
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 12, 0, 12}; }

    // These accessors return null pointers until setupUI has created the views.
    const std::shared_ptr<ZQCImageView>& levelImage() const { return levelImage_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& experienceLabel() const { return experienceLabel_; }
    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ZQCImageView> levelImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> experienceLabel_;
};
