/*
 * Declares a table row of constant height whose views are made in setupUI, filled in setObject and
 * coloured in layoutSubviews.
 */
#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>

namespace ui {
class Label;
}
class ZQCImageView;

// One star activity of a star forum (a ZQCStarActivityItem): its icon, its
// title in the link colour and an arrow.
class ZQCFrsActivitiesCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsActivitiesCell)

public:
    static constexpr double kHeight = 40;
    static constexpr const char* kPresetTitle = "明星活动";

    // Reads neither argument, so the height is known without a cell. setupUI centres the arrow
    // with the same constant, so both change together.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    // This and the two accessors below give null until setupUI has made the views.
    const std::shared_ptr<ZQCImageView>& activitiesIcon() const { return activitiesIcon_; }
    const std::shared_ptr<ui::Label>& activitiesLabel() const { return activitiesLabel_; }
    const std::shared_ptr<ZQCImageView>& arrow() const { return arrow_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCImageView> activitiesIcon_;
    std::shared_ptr<ui::Label> activitiesLabel_;
    std::shared_ptr<ZQCImageView> arrow_;
};
