// The group page's sections, their metrics and the row taps.

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGActivitiesDetailViewController.h"

#include "app/groups/ZQCGroupCardViewController.h"
#include "app/groups/ZQCGroupDetailCells.h"
#include "app/groups/ZQCGroupDetailGradeViewController.h"
#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailMemberCell.h"
#include "app/groups/ZQCGroupInviteFriendsViewController.h"
#include "app/groups/ZQCGroupPlaceEditViewController.h"
#include "app/groups/ZQCGroupUserListViewController.h"
#include "app/groups/ZQCIMForumGroupViewController.h"
#include "app/groups/ZQCIMGroupUpdateViewController.h"

#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/NSStringUtils.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/lists/TableView.h"

namespace {

constexpr int64_t kPersonalSourceGroupOwner = 5;

std::shared_ptr<ui::View> sectionSpacer() {
    auto view = ui::View::create();
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

} // namespace

// Builds the rows once and keeps them in groupSections_. The table methods below read this one
// list, so the section count, the row counts and the cells agree. It goes stale when type_,
// isManager_, isMember_ or groupDetailIDL_ changes, so groupSections_ has to be emptied before
// such a change can show. The returned reference points into the stored list and must not be held
// beyond that.
const std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>>& ZQCGroupDetailViewController::groupSections() {
    static const std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>> kNone;
    // This empty list is not stored, so the first call with another type_ still builds the real
    // one.
    if (type_ == kBeforeDetail)
        return kNone;
    if (groupSections_)
        return *groupSections_;
    // Null when there is no detail or the detail has no group; the tests below check it before
    // reading a field.
    const auto& group = groupDetailIDL_ ? groupDetailIDL_->group : nullptr;
    auto& cells = *cells_;
    std::vector<std::shared_ptr<ui::TableViewCell>> info{cells.groupIdCell()};
    if (group && ZQCGroupSafeValues::filled(group->forumName))
        info.push_back(cells.groupForumCell());
    // The hide flag drops the place for everyone but a manager. With no group this is true, and
    // the next test decides.
    const bool placeShown = !(group && ZQCGroupSafeValues::flagOf(group->isHidePosition)) || isManager_;
    // A manager gets the row even with no place filled in, because tapping it is the way into the
    // place editor. Others need a position or a business to look at, so without a group they get
    // no row.
    if (placeShown && (isManager_ || (group && (ZQCGroupSafeValues::filled(group->position) ||
                                                ZQCGroupSafeValues::filled(group->business)))))
        info.push_back(cells.groupLocationCell());
    info.push_back(cells.groupIntroCell());

    std::vector<std::shared_ptr<ui::TableViewCell>> members;
    // The name and share rows depend on type_, the invite row on isMember_, so both must be
    // current before the list is built.
    if (type_ == kManager)
        members.push_back(cells.groupNameCell());
    members.push_back(cells.groupMemberCell());
    if (type_ != kVisitor)
        members.push_back(cells.groupShareCell());
    if (isMember_)
        members.push_back(cells.groupInviteCell());

    std::vector<std::shared_ptr<ui::TableViewCell>> owner{cells.groupManagerCell()};
    // An official group has no level row. A missing group counts as not official and keeps it.
    if (!(group && ZQCGroupSafeValues::integerOf(group->groupType) == ZQCGroupSafeValues::kOfficialGroupType))
        owner.push_back(cells.groupLevelCell());

    std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>> sections;
    // Managers and members have this section even when there is no activity yet; for others an
    // activity must exist.
    if (isManager_ || isMember_ || (groupDetailIDL_ && groupDetailIDL_->groupActivities))
        sections.push_back({cells.groupActivitiesCell()});
    // Only the order differs. A visitor to a group with an activity gets activities, info,
    // members, owner; for the other types the middle two change places.
    if (type_ == kVisitor) {
        sections.push_back(std::move(info));
        sections.push_back(std::move(members));
    } else {
        sections.push_back(std::move(members));
        sections.push_back(std::move(info));
    }
    sections.push_back(std::move(owner));
    groupSections_ = std::move(sections);
    return *groupSections_;
}

long ZQCGroupDetailViewController::numberOfSections(ui::TableView&) {
    return static_cast<long>(groupSections().size());
}

// The index is compared as a signed number before the cast to size_t, since a negative one would
// turn into a huge index. Outside the list the answer is 0 rows.
long ZQCGroupDetailViewController::numberOfRows(ui::TableView&, long section) {
    const auto& sections = groupSections();
    if (section < 0 || section >= static_cast<long>(sections.size()))
        return 0;
    return static_cast<long>(sections[static_cast<size_t>(section)].size());
}

// Gives the same cell object for a row as long as the list stands. heightForRow and rowTapped
// recognise a row by comparing this pointer, so a copied cell would miss their tests. Outside the
// list the result is null, which they accept: the height becomes 44 and the tap does nothing.
std::shared_ptr<ui::TableViewCell> ZQCGroupDetailViewController::cellForRow(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    const auto& sections = groupSections();
    if (indexPath.section() < 0 || indexPath.section() >= static_cast<long>(sections.size()))
        return nullptr;
    const auto& rows = sections[static_cast<size_t>(indexPath.section())];
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<long>(rows.size()))
        return nullptr;
    // The holder's cells, never dequeued.
    return rows[static_cast<size_t>(indexPath.row())];
}

