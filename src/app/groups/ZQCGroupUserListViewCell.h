#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCGroupUserListMainColView;
class ZQCIMGroupUserListItem;

namespace ui {
class Image;
class Label;
} // namespace ui

// One member of the member list, 63 points high: avatar and name in the
// moving part, the time of the sort order at the right.
class ZQCGroupUserListViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupUserListViewCell)

public:
    static constexpr double kRowHeight = 63;

    static std::shared_ptr<ZQCGroupUserListViewCell> create(const std::string& reuseIdentifier);

    void setCheckBoxImg(std::shared_ptr<const ui::Image> noCheck, std::shared_ptr<const ui::Image> checked);
    // `sortType` picks the time shown: 0 login, 1 last message, 2 joining.
    void bindData(const std::shared_ptr<ZQCIMGroupUserListItem>& member, int sortType);
    void resetCheckedState();
    // Whether the list holding the row is in batch edit; `fallback` when no
    // list holds it.
    bool isParentViewInBatchEdit(bool fallback) const;

    const std::shared_ptr<ZQCIMGroupUserListItem>& userListItem() const { return userListItem_; }
    bool canBatchEdit() const { return canBatchEdit_; }
    void setCanBatchEdit(bool canBatchEdit) { canBatchEdit_ = canBatchEdit; }
    const std::shared_ptr<ZQCGroupUserListMainColView>& colView() const { return colView_; }
    const std::shared_ptr<ui::Label>& labelDate() const { return labelDate_; }

    uint64_t tableViewCellSeparatorLocation() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 10, 0, 0}; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCIMGroupUserListItem> userListItem_;
    bool canBatchEdit_ = true;
    std::shared_ptr<ZQCGroupUserListMainColView> colView_;
    std::shared_ptr<ui::Label> labelDate_;
};
