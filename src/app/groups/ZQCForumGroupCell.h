/*
 * Declares a table row for one group, whose height is a constant and so needs neither a cell nor
 * the object. The views come from setupUI, are filled by setObject and coloured by layoutSubviews.
 * The bound group and the portrait last asked for change only when a bind brings a group item.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

// Only shared pointers to these types are declared here, so their full definitions are needed just
// in the source file.
class ZQCIMGroupListItem;
class ZQCImageView;

namespace ui {
class Label;
}

// A group row of the forum page's groups tab: portrait, the whole name,
// members over the limit and the introduction. 78 points high.
class ZQCForumGroupCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumGroupCell)

public:
    // The portrait's frame uses it up: 9 above, 60 of picture, 9 below.
    static constexpr double kRowHeight = 78;
    // The group portrait's placeholder.
    static constexpr uint64_t kGroupPortraitType = 8;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    ~ZQCForumGroupCell() override;

    // Ignores anything but a group item.
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;
    ui::Color tableViewCellBottomSeparatorColor() override;

    const std::shared_ptr<ZQCImageView>& portraitImageView() const { return portraitImageView_; }
    const std::shared_ptr<ui::Label>& groupNameLable() const { return groupNameLable_; }
    const std::shared_ptr<ui::Label>& groupMemberNumLable() const { return groupMemberNumLable_; }
    const std::shared_ptr<ui::Label>& groupInfoLable() const { return groupInfoLable_; }
    const std::shared_ptr<ZQCIMGroupListItem>& groupListItem() const { return groupListItem_; }
    const std::optional<std::string>& currentPortrait() const { return currentPortrait_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    // Null until setupUI has run, like the three labels.
    std::shared_ptr<ZQCImageView> portraitImageView_;
    std::shared_ptr<ui::Label> groupNameLable_;
    std::shared_ptr<ui::Label> groupMemberNumLable_;
    std::shared_ptr<ui::Label> groupInfoLable_;
    std::shared_ptr<ZQCIMGroupListItem> groupListItem_;
    // Compared with the next item's portrait; only a difference cancels the running load and
    // starts another.
    std::optional<std::string> currentPortrait_;
};
