/*
 * Drives a paged, sortable list of group members and removes members from it. User actions become
 * requests on userListModel_; its answers come back through the handle callbacks, which reload the
 * table, and the table reads its rows straight from the model's current data. The model also holds
 * the ids marked for removal: a swipe and batch edit both add to that one set, both go through
 * showConfirm, and alertViewClickedButtonAtIndex then sends or drops the marks. The model has to
 * be in place before viewDidLoad runs, because that method ends with the first request.
 */
#include "app/groups/ZQCGroupUserListViewController.h"

#include "app/groups/ZQCGroupUserListScreenModel.h"
#include "app/groups/ZQCGroupUserListViewCell.h"
#include "app/groups/ZQCIMGroupListPullingRefreshTableView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCIMGroupUserListItem.h"
#include "app/items/ZQCIMGroupUserPermission.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/controls/Button.h"

namespace {

// Seconds between an answer, or a request the model turned down, and the end of the loading
// indicator.
constexpr double kEndLoadingDelay = 0.2;
constexpr uint64_t kRemoveMask = 3;
constexpr int64_t kPersonalFromMembers = 5;

// A permission flag is optional text and counts as set only when it is exactly "1"; an absent
// flag, an empty one and "0" all read as false.
bool says(const std::optional<std::string>& flag) {
    return flag && *flag == "1";
}

} // namespace

// Returns the screen even when `navigation` is null; it is then set up but not pushed.
// initWithGroup comes first, so the model and the manager flag are in place before view() is
// touched.
std::shared_ptr<ZQCGroupUserListViewController>
ZQCGroupUserListViewController::pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                         const std::string& groupId, bool isManager) {
    auto screen = initWithGroup(groupId, isManager);
    screen->view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

// A factory rather than a constructor, because the model's delegate and the observer both need a
// weak pointer, which exists only once a shared_ptr owns the screen.
std::shared_ptr<ZQCGroupUserListViewController>
ZQCGroupUserListViewController::initWithGroup(const std::string& groupId, bool isManager) {
    std::shared_ptr<ZQCGroupUserListViewController> screen(new ZQCGroupUserListViewController());
    // A list of the screen's own: another member screen further up the
    // stack cannot take it over.
    screen->userListModel_ = ZQCGroupUserListScreenModel::create();
    screen->userListModel_->currentReqData->groupId = groupId;
    screen->userListModel_->delegate = std::weak_ptr<ZQCIMGroupUserListModelDelegate>(screen);
    screen->isManager_ = isManager;
    // Once however often a screen starts: an earlier registration goes first.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        std::weak_ptr<ZQCGroupUserListViewController>(screen), ui::Window::kDidBecomeKeyNotification, nullptr,
        [raw = screen.get()](const base::Notification& notification) { raw->keyWindowChanged(notification); });
    return screen;
}

// Runs when the last owner is gone, so no shared pointer to the screen can be made any more; a
// weak one still serves to name the observer. The observer's callback holds a raw pointer and must
// therefore go before the object does. The table and the panel are tested because viewDidLoad may
// not have run, and a viewer who is no manager has no panel.
ZQCGroupUserListViewController::~ZQCGroupUserListViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(
        static_cast<ui::ViewController&>(*this).weak_from_this(), ui::Window::kDidBecomeKeyNotification, nullptr);
    base::RunLoop::main().cancelPerforms(this);
    if (userListModel_) {
        userListModel_->cancelAllMessage();
        userListModel_->delegate.reset();
    }
    if (userListTableView_) {
        userListTableView_->setPullingDelegate({});
        userListTableView_->setDataSource({});
        userListTableView_->setDelegate({});
    }
    if (editPanel_)
        editPanel_->setDelegate({});
}

void ZQCGroupUserListViewController::keyWindowChanged(const base::Notification& notification) {
    if (!ZQCStatusBarOverlay::sharedInstance().isOverlayWindow(notification.objectAs<ui::Window>().get()))
        return;
    const auto& application = ui::Application::shared().delegate();
    // Without an application delegate, or without a window, the key stays where it is.
    if (auto window = application ? application->window() : nullptr)
        window->makeKeyAndVisible();
}

