#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A row of the group page and its settings: a title, a detail text (cut at
// 301 points with a "展开全部" link when longer), an optional small view
// beside it, an arrow, an optional copy menu and, on the activity row, the
// activity's status. The page keeps one per row for its whole life.
class ZQCGroupDetailCustomCell : public ZQCTableViewCell, public ui::MenuActionTarget {
    ZQC_TABLE_VIEW_CELL(ZQCGroupDetailCustomCell)

public:
    static constexpr const char* kChangedNotification = "ZQCGroupDetailCustomCellChanged";
    static constexpr const char* kMoreText = "展开全部";
    static constexpr double kCutHeight = 301;
    static constexpr uint64_t kMenuCopy = 0;
    static constexpr uint64_t kMenuNone = 2;

    static std::shared_ptr<ZQCGroupDetailCustomCell> create();

    void setTitle(const std::string& title, const std::optional<std::string>& detailText,
                  const std::shared_ptr<ui::View>& detailView, bool withArrow, bool withMutiLine);
    // The activity row: statuses 1 to 5.
    void setTitle(const std::string& title, const std::optional<std::string>& detailText,
                  const std::shared_ptr<ui::View>& detailView, bool withArrow, bool withMutiLine,
                  int groupActivitiesStatus);
    // A copy menu of one item titled `text`; type 2 or an empty title is
    // ignored.
    void supportCustomCmd(uint64_t type, const std::string& text);
    // Moves the contents down by half of what the row grows.
    void resetHeight(double height);
    // Shows the whole detail text and tells the page the row grew.
    void showMoreDetail();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::View>& detailView() const { return detailView_; }
    const std::shared_ptr<ui::Label>& moreLabel() const { return moreLabel_; }
    const std::shared_ptr<ui::ImageView>& accessView() const { return accessView_; }
    const std::shared_ptr<ui::Label>& groupActivitiesStatusLable() const { return groupActivitiesStatusLable_; }
    void setDetailColor(std::optional<ui::Color> color) { detailColor_ = std::move(color); }
    double detailTextHeight() const { return detailTextHeight_; }
    bool isChanged() const { return isChanged_; }
    void setIsChanged(bool changed) { isChanged_ = changed; }
    void setCellSeparatorLocation(uint64_t location) { cellSeparatorLocation_ = location; }
    uint64_t customMenuCmdType() const { return customMenuCmdType_; }
    const std::string& customMenuCmdText() const { return customMenuCmdText_; }

    uint64_t tableViewCellSeparatorLocation() override { return cellSeparatorLocation_; }
    ui::EdgeInsets tableViewCellTopSeparatorInset() override { return {}; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 21, 0, 0}; }
    void layoutSubviews() override;

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void handleLongPress(bool began);
    void menuWillShow();
    void menuWillHide();
    void placeArrow(bool withArrow);
    void layoutActivityRow(int status);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::optional<ui::Color> detailColor_;
    std::shared_ptr<ui::View> detailView_;
    std::shared_ptr<ui::Label> moreLabel_;
    std::shared_ptr<ui::ImageView> accessView_;
    std::shared_ptr<ui::Label> groupActivitiesStatusLable_;
    double detailTextHeight_ = 0;
    bool isChanged_ = true;
    uint64_t cellSeparatorLocation_ = ZQCCellSeparatorNone;
    uint64_t customMenuCmdType_ = kMenuNone;
    std::string customMenuCmdText_;
    bool hasLongPress_ = false;
    std::shared_ptr<base::ObserverToken> menuShowToken_;
    std::shared_ptr<base::ObserverToken> menuHideToken_;
};
