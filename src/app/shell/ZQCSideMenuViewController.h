#pragma once

#include "app/items/ZQCTableViewItem.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A row of the side menu: its red dot and its new mark.
class ZQCSideMenuItem : public ZQCTableViewItem {
public:
    bool isBadge = false;
    bool isShowNew = false;
    BASE_OBJECT(ZQCSideMenuItem, ZQCTableViewItem)
};

// A side menu row: white title on the menu's background, no separators,
// 45 points high.
class ZQCSideMenuCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCSideMenuCell)
public:
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 4; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
};

// The side menu's rows, their marks read from the unread counters.
class ZQCSideMenuDataSource : public ZQCTableViewDataSource {
public:
    ZQCSideMenuDataSource() { updateDataSource(); }
    void updateDataSource();
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
    // Sets the dot of the friends row.
    void setFriendCellRedPoint(bool show);
    static bool needShowNewFriendRedPoint();
};

// The left menu of the side-menu container: the user's portrait and name,
// the personal rows (friends, favourites, history, member centre, accounts),
// and the settings button and night switch at the bottom. A row hides the
// menu and opens its screen by its bus command on the content navigation.
class ZQCSideMenuViewController final : public ZQCTableViewController {
public:
    static constexpr double kHeaderHeight = 135;
    static constexpr double kHeaderTop = 32;
    static constexpr double kHeaderRightInset = 60;
    static constexpr double kRowHeight = 45;

    static std::shared_ptr<ZQCSideMenuViewController> create();

    void sideMenuWillShow() {}
    void sideMenuWillHide() {}
    void sideMenuDidShow();
    void sideMenuDidHide() {}

    void viewDidLoad() override;
    void createDataSource() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Button>& settingButton() const { return settingButton_; }
    const std::shared_ptr<ui::Button>& nightModelButton() const { return nightModelButton_; }

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void layoutHeader();
    void layoutBottomButtons();
    void refreshHeader();
    // Hides the menu and sends `command` on the content navigation.
    void openByCommand(int64_t command);

    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ImageView> portraitImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> settingButton_;
    std::shared_ptr<ui::Button> nightModelButton_;
};
