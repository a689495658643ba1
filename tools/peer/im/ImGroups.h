#pragma once

#include "peer/im/ImConversations.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace peer {

// The IM service's groups, group activities and random chat rooms, with
// the rights the service checks itself: only a group's owner and managers
// change or dissolve it, remove members or accept applications; only an
// activity's creator edits or deletes it; owners and managers cannot be
// removed; a room left with a freeze cannot be entered again for 900 s.
// A refusal carries an error number and "usermsg". Rooms run on a clock the
// tests set. Thread-safe.
class ImGroups {
public:
    static constexpr int32_t kLoginNeededCode = 110000;
    static constexpr int32_t kNoGroupCode = 2230001;
    static constexpr int32_t kNotManagerCode = 2230004;
    static constexpr int32_t kNotCreatorCode = 2230005;
    static constexpr int32_t kProtectedMemberCode = 2230006;
    static constexpr int32_t kAlreadyMemberCode = 2230007;
    static constexpr int32_t kBadRequestCode = 2230008;
    static constexpr int32_t kFrozenCode = 2230010;
    static constexpr const char* kNotManagerText = "只有群主和管理员才能这样做";
    static constexpr const char* kNotCreatorText = "只有活动的创建者才能修改它";

    // The sample forum's groups: kBigGroupId (a personal group) has 160
    // members, owned by the sample account (30001) with kManagerUid as
    // manager; in kOtherGroupId the sample account is a plain member, in
    // kManagedGroupId a manager, in the others a visitor.
    static constexpr int32_t kForumId = 2000000017;
    static constexpr int32_t kBigGroupId = 810001;
    static constexpr int32_t kOtherGroupId = 810002;
    // A forum group the sample account manages (owned by someone else).
    static constexpr int32_t kManagedGroupId = 810004;
    // A forum group the sample account visits whose owner accepts every
    // application kAcceptSeconds after it arrived, on the service's clock.
    static constexpr int32_t kAcceptingGroupId = 810005;
    static constexpr int64_t kAcceptingOwnerUid = 40004;
    static constexpr int32_t kAcceptSeconds = 5;
    static constexpr int32_t kPersonalGroupType = 2;
    static constexpr int64_t kOwnerUid = 30001;
    static constexpr int64_t kManagerUid = 40001;
    static constexpr int32_t kBigGroupMembers = 160;
    // Activities of the big group: one by the owner, one by the manager.
    static constexpr int32_t kOwnerActivityId = 5001;
    static constexpr int32_t kManagerActivityId = 5002;
    static constexpr int32_t kFreezeSeconds = 900;
    // A room of the random chat that runs without a time limit: its answers
    // carry neither "leftTime" nor "status".
    static constexpr int32_t kOpenRoomId = 960003;
    // Groups of another forum, 1.3 km to 6 km north of the big group's
    // place in three business areas, so nearby lists have a second page.
    static constexpr int32_t kFirstNearbyExtraGroupId = 811001;
    static constexpr int kNearbyExtraGroups = 30;

    ImGroups();
    ~ImGroups();

    // The answer (protobuf's JSON form) of a group or room command from
    // `uid` ("" for a visitor); nothing for another command.
    std::optional<std::string> answer(uint32_t cmd, const std::string& uid, const std::string& requestJson);

    // Someone a group's owner took in.
    struct Joining {
        int32_t groupId = 0;
        int64_t uid = 0;
        std::string groupName;
        std::string portrait;
        int32_t groupType = 0;
    };
    // The rooms' clock, in seconds since 1970; the applications accepted by
    // then join their groups and are returned, oldest first.
    std::vector<Joining> setNow(int64_t seconds);
    // A new member joins the group, the most recent by every order.
    void join(int32_t groupId, int64_t uid);
    // The group's member ids in joining order; empty for none.
    std::vector<int64_t> membersOf(int32_t groupId) const;
    bool isMember(int32_t groupId, int64_t uid) const;
    // Whether the group still exists.
    bool hasGroup(int32_t groupId) const;
    // The group as a conversation of the IM service: its name, picture and
    // type, never listed by the online answer; nothing for an unknown group.
    std::optional<ImConversations::Group> conversationOf(int32_t groupId) const;
    // The name the group lists its member `uid` under; empty for none.
    std::string memberName(int32_t groupId, int64_t uid) const;
    // The system-message ids a deletion (202004) named, per group.
    std::vector<std::string> deletedSystemMessages(int32_t groupId) const;

    // One invitation sent with 205002: the asker, the friends and the group
    // the card names.
    struct Invitation {
        int64_t fromUid = 0;
        std::string toUids;
        int32_t groupId = 0;
        int64_t recordId = 0;
    };
    // Whether `uid` switched the group's reminder off (104101).
    bool isReminderOff(int32_t groupId, int64_t uid) const;
    std::vector<Invitation> invitations() const;

    // What the service holds; its command files read it (ImGroupsState.h).
    struct State;

private:
    std::unique_ptr<State> state_;
    mutable std::mutex mutex_;
};

} // namespace peer
