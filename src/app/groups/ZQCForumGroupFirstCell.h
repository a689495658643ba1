#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// The first row of the forum page's groups tab, bound to the list's rights
// to create groups (of which it shows nothing): a 10-point band, the add
// icon and "创建本吧群组". The page starts the create-group flow when it is
// selected.
class ZQCForumGroupFirstCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumGroupFirstCell)

public:
    static constexpr double kRowHeight = 55;
    static constexpr double kBandHeight = 10;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    void layoutSubviews() override;

    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 16, 0, 0}; }
    ui::Color tableViewCellBottomSeparatorColor() override;

    const std::shared_ptr<ZQCImageView>& addIconImageView() const { return addIconImageView_; }
    const std::shared_ptr<ui::Label>& creatGroupLabel() const { return creatGroupLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ZQCImageView> addIconImageView_;
    std::shared_ptr<ui::Label> creatGroupLabel_;
};
