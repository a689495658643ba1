// The rows, tabs and taps of a user's group list.
#include "app/groups/ZQCUserGroupListViewController.h"

#include "app/groups/ZQCAddGroupViewController.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCIMGroupListCell.h"

#include "app/cells/ZQCBaseCell.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

namespace {

// Section 0 holds the action rows only in the own list; in another user's list it holds the
// groups. Every test against this constant is therefore paired with isOwner_.
constexpr long kUserListActionSection = 0;
constexpr long kUserListFindGroupRow = 0;
constexpr double kUserListActionRowHeight = 45;
constexpr double kUserListOwnerHeaderHeight = 10;
constexpr double kUserListTabsHeight = 40;
constexpr unsigned kUserListActionRowStyle = 4;
constexpr const char* kUserListActionReuseIdentifier = "discoverCell";
constexpr const char* kUserListGroupReuseIdentifier = "usergroupListCell";
constexpr double kUserListTipDismissScroll = 10;
constexpr int32_t kUserListGroupChat = 1;
constexpr int kUserListGroupPageType = 3;
constexpr int kUserListFromUserGroups = 1;
constexpr int32_t kUserListPlainStat = 2;

// A list that hasn't arrived counts as empty, so callers needn't tell null from zero groups.
size_t userListCountOf(const std::shared_ptr<base::Array>& groups) {
    return groups ? groups->count() : 0;
}

} // namespace

// Falls back to the first tab for the own list and while the tab control doesn't exist yet, so
// shownGroups can be called at any time after create.
long ZQCUserGroupListViewController::selectedTab() const {
    return !isOwner_ && segmentController_ ? segmentController_->buttonIndex() : kAllGroupsTab;
}

// The own list always reads groupList, because selectedTab gives 0 for it. Row counts, cells and
// taps all go through here, so they agree on which array is shown.
std::shared_ptr<base::Array> ZQCUserGroupListViewController::shownGroups() const {
    const auto& list = userGroupListModel_->groupListIDL();
    if (!list)
        return nullptr;
    return selectedTab() == kCommonGroupsTab ? list->commonGroupList : list->groupList;
}

// The negative test must come before the cast to size_t, which would turn -1 into a huge index.
// With 3 groups, rows 0 to 2 give an item and row 3 gives null. An element of another type also
// gives null, so callers must check the result.
std::shared_ptr<ZQCIMGroupListItem> ZQCUserGroupListViewController::groupAt(long row) const {
    const auto groups = shownGroups();
    if (!groups || row < 0 || static_cast<size_t>(row) >= groups->count())
        return nullptr;
    return (*groups)[static_cast<size_t>(row)].objectAs<ZQCIMGroupListItem>();
}

long ZQCUserGroupListViewController::numberOfSections(ui::TableView&) {
    return isOwner_ ? 2 : 1;
}

long ZQCUserGroupListViewController::numberOfRows(ui::TableView&, long section) {
    if (isOwner_ && section == kUserListActionSection)
        return 2;
    return static_cast<long>(userListCountOf(shownGroups()));
}

double ZQCUserGroupListViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return isOwner_ && indexPath.section() == kUserListActionSection ? kUserListActionRowHeight
                                                                     : ZQCIMGroupListCell::kRowHeight;
}

// The own list gets a strip of 10 above each of its two sections; another user's single section
// gets the 40 that the tab control is tall.
double ZQCUserGroupListViewController::heightForHeader(ui::TableView&, long) {
    return isOwner_ ? kUserListOwnerHeaderHeight : kUserListTabsHeight;
}

// The same tab control is returned on each reload, so the selected tab survives reloadData. The
// create call does nothing once the control exists.
std::shared_ptr<ui::View> ZQCUserGroupListViewController::viewForHeader(ui::TableView&, long) {
    if (!isOwner_) {
        createSegmentController();
        return segmentController_;
    }
    auto strip = ui::View::create({0, 0, static_cast<double>(getZQCWindowWidth()), kUserListOwnerHeaderHeight});
    strip->setBackgroundColor(ui::Color::clear());
    return strip;
}

