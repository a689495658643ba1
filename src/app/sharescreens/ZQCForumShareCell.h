#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCIMGroupListItem;
class ZQCImageView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A group row of the share group picker: portrait, name (cut after ten
// characters when longer than eleven), members over the limit with up to
// three grade stars, the introduction and the owner mark. 82 points high.
class ZQCForumShareCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumShareCell)

public:
    static constexpr double kRowHeight = 82;
    static constexpr uint64_t kGroupPortraitType = 8;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    // The name as the row shows it.
    static std::string shownGroupName(const std::string& name);
    ~ZQCForumShareCell() override;

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }

    bool isMyGroupList() const { return isMyGroupList_; }
    const std::shared_ptr<ZQCIMGroupListItem>& groupData() const { return groupData_; }
    const std::shared_ptr<ui::Label>& groupNameLable() const { return groupNameLable_; }
    const std::shared_ptr<ui::Label>& groupMemberNumLable() const { return groupMemberNumLable_; }
    const std::shared_ptr<ui::Label>& groupInfoLable() const { return groupInfoLable_; }
    const std::shared_ptr<ui::View>& groupGrade() const { return groupGrade_; }
    // The stars shown.
    size_t shownStars() const;
    const std::shared_ptr<ui::ImageView>& ownerMark() const { return ownerMark_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void showGrade(const std::optional<std::string>& grade, const std::optional<std::string>& groupType);

    bool isMyGroupList_ = true;
    std::shared_ptr<ZQCIMGroupListItem> groupData_;
    std::shared_ptr<ZQCImageView> portraitImageView_;
    std::shared_ptr<ui::Label> groupNameLable_;
    std::shared_ptr<ui::Label> groupMemberNumLable_;
    std::shared_ptr<ui::Label> groupInfoLable_;
    std::shared_ptr<ui::View> groupGrade_;
    std::vector<std::shared_ptr<ui::ImageView>> stars_;
    std::shared_ptr<ui::ImageView> ownerMark_;
};
