#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCImageView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A group news row, 100 points high: the kind and the time on the upper
// card, the group's picture and name and the message on the lower one.
class ZQCGroupNewsCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupNewsCell)

public:
    static constexpr double kRowHeight = 100;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void setEditing(bool editing, bool animated = false) override;

    const std::shared_ptr<ui::Label>& kindLabel() const { return kindLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ZQCImageView>& groupImageView() const { return groupImageView_; }
    const std::shared_ptr<ui::Label>& groupNameLabel() const { return groupNameLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::ImageView> upperBackground_;
    std::shared_ptr<ui::ImageView> lowerBackground_;
    std::shared_ptr<ui::Label> kindLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ZQCImageView> groupImageView_;
    std::shared_ptr<ui::Label> groupNameLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
};
