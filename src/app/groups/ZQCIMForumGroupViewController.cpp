/*
 * Shows a forum's groups in a pull-to-refresh table under a header of two or three tabs, and
 * starts the creation of a group. Pulling, paging and tab clicks ask the model for a list; the
 * model answers through dataReturnSucess() or dataReturnFailtureWithError(), which reload the
 * table and end its loading state. groupListType_ is the type of the chosen tab and has to agree
 * with the model's current list, from which the rows are read. The creation button uses the same
 * request and answer, told apart by isCreateGroupStatus_. Delayed work holds the page weakly,
 * since it may be closed before that work runs.
 */
#include "app/groups/ZQCIMForumGroupViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCIMGroupListCell.h"

#include "app/cells/ZQCBaseCell.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace {

// The same numbers the model takes as list types: they select its held list and are sent with the
// request, so they are not tab positions.
constexpr int32_t kRecommended = 1;
constexpr int32_t kHot = 2;
constexpr int32_t kOfficial = 3;
constexpr double kListEndLoadingDelay = 0.2;
constexpr double kEndDragDelay = 0.3;
constexpr double kTipSlide = 0.8;
constexpr double kTipStay = 2.3;
constexpr double kTipDismissScroll = 10;
constexpr double kTipBarHeight = 45;
constexpr const char* kGroupListChangedNotification = "kZQCIMGroupListChangedNotification";
// The group page opened from each tab, as the page tells the server.
constexpr int kForumListPageType = 3;
int entrySourceOf(int32_t type) {
    // Recommended gives 3, hot 4 and any other type 5.
    return type == kRecommended ? 3 : (type == kHot ? 4 : 5);
}

size_t listedGroups(const std::shared_ptr<ZQCGroupListIDL>& list) {
    return list && list->groupList ? list->groupList->count() : 0;
}

} // namespace

void ZQCIMForumGroupViewController::pushFourmGroupViewWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation,
    const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item) {
    if (!navigation || !item)
        return;
    navigation->pushViewController(create(item), true);
}

std::shared_ptr<ZQCIMForumGroupViewController>
ZQCIMForumGroupViewController::create(const std::shared_ptr<ZQCIMEnterForumGroupListItem>& item) {
    // Wiring happens here and not in the constructor, because the model's delegate and the
    // observer need a weak pointer to a page that is already owned.
    std::shared_ptr<ZQCIMForumGroupViewController> screen(new ZQCIMForumGroupViewController());
    screen->model_ = ZQCIMForumGroupModel::create();
    screen->model_->setDelegate(std::weak_ptr<ZQCIMForumGroupModelDelegate>(screen));
    screen->model_->setEnterItem(item);
    // Has to follow setEnterItem(): the cache name is built from that item's forum id.
    screen->model_->initFroumGroupOtherData();
    // Without the recommended tab the page opens on the hot one, which is then the first in
    // tabTypes().
    screen->groupListType_ = item && item->isNeedDisPlayGoodRec ? kRecommended : kHot;
    std::weak_ptr<ZQCIMForumGroupViewController> weak = screen;
    base::NotificationCenter::defaultCenter().addObserverSafely(
        weak, kGroupListChangedNotification, nullptr, [weak](const base::Notification&) {
            // Goes straight to the model, past the once-a-day rule for the hot list, so a changed
            // group shows up at once.
            if (auto page = weak.lock())
                page->model_->getFirstPageForumGroupListWithGroupType(page->groupListType_);
        });
    return screen;
}

ZQCIMForumGroupViewController::~ZQCIMForumGroupViewController() {
    // The table and the tabs are made in viewDidLoad() and the other parts when first needed, so a
    // page that was never shown has none of them.
    if (groupListTable_) {
        groupListTable_->setPullingDelegate({});
        groupListTable_->setDataSource({});
        groupListTable_->setDelegate({});
    }
    if (segmentControl_)
        segmentControl_->setDelegate({});
    if (model_)
        model_->setDelegate({});
    if (nodataView_)
        nodataView_->setCreateGroupDelegate({});
    if (internetTip_) {
        internetTip_->setDelegate({});
        internetTip_->dismiss(false);
    }
}

