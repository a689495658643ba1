/*
 * Fills the rows of a group page from one stored detail. A setter stores the data, then runs every
 * getter, and the fill happens inside the getter: it makes the cell if needed, checks the cell's
 * changed mark and passes titles, texts and side views to setTitle(), which clears the mark. The
 * owner and activity rows hand this to a fill method of their own, and the member row loads its
 * own view. A null detail is allowed and leaves the texts empty or at a fixed wording.
 */
#include "app/groups/ZQCGroupDetailCells.h"

#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailMemberCell.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kRowStarPitch = 21;
constexpr double kRowStarSide = 18;
constexpr uint64_t kOwnerPortraitType = 3;

// Shifts the title and detail only; the arrow and side view stay. Call it after setTitle(), which
// puts both frames back to their base position, so the shift does not add up over repeated fills.
void moveRowUp(ZQCGroupDetailCustomCell& cell, double points) {
    for (const auto& label : {cell.titleLabel(), cell.detailLabel()}) {
        auto frame = label->frame();
        frame.origin.y -= points;
        label->setFrame(frame);
    }
}

} // namespace

void ZQCGroupDetailCells::setGroupDetailIDL(const std::shared_ptr<ZQCIMGroupDetailIDL>& detail,
                                            const std::shared_ptr<base::Array>& members, bool isMember, bool isManager,
                                            const std::weak_ptr<ui::ViewController>& page) {
    // Set before setGroupDetail(), because the activity row is filled during that call and reads
    // this field.
    groupActivities_ = detail ? detail->groupActivities : nullptr;
    setGroupDetail(detail ? detail->group : nullptr, members, isMember, isManager, page);
}

void ZQCGroupDetailCells::setGroupDetail(const std::shared_ptr<ZQCIMGroupDetail>& group,
                                         const std::shared_ptr<base::Array>& members, bool isMember, bool isManager,
                                         const std::weak_ptr<ui::ViewController>& page) {
    groupDetail_ = group;
    groupMember_ = members;
    isMember_ = isMember;
    isManager_ = isManager;
    fromViewController_ = page;
    // Every row is filled from the new detail now and once more when it is
    // next asked for.
    static constexpr CustomGetter kRows[] = {
        &ZQCGroupDetailCells::groupIdCell,       &ZQCGroupDetailCells::groupForumCell,
        &ZQCGroupDetailCells::groupLocationCell, &ZQCGroupDetailCells::groupIntroCell,
        &ZQCGroupDetailCells::groupNameCell,     &ZQCGroupDetailCells::groupShareCell,
        &ZQCGroupDetailCells::groupInviteCell,   &ZQCGroupDetailCells::groupManagerCell,
        &ZQCGroupDetailCells::groupLevelCell,    &ZQCGroupDetailCells::groupActivitiesCell,
    };
    // A cell whose mark was already cleared is only marked by the first call, filled by the second
    // and then left marked. A new cell starts out marked, so it is filled by both calls.
    for (auto getter : kRows) {
        // A cell not made yet is made (and marked) by its getter.
        (this->*getter)()->setIsChanged(true);
        (this->*getter)()->setIsChanged(true);
    }
    groupMemberCell()->setIsChanged(true);
    groupMemberCell()->setIsChanged(true);
}