// Gets the owning pointer through the ViewController base and casts it back down. Call it only
// while a shared_ptr owns the screen, so not from the destructor.
std::shared_ptr<ZQCGroupUserListViewController> ZQCGroupUserListViewController::self() {
    return std::static_pointer_cast<ZQCGroupUserListViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

// The order matters: the tick images are loaded before the table can ask for cells, since
// cellForRow hands them over only when it creates a cell, and the table exists before the first
// refresh, which works on it.
void ZQCGroupUserListViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    noCheckedImg_ = ZQCSkinImage::imageForKey("btn_choice_Friends_n");
    checkedImg_ = ZQCSkinImage::imageForKey("btn_choice_Friends_s");
    // The handlers below are kept by the screen's own controls, so they hold the screen weakly; a
    // strong pointer would close a cycle and keep the screen alive for good.
    std::weak_ptr<ZQCGroupUserListViewController> weak = self();
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        ZQCProgressHUD::dismiss();
        if (auto screen = weak.lock(); screen && screen->navigationController())
            screen->navigationController()->popViewController(true);
    });
    auto sort = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "排序", 3);
    sort->contentBarItem()->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->showSortSheet();
        },
        ui::ControlEvent::TouchUpInside);
    setTitle("群成员");

    auto bounds = view()->bounds();
    // A manager's table stops where the bottom bar starts: in a view 568 points high the table
    // gets 519 and the bar the last 49.
    if (isManager_)
        bounds.size.height -= kBarHeight;
    userListTableView_ = ZQCIMGroupListPullingRefreshTableView::create(bounds);
    userListTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    userListTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ZQCCategory::layoutTableView7Style(*userListTableView_);
    userListTableView_->setTableFooterView(ui::View::create());
    userListTableView_->setAutoScrollToNextPage(false);
    userListTableView_->setReachedTheEnd(false);
    auto screen = self();
    userListTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    userListTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    userListTableView_->setPullingDelegate(std::static_pointer_cast<ZQCPullingRefreshTableViewDelegate>(screen));
    view()->addSubview(userListTableView_);
    if (isManager_)
        buildBottomBars();
    // Order 0, the login time, is the one a new screen starts with.
    refresh(0);
}

// The edit button and the edit panel get the same frame at the bottom edge, so just one of them
// may show at a time. The panel starts hidden and switchEditing swaps the two. Both keep their
// distance to the bottom through the flexible top margin.
void ZQCGroupUserListViewController::buildBottomBars() {
    const auto bounds = view()->bounds();
    const ui::Rect frame{0, bounds.height() - kBarHeight, bounds.width(), kBarHeight};
    editButton_ = ui::Button::create(ui::ButtonType::Custom, frame);
    editButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    editButton_->setImage(ZQCSkinImage::imageForKey("icon_group_edit"));
    editButton_->setTitle(std::string("编辑"));
    editButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    // The bar's picture is light: a white title would not show on it.
    editButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
    editButton_->setTitleColor(ui::Color::white(0.7), ui::ControlState::Highlighted);
    editButton_->setImageEdgeInsets({0, 0, 0, 5});
    const auto caps = ui::EdgeInsets{5, 5, 5, 5};
    editButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_brief_attention_bar_n"), caps));
    const auto line =
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_brief_attention_bar_line"), caps);
    editButton_->setBackgroundImage(line, ui::ControlState::Highlighted);
    editButton_->setBackgroundImage(line, ui::ControlState::Disabled);
    std::weak_ptr<ZQCGroupUserListViewController> weak = self();
    editButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->onEditButton();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(editButton_);
    editPanel_ = ZQCGroupUserListEditPanelView::create(frame);
    editPanel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    editPanel_->setHidden(true);
    editPanel_->setDelegate(std::static_pointer_cast<ZQCGroupUserListEditPanelDelegate>(self()));
    view()->addSubview(editPanel_);
}

// Closes a row left open by a swipe. isEditing_ is not changed here.
void ZQCGroupUserListViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    if (userListTableView_)
        userListTableView_->setEditing(false, false);
}