std::shared_ptr<ZQCIMForumGroupViewController> ZQCIMForumGroupViewController::self() {
    // Gives a shared owner of the page, so it is not for the destructor, where no owner is left.
    return std::static_pointer_cast<ZQCIMForumGroupViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::vector<int32_t> ZQCIMForumGroupViewController::tabTypes() const {
    const auto& item = model_->enterItem();
    // The position in this list is the tab index: index 0 is type 1 with the recommended tab and
    // type 2 without it. Titles, preselection and clicks all go through it, which keeps them in
    // step.
    if (item && item->isNeedDisPlayGoodRec)
        return {kRecommended, kHot, kOfficial};
    return {kHot, kOfficial};
}

void ZQCIMForumGroupViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    auto add =
        ZQCNavigationCustomItem::setItemWithImage(*navigationItem(), "icon_nav_group_add", ZQCNavigationItemTypeRight);
    add->contentBarItem()->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { createGroupAction(); },
        ui::ControlEvent::TouchUpInside);
    setTitle("本吧群组");
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    const double width = static_cast<double>(getZQCWindowWidth());
    groupListTable_ = ZQCPullingRefreshTableView::create(view()->bounds());
    groupListTable_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    groupListTable_->setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    groupListTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    groupListTable_->setAutoScrollToNextPage(false);
    auto me = self();
    groupListTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    groupListTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    groupListTable_->setPullingDelegate(std::static_pointer_cast<ZQCPullingRefreshTableViewDelegate>(me));
    view()->addSubview(groupListTable_);

    // Not added to the page here: the table gets it from viewForHeader() as its section header.
    headerView_ = ui::View::create({0, 0, width, kHeaderHeight});
    headerView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    segmentControl_ = ZQCSegmentedControl::create({0, 0, width, kHeaderHeight});
    std::vector<std::string> titles;
    for (int32_t type : tabTypes())
        titles.emplace_back(type == kRecommended ? "推荐加入" : (type == kHot ? "热门排行" : "官方群组"));
    segmentControl_->setItems(titles);
    segmentControl_->setTextColor(ZQCResColor::contColorForKey("C"));
    segmentControl_->setTextColorHighlight(ui::Color::rgba(0.25, 0.53, 0.88));
    const auto background = ZQCSkinImage::imageForKey("bg_im_forum_seg_h");
    segmentControl_->setBackgroundImages(background, background, background);
    segmentControl_->setBackgroundImagesHighlight(background, background, background);
    segmentControl_->setHasLine(true);
    segmentControl_->setHasSeparateLine(true);
    segmentControl_->resetColor();
    segmentControl_->setDelegate(std::static_pointer_cast<ZQCSegmentedControlDelegate>(me));
    const auto types = tabTypes();
    // The control wants a position, not a type: the hot list is index 1 with three tabs and index
    // 0 with two.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == groupListType_)
            segmentControl_->setButtonIndex(static_cast<long>(i));
    headerView_->addSubview(segmentControl_);
    // Half a point high and placed half a point above the lower edge, so it stays inside the
    // header.
    auto bottomLine = ui::View::create({0, kHeaderHeight - 0.5, width, 0.5});
    bottomLine->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    headerView_->addSubview(bottomLine);
    // Last, because without the table it would return before starting a refresh.
    pullTableViewToRefresh();
}

void ZQCIMForumGroupViewController::viewDidDisappear(bool animated) {
    ZQCSlideBackViewController::viewDidDisappear(animated);
    if (internetTip_)
        internetTip_->dismiss(false);
    // The progress display is reached through static calls and not owned by the page, so it has to
    // be taken down when the page leaves.
    ZQCProgressHUD::dismiss();
}

