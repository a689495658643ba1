#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}
class ZQCFrsTopItem;
class ZQCImageView;

// A row of the forum page's top block (a ZQCFrsTopItem): the forum's notice
// or a pinned thread, 35 points with its icon and title (in the read colour
// once opened in this run), or the 10-point spacer that closes the block.
class ZQCFrsTopCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsTopCell)

public:
    static constexpr double kRowHeight = 35;
    static constexpr double kSpacerHeight = 10;
    static constexpr double kSeparatorInset = 12;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    const std::shared_ptr<ZQCImageView>& topIcon() const { return topIcon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& shadowBGView() const { return shadowBGView_; }
    const std::shared_ptr<ZQCFrsTopItem>& topCellItem() const { return topCellItem_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;
    uint64_t tableViewCellSeparatorLocation() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void applyReadColor();

    std::shared_ptr<ZQCImageView> topIcon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> shadowBGView_;
    std::shared_ptr<ZQCFrsTopItem> topCellItem_;
    // The thread or notice id the read colour follows.
    std::optional<std::string> readKey_;
};