// Gives null for a missing list or a row outside it, which can happen when the table asks with a
// row from before a reload. Callers must test the result or pass it to something that accepts
// null.
std::shared_ptr<ZQCIMGroupUserListItem> ZQCGroupUserListViewController::memberAt(long row) const {
    const auto& members = userListModel_->currentData();
    if (!members || row < 0 || row >= static_cast<long>(members->size()))
        return nullptr;
    return (*members)[static_cast<size_t>(row)];
}

// Judges the member alone and does not ask whether the viewer is a manager; canEditRow adds that
// test for swipes, and batch edit starts from a button that is built for managers only.
bool ZQCGroupUserListViewController::isItemCanDeleter(const std::shared_ptr<ZQCIMGroupUserListItem>& member) const {
    if (!member || !member->userId || member->userId->empty())
        return false;
    // While the viewer's own id is unknown nobody counts as removable, since the viewer could not
    // be told apart from the others.
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!me || me->empty() || *me == *member->userId)
        return false;
    // A member without permission data is treated as an ordinary, removable one.
    const auto& rights = member->permission;
    return !(rights && (says(rights->isGroupManager) || says(rights->isGroupOwner)));
}

// When the model accepts the request, the loading indicator ends in one of the handle callbacks.
// When it does not, no callback is counted on, so the indicator is ended from here; otherwise a
// pulled header would stay open.
void ZQCGroupUserListViewController::refresh(int sortType) {
    if (userListModel_->requestFirst(sortType)) {
        // The new list starts at its first page, so an end reached in the earlier list no longer
        // holds.
        userListTableView_->setReachedTheEnd(false);
        return;
    }
    endLoadingLater();
}

// Works like refresh but puts up the HUD, which the handle callbacks take down. While it shows,
// switchEditing does nothing.
void ZQCGroupUserListViewController::loadMore() {
    if (userListModel_->requestLoadMore()) {
        ZQCProgressHUD::show();
        return;
    }
    endLoadingLater();
}

// Ends the pull or load state after a short delay. The screen may be gone by then, hence the weak
// pointer and the test for the table.
void ZQCGroupUserListViewController::endLoadingLater() {
    std::weak_ptr<ZQCGroupUserListViewController> weak = self();
    base::RunLoop::main().performAfter(kEndLoadingDelay, [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->userListTableView_)
            return;
        // The footer follows reachedTheEnd: state 3 at the end, else 0.
        screen->userListTableView_->tableViewDidFinishedLoading();
        screen->userListTableView_->setReachedTheEnd(screen->userListTableView_->reachedTheEnd());
    });
}

long ZQCGroupUserListViewController::numberOfRows(ui::TableView&, long) {
    const auto& members = userListModel_->currentData();
    return members ? static_cast<long>(members->size()) : 0;
}

double ZQCGroupUserListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ZQCGroupUserListViewCell::kRowHeight;
}

// Also called with a row that has no member: memberAt then gives null, the cell is not
// batch-editable and bindData gets the null.
std::shared_ptr<ui::TableViewCell> ZQCGroupUserListViewController::cellForRow(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZQCGroupUserListViewCell>(tableView.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ZQCGroupUserListViewCell::create(kCellIdentifier);
        // A reused cell already has the images, so they are set on creation only.
        cell->setCheckBoxImg(noCheckedImg_, checkedImg_);
    }
    auto member = memberAt(indexPath.row());
    if (member) {
        member->itemSeparatorLocation = ZQCCellSeparatorBottom;
        // The tick is read back from the model's removal marks at each binding. That keeps it
        // right when a cell is reused or when a reload brings new item objects for the same user.
        member->isChecked = member->userId && userListModel_->getDelUser(*member->userId);
    }
    cell->setCanBatchEdit(isItemCanDeleter(member));
    cell->bindData(member, userListModel_->currentSortType);
    return cell;
}

// Swiping is shut off during batch edit, so that a row offers one way of removal at a time.
bool ZQCGroupUserListViewController::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return !isEditing_ && isManager_ && isItemCanDeleter(memberAt(indexPath.row()));
}

ui::TableViewCellEditingStyle ZQCGroupUserListViewController::editingStyleForRow(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    return canEditRow(tableView, indexPath) ? ui::TableViewCellEditingStyle::Delete
                                            : ui::TableViewCellEditingStyle::None;
}