void ZQCIMForumGroupViewController::pullTableViewToRefresh() {
    // Cached groups are shown first, so the reader sees rows while the refresh is still under way.
    if (model_->getFromCacheWithGroupType(groupListType_) && groupListTable_)
        groupListTable_->reloadData();
    // After the first load, the network is asked again just when the forum's list was marked
    // stale.
    if (!isFristLoadData_ && !model_->getForumGroupListIsNeedRefresh())
        return;
    if (!groupListTable_)
        return;
    // Imitates a pull by hand: launchRefreshing() first, then after 0.3 seconds the same
    // end-of-drag call that didEndDragging() passes on for a real one.
    groupListTable_->launchRefreshing();
    std::weak_ptr<ZQCIMForumGroupViewController> weak = self();
    base::RunLoop::main().performAfter(kEndDragDelay, [weak] {
        if (auto page = weak.lock(); page && page->groupListTable_)
            page->groupListTable_->tableViewDidEndDragging(*page->groupListTable_);
    });
}

bool ZQCIMForumGroupViewController::hotListLoadedToday() {
    // The stored time is read once and then kept in refreshDate_; with no number stored, the list
    // counts as not loaded today.
    if (!refreshDate_) {
        const base::Value stored = model_->mxpCache().objectForKey(kRefreshDateKey);
        if (!stored.isNumber())
            return false;
        refreshDate_ = stored.doubleValue();
    }
    // The start of today, read back through the day's own text.
    const auto day = base::DateFormatter::cached("yyyy-MM-dd");
    const auto today = day->date(day->string(base::Date::now()));
    // Formatting drops the time of day, so parsing the text gives midnight: at 15:30, a load at
    // 00:05 counts as today's and one at 23:59 the evening before does not.
    return today && *refreshDate_ >= today->unixSeconds();
}

void ZQCIMForumGroupViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) {
    // The hot list is asked for once a day. A later pull sends nothing, but still has to clear the
    // first-load and stale flags and end the table's loading state.
    if (groupListType_ == kHot && hotListLoadedToday()) {
        // The first refresh is started by the page itself, so the tip is kept for pulls the reader
        // makes.
        if (!isFristLoadData_)
            showHotTip();
        isFristLoadData_ = false;
        ZQCProgressHUD::dismiss();
        model_->setForumGroupListNotNeedRefresh();
        endLoadingLater();
        return;
    }
    if (checkInternetAccess())
        model_->getFirstPageForumGroupListWithGroupType(groupListType_);
    else
        endLoadingLater();
}

void ZQCIMForumGroupViewController::pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) {
    // The end of the list is shown as the table's closing message, without a request.
    if (!model_->isHaveMoreData()) {
        table.tableViewDidFinishedLoadingWithMessage(kNoMoreText);
        return;
    }
    if (checkInternetAccess()) {
        // Taken down again by whichever of the two model callbacks follows.
        ZQCProgressHUD::show();
        model_->getNextForumGroupListDataWithGroupType(groupListType_);
    } else {
        endLoadingLater();
    }
}

void ZQCIMForumGroupViewController::endLoadingLater() {
    std::weak_ptr<ZQCIMForumGroupViewController> weak = self();
    // The table is told after 0.2 seconds instead of inside the callback that started or answered
    // the load; the page may be gone by then.
    base::RunLoop::main().performAfter(kListEndLoadingDelay, [weak] {
        if (auto page = weak.lock(); page && page->groupListTable_)
            page->groupListTable_->tableViewDidFinishedLoading();
    });
}

