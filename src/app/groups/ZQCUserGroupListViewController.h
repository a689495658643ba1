#pragma once

#include "app/models/ZQCUserGroupListModel.h"
#include "app/uifoundation/ZQCPersonalPermissionViewController.h"
#include "app/widgets/ZQCSegmentedControl.h"
#include "app/widgets/ZQRefreshTableHeaderView.h"

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class MXPMessageManager;
class ZQCIMGroupListItem;

namespace ui {
class ImageView;
class Label;
class NavigationController;
class TableView;
} // namespace ui

// A user's groups. The signed-in user's own list ("群组") has the rows to
// find and to create a group, opens a group's chat and offers the lock that
// decides who sees the list; another user's list has two tabs, all of the
// user's groups and the groups both share, with a hint on an empty tab. The
// list comes from the cache at every appearance and from the server on the
// first one, after a change of the user's groups (own list only) and on a
// pull-down.
class ZQCUserGroupListViewController final : public ZQCPersonalPermissionViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ZQRefreshTableHeaderDelegate,
                                             public ZQCUserGroupListModelDelegate,
                                             public ZQCSegmentedControlDelegate {
public:
    static constexpr const char* kOperationName = "group";
    static constexpr const char* kStaleMarkKey = "usergrouplistisneedupdate";
    static constexpr const char* kCommonGroupStat = "common_group";
    static constexpr long kAllGroupsTab = 0;
    static constexpr long kCommonGroupsTab = 1;
    static constexpr double kDisplayDelay = 0.2;
    static constexpr double kOfflineEndDelay = 0.3;

    // Screen command 3000015.
    static void registerTasks(MXPMessageManager& bus);
    static void pushUserGroupListViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                const std::optional<std::string>& userID,
                                                const std::optional<std::string>& userSex, bool showCommonTab);
    static void pushUserGroupListViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                const std::optional<std::string>& userID,
                                                const std::optional<std::string>& userSex, bool showCommonTab,
                                                bool isContactAccess);
    static std::shared_ptr<ZQCUserGroupListViewController> create(const std::optional<std::string>& userID,
                                                                  const std::optional<std::string>& userSex,
                                                                  bool showCommonTab, bool isContactAccess);
    ~ZQCUserGroupListViewController() override;

    std::optional<std::string> getOperationName() const override { return std::string(kOperationName); }

    const std::optional<std::string>& userID() const { return userID_; }
    const std::optional<std::string>& userSex() const { return userSex_; }
    bool isOwner() const { return isOwner_; }
    bool showCommonTab() const { return showCommonTab_; }
    bool isContactAccess() const { return isContactAccess_; }
    bool isFirstLoadData() const { return isFirstLoadData_; }
    const std::shared_ptr<ZQCUserGroupListModel>& userGroupListModel() const { return userGroupListModel_; }
    const std::shared_ptr<ui::TableView>& groupListTable() const { return groupListTable_; }
    const std::shared_ptr<ZQRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<ZQCSegmentedControl>& segmentController() const { return segmentController_; }
    const std::shared_ptr<ui::ImageView>& hintImageView() const { return hintImageView_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    // The tab shown; 0 for the owner's list.
    long selectedTab() const;
    // "1" after a change of the user's groups, "0" after a load; nothing
    // before either.
    std::optional<std::string> staleMark();

    void displayCacheAndRefreshData();
    // "他", "她" or "Ta" by the user's sex.
    std::string pronoun() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // ui::TableViewDataSource
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    // ZQRefreshTableHeaderDelegate
    void zqRefreshTableHeaderDidTriggerRefresh(ZQRefreshTableHeaderView& header) override;
    // ZQCUserGroupListModelDelegate
    void dataReturnSucess() override;
    void dataReturnFailtureWithError(const std::optional<base::Error>& error) override;
    // ZQCSegmentedControlDelegate
    void buttonClickedAtIndexPreviousButtonIndex(ZQCSegmentedControl& control, long index, long previous) override;
    // The tip's reload button does nothing here; its details button opens
    // the network help as on every screen.
    void refreshBtnClickInAccessInternetTip() override {}

protected:
    ZQCUserGroupListViewController() = default;

private:
    std::shared_ptr<ZQCUserGroupListViewController> self();
    std::string staleMarkKey() const;
    void setStaleMark(const std::string& mark);
    void observeNotifications();
    void showForceLogin();
    bool checkInternetAccess();
    void endLoadingLater(double delay);
    void setTabTitles(bool withZeroCounts);
    void createSegmentController();
    void buildHint();
    void showHint(bool show, const std::optional<std::string>& text = std::nullopt);
    // The groups of the list shown (the own list's second section, another
    // user's selected tab).
    std::shared_ptr<base::Array> shownGroups() const;
    std::shared_ptr<ZQCIMGroupListItem> groupAt(long row) const;
    void openGroup(const ZQCIMGroupListItem& group);
    void openActionRow(long row);

    std::optional<std::string> userID_;
    std::optional<std::string> userSex_;
    bool isOwner_ = false;
    bool showCommonTab_ = false;
    bool isContactAccess_ = false;
    bool isFirstLoadData_ = true;
    std::shared_ptr<ZQCUserGroupListModel> userGroupListModel_;
    std::shared_ptr<ui::TableView> groupListTable_;
    std::shared_ptr<ZQRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<ZQCSegmentedControl> segmentController_;
    std::map<std::string, double> groupListTableViewOffset_;
    std::shared_ptr<ui::ImageView> hintImageView_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<ZQCCannotAccessInternetTip> internetTip_;
};