// The first match wins, so the rows with a height of their own are tested before the general rule
// for custom cells.
double ZQCGroupDetailViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = cellForRow(tableView, indexPath);
    auto& cells = *cells_;
    if (cell == cells.groupIntroCell())
        return cells.groupIntroCell()->cellHeight();
    if (cell == cells.groupMemberCell())
        return 90;
    const auto& group = groupDetailIDL_ ? groupDetailIDL_->group : nullptr;
    // In an official group the manager row skips the fixed 56 and goes on to the general rule
    // below.
    if (cell == cells.groupManagerCell() &&
        !(group && ZQCGroupSafeValues::integerOf(group->groupType) == ZQCGroupSafeValues::kOfficialGroupType))
        return 56;
    // A custom cell that reports 60 gets a row of 55. One that reports 0 or less falls through to
    // 44.
    auto custom = std::dynamic_pointer_cast<ZQCGroupDetailCustomCell>(cell);
    if (custom && custom->cellHeight() > 0)
        return custom->cellHeight() - 5;
    return 44;
}

std::shared_ptr<ui::View> ZQCGroupDetailViewController::viewForHeader(ui::TableView&, long) {
    return sectionSpacer();
}

std::shared_ptr<ui::View> ZQCGroupDetailViewController::viewForFooter(ui::TableView&, long) {
    return sectionSpacer();
}

// Deselecting comes first, so the highlight goes away even for a row whose tap has no effect.
void ZQCGroupDetailViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    rowTapped(cellForRow(tableView, indexPath));
}

