// The group commands: lists, detail, grade, search, nearby, place, counts,
// prize, create, update, report and dissolve.
#include "peer/im/ImAnswers.h"
#include "peer/im/ImGroupsState.h"

#include <algorithm>
#include <cmath>

namespace peer {

namespace {

using ImAnswers::dataAnswer;
using ImAnswers::doubleOf;
using ImAnswers::errorAnswer;
using ImAnswers::intOf;
using ImAnswers::numberOf;
using ImAnswers::textOf;
using Group = ImGroups::State::Group;

// Also what a user outside the group is told in 103013.
std::string noGroup() {
    return errorAnswer(ImGroups::kNoGroupCode, "该群不存在");
}

std::string notManager() {
    return errorAnswer(ImGroups::kNotManagerCode, ImGroups::kNotManagerText);
}

// The pointers are borrowed from state.groups and read at once, so the list that is returned no
// longer depends on them.
std::shared_ptr<base::Array> groupList(const std::vector<const Group*>& groups, bool full) {
    auto list = base::Array::create();
    for (const Group* group : groups)
        list->add(ImGroups::State::groupInfo(*group, full));
    return list;
}

// A user's groups, each saying whether the asker manages it.
std::shared_ptr<base::Array> groupListFor(const std::vector<const Group*>& groups, int64_t asker) {
    auto list = base::Array::create();
    for (const Group* group : groups) {
        auto info = ImGroups::State::groupInfo(*group, false);
        // groupInfo is not told who asks, so the flag is added to each record afterwards.
        info.dictionaryView()->set("isGroupManager", ImGroups::State::isManager(*group, asker) ? 1 : 0);
        list->add(info);
    }
    return list;
}

// Only isForumManager depends on the user; the other permissions and counts are the same for
// everyone.
base::Value permission(int64_t uid) {
    return base::Value(base::Dictionary::create({{"isForumManager", uid == ImGroups::kOwnerUid ? 1 : 0},
                                                 {"canCreateNormal", 1},
                                                 {"canCreateOfficial", 0},
                                                 {"canCreatePersonal", 1},
                                                 {"createOfficialTip", "只有吧主可以创建官方群"},
                                                 {"canCreateNormalNum", 2},
                                                 {"canCreateOfficialNum", 0},
                                                 {"canCreatePersonalNum", 3}}));
}

// Metres between two positions, near enough for a city.
int32_t distance(double lat1, double lng1, double lat2, double lng2) {
    constexpr double kMetresPerDegree = 111320.0;
    const double dy = (lat1 - lat2) * kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude. At latitude 60 a difference
    // of 0.01 degrees is 1113.2 * 0.5, or 556 metres once cut to a whole number.
    const double dx = (lng1 - lng2) * kMetresPerDegree * std::cos(lat1 * 3.14159265358979 / 180.0);
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// The groups a user belongs to, in the order of state.groups. The pointers lead into that
// container, so they must not be kept beyond a command that erases the group.
std::vector<const Group*> groupsOf(ImGroups::State& state, int64_t uid) {
    std::vector<const Group*> found;
    for (auto& [id, group] : state.groups) {
        if (ImGroups::State::member(group, uid))
            found.push_back(&group);
    }
    return found;
}

// One page of groups for two commands. With `forum` set, only that forum's groups are listed and
// the asker's permissions are added; without it, forumId is ignored and hasMore is added instead.
std::string pageOf(ImGroups::State& state, int64_t asker, int32_t offset, int32_t rn, bool forum, int32_t forumId) {
    std::vector<const Group*> all;
    for (auto& [id, group] : state.groups) {
        if (!forum || group.forumId == forumId)
            all.push_back(&group);
    }
    // A negative offset is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. An offset past the end is cut to the size and gives an empty page.
    const size_t first = std::min(static_cast<size_t>(std::max(offset, 0)), all.size());
    // With 45 groups, offset 40 and rn 20 the page runs from 40 to 45 and hasMore is 0. At most
    // 100 groups are given at once, and a negative rn gives none.
    const size_t last = std::min(all.size(), first + static_cast<size_t>(std::clamp(rn, 0, 100)));
    std::vector<const Group*> page(all.begin() + static_cast<std::ptrdiff_t>(first),
                                   all.begin() + static_cast<std::ptrdiff_t>(last));
    auto data = base::Dictionary::create({{"groups", base::Value(groupList(page, false))}});
    if (!forum)
        data->set("hasMore", last < all.size() ? 1 : 0);
    else
        data->set("groupPerm", permission(asker));
    return dataAnswer(data);
}

// All groups by distance from the given position, one page of them, gathered under the name of
// their business area.
std::string nearby(ImGroups::State& state, const base::Dictionary& data) {
    const double lat = doubleOf(data, "lat");
    const double lng = doubleOf(data, "lng");
    const int32_t offset = std::max(intOf(data, "offset"), 0);
    // Unlike pageOf, a page here holds at least one group when any are left, since rn is raised to
    // 1.
    const int32_t rn = std::clamp(intOf(data, "rn", 30), 1, 100);
    std::vector<const Group*> near;
    for (auto& [id, group] : state.groups)
        near.push_back(&group);
    // The whole list is sorted before the page is cut, so pages follow on from each other. Groups
    // at the same distance in metres keep their order in state.groups, which the stable sort
    // ensures.
    std::stable_sort(near.begin(), near.end(), [&](const Group* a, const Group* b) {
        return distance(lat, lng, a->lat, a->lng) < distance(lat, lng, b->lat, b->lng);
    });
    const size_t first = std::min(static_cast<size_t>(offset), near.size());
    const size_t last = std::min(near.size(), first + static_cast<size_t>(rn));
    auto areas = base::Array::create();
    std::shared_ptr<base::Array> current;
    std::string currentName;
    for (size_t i = first; i < last; ++i) {
        const Group& group = *near[i];
        // Only neighbours in the sorted list share an area: groups of A, A, B, A give three
        // entries, A, B and A, which keeps the order by distance. Testing `current` as well opens
        // the first entry even when its business name is empty.
        if (!current || group.business != currentName) {
            current = base::Array::create();
            currentName = group.business;
            // The array goes into the entry while still empty and is filled by later turns of the
            // loop, so this relies on the entry holding the same array.
            areas->add(base::Value(base::Dictionary::create({{"business", currentName}, {"groups", current}})));
        }
        auto info = ImGroups::State::groupInfo(group, true);
        auto* fields = info.dictionaryView();
        fields->set("distance", distance(lat, lng, group.lat, group.lng));
        // The three marks are sent only when they hold; a group without them simply lacks the
        // fields.
        if (group.authorIsMeizhi)
            fields->set("authorIsMeizhi", 1);
        if (group.newlyCreated)
            fields->set("isNewlyCreate", 1);
        if (group.recentlyReplied)
            fields->set("isRecentlyReply", 1);
        current->add(info);
    }
    // The offset returned is the corrected one: a request for -5 is answered with 0.
    return dataAnswer(base::Dictionary::create(
        {{"groups", areas}, {"geo", 1}, {"offset", offset}, {"hasMore", last < near.size() ? 1 : 0}}));
}

} // namespace

// Answers one group command. Those that change or remove a group first find it and then check that
// the user manages it, so a refusal leaves the state as it was.
std::string ImGroupAnswers::groupCommand(ImGroups::State& state, uint32_t cmd, int64_t uid,
                                         const base::Dictionary& data, const base::Dictionary& request) {
    switch (cmd) {
    case 103002:
        return pageOf(state, uid, intOf(data, "offset"), intOf(data, "rn", 50), true, intOf(data, "forumId"));
    case 103012:
        return pageOf(state, uid, intOf(data, "offset"), intOf(data, "rn", 20), false, 0);
    case 103003: {
        const int64_t friendId = numberOf(data.lookup("friendId"));
        // A friendId of 0 lists the asker's own groups. Otherwise the friend's are listed, while
        // the manager flags and permissions still speak of the asker.
        const int64_t listed = friendId != 0 ? friendId : uid;
        auto own = groupsOf(state, listed);
        auto answer = base::Dictionary::create({{"groups", base::Value(groupListFor(own, uid))},
                                                {"groupPerm", permission(uid)},
                                                {"groupnum", static_cast<int64_t>(own.size())}});
        // The common groups are picked from the friend's list: a friend in 1, 2 and 3 and an asker
        // in 2, 3 and 4 share 2 and 3. Without a friend both fields are left out.
        if (friendId != 0) {
            std::vector<const Group*> common;
            for (const Group* group : own) {
                if (std::any_of(group->members.begin(), group->members.end(),
                                [uid](const auto& member) { return member.userId == uid; }))
                    common.push_back(group);
            }
            answer->set("commonGroups", base::Value(groupListFor(common, uid)));
            answer->set("commongroupnum", static_cast<int64_t>(common.size()));
        }
        return dataAnswer(answer);
    }
    case 103004: {
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr)
            return noGroup();
        // The width asked for becomes a folder in the picture's path: photo "a1" at width 100 ends
        // in "/100/a1.jpg".
        const std::string size = std::to_string(intOf(data, "smallWidth", 100));
        const std::string big = std::to_string(intOf(data, "bigWidth", 640));
        auto photos = base::Array::create();
        for (const auto& id : group->photoIds) {
            photos->add(base::Value(
                base::Dictionary::create({{"smallurl", "http://pic.example.com/" + size + "/" + id + ".jpg"},
                                          {"bigurl", "http://pic.example.com/" + big + "/" + id + ".jpg"},
                                          {"picId", id}})));
        }
        auto members = base::Array::create();
        // At most the first ten members, in the group's own order; a smaller group gives all it
        // has.
        for (size_t i = 0; i < group->members.size() && i < 10; ++i)
            members->add(ImGroups::State::userInfo(group->members[i], false));
        auto answer = base::Dictionary::create({
            {"group", ImGroups::State::groupInfo(*group, true)},
            {"photo", photos},
            {"member", members},
            {"joinGroupNum", static_cast<int64_t>(groupsOf(state, uid).size())},
            {"canJoinGroupNum", 10},
            {"isJoin", ImGroups::State::member(*group, uid) ? 1 : 0},
            {"isGroupManager", ImGroups::State::isManager(*group, uid) ? 1 : 0},
        });
        // Only the first activity of this group that has not ended is shown, in the order of
        // state.activities. When there is none the field is missing.
        for (const auto& [id, activity] : state.activities) {
            if (activity.groupId == group->groupId && !activity.ended) {
                answer->set("activity", base::Value(base::Dictionary::create(
                                            {{"activityId", id}, {"activityTitle", activity.title}, {"isEnd", 0}})));
                break;
            }
        }
        return dataAnswer(answer);
    }
    case 103006: {
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr)
            return noGroup();
        auto grades = base::Array::create();
        // Each grade is worked out from its number: grade 2 needs 2 * 30 = 60 days and allows 200
        // + 2 * 100 = 400 members. The same table is sent again as memberGradeInfos.
        for (int grade = 0; grade < 5; ++grade) {
            grades->add(base::Value(base::Dictionary::create({{"grade", grade},
                                                              {"intro", "等级" + std::to_string(grade)},
                                                              {"thresholdDay", grade * 30},
                                                              {"maxMemberNum", 200 + grade * 100}})));
        }
        // Whoever isManager accepts counts as the author here and has two creations left; others
        // have none.
        const bool owner = ImGroups::State::isManager(*group, uid);
        return dataAnswer(base::Dictionary::create(
            {{"groupInfo", ImGroups::State::groupInfo(*group, true)},
             {"gradeInfos", grades},
             {"memberPerm", base::Value(base::Dictionary::create({{"isAuthor", owner ? 1 : 0},
                                                                  {"canCreateMember", owner ? 1 : 0},
                                                                  {"alreadyCreateNum", 0},
                                                                  {"leftCreateNum", owner ? 2 : 0}}))},
             {"memberGradeInfos", grades}}));
    }
    case 103007: {
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr)
            return noGroup();
        return dataAnswer(base::Dictionary::create({{"group", ImGroups::State::groupInfo(*group, true)}}));
    }
    case 103009:
        return nearby(state, data);
    // The place and its business areas are fixed; the request's position is not read.
    case 103010: {
        auto business = base::Array::create();
        for (const char* name : {"望京", "三里屯", "国贸"})
            business->add(base::Value(name));
        return dataAnswer(base::Dictionary::create({{"position", "北京市朝阳区望京街"}, {"business", business}}));
    }
    case 103011: {
        int64_t local = 0;
        // The limit is exclusive: a group 19999 metres away is local, one at 20000 is not.
        for (auto& [id, group] : state.groups)
            local += distance(doubleOf(data, "lat"), doubleOf(data, "lng"), group.lat, group.lng) < 20000 ? 1 : 0;
        return dataAnswer(base::Dictionary::create(
            {{"userGroupCount", static_cast<int64_t>(groupsOf(state, uid).size())},
             {"localGroupCount", local},
             {"banner", base::Value(base::Dictionary::create({{"link", "https://www.example.com/groups/banner"},
                                                              {"picUrl", "http://pic.example.com/banner.jpg"}}))}}));
    }
    // For members only. The prize is the same for every group, and only opTime moves, with the
    // state's clock.
    case 103013: {
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr || !ImGroups::State::member(*group, uid))
            return noGroup();
        auto pictures = base::Array::create();
        pictures->add(base::Value("http://pic.example.com/prize/1.jpg"));
        return dataAnswer(base::Dictionary::create(
            {{"msgInOneDay", 1},
             {"prize", base::Value(base::Dictionary::create({{"name", "定制相机背带"},
                                                             {"type", 2},
                                                             {"picList", pictures},
                                                             {"subType", 1},
                                                             {"abstract", "恭喜你获得群聊彩蛋"},
                                                             {"prizeId", 31},
                                                             {"opTime", static_cast<int32_t>(state.now)}}))}}));
    }
    case 103101: {
        // Checked before the id is taken, so a request without a name does not advance
        // nextGroupId.
        if (textOf(data, "name").empty())
            return errorAnswer(ImGroups::kBadRequestCode, "请输入群名称");
        Group group;
        group.groupId = state.nextGroupId++;
        group.forumId = intOf(data, "forumId");
        group.name = textOf(data, "name");
        group.intro = textOf(data, "intro");
        // The request names the picture by its id alone; the group stores the whole URL, as the
        // update in 103102 does.
        group.portrait = "http://pic.example.com/group/" + textOf(data, "portrait") + ".jpg";
        group.position = textOf(data, "position");
        group.business = textOf(data, "business");
        group.lat = doubleOf(data, "lat");
        group.lng = doubleOf(data, "lng");
        group.groupType = intOf(data, "groupType", 2);
        group.flag = intOf(data, "flag");
        group.createTime = static_cast<int32_t>(state.now);
        // The creator becomes the first member, which is what makes groupsOf list the new group
        // for them. The name is made from the id, "用户42" for user 42.
        ImGroups::State::Member owner;
        owner.userId = uid;
        owner.userName = "用户" + std::to_string(uid);
        owner.owner = true;
        group.members.push_back(owner);
        // The map receives a copy, so the group has to be complete, owner included, by this point.
        // Later changes to the local one would not reach the state.
        state.groups[group.groupId] = group;
        return dataAnswer(base::Dictionary::create({{"group", ImGroups::State::groupInfo(group, true)}}));
    }
    case 103102: {
        // The request's "data" is the group record itself.
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr)
            return noGroup();
        // Comes before the first assignment below, so a user who may not edit cannot leave a group
        // half changed.
        if (!ImGroups::State::isManager(*group, uid))
            return notManager();
        // Each field is tested for presence, so one that was not sent keeps its value: a request
        // with only "intro" leaves the name alone.
        if (data.lookup("name").hasValue())
            group->name = textOf(data, "name");
        if (data.lookup("intro").hasValue())
            group->intro = textOf(data, "intro");
        if (data.lookup("portrait").hasValue())
            group->portrait = "http://pic.example.com/group/" + textOf(data, "portrait") + ".jpg";
        if (data.lookup("position").hasValue())
            group->position = textOf(data, "position");
        if (data.lookup("business").hasValue())
            group->business = textOf(data, "business");
        if (data.lookup("flag").hasValue())
            group->flag = static_cast<int32_t>(intOf(data, "flag"));
        if (data.lookup("album").hasValue()) {
            // The album lists every picture but the head one, which a
            // head-picture change names as "portrait".
            std::string head = data.lookup("portrait").hasValue() ? textOf(data, "portrait")
                                                                  : (group->photoIds.empty() ? "" : group->photoIds[0]);
            // The list is built anew with the head picture first. Photos a, b, c and the album
            // "b,d" become a, b, d; with the portrait "x" sent as well they become x, b, d.
            std::vector<std::string> ids;
            if (!head.empty())
                ids.push_back(head);
            const std::string album = textOf(data, "album");
            for (size_t start = 0; start < album.size();) {
                // When no comma is left, find returns npos and the minimum turns it into the end
                // of the text. The last id is then cut out, and the step past the end stops the
                // loop.
                const size_t comma = std::min(album.find(',', start), album.size());
                // Skips empty entries: "b,,d" gives b and d.
                if (comma > start)
                    ids.push_back(album.substr(start, comma - start));
                start = comma + 1;
            }
            group->photoIds = std::move(ids);
        }
        return dataAnswer(base::Dictionary::create({{"group", ImGroups::State::groupInfo(*group, true)}}));
    }
    case 103103:
        // The answer's only field is its error, at number 4.
        (void)request;
        // The group only has to exist; the report itself changes nothing in the state.
        if (state.group(intOf(data, "groupId")) == nullptr)
            return noGroup();
        return ImAnswers::write(base::Value(base::Dictionary::create(
            {{"error", base::Value(base::Dictionary::create({{"errorno", 0}, {"usermsg", ""}}))}})));
    case 103104: {
        Group* group = state.group(intOf(data, "groupId"));
        if (group == nullptr)
            return noGroup();
        if (!ImGroups::State::isManager(*group, uid))
            return notManager();
        // Copied first, because erasing the group leaves the pointer dangling and the answer still
        // names the id.
        const int32_t id = group->groupId;
        state.groups.erase(id);
        return dataAnswer(base::Dictionary::create({{"groupId", id}}));
    }
    default:
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    }
}

} // namespace peer