std::shared_ptr<ui::TableViewCell> ZQCUserGroupListViewController::cellForRow(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    if (isOwner_ && indexPath.section() == kUserListActionSection) {
        auto cell =
            std::dynamic_pointer_cast<ZQCTableViewCell>(tableView.dequeueReusableCell(kUserListActionReuseIdentifier));
        if (!cell)
            cell = std::static_pointer_cast<ZQCTableViewCell>(ZQCTableViewCell::cellClass().makeCell(
                ZQCCellInit::listStyle(kUserListActionRowStyle, kUserListActionReuseIdentifier)));
        // A reused cell may come from the other action row, so title, image and separator are set
        // again on every pass. The find row draws the line between the two rows; the create row,
        // being last, has none.
        const bool find = indexPath.row() == kUserListFindGroupRow;
        cell->cellTitle()->setText(std::string(find ? "查找群组" : "创建群组"));
        cell->cellImageView()->setImage(ZQCSkinImage::imageForKey(find ? "icon_group_search" : "icon_group_add"));
        if (cell->cellAccessoryImageView())
            cell->cellAccessoryImageView()->setImage(nullptr);
        cell->setTableViewCellSeparatorLocation(find ? ZQCCellSeparatorBottom : ZQCCellSeparatorNone);
        cell->setCommonBackgroundColor();
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<ZQCIMGroupListCell>(tableView.dequeueReusableCell(kUserListGroupReuseIdentifier));
    // setUpMyGroupList runs once per cell, when it is made. The navigation controller and the
    // group are set on each use, because a reused cell still carries those of its former row.
    if (!cell) {
        cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(ZQCIMGroupListCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, kUserListGroupReuseIdentifier)));
        cell->setUpMyGroupList();
    }
    cell->setNavigationController(navigationController());
    cell->blindDataWithGroupListItem(groupAt(indexPath.row()), false);
    return cell;
}

void ZQCUserGroupListViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    if (isOwner_ && indexPath.section() == kUserListActionSection) {
        openActionRow(indexPath.row());
        return;
    }
    // The row is looked up again at the time of the tap; if the list has shrunk since it was
    // drawn, groupAt gives null and nothing opens.
    if (auto group = groupAt(indexPath.row()))
        openGroup(*group);
}

void ZQCUserGroupListViewController::openActionRow(long row) {
    if (row == kUserListFindGroupRow) {
        ZQCAddGroupViewController::pushAddGroupViewController(navigationController());
        return;
    }
    // Before any list has been loaded or read from the cache there is no groupPerm to hand over,
    // and the create flow starts with null in its place.
    const auto& list = userGroupListModel_->groupListIDL();
    auto start = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(std::nullopt,
                                                                                  list ? list->groupPerm : nullptr);
    start->fromEntrance = "mygp";
    ZQCCreateGroupFlowController::startCreatingGroup(start, navigationController());
}

// Three outcomes: a group without an id opens nothing, a group on another user's full list opens
// its detail page, and a group of the own list or the common tab opens its chat. The last two
// lists hold groups the signed-in user belongs to. The 32-bit check guards the chat path only.
void ZQCUserGroupListViewController::openGroup(const ZQCIMGroupListItem& group) {
    if (!group.groupID)
        return;
    if (!isOwner_ && selectedTab() == kAllGroupsTab) {
        ZQCGroupDetailViewController::pushNavigationController(navigationController(), kUserListGroupPageType,
                                                               group.groupID, group.groupName, kUserListFromUserGroups);
        return;
    }
    // The id names the chat's table in the store: only a group number.
    if (!ZQCGroupSafeValues::fitsInt32(*group.groupID)) {
        MXP_INFO("a group chat for a group id that is not a decimal of 32 bits opens nothing");
        return;
    }
    // The chat is opened by a command on the message bus, not by a direct push, so this class
    // doesn't depend on the chat screen. The navigation controller travels in the message's
    // config.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCIMChatMessageDataConfig::kOpenCommand, base::Value(ZQCIMChatMessageDataConfig::buildWithNavigationController(
                                                      navigationController(), kUserListGroupChat, group.groupID,
                                                      group.groupName, std::nullopt, base::Value(), 0, 0))));
}

