/*
 * Holds the group page's rows next to the data they show. Data comes in through one of the two
 * setters, which also refresh the rows, and each getter then gives out its row, refilled first if
 * it is marked. The roles and activities stored here decide wordings and arrows.
 */
#pragma once

#include <memory>
#include <string>

namespace base {
class Array;
}
namespace ui {
class View;
class ViewController;
} // namespace ui

class ZQCGroupDetailCustomCell;
class ZQCGroupDetailMemberCell;
class ZQCIMGroupActivitiesItem;
class ZQCIMGroupDetail;
class ZQCIMGroupDetailIDL;

// The group page's row cells, each made on first request and kept for the
// page's life. A cell marked changed is filled again from the current
// detail when it is next asked for.
class ZQCGroupDetailCells {
public:
    // Activity statuses of the activity row.
    enum ActivityStatus { kCreate = 1, kAskOwner = 2, kRunning = 3, kEnded = 4, kJoinToSee = 5 };

    // Unpacks the activities and the group from `detail`, then goes on as setGroupDetail(). A null
    // `detail` clears both.
    void setGroupDetailIDL(const std::shared_ptr<ZQCIMGroupDetailIDL>& detail,
                           const std::shared_ptr<base::Array>& members, bool isMember, bool isManager,
                           const std::weak_ptr<ui::ViewController>& page);
    // Leaves the stored activities as they were, so the activity row is still filled from the
    // earlier ones.
    void setGroupDetail(const std::shared_ptr<ZQCIMGroupDetail>& group, const std::shared_ptr<base::Array>& members,
                        bool isMember, bool isManager, const std::weak_ptr<ui::ViewController>& page);

    // The getters return a reference to a field of this object, so copy the pointer to hold a row
    // beyond its life.
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupIdCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupForumCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupLocationCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupIntroCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupNameCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupShareCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupInviteCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupManagerCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupLevelCell();
    const std::shared_ptr<ZQCGroupDetailCustomCell>& groupActivitiesCell();
    const std::shared_ptr<ZQCGroupDetailMemberCell>& groupMemberCell();

    const std::shared_ptr<ZQCIMGroupDetail>& groupDetail() const { return groupDetail_; }
    const std::shared_ptr<ZQCIMGroupActivitiesItem>& groupActivities() const { return groupActivities_; }
    // Derived on each call from the roles and activities, not stored.
    int activityStatus() const;

    // The stars of a grade: 21 points a star, one grey star for grade 0.
    static std::shared_ptr<ui::View> gradeStars(long grade);

private:
    using CustomGetter = const std::shared_ptr<ZQCGroupDetailCustomCell>& (ZQCGroupDetailCells::*)();
    std::shared_ptr<ZQCGroupDetailCustomCell>& made(std::shared_ptr<ZQCGroupDetailCustomCell>& cell);
    // Both fill methods use their row's field without a null check, so they are to be called from
    // its getter.
    void fillOwnerCell();
    void fillActivitiesCell();

    std::shared_ptr<ZQCGroupDetailCustomCell> groupIdCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupForumCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupLocationCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupIntroCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupNameCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupShareCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupInviteCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupManagerCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupLevelCell_;
    std::shared_ptr<ZQCGroupDetailCustomCell> groupActivitiesCell_;
    std::shared_ptr<ZQCGroupDetailMemberCell> groupMemberCell_;

    std::shared_ptr<ZQCIMGroupDetail> groupDetail_;
    std::shared_ptr<base::Array> groupMember_;
    // Null means there is no activity, which turns into kCreate for a member who manages the group
    // and kAskOwner for another member.
    std::shared_ptr<ZQCIMGroupActivitiesItem> groupActivities_;
    bool isMember_ = false;
    bool isManager_ = false;
    // Weak, so that the rows do not keep the page alive.
    std::weak_ptr<ui::ViewController> fromViewController_;
};
