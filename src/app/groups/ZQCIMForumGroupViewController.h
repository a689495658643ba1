/*
 * Presents a forum's groups as a tabbed list that refreshes by pulling. The screen is data source
 * and delegate of its table, and also delegate of the tab control, the model and the empty-list
 * view, so user actions and loaded results alike come back to it as callbacks. The reload button
 * of the no-network tip and the create request of the empty view are passed on to
 * pullTableViewToRefresh and createGroupAction, which other code can call too. The current list
 * type, the stored offsets and the day's mark are state that has to stay in step across these
 * callbacks.
 */
#pragma once

#include "app/groups/ZQCIMForumGroupModel.h"
#include "app/groups/ZQCNOGroupListDataView.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQCSegmentedControl.h"

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// Named here only for shared_ptr members and parameters, which accept an incomplete type. Code
// that calls into such an object has to include its header itself.
class ZQCCannotAccessInternetTip;
class ZQCIMEnterForumGroupListItem;

namespace ui {
class Label;
class NavigationController;
class View;
} // namespace ui

// "本吧群组": a forum's groups in tabs (recommended, hot ranking, official)
// over one ZQCIMForumGroupModel, paged by pulling; a tab shows what it
// loaded before at the offset it had. The hot ranking is asked for at most
// once a day.
class ZQCIMForumGroupViewController final : public ZQCSlideBackViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public ZQCPullingRefreshTableViewDelegate,
                                            public ZQCSegmentedControlDelegate,
                                            public ZQCIMForumGroupModelDelegate,
                                            public ZQCNOGroupListDataViewDelegate {
public:
    static constexpr const char* kHotTipText = "热门排行每日0点更新";
    static constexpr const char* kNoMoreText = "没有更多了！";
    static constexpr const char* kRefreshDateKey = "refreshDate";
    // Reported for each section by heightForHeader, so the view that viewForHeader returns has to
    // fit into 40 points.
    static constexpr double kHeaderHeight = 40;

    static void pushFourmGroupViewWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item);
    static std::shared_ptr<ZQCIMForumGroupViewController>
    create(const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item);
    ~ZQCIMForumGroupViewController() override;

    // The accessors return references to the members, so a caller that needs an object beyond the
    // life of the screen must copy the shared_ptr. The pointers have no initial value and are
    // empty until the screen sets them.
    const std::shared_ptr<ZQCIMForumGroupModel>& model() const { return model_; }
    int32_t groupListType() const { return groupListType_; }
    const std::shared_ptr<ZQCPullingRefreshTableView>& groupListTable() const { return groupListTable_; }
    const std::shared_ptr<ZQCSegmentedControl>& segmentControl() const { return segmentControl_; }
    const std::shared_ptr<ZQCNOGroupListDataView>& nodataView() const { return nodataView_; }
    const std::shared_ptr<ui::Label>& hotTip() const { return hotTip_; }
    bool isCreateGroupStatus() const { return isCreateGroupStatus_; }
    // The list types of the tabs, in order.
    std::vector<int32_t> tabTypes() const;

    void pullTableViewToRefresh();
    void createGroupAction();
    // The index is a tab's position, not a list type; tabTypes() gives the type that belongs to
    // each position.
    void selectTab(long index);

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // ui::TableViewDataSource
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    // Goes with heightForHeader, as the other answers methods go with their own callbacks; change
    // the two together.
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView&, long) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // ZQCPullingRefreshTableViewDelegate
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) override;
    bool answersDidStartLoading() const override { return true; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) override;
    // ZQCSegmentedControlDelegate
    void buttonClickedAtIndexButtonClicked(ZQCSegmentedControl& control, long index, ui::Button& button) override;
    // ZQCIMForumGroupModelDelegate
    void dataReturnSucess() override;
    // The message is optional, so a failure may come without text and has to be handled without
    // one.
    void dataReturnFailtureWithError(const std::optional<std::string>& message) override;
    // ZQCNOGroupListDataViewDelegate
    void delegateCreateGroup() override { createGroupAction(); }
    // The no-network tip's reload button (its details button opens the
    // network help as on every screen).
    void refreshBtnClickInAccessInternetTip() override { pullTableViewToRefresh(); }

protected:
    // Protected, so that other code obtains the screen through the static functions above; create
    // hands it out already owned by a shared_ptr.
    ZQCIMForumGroupViewController() = default;

private:
    std::shared_ptr<ZQCIMForumGroupViewController> self();
    std::shared_ptr<ZQCIMGroupListItem> groupAt(long row) const;
    bool checkInternetAccess();
    bool hotListLoadedToday();
    void showHotTip();
    void endLoadingLater();
    void showNoGroupView();

    std::shared_ptr<ZQCIMForumGroupModel> model_;
    // Type 1 is the list type in force until another one is set.
    int32_t groupListType_ = 1;
    std::shared_ptr<ZQCPullingRefreshTableView> groupListTable_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ZQCSegmentedControl> segmentControl_;
    std::shared_ptr<ZQCNOGroupListDataView> nodataView_;
    std::shared_ptr<ZQCCannotAccessInternetTip> internetTip_;
    std::shared_ptr<ui::Label> hotTip_;
    // Scroll offsets under string keys, from which a tab gets its old position back. Reading with
    // operator[] would add an entry of 0 for an unknown key; find tells a missing offset from a
    // real 0.
    std::map<std::string, double> offsetInfos_;
    // The day's mark as this screen stored it: the cache writes its file in
    // the background, so a pull right after the load may not read it yet.
    std::optional<double> refreshDate_;
    bool isFristLoadData_ = true;
    bool isCreateGroupStatus_ = false;
};
