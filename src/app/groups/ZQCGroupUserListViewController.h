/*
 * Declares one screen object that answers the table, its pull control, the edit panel, the sort
 * sheet, the alert and the member model, so every event of the list meets in the same state. The
 * static factories are the way to get one, as the constructor is protected and the wiring needs a
 * shared_ptr. Before viewDidLoad only the model and the manager flag are set; the methods that
 * touch the table must wait for it.
 */
#pragma once

#include "app/groups/ZQCGroupUserListEditPanelView.h"
#include "app/imtransport/ZQCIMGroupUserListModel.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMGroupListPullingRefreshTableView;
class ZQCIMGroupUserListItem;

namespace base {
class Notification;
}

namespace ui {
class Button;
class Image;
class NavigationController;
} // namespace ui

// The members of one group, page by page in one of three orders; a manager
// removes members by swiping a row or by ticking several in batch edit.
class ZQCGroupUserListViewController : public ZQCSlideBackViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ZQCPullingRefreshTableViewDelegate,
                                       public ZQCGroupUserListEditPanelDelegate,
                                       public ui::ActionSheetDelegate,
                                       public ui::AlertViewDelegate,
                                       public ZQCIMGroupUserListModelDelegate {
public:
    // Used both to dequeue and to create cells; the two must agree or no cell is ever reused.
    static constexpr const char* kCellIdentifier = "groupUserListCell";
    // Posted after a removal has succeeded and this screen's own list has been reloaded. It
    // carries no details of who was removed.
    static constexpr const char* kMembersRemovedNotification = "ZQCIMDelGroupUserListNotification";
    // Marks the removal alert; answers from an alert with another tag are ignored.
    static constexpr long kConfirmTag = 1;
    // Height of the bottom bar, which is also taken off a manager's table.
    static constexpr double kBarHeight = 49;

    static std::shared_ptr<ZQCGroupUserListViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId,
                             bool isManager);
    static std::shared_ptr<ZQCGroupUserListViewController> initWithGroup(const std::string& groupId, bool isManager);
    ~ZQCGroupUserListViewController() override;

    // This screen's own member list.
    const std::shared_ptr<ZQCIMGroupUserListModel>& userListModel() const { return userListModel_; }
    bool isManager() const { return isManager_; }
    // True for batch edit only; a row swiped open does not count.
    bool isEditing() const { return isEditing_; }
    const std::shared_ptr<ZQCIMGroupListPullingRefreshTableView>& userListTableView() const {
        return userListTableView_;
    }
    // Null until the view has loaded, and for good when the viewer is no manager. The same holds
    // for editPanel().
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ZQCGroupUserListEditPanelView>& editPanel() const { return editPanel_; }

    // The owner, the managers and the viewer are never removable.
    bool isItemCanDeleter(const std::shared_ptr<ZQCIMGroupUserListItem>& member) const;
    // Asks for the first page in the given order: 0 login, 1 last message, 2 joining. Needs the
    // table, so call it after viewDidLoad.
    void refresh(int sortType);
    void loadMore();
    // A request, not a guarantee: ignored while a HUD shows or the list is empty, so check
    // isEditing() afterwards.
    void switchEditing(bool editing);
    void showSortSheet();
    // Starts batch edit with no member marked.
    void onEditButton();
    // A window became key: when it is the status-bar overlay's, the
    // application's window takes the key back.
    void keyWindowChanged(const base::Notification& notification);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Says whether a row may be swiped; always false during batch edit.
    bool canEditRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    // The table asks the answers methods whether an optional callback is provided; one that
    // returned false would make the matching method below it count for nothing.
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    bool answersEditingStyleForRow() const override { return true; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) override;
    bool answersDidStartLoading() const override { return true; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) override;

    void onLeftBtnEvent() override;
    void onRightBtnEvent() override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // The three answers of the model. A finished removal arrives here too, so each looks at
    // `command` before it treats the answer as a page of members.
    void handleRefreshSuccess(int32_t command) override;
    void handleLoadMoreSuccess(int32_t command) override;
    void handleFailed(const std::optional<std::string>& text, int32_t command) override;

protected:
    ZQCGroupUserListViewController() = default;

private:
    std::shared_ptr<ZQCGroupUserListViewController> self();
    // Null when the row lies outside the current data.
    std::shared_ptr<ZQCIMGroupUserListItem> memberAt(long row) const;
    void buildBottomBars();
    void refreshDeleteButton();
    void showConfirm();
    void endLoadingLater();
    void openPersonalPage(const std::string& userId);

    // Set by initWithGroup and used without a null test nearly everywhere.
    std::shared_ptr<ZQCIMGroupUserListModel> userListModel_;
    // Fixed before the view loads, because it decides the table's height and whether the bars are
    // built.
    bool isManager_ = false;
    bool isEditing_ = false;
    // Created in viewDidLoad.
    std::shared_ptr<ZQCIMGroupListPullingRefreshTableView> userListTableView_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ZQCGroupUserListEditPanelView> editPanel_;
    // Loaded once and shared by all the cells.
    std::shared_ptr<const ui::Image> noCheckedImg_;
    std::shared_ptr<const ui::Image> checkedImg_;
};
