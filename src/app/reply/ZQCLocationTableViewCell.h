#pragma once

#include "app/cells/ZQCTableViewCell.h"
#include "app/cells/ZQCTableViewCellClass.h"

#include <memory>

class ZQCLocationItem;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// A place of the place picker: its name, its address when it has one, and
// a check mark on the chosen row. "不显示位置" is drawn in the link colour.
class ZQCLocationTableViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCLocationTableViewCell)
public:
    static constexpr double kRowHeight = 60;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 15, 0, 0}; }

    const std::shared_ptr<ZQCLocationItem>& locationItem() const { return locationItem_; }
    const std::shared_ptr<ui::Label>& positionNameLabel() const { return positionNameLabel_; }
    const std::shared_ptr<ui::Label>& positionAddressLabel() const { return positionAddressLabel_; }
    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }

    // Binds a place in a cell of the results table, which has no list
    // screen behind it.
    void bindLocationItem(const std::shared_ptr<ZQCLocationItem>& item);

protected:
    explicit ZQCLocationTableViewCell(const ZQCCellInit& init) : ZQCTableViewCell(init) {}
    void setupUI() override;

private:
    std::shared_ptr<ZQCLocationItem> locationItem_;
    std::shared_ptr<ui::Label> positionNameLabel_;
    std::shared_ptr<ui::Label> positionAddressLabel_;
    std::shared_ptr<ui::ImageView> checkIcon_;
};
