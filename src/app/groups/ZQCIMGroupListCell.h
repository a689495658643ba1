#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMGroupListItem;
class ZQCImageView;

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class View;
} // namespace ui

// A group of a forum's or a user's group list: portrait, name (long names
// cut to ten characters and "..."), members of the limit, grade stars and
// introduction; in the user's own list also the portrait as a button and
// the manager badge.
class ZQCIMGroupListCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCIMGroupListCell)

public:
    static constexpr double kRowHeight = 78;
    static constexpr const char* kReuseIdentifier = "groupListCell";
    static constexpr long kPortraitButtonTag = 101;
    static constexpr long kHostBadgeTag = 102;

    ~ZQCIMGroupListCell() override;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    // A name of twelve characters or more shows its first ten and "...".
    static std::string displayedName(const std::string& name);

    void blindDataWithGroupListItem(const std::shared_ptr<ZQCIMGroupListItem>& item, bool isDisPlayGroupOwner);
    void setUpMyGroupList();
    void clickGroupProtrait();
    // Shows the first n stars for n 0 to 3; any other value changes nothing.
    void setGroupGradeViewGrade(long grade);

    void setNavigationController(std::weak_ptr<ui::NavigationController> navigation) {
        navigationController_ = std::move(navigation);
    }
    const std::shared_ptr<ZQCImageView>& portraitImageView() const { return portraitImageView_; }
    const std::shared_ptr<ui::Label>& groupNameLable() const { return groupNameLable_; }
    const std::shared_ptr<ui::Label>& groupMemberNumLable() const { return groupMemberNumLable_; }
    const std::shared_ptr<ui::Label>& groupInfoLable() const { return groupInfoLable_; }
    const std::shared_ptr<ui::View>& groupGrade() const { return groupGrade_; }
    const std::shared_ptr<ui::ImageView>& hostBadge() const { return hostBadge_; }
    const std::shared_ptr<ui::Button>& portraitButton() const { return portraitButton_; }
    const std::shared_ptr<ZQCIMGroupListItem>& groupListItem() const { return groupListItem_; }
    bool isMyGroupList() const { return isMyGroupList_; }
    uint64_t tableViewCellSeparatorLocation() override { return 3; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
    void layoutSubviews() override;

private:
    void createGradeView();

    std::weak_ptr<ui::NavigationController> navigationController_;
    std::shared_ptr<ZQCImageView> portraitImageView_;
    std::shared_ptr<ui::Button> portraitButton_;
    std::shared_ptr<ui::Label> groupNameLable_;
    std::shared_ptr<ui::ImageView> hostBadge_;
    std::shared_ptr<ui::Label> groupMemberNumLable_;
    std::shared_ptr<ui::View> groupGrade_;
    std::shared_ptr<ui::Label> groupInfoLable_;
    std::shared_ptr<ZQCIMGroupListItem> groupListItem_;
    std::optional<std::string> currentPortrait_;
    bool isMyGroupList_ = false;
};
