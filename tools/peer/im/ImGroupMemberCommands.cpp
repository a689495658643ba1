// The member commands: member pages, applications, acceptance, removal and
// the deletion of a group's system messages.
#include "peer/im/ImAnswers.h"
#include "peer/im/ImGroupsState.h"

#include <algorithm>
#include <sstream>

namespace peer {

namespace {

using ImAnswers::dataAnswer;
using ImAnswers::doubleOf;
using ImAnswers::errorAnswer;
using ImAnswers::intOf;
using ImAnswers::numberOf;
using ImAnswers::textOf;
using Member = ImGroups::State::Member;

// Turns "12,,15" into 12 and 15: empty parts are skipped, so an empty text gives an empty list.
// Duplicates stay in, and a part that doesn't start with a number becomes 0, because strtoll
// reports no error here.
std::vector<int64_t> idsOf(const std::string& joined) {
    std::vector<int64_t> ids;
    std::stringstream stream(joined);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!part.empty())
            ids.push_back(std::strtoll(part.c_str(), nullptr, 10));
    return ids;
}

// The members in the order asked for: 0 last login, 1 last message, 2
// joining, newest first; ties by user id.
std::vector<const Member*> ordered(const ImGroups::State::Group& group, int32_t orderType) {
    // The pointers refer into group.members, so they hold only until a member is added or removed.
    // page() uses them up before it returns.
    std::vector<const Member*> members;
    for (const Member& member : group.members)
        members.push_back(&member);
    // Any orderType other than 1 or 2 falls back to the login time.
    auto key = [orderType](const Member* member) {
        return orderType == 1 ? member->lastReplyTime : orderType == 2 ? member->inTime : member->loginTime;
    };
    std::stable_sort(members.begin(), members.end(), [&](const Member* a, const Member* b) {
        // The user id settles equal times, so that the order is the same for each request and
        // pages neither repeat nor miss a member while the group is unchanged.
        return key(a) != key(b) ? key(a) > key(b) : a->userId < b->userId;
    });
    return members;
}

std::string page(ImGroups::State::Group& group, int64_t uid, const base::Dictionary& data) {
    const auto members = ordered(group, intOf(data, "orderType"));
    // Both ends are clamped to the list. In a group of 12, offset 10 with rn 50 gives first = 10
    // and last = 12, so two members; an offset past the end gives an empty page, and a negative
    // one counts as 0.
    const size_t first = std::min(static_cast<size_t>(std::max(intOf(data, "offset"), 0)), members.size());
    const size_t last = std::min(members.size(), first + static_cast<size_t>(std::clamp(intOf(data, "rn"), 0, 100)));
    auto list = base::Array::create();
    for (size_t i = first; i < last; ++i)
        list->add(ImGroups::State::userInfo(*members[i], true));
    // Null if the asker isn't a member, hence the checks below, although memberCommand turns such
    // askers away before it calls page().
    const Member* asker = ImGroups::State::member(group, uid);
    return dataAnswer(base::Dictionary::create(
        {{"memberNum", static_cast<int64_t>(group.members.size())},
         {"userList", list},
         {"permission",
          base::Value(base::Dictionary::create({{"isGroupOwner", asker && asker->owner ? 1 : 0},
                                                {"isGroupManager", asker && asker->manager ? 1 : 0}}))}}));
}

} // namespace

std::string ImGroupAnswers::memberCommand(ImGroups::State& state, uint32_t cmd, int64_t uid,
                                          const base::Dictionary& data) {
    // The state is already locked by ImGroups::answer, so the group pointer stays good for the
    // whole command.
    ImGroups::State::Group* group = state.group(intOf(data, "groupId"));
    if (group == nullptr)
        return errorAnswer(ImGroups::kNoGroupCode, "该群不存在");
    // True for the owner as well as for managers, so each check of it below lets both through.
    const bool manager = ImGroups::State::isManager(*group, uid);
    switch (cmd) {
    case 103005:
        if (!ImGroups::State::member(*group, uid))
            return errorAnswer(ImGroups::kNotManagerCode, "你不是该群成员");
        return page(*group, uid, data);
    case 103110:
        if (ImGroups::State::member(*group, uid))
            return errorAnswer(ImGroups::kAlreadyMemberCode, "你已经是群成员了");
        // An application alone doesn't make a member. It waits in applicants until a manager
        // accepts it with 103111 or, for the one group below, until setNow reaches the scheduled
        // time.
        group->applicants.insert(uid);
        if (group->groupId == ImGroups::kAcceptingGroupId)
            state.acceptances.emplace(state.now + ImGroups::kAcceptSeconds, std::pair{group->groupId, uid});
        return dataAnswer(base::Dictionary::create({{"groupId", group->groupId}}));
    case 103111: {
        if (!manager)
            return errorAnswer(ImGroups::kNotManagerCode, ImGroups::kNotManagerText);
        // An id needn't have applied to be added. An id given twice is added once, as the second
        // pass already finds it among the members.
        for (int64_t id : idsOf(data.lookup("userIds").stringOr())) {
            if (ImGroups::State::member(*group, id))
                continue;
            Member member;
            member.userId = id;
            member.userName = "用户" + std::to_string(id);
            // lastReplyTime keeps its default here, unlike in State::admit, which stamps all three
            // times.
            member.inTime = member.loginTime = static_cast<int32_t>(state.now);
            group->members.push_back(member);
            // With the application gone and the user a member, an acceptance still scheduled for
            // the user is skipped by setNow.
            group->applicants.erase(id);
        }
        return dataAnswer(base::Dictionary::create({{"groupId", group->groupId}}));
    }
    case 103112: {
        const auto ids = idsOf(data.lookup("userIds").stringOr());
        // A member may remove itself (quitting); only managers remove others.
        const bool quitting = ids.size() == 1 && ids[0] == uid && ImGroups::State::member(*group, uid);
        if (!manager && !quitting)
            return errorAnswer(ImGroups::kNotManagerCode, ImGroups::kNotManagerText);
        // The whole list is checked before anyone is removed. The owner and managers are protected
        // from themselves too, so their own quitting is refused here. Ids that aren't members pass
        // and have no effect.
        for (int64_t id : ids) {
            if (const Member* member = ImGroups::State::member(*group, id);
                member && (member->owner || member->manager))
                return errorAnswer(ImGroups::kProtectedMemberCode, "不能移除群主或管理员");
        }
        // All or nothing: a refused removal removed nobody.
        std::erase_if(group->members, [&](const Member& member) {
            return std::find(ids.begin(), ids.end(), member.userId) != ids.end();
        });
        return dataAnswer(base::Dictionary::create({{"groupId", group->groupId}}));
    }
    case 202004: {
        if (!manager)
            return errorAnswer(ImGroups::kNotManagerCode, ImGroups::kNotManagerText);
        // Ids are kept as texts and appended without a check for repeats. The first deletion for a
        // group creates its entry, which ImGroups::deletedSystemMessages later reads.
        auto& deleted = state.deletedSystemMessages[group->groupId];
        std::stringstream stream(data.lookup("msgIds").stringOr());
        std::string part;
        while (std::getline(stream, part, ','))
            if (!part.empty())
                deleted.push_back(part);
        return std::string("{}");
    }
    // Reached only if a command is added to kMembers in ImGroups::answer without a case here.
    default:
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    }
}

} // namespace peer