// Called from viewDidLoad and again for every header, so the early return keeps one control and
// its selection. A second control would lose the chosen tab on each reload.
void ZQCUserGroupListViewController::createSegmentController() {
    if (segmentController_)
        return;
    segmentController_ =
        ZQCSegmentedControl::create({0, 0, static_cast<double>(getZQCWindowWidth()), kUserListTabsHeight});
    segmentController_->setItems({"全部群组", "共同群组"});
    segmentController_->setHasLine(true);
    segmentController_->setTextColor(ZQCResColor::contColorForKey("C"));
    segmentController_->setTextColorHighlight(ui::Color::rgba(0.25, 0.53, 0.88));
    const auto background = ZQCSkinImage::imageForKey("bg_subnav_bar");
    segmentController_->setBackgroundImages(background, background, background);
    segmentController_->setBackgroundImagesHighlight(background, background, background);
    segmentController_->resetColor();
    // The delegate is set before the common tab is selected, so that a change reported by the
    // control can reach this screen. By then viewDidLoad has built the table and the hint that the
    // handler uses.
    segmentController_->setDelegate(std::static_pointer_cast<ZQCSegmentedControlDelegate>(self()));
    if (showCommonTab_)
        segmentController_->selectAtIndex(kCommonGroupsTab);
}

// A count of "12" gives "全部群组 12个". A missing count is read as "0": with withZeroCounts the title
// is "全部群组 0个", without it the bare name. The own list has no tabs and returns at once.
void ZQCUserGroupListViewController::setTabTitles(bool withZeroCounts) {
    const auto& list = userGroupListModel_->groupListIDL();
    if (!segmentController_ || !list)
        return;
    auto title = [withZeroCounts](const char* name, const std::optional<std::string>& count) {
        const std::string shown = count.value_or("0");
        if (!withZeroCounts && (shown.empty() || shown == "0"))
            return std::string(name);
        return std::string(name) + " " + shown + "个";
    };
    segmentController_->setTitle(title("全部群组", list->groupNum), kAllGroupsTab);
    segmentController_->setTitle(title("共同群组", list->commonGroupNum), kCommonGroupsTab);
}

// Keeps one scroll offset per tab, keyed by its index as text. Leaving tab 0 at y = 300 stores 300
// under "0"; tab 1 opens at 0 on its first visit, and coming back to tab 0 restores 300.
void ZQCUserGroupListViewController::buttonClickedAtIndexPreviousButtonIndex(ZQCSegmentedControl&, long index,
                                                                             long previous) {
    if (!groupListTable_)
        return;
    // The offset is read before reloadData, while the table still shows the previous tab's rows.
    // During a load 0 is stored, so whatever position the table has at that moment isn't kept.
    groupListTableViewOffset_[std::to_string(previous)] =
        userGroupListModel_->isLoading() ? 0 : groupListTable_->contentOffset().y;
    const auto stored = groupListTableViewOffset_.find(std::to_string(index));
    const double offset = stored == groupListTableViewOffset_.end() ? 0 : stored->second;
    // Reloading reads the tab from the control's buttonIndex, not from the index argument, so the
    // control must already have switched when it calls here. The offset is applied after the
    // reload, when the table has the new tab's rows.
    groupListTable_->reloadData();
    groupListTable_->setContentOffset({0, offset});
    const auto& list = userGroupListModel_->groupListIDL();
    if (index == kCommonGroupsTab) {
        // Both tabs share one hint label, so each branch that shows it also sets its text. A later
        // load that finds the tab empty shows the label with the wording left here.
        showHint(userListCountOf(list ? list->commonGroupList : nullptr) == 0, std::string("你们还没有共同群组"));
        ZQCNewStatisticLogService::sharedInstance()->logStat(kCommonGroupStat, kUserListPlainStat);
        return;
    }
    // A list that hasn't arrived counts as empty here too, so the hint can show before the first
    // load ends; dataReturnSucess then corrects it.
    if (userListCountOf(list ? list->groupList : nullptr) > 0)
        showHint(false);
    else
        showHint(true, pronoun() + "还没有加入的群组");
}

// Only scrolling up the list past 10 dismisses the tip. A pull-down gives a negative offset and
// leaves it in place, so the tip raised by a failed refresh isn't closed by the pull that caused
// it.
void ZQCUserGroupListViewController::didScroll(ui::ScrollView& scrollView) {
    if (internetTip_ && internetTip_->showed() && scrollView.contentOffset().y > kUserListTipDismissScroll)
        internetTip_->dismiss(true);
}
