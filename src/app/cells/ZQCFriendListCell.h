#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCImageView;
class ZQCUserItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A friend as one 56-point row of the picker that invites friends into a
// group: selection mark, avatar, name and a boy or girl icon; while
// searching, the name's match is coloured.
class ZQCFriendListCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFriendListCell)
public:
    static constexpr double kRowHeight = 56;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    static std::shared_ptr<ZQCFriendListCell> create(const std::string& reuseIdentifier);

    // Fills the row from `user` and lays it out at once. A user without a
    // sex shows no gender icon.
    void bindData(const std::shared_ptr<ZQCUserItem>& user);
    // Colours the name's first match of `searchText`; nothing for none.
    void configureContactSearchText(const std::optional<std::string>& searchText);

    const std::shared_ptr<ui::ImageView>& checkMarkImageView() const { return checkMarkImageView_; }
    const std::shared_ptr<ZQCImageView>& photoView() const { return photoView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& genderIcon() const { return genderIcon_; }
    const std::shared_ptr<ZQCUserItem>& userItem() const { return userItem_; }

    // Always a line below, 54 points in from the left.
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 54, 0, 0}; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::ImageView> checkMarkImageView_;
    std::shared_ptr<ZQCImageView> photoView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> genderIcon_;
    std::shared_ptr<ZQCUserItem> userItem_;
};