// Tests canEditRow again, as the state may have changed since the row was swiped open. That test
// also rejects a null member, which is why `member` is used below without another check.
void ZQCGroupUserListViewController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                                        const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete || !canEditRow(tableView, indexPath))
        return;
    auto member = memberAt(indexPath.row());
    // The mark is set before the question is asked; a cancel in the alert takes it away again.
    if (member->userId && !member->userId->empty())
        userListModel_->addDelUser(member->userId);
    showConfirm();
}

// Has two meanings: outside batch edit a tap opens the member's page, inside it the tap turns the
// removal mark on or off.
void ZQCGroupUserListViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    auto member = memberAt(indexPath.row());
    if (!member)
        return;
    if (!isEditing_) {
        if (member->userId && !member->userId->empty())
            openPersonalPage(*member->userId);
        return;
    }
    if (!isItemCanDeleter(member))
        return;
    // The item and the model's marks change together, and both before the reload, because
    // cellForRow takes the tick from the model. With the order reversed the row would be drawn
    // with its old tick.
    member->isChecked = !member->isChecked;
    if (member->isChecked)
        userListModel_->addDelUser(member->userId);
    else
        userListModel_->delDelUser(member->userId);
    tableView.reloadRows({indexPath}, ui::TableViewRowAnimation::None);
    refreshDeleteButton();
}

// The page is asked for by a message that carries the navigation controller and the user id, so
// this screen does not depend on the class of the page.
void ZQCGroupUserListViewController::openPersonalPage(const std::string& userId) {
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPersonalMessageDataConfig::kOpenCommand,
        base::Value(ZQCPersonalMessageDataConfig::buildWithNavigationController(
            navigationController(), userId, kPersonalFromMembers, std::nullopt, nullptr, nullptr, true))));
}

// The screen is the table's delegate and so receives the scroll events; the table needs them
// passed on to follow a pull.
void ZQCGroupUserListViewController::didScroll(ui::ScrollView& scrollView) {
    if (userListTableView_)
        userListTableView_->tableViewDidScroll(scrollView);
}

void ZQCGroupUserListViewController::didEndDragging(ui::ScrollView& scrollView, bool) {
    if (userListTableView_)
        userListTableView_->tableViewDidEndDragging(scrollView);
}

// A pull reloads in the order already chosen, not in the starting order.
void ZQCGroupUserListViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) {
    refresh(userListModel_->currentSortType);
}

void ZQCGroupUserListViewController::pullingTableViewDidStartLoading(ZQCPullingRefreshTableView&) {
    loadMore();
}

// The position of each title is its sort type: 0 login, 1 last message, 2 joining. Reordering the
// titles would change what is requested.
void ZQCGroupUserListViewController::showSortSheet() {
    auto sheet = ui::ActionSheet::create("排序", std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", {},
                                         {"登录时间", "发言时间", "加入时间"});
    ZQCSafe::safeShowInView(*sheet, view());
}

// An index outside 0 to 2, such as that of the cancel button, leaves the list as it is. Batch edit
// is left before the new list is asked for.
void ZQCGroupUserListViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, long buttonIndex) {
    if (buttonIndex < 0 || buttonIndex > 2)
        return;
    switchEditing(false);
    refresh(static_cast<int>(buttonIndex));
}

// Does nothing while the HUD shows, while the list is empty or when the state is already the
// wanted one. Callers therefore cannot take it for granted that the state has changed. The marks
// are not cleared here, so that a confirmed batch can still be sent afterwards.
void ZQCGroupUserListViewController::switchEditing(bool editing) {
    const auto& members = userListModel_->currentData();
    if (ZQCProgressHUD::isVisible() || !members || members->empty() || isEditing_ == editing)
        return;
    isEditing_ = editing;
    if (editButton_)
        editButton_->setHidden(editing);
    if (editPanel_)
        editPanel_->setHidden(!editing);
    userListTableView_->setBatchEdit(editing);
    // Comes after the panel is shown, because refreshDeleteButton skips a hidden panel.
    refreshDeleteButton();
}