void ZQCIMForumGroupViewController::showHotTip() {
    const double width = static_cast<double>(getZQCWindowWidth());
    // A second pull while the tip is showing replaces it, so tips do not pile up.
    if (hotTip_)
        hotTip_->removeFromSuperview();
    // Starts just above the upper edge of the page and slides down over the tabs.
    hotTip_ = ui::Label::create({0, -kHeaderHeight, width, kHeaderHeight});
    hotTip_->setText(std::string(kHotTipText));
    hotTip_->setTextAlignment(ui::TextAlignment::Center);
    hotTip_->setFont(ui::Font::systemFont(14));
    hotTip_->setTextColor(ui::Color::white(1));
    hotTip_->setBackgroundColor(ui::Color::rgba(0.25, 0.53, 0.88, 0.9));
    view()->addSubview(hotTip_);
    // The animation steps hold the label weakly, so they do nothing for a tip that was replaced.
    // One tip takes 0.8 s in, 2.3 s of rest and 0.8 s out, 3.9 s in all, and is then removed.
    std::weak_ptr<ui::Label> tip = hotTip_;
    ui::ViewAnimation::animate(
        kTipSlide,
        [tip] {
            if (auto bar = tip.lock())
                bar->setFrame({0, 0, bar->frame().width(), kHeaderHeight});
        },
        [tip](bool) {
            ui::ViewAnimation::animate(
                kTipSlide, kTipStay, 0,
                [tip] {
                    if (auto bar = tip.lock())
                        bar->setFrame({0, -kHeaderHeight, bar->frame().width(), kHeaderHeight});
                },
                [tip](bool) {
                    if (auto bar = tip.lock())
                        bar->removeFromSuperview();
                });
        });
}

bool ZQCIMForumGroupViewController::checkInternetAccess() {
    // More than a question: when offline it also shows the tip and, through
    // getFromCacheWithGroupType(), loads the cached list of the tab. The caller that gets false
    // ends the table's loading state.
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return true;
    if (!internetTip_) {
        internetTip_ = ZQCCannotAccessInternetTip::create();
        internetTip_->setDelegate(std::static_pointer_cast<ZQCCannotAccessInternetTipDelegate>(self()));
    }
    internetTip_->setOffsetY(0);
    // With groups to show, the tip is a narrow bar above them; without any, it fills the table
    // below the header. The extra 1 leaves a gap under the header and is taken off the height
    // again, so the tip ends at the table's lower edge.
    if (model_->getFromCacheWithGroupType(groupListType_)) {
        internetTip_->setFrame({0, 0, view()->bounds().width(), kTipBarHeight});
        internetTip_->showInView(view());
    } else if (groupListTable_) {
        internetTip_->setFrame({0, kHeaderHeight + 1, groupListTable_->bounds().width(),
                                groupListTable_->bounds().height() - kHeaderHeight - 1});
        internetTip_->showInEmptyView(groupListTable_);
    }
    return false;
}

void ZQCIMForumGroupViewController::selectTab(long index) {
    // Goes through the button's own click, so choosing a tab from code takes the same path as a
    // tap. An index without a button is ignored.
    if (segmentControl_ && index >= 0 && index < static_cast<long>(segmentControl_->buttons().size()))
        segmentControl_->buttonClicked(segmentControl_->buttons()[static_cast<size_t>(index)]);
}

void ZQCIMForumGroupViewController::buttonClickedAtIndexButtonClicked(ZQCSegmentedControl&, long index, ui::Button&) {
    const auto types = tabTypes();
    if (index < 0 || index >= static_cast<long>(types.size()))
        return;
    // Saved before groupListType_ changes, because the key is the tab being left.
    offsetInfos_[std::to_string(groupListType_)] = groupListTable_->contentOffset().y;
    groupListType_ = types[static_cast<size_t>(index)];
    const auto stored = offsetInfos_.find(std::to_string(groupListType_));
    // A tab opened for the first time has no stored offset and starts at the top.
    const double offset = stored == offsetInfos_.end() ? 0 : stored->second;
    // The model has one such flag for all types; without this, a tab read to its end would stop
    // paging in the next one.
    model_->setIsHaveMoreData(true);
    if (nodataView_)
        nodataView_->setHidden(true);
    // Undoes what showNoGroupView() did for an empty tab.
    groupListTable_->setScrollEnabled(true);
    const bool cached = model_->getFromCacheWithGroupType(groupListType_);
    // The rows are reloaded before the offset is set, since the offset belongs to the new tab's
    // content and not to the old one's.
    groupListTable_->reloadData();
    groupListTable_->setContentOffset({0, offset});
    // Asked even when the groups are cached, so that the offline bar appears above them.
    if (!checkInternetAccess()) {
        endLoadingLater();
        return;
    }
    // A tab with cached groups sends no request here; pulling the table refreshes it.
    if (cached)
        return;
    ZQCProgressHUD::show();
    model_->getFirstPageForumGroupListWithGroupType(groupListType_);
}

