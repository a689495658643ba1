/*
 * Declares the settings page of one group, which serves as its own table data source and as the
 * delegate of its table, alerts, report sheet and local store calls. pushNavigationController
 * supplies the group's values and viewDidLoad builds the controls from them. After that, user
 * actions enter through the switch, row, alert and sheet callbacks, and results return through
 * handleMessage for the server and handleIMDBResult for the local store.
 */
#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQC7StyleSwitch;
class ZQCGroupDetailCustomCell;
class ZQCMessageData;

namespace ui {
class Button;
class NavigationController;
class TableView;
} // namespace ui

// A member's switches and actions for one group: the message reminder, the
// manager's switch for join applications, reporting, clearing the local
// history, and quitting (members) or dissolving (managers).
class ZQCGroupDetailSettingsViewController : public ZQCSlideBackViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::AlertViewDelegate,
                                             public ui::ActionSheetDelegate,
                                             public ZQCIMServiceDelegate {
public:
    // handleMessage tells answers apart by these command numbers alone, so they must stay
    // distinct.
    static constexpr int64_t kReminderCommand = 104101;
    static constexpr int64_t kUpdateCommand = 103102;
    // Goes with kUpdateCommand as the second argument of sendMessage; the page's other commands
    // pass 0 there.
    static constexpr int64_t kUpdateModelID = 1006;
    static constexpr int64_t kReportCommand = 103103;
    static constexpr int64_t kDissolveCommand = 103104;
    static constexpr int64_t kQuitCommand = 103112;
    // The alert tags select the confirmed action in alertViewClickedButtonAtIndex.
    // kReminderAlertTag has no action, because that alert is shown without a delegate.
    static constexpr long kClearAlertTag = 1;
    static constexpr long kQuitAlertTag = 2;
    static constexpr long kDissolveAlertTag = 3;
    static constexpr long kReminderAlertTag = 4;
    // The group's detail page listens for the same text through a constant of its own, so the two
    // must be changed together.
    static constexpr const char* kDetailUpdatedNotification = "kZQCIMGroupDetailUpdatedNotification";
    static constexpr const char* kGroupListChangedNotification = "kZQCIMGroupListChangedNotification";
    static constexpr const char* kMemberShipChangedNotification = "kZQCIMGroupMemberShipChanged";
    static constexpr const char* kChatSwitchChangedNotification = "ZQCIMChatSwitchChangedNotification";

    static std::shared_ptr<ZQCGroupDetailSettingsViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId,
                             bool isManager, const std::optional<std::string>& nickName, long flag,
                             const std::optional<std::string>& forumId);
    // Gives a page with no group set: an empty id, the member role and a flag of 0.
    static std::shared_ptr<ZQCGroupDetailSettingsViewController> create();
    ~ZQCGroupDetailSettingsViewController() override;

    const std::string& groupId() const { return groupId_; }
    bool isManager() const { return isManager_; }
    long flag() const { return flag_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZQC7StyleSwitch>& reminderSwitch() const { return reminderSwitch_; }
    // Null for members, who get the report row in its place, and null for managers too until the
    // view has loaded.
    const std::shared_ptr<ZQC7StyleSwitch>& applySwitch() const { return applySwitch_; }
    // The quit button (members) or the dissolve button (managers).
    const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }
    // The row cell of a section.
    std::shared_ptr<ZQCGroupDetailCustomCell> rowCell(long section) const;

    void reminderChanged();
    void applyChanged();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void viewDidLoad() override;

    // One row for each section, so the section number alone identifies a row and indexes cells_.
    long numberOfSections(ui::TableView&) override { return 3; }
    long numberOfRows(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The three answersHeight methods return true to tell the table that this delegate supplies
    // its own heights.
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return 44; }
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView&, long section) override;
    bool answersHeightForFooter() const override { return true; }
    double heightForFooter(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, long section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Acts only on button index 1, the confirming one.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

protected:
    ZQCGroupDetailSettingsViewController() = default;

private:
    std::shared_ptr<ZQCGroupDetailSettingsViewController> self();
    std::shared_ptr<ZQCGroupDetailCustomCell> makeCell(const std::string& title,
                                                       const std::shared_ptr<ui::View>& accessory, bool withArrow);
    void buildActionButton();
    void showConfirm(const std::string& title, long tag);
    void showReport();
    void sendQuit();
    void sendDissolve();
    void clearHistory();
    void quitSucceeded();
    void leaveAfterDissolve();
    void handleReminderAnswer(const std::shared_ptr<ZQCMessageData>& message);

    std::string groupId_;
    // Needed after a dissolve, to have the group list of that forum refreshed.
    std::optional<std::string> forumId_;
    std::optional<std::string> nickName_;
    bool isManager_ = false;
    // A set of bits: 2 means applications are closed, and 1 is carried through unchanged by
    // applyChanged.
    long flag_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZQC7StyleSwitch> reminderSwitch_;
    std::shared_ptr<ZQC7StyleSwitch> applySwitch_;
    std::weak_ptr<ZQC7StyleSwitch> selectedSwitch_;
    std::shared_ptr<ui::Button> actionButton_;
    // Indexed by section and filled once in viewDidLoad; the table gets these same cells on each
    // reload.
    std::shared_ptr<ZQCGroupDetailCustomCell> cells_[3];
};
