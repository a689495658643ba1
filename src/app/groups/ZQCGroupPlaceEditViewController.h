/*
 * Keeps a group's business zone and hide flag while they are edited in a table, and hands the
 * result, with a position text, to a SavingBlock. The controller acts as its own table data source
 * and delegate and also listens to the location service and to its alert, so all events meet in
 * the same fields. Table callbacks get a bare section number, which has meaning only against the
 * three section indexes kept here. Those indexes and the section count have to change together, or
 * rows, headers and footers would disagree about what a section shows.
 */
#pragma once

#include "app/services/ZQCLBSServiceDelegate.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough because the members are shared_ptrs, which can be held without
// the full type. A unique_ptr member would need the full type here, since the constructor is
// defaulted in this header.
class ZQCLBSService;
class ZQCLocationView;
class ZQCQueryGroupPlaceItem;

namespace ui {
class TableView;
} // namespace ui

// "编辑地点": the business zone a group takes and whether its place is
// hidden from people looking for groups nearby. In create mode (the
// wizard) going back hands the choice back; in edit mode (the group page)
// "保存" does, and a changed choice asks before it is dropped. Opened
// without a place, it locates the device itself.
class ZQCGroupPlaceEditViewController final : public ZQCSlideBackViewController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate,
                                              public ZQCLBSServiceDelegate,
                                              public ui::AlertViewDelegate {
public:
    // The setter and create() take a plain int32_t, so a value outside these two can arrive and
    // has to be tolerated.
    enum Mode : int32_t { kModeCreate = 0, kModeEdit = 1 };
    using SavingBlock =
        std::function<void(const std::string& position, const std::optional<std::string>& businessZone, bool hide)>;
    static constexpr double kRowHeight = 46;
    static constexpr const char* kNoOtherPlaceText = "(附近暂无其他可选地点)";
    static constexpr const char* kNoPlaceText = "(附近暂无可选地点)";

    // The constructor is private, so outside code gets an instance only through here, already
    // owned by a shared_ptr. placeInfo is shared with the caller, not copied: a later change to
    // that object shows on both sides.
    static std::shared_ptr<ZQCGroupPlaceEditViewController> create(std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo,
                                                                   std::optional<std::string> currBusinessZone,
                                                                   bool hideGroupPlace, SavingBlock savingBlock,
                                                                   int32_t mode);
    ~ZQCGroupPlaceEditViewController() override;

    int32_t mode() const { return mode_; }
    // Other values leave the sections as they were.
    void setMode(int32_t mode);
    // Accessors returning a reference expose the field itself. Copy the value if it has to outlive
    // the controller or a later change.
    const std::shared_ptr<ZQCQueryGroupPlaceItem>& placeInfo() const { return placeInfo_; }
    const std::string& position() const { return position_; }
    const std::optional<std::string>& businessZoneSelected() const { return businessZoneSelected_; }
    bool hideGroupPosition() const { return hideGroupPosition_; }
    bool locating() const { return locating_; }
    long currentPlaceSection() const { return currentPlaceSection_; }
    long nearByPlacesSection() const { return nearByPlacesSection_; }
    long hideGroupPlaceSection() const { return hideGroupPlaceSection_; }
    // This pointer and the three below start out null, so a caller must allow for null.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZQCLocationView>& locationView() const { return locationView_; }
    const std::shared_ptr<ZQCLBSService>& lbsService() const { return lbsService_; }
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }
    // The zones listed under "附近地点".
    std::vector<std::string> businessZones() const;

    void onSaveButtonPressed();
    void onBackButtonPressed();

    void viewDidLoad() override;

    // ui::TableViewDataSource
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView& tableView, long section) override;
    bool answersHeightForFooter() const override { return true; }
    double heightForFooter(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, long section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ZQCLBSServiceDelegate
    void zqcLBSServiceDidChangeToState(ZQCLBSService& service, int32_t state) override;
    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

private:
    ZQCGroupPlaceEditViewController() = default;

    void createRightButton();
    void showRefusedOrRetry();
    void pop();
    // The optional result leaves room for a row that stands for no zone.
    std::optional<std::string> zoneAtRow(long row) const;

    int32_t mode_ = kModeCreate;
    std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo_;
    // May be empty, and calling an empty std::function throws, so test it first. Whatever it
    // captures lives as long as this controller; capturing a shared_ptr to the controller would
    // form a cycle that is never freed.
    SavingBlock savingBlock_;
    std::string position_;
    std::optional<std::string> businessZoneSelected_;
    bool hideGroupPosition_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZQCLocationView> locationView_;
    // Sections count from 0, so -1 matches none and means the section is absent. The defaults
    // describe a table of two sections: nearby places at 0 and the hide switch at 1, which agrees
    // with sections_ = 2. They stay in force when setMode gets an unknown value.
    long currentPlaceSection_ = -1;
    long nearByPlacesSection_ = 0;
    long hideGroupPlaceSection_ = 1;
    long sections_ = 2;
    std::shared_ptr<ZQCLBSService> lbsService_;
    bool locating_ = false;
    // Has the type of businessZoneSelected_, as originHideGroup_ has that of hideGroupPosition_,
    // so each pair can be compared directly. Such a comparison treats nothing and "" as different
    // zones.
    std::optional<std::string> originBusinessZone_;
    bool originHideGroup_ = false;
    std::shared_ptr<ui::AlertView> alert_;
};