void ZQCIMForumGroupViewController::dataReturnSucess() {
    // The answer to createGroupAction(): its permissions go into the creation flow. The return
    // below keeps it from counting as a daily load of the hot list.
    if (isCreateGroupStatus_) {
        ZQCProgressHUD::dismiss();
        const auto& list = model_->groupListIDL();
        auto start = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(
            model_->enterItem() ? model_->enterItem()->forumID : std::nullopt, list ? list->groupPerm : nullptr);
        start->fromEntrance = "bargp";
        std::weak_ptr<ZQCIMForumGroupViewController> weak = self();
        // The callback holds the page weakly, as the flow may finish after it is closed; otherwise
        // it returns to this page, whatever was pushed above it.
        ZQCCreateGroupFlowController::startCreatingGroup(start, navigationController(), [weak] {
            if (auto page = weak.lock(); page && page->navigationController())
                page->navigationController()->popToViewController(page, true);
        });
        // Cleared so that the next answer is handled as an ordinary list again.
        isCreateGroupStatus_ = false;
        if (groupListTable_)
            groupListTable_->reloadData();
        return;
    }
    const auto& list = model_->groupListIDL();
    // Just a first page with groups counts as today's load; after an empty one the next pull asks
    // again. The time is kept in the cache too, so a page opened later today finds it.
    if (groupListType_ == kHot && model_->reqPage() == 0 && listedGroups(list) > 0) {
        refreshDate_ = base::Date::now().unixSeconds();
        model_->mxpCache().setObj(base::Value(*refreshDate_), kRefreshDateKey);
    }
    isFristLoadData_ = false;
    if (internetTip_)
        internetTip_->dismiss(true);
    ZQCProgressHUD::dismiss();
    if (listedGroups(list) > 0) {
        if (nodataView_)
            nodataView_->setHidden(true);
        if (groupListTable_)
            groupListTable_->reloadData();
    } else {
        showNoGroupView();
    }
    endLoadingLater();
}

void ZQCIMForumGroupViewController::showNoGroupView() {
    if (!groupListTable_)
        return;
    // Made once and then shown or hidden. It lies inside the table, one point below the header, so
    // the tabs stay in reach while scrolling is off.
    if (!nodataView_) {
        nodataView_ = ZQCNOGroupListDataView::create({0, kHeaderHeight + 1, static_cast<double>(getZQCWindowWidth()),
                                                      static_cast<double>(getZQCWindowHeight())});
        nodataView_->setCreateGroupDelegate(std::static_pointer_cast<ZQCNOGroupListDataViewDelegate>(self()));
        groupListTable_->addSubview(nodataView_);
    }
    nodataView_->setHidden(false);
    groupListTable_->setScrollEnabled(false);
    groupListTable_->reloadData();
    const auto& list = model_->groupListIDL();
    // A missing list or missing permissions read as not being the owner.
    const bool owner = list && list->groupPerm && ZQCGroupSafeValues::flagOf(list->groupPerm->isForumOwner);
    nodataView_->setNodaViewWith(groupListType_, owner);
}