// Picks the action by the cell and not by the index path, because the order of the sections
// changes with type_ and optional rows shift the numbers.
void ZQCGroupDetailViewController::rowTapped(const std::shared_ptr<ui::TableViewCell>& cell) {
    if (!cell)
        return;
    auto& cells = *cells_;
    const auto& group = groupDetailIDL_ ? groupDetailIDL_->group : nullptr;
    // Guards the dereferences of groupId below: when true, both the group and its id are there.
    const bool hasId = group && ZQCGroupSafeValues::filled(group->groupId);
    if (cell == cells.groupForumCell()) {
        auto item = std::make_shared<ZQCIMEnterForumGroupListItem>();
        item->forumID = group ? group->forumId : std::nullopt;
        // The detail says whether to hide and the item whether to show, so the flag is turned
        // round: hide set gives false.
        item->isNeedDisPlayGoodRec = !ZQCGroupSafeValues::flagOf(groupDetailIDL_->hideRecommendGroup);
        ZQCIMForumGroupViewController::pushFourmGroupViewWithNavigationController(navigationController(), item);
    } else if (cell == cells.groupIntroCell() || cell == cells.groupNameCell()) {
        const bool intro = cell == cells.groupIntroCell();
        const auto& content = intro ? group->intro : group->name;
        // Name and intro share one editor page and differ in the mode and the starting text. Only
        // a manager gets there; for others the tap ends here.
        if (isManager_ && hasId && content)
            ZQCIMGroupUpdateViewController::pushNavigationController(
                navigationController(),
                intro ? ZQCIMGroupUpdateViewController::kUpdateIntro : ZQCIMGroupUpdateViewController::kUpdateName,
                *group->groupId, content);
    } else if (cell == cells.groupLevelCell()) {
        // Logged before the check, so the tap counts even when a missing id or grade keeps the
        // page from opening.
        ZQCNewStatisticLogService::sharedInstance()->logStat("gradeView_PV", 2);
        if (hasId && ZQCGroupSafeValues::filled(group->grade))
            ZQCGroupDetailGradeViewController::pushNavigationController(navigationController(), *group->groupId,
                                                                        *group->grade);
    } else if (cell == cells.groupManagerCell()) {
        // openOwnerPage reads the group without checks of its own, so the group and its author
        // must be confirmed here. The manager row of an official group does not react.
        if (group && ZQCGroupSafeValues::integerOf(group->groupType) != ZQCGroupSafeValues::kOfficialGroupType &&
            group->authorId)
            openOwnerPage();
    } else if (cell == cells.groupMemberCell()) {
        if (hasId)
            ZQCGroupUserListViewController::pushNavigationController(navigationController(), *group->groupId,
                                                                     isManager_);
    } else if (cell == cells.groupShareCell()) {
        if (hasId) {
            // The head picture when the page has it already; the card draws
            // without it otherwise.
            std::shared_ptr<const ui::Image> picture;
            if (ZQCGroupSafeValues::filled(group->portrait))
                if (auto cached = ZQCWebImageCache::sharedInstance()->imageFromKey(*group->portrait))
                    picture = cached->image();
            ZQCGroupCardViewController::pushGroupCardViewController(
                navigationController(), *group->groupId, group->name, ZQCGroupCardViewController::defaultPicturePath(),
                picture);
        }
    } else if (cell == cells.groupInviteCell()) {
        ZQCGroupInviteFriendsViewController::pushFriendsInviteVCWithGroupDetail(group, navigationController(), true);
    } else if (cell == cells.groupLocationCell()) {
        if (isManager_) {
            ZQCNewStatisticLogService::sharedInstance()->logStat("g_detail_loca_edit", 2);
            // The editor keeps the callback and may outlive this page. A weak pointer avoids
            // holding the page alive, and the callback does nothing once the page is gone.
            std::weak_ptr<ZQCGroupDetailViewController> weak = self();
            auto editor = ZQCGroupPlaceEditViewController::create(
                nullptr, group ? group->business : std::nullopt,
                group && ZQCGroupSafeValues::flagOf(group->isHidePosition),
                [weak](const std::string& position, const std::optional<std::string>& zone, bool hide) {
                    // The editor holds its place as text: no place is an empty one.
                    if (auto page = weak.lock())
                        page->savePlace(position.empty() ? std::nullopt : std::optional<std::string>(position), zone,
                                        hide);
                },
                ZQCGroupPlaceEditViewController::kModeEdit);
            if (auto navigation = navigationController())
                navigation->pushViewController(editor, true);
        }
    } else if (cell == cells.groupActivitiesCell()) {
        // Visitors can see this row when an activity exists, but their tap is ignored.
        if (!isMember_ && !isManager_)
            return;
        const auto& activity = groupDetailIDL_ ? groupDetailIDL_->groupActivities : nullptr;
        // A manager without an activity goes to the create page. With an activity, managers and
        // members both go to its detail page; a plain member without one stays here.
        if (isManager_ && !activity)
            ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
                navigationController(), ZQCCreateGroupActiviesViewController::kCreating, groupId_, nullptr);
        else if (activity)
            ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
                navigationController(), activity->activityId, ZQCGActivitiesDetailViewController::kFromGroupPage);
    }
}

// Needs groupDetailIDL_ and its group to be set, which the manager branch of rowTapped ensures.
// The page is asked for by a command message instead of being pushed here, and the navigation
// controller travels inside the message.
void ZQCGroupDetailViewController::openOwnerPage() {
    const auto& group = groupDetailIDL_->group;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPersonalMessageDataConfig::kOpenCommand,
        base::Value(ZQCPersonalMessageDataConfig::buildWithNavigationController(
            navigationController(), group->authorId, kPersonalSourceGroupOwner, group->name, nullptr, nullptr, true))));
}