// Takes the field by reference, so that the new cell is stored in this object and later calls
// return the same one.
std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::made(std::shared_ptr<ZQCGroupDetailCustomCell>& cell) {
    if (!cell)
        cell = ZQCGroupDetailCustomCell::create();
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupIdCell() {
    // Read before made(), which would otherwise have filled the field already; the copy menu is
    // thus set up once per cell.
    const bool fresh = !groupIdCell_;
    auto& cell = made(groupIdCell_);
    if (fresh)
        cell->supportCustomCmd(ZQCGroupDetailCustomCell::kMenuCopy, "复制群号");
    if (cell->isChanged()) {
        // Other group types get the same 16 point view without an image, so the space beside the
        // number is laid out alike.
        std::shared_ptr<ui::View> icon = ui::ImageView::create(ui::Rect{0, 0, 16, 16});
        if (groupDetail_ &&
            ZQCGroupSafeValues::integerOf(groupDetail_->groupType) == ZQCGroupSafeValues::kOfficialGroupType)
            std::static_pointer_cast<ui::ImageView>(icon)->setImage(ZQCSkinImage::imageForKey("icon_officer"));
        // setTitle() applies this colour, so it has to be set first.
        cell->setDetailColor(ZQCResColor::contColorForKey("F"));
        cell->setTitle("群组号", groupDetail_ ? groupDetail_->groupId : std::nullopt, icon, false, false);
        cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
    }
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupForumCell() {
    auto& cell = made(groupForumCell_);
    if (cell->isChanged()) {
        // Stays null without a forum name, so the suffix is never shown on its own.
        std::optional<std::string> forum;
        if (groupDetail_ && groupDetail_->forumName)
            forum = *groupDetail_->forumName + "吧";
        cell->setTitle("来自", forum, nullptr, true, false);
        moveRowUp(*cell, 2);
        cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
    }
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupLocationCell() {
    auto& cell = made(groupLocationCell_);
    if (cell->isChanged()) {
        const bool hasPosition = groupDetail_ && ZQCGroupSafeValues::filled(groupDetail_->position);
        const bool hasBusiness = groupDetail_ && ZQCGroupSafeValues::filled(groupDetail_->business);
        std::string text = "点此添加";
        // Either flag being true implies a detail, so the accesses below need no null check of
        // their own. Position and business are joined without a separator, and one alone is shown
        // as it is.
        if (hasPosition || hasBusiness) {
            if (isManager_ && ZQCGroupSafeValues::flagOf(groupDetail_->isHidePosition))
                text = "已隐藏";
            else
                text = (hasPosition ? *groupDetail_->position : "") + (hasBusiness ? *groupDetail_->business : "");
        }
        cell->setTitle("地点", text, nullptr, isManager_, false);
        moveRowUp(*cell, 2);
        cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
    }
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupIntroCell() {
    const bool fresh = !groupIntroCell_;
    auto& cell = made(groupIntroCell_);
    if (fresh)
        cell->supportCustomCmd(ZQCGroupDetailCustomCell::kMenuCopy, "复制群简介");
    if (cell->isChanged())
        cell->setTitle("简介", groupDetail_ ? groupDetail_->intro : std::nullopt, nullptr, isManager_, true);
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupNameCell() {
    auto& cell = made(groupNameCell_);
    if (cell->isChanged()) {
        cell->setTitle("群名称", groupDetail_ ? groupDetail_->name : std::nullopt, nullptr, isManager_, false);
        cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
    }
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupShareCell() {
    auto& cell = made(groupShareCell_);
    if (cell->isChanged()) {
        cell->setTitle("分享群二维码", std::nullopt, nullptr, true, false);
        cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
    }
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupInviteCell() {
    auto& cell = made(groupInviteCell_);
    if (cell->isChanged())
        cell->setTitle("邀请好友", std::nullopt, nullptr, true, true);
    return cell;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupManagerCell() {
    auto& cell = made(groupManagerCell_);
    if (cell->isChanged())
        fillOwnerCell();
    return cell;
}

// Works on the field directly, so the cell must have been made by groupManagerCell() first. An
// official group gets a fixed text without portrait or arrow and keeps the height setTitle()
// chose.
void ZQCGroupDetailCells::fillOwnerCell() {
    auto& cell = groupManagerCell_;
    if (groupDetail_ &&
        ZQCGroupSafeValues::integerOf(groupDetail_->groupType) == ZQCGroupSafeValues::kOfficialGroupType) {
        cell->setTitle("群主", std::string("本吧吧主"), nullptr, false, false);
    } else {
        auto portrait = ZQCImageView::create({0, 0, 30, 30}, kOwnerPortraitType);
        const auto& sync = ZQCSyncSettings::getInstance()->syncData;
        // Without a detail the portrait view is still placed, but no image is requested.
        if (groupDetail_)
            portrait->setImageWithURL(ZQCGroupSafeValues::portraitURL(sync ? sync->userSmallPhotoHost : std::nullopt,
                                                                      groupDetail_->authorPortrait));
        cell->setTitle("群主", groupDetail_ ? groupDetail_->authorName : std::nullopt, portrait, true, false);
        // Has to follow setTitle(), which sets its own height and the frames that this shifts.
        cell->resetHeight(56);
    }
    cell->setCellSeparatorLocation(ZQCCellSeparatorBottom);
}

// Grade 3 gives a view 63 points wide with stars at x 0, 21 and 42. A grade of 0 or below gives
// one grey star in an 18 point wide view. setTitle() places the view by this width.
std::shared_ptr<ui::View> ZQCGroupDetailCells::gradeStars(long grade) {
    auto stars = ui::View::create({0, 0, grade > 0 ? grade * kRowStarPitch : kRowStarSide, kRowStarPitch});
    stars->setBackgroundColor(ui::Color::clear());
    const auto star = [&](const char* key, double x) {
        auto view = ui::ImageView::create(ui::Rect{x, 0, kRowStarSide, kRowStarSide});
        view->setImage(ZQCSkinImage::imageForKey(key));
        stars->addSubview(view);
    };
    if (grade <= 0) {
        star("icon_midstar_grey", 0);
        return stars;
    }
    for (long i = 0; i < grade; ++i)
        star("icon_grade_middle_star_s", kRowStarPitch * static_cast<double>(i));
    return stars;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupLevelCell() {
    auto& cell = made(groupLevelCell_);
    if (cell->isChanged())
        cell->setTitle("群等级", std::nullopt,
                       gradeStars(groupDetail_ ? ZQCGroupSafeValues::integerOf(groupDetail_->grade) : 0), true, false);
    return cell;
}

// Membership is tested first, so a non-member gets kJoinToSee whether or not an activity is
// stored. For members, a missing activity splits by role and a stored one by its end flag.
int ZQCGroupDetailCells::activityStatus() const {
    if (!isMember_)
        return kJoinToSee;
    if (!groupActivities_)
        return isManager_ ? kCreate : kAskOwner;
    return ZQCGroupSafeValues::flagOf(groupActivities_->isEnd) ? kEnded : kRunning;
}

const std::shared_ptr<ZQCGroupDetailCustomCell>& ZQCGroupDetailCells::groupActivitiesCell() {
    auto& cell = made(groupActivitiesCell_);
    if (cell->isChanged())
        fillActivitiesCell();
    return cell;
}

void ZQCGroupDetailCells::fillActivitiesCell() {
    const int status = activityStatus();
    std::optional<std::string> text;
    switch (status) {
    case kJoinToSee:
        text = "活动进行中,加入可见";
        break;
    case kCreate:
        text = "创建活动";
        break;
    case kAskOwner:
        text = "快叫群主组织活动吧";
        break;
    // Only kRunning and kEnded reach this, and activityStatus() returns them only when
    // groupActivities_ is set.
    default:
        text = groupActivities_->activityTitle;
        break;
    }
    const bool arrow = status == kCreate || status == kRunning || status == kEnded;
    // The status goes along so that the cell can add its own running or ended text.
    groupActivitiesCell_->setTitle("群活动", text, nullptr, arrow, false, status);
}

const std::shared_ptr<ZQCGroupDetailMemberCell>& ZQCGroupDetailCells::groupMemberCell() {
    if (!groupMemberCell_)
        groupMemberCell_ = ZQCGroupDetailMemberCell::create();
    if (groupMemberCell_->isChanged()) {
        groupMemberCell_->loadView(groupMember_, groupDetail_ ? groupDetail_->memberNum : std::nullopt,
                                   groupDetail_ ? groupDetail_->maxMemberNum : std::nullopt, fromViewController_);
        // The mark is cleared here, after the load, so that further requests return the cell as it
        // is.
        groupMemberCell_->setIsChanged(false);
    }
    return groupMemberCell_;
}