void ZQCIMForumGroupViewController::dataReturnFailtureWithError(const std::optional<std::string>& message) {
    // No text means the server gave none or nothing was sent, so the progress display just closes
    // without an error.
    if (message && !message->empty())
        ZQCProgressHUD::showErrorWithStatus(*message);
    else
        ZQCProgressHUD::dismiss();
    // Otherwise the next ordinary answer would open the creation flow.
    isCreateGroupStatus_ = false;
    endLoadingLater();
}

void ZQCIMForumGroupViewController::createGroupAction() {
    const auto& item = model_->enterItem();
    // Needs a list from an earlier load and a forum id; without them the button does nothing.
    if (!model_->groupListIDL() || !item || !item->forumID || item->forumID->empty())
        return;
    // Set before the request, because the model may report a failure inside that call, and the
    // failure has to find the flag to clear it.
    isCreateGroupStatus_ = true;
    ZQCProgressHUD::show();
    // Asks for the first page again to get current permissions before the flow starts; the held
    // groups are renewed along the way.
    model_->getFirstPageForumGroupListWithGroupType(groupListType_);
}

std::shared_ptr<ZQCIMGroupListItem> ZQCIMForumGroupViewController::groupAt(long row) const {
    const auto& list = model_->groupListIDL();
    // Null for a row the current list does not have, as can happen when the list was replaced by a
    // shorter one after the table last asked.
    if (!list || !list->groupList || row < 0 || static_cast<size_t>(row) >= list->groupList->count())
        return nullptr;
    return (*list->groupList)[static_cast<size_t>(row)].objectAs<ZQCIMGroupListItem>();
}

long ZQCIMForumGroupViewController::numberOfRows(ui::TableView&, long) {
    // Counts the model's current list at the time of the call, so a change of type or content
    // needs reloadData() to keep the table in step.
    return static_cast<long>(listedGroups(model_->groupListIDL()));
}

double ZQCIMForumGroupViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ZQCIMGroupListCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ZQCIMForumGroupViewController::cellForRow(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(
        tableView.dequeueReusableCell(ZQCIMGroupListCell::kReuseIdentifier));
    // Also reached when the reused cell is of another class, since the cast then gives null.
    if (!cell)
        cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(ZQCIMGroupListCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, ZQCIMGroupListCell::kReuseIdentifier)));
    // Set on each use, as a reused cell still carries what its last row gave it.
    cell->setNavigationController(navigationController());
    cell->blindDataWithGroupListItem(groupAt(indexPath.row()), false);
    return cell;
}

std::shared_ptr<ui::View> ZQCIMForumGroupViewController::viewForHeader(ui::TableView&, long) {
    return headerView_;
}

void ZQCIMForumGroupViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Done before the checks, so a row that cannot be opened does not stay highlighted.
    tableView.deselectRow(indexPath, true);
    auto group = groupAt(indexPath.row());
    if (!group || !group->groupID)
        return;
    ZQCGroupDetailViewController::pushNavigationController(navigationController(), kForumListPageType, group->groupID,
                                                           group->groupName, entrySourceOf(groupListType_));
}

void ZQCIMForumGroupViewController::didScroll(ui::ScrollView& scrollView) {
    // The page is the table's delegate, so the table's own pull handling learns of scrolling and
    // of the end of a drag just through these forwarded calls.
    if (groupListTable_)
        groupListTable_->tableViewDidScroll(scrollView);
    // The offline tip goes away once the reader scrolls more than 10 points down, so it does not
    // cover the rows.
    if (internetTip_ && internetTip_->showed() && scrollView.contentOffset().y > kTipDismissScroll)
        internetTip_->dismiss(true);
}

void ZQCIMForumGroupViewController::didEndDragging(ui::ScrollView& scrollView, bool) {
    // Without this call a pull by hand would end unnoticed by the table.
    if (groupListTable_)
        groupListTable_->tableViewDidEndDragging(scrollView);
}