// The panel's right button can be pressed only while at least one member is marked, so an empty
// removal is not offered.
void ZQCGroupUserListViewController::refreshDeleteButton() {
    if (editPanel_ && !editPanel_->isHidden())
        editPanel_->rightButton()->setEnabled(userListModel_->getDelUserCount() > 0);
}

// Old marks and ticks go before batch edit starts, so the panel opens with nothing chosen and its
// remove button disabled.
void ZQCGroupUserListViewController::onEditButton() {
    userListModel_->clearDelUsers();
    userListTableView_->clearBatchCheckedStatus();
    switchEditing(true);
}

// Leaving by the left button drops the marks: nothing is sent.
void ZQCGroupUserListViewController::onLeftBtnEvent() {
    switchEditing(false);
    userListModel_->clearDelUsers();
}

void ZQCGroupUserListViewController::onRightBtnEvent() {
    showConfirm();
}

// Shared by the swipe and the batch panel; the tag lets the answer be recognised in
// alertViewClickedButtonAtIndex.
void ZQCGroupUserListViewController::showConfirm() {
    auto alert = MXPAlertView::create("确认移除吗？", "", std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                                      "取消", {base::Value("确认")});
    alert->setTag(kConfirmTag);
    alert->show();
}

void ZQCGroupUserListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (alert.tag() != kConfirmTag)
        return;
    // Batch edit ends on either answer. This has to come before the HUD is shown below, since
    // switchEditing returns early while a HUD is visible.
    const bool wasEditing = isEditing_;
    if (wasEditing)
        switchEditing(false);
    // Button 0 is the cancel button; its marks are dropped so that the next removal starts without
    // them.
    if (buttonIndex == 0) {
        userListModel_->clearDelUsers();
        return;
    }
    // The request works on the marks, so they stay until its answer arrives; handleRefreshSuccess
    // and handleFailed clear them.
    if (userListModel_->requestDelUser())
        ZQCProgressHUD::showWithMaskType(kRemoveMask);
}

// Handles both a fresh first page and a finished removal, told apart by the command. The running
// HUD is dismissed first, so that the success message is not taken down with it.
void ZQCGroupUserListViewController::handleRefreshSuccess(int32_t command) {
    ZQCProgressHUD::dismiss();
    userListTableView_->reloadData();
    // A removal returns early: the list keeps its scroll position and its loading state, and other
    // screens learn of the change through the notification.
    if (command == ZQCIMGroupUserListModel::kRemoveCommand) {
        userListModel_->clearDelUsers();
        ZQCProgressHUD::showSuccessWithStatus("移除成功");
        base::NotificationCenter::defaultCenter().post(kMembersRemovedNotification);
        return;
    }
    // Only a list scrolled down is moved to the top. A negative offset belongs to a pull still
    // being held open and is left to endLoadingLater.
    if (userListTableView_->contentOffset().y > 0)
        userListTableView_->setContentOffset({0, 0});
    userListTableView_->setReachedTheEnd(userListModel_->isReachedEnd());
    endLoadingLater();
}

// Unlike a refresh, a further page leaves the scroll position alone, so the reader goes on where
// the new rows begin.
void ZQCGroupUserListViewController::handleLoadMoreSuccess(int32_t command) {
    ZQCProgressHUD::dismiss();
    userListTableView_->reloadData();
    if (command == ZQCIMGroupUserListModel::kRemoveCommand)
        return;
    userListTableView_->setReachedTheEnd(userListModel_->isReachedEnd());
    endLoadingLater();
}

// The rows already loaded stay. The message is the one passed in, or a fixed text for the kind of
// request when that is absent or empty.
void ZQCGroupUserListViewController::handleFailed(const std::optional<std::string>& text, int32_t command) {
    ZQCProgressHUD::dismiss();
    const bool removal = command == ZQCIMGroupUserListModel::kRemoveCommand;
    // A refused removal leaves no marks that a later swipe would send along.
    if (removal)
        userListModel_->clearDelUsers();
    if (text && !text->empty())
        ZQCProgressHUD::showErrorWithStatus(*text);
    else
        ZQCProgressHUD::showErrorWithStatus(removal ? "移除失败" : "服务器出错了，过一会儿再试试吧～");
    // Needed after a failure too, or the header or footer would go on showing a load in progress.
    endLoadingLater();
}
