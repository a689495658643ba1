/*
 * Holds the groups, their members, activities and rooms in one State behind a mutex, and answers
 * the group commands from it. A request goes through answer(), which checks the command and the
 * login, parses the JSON, takes the lock and passes the state to the ImGroupAnswers function for
 * that kind of command. Time moves through setNow(), which plays the planned room visits and turns
 * due applications into memberships. The State methods take no lock themselves and rely on their
 * caller holding it. The sample data is built by fill() in the constructor, before anyone else can
 * reach the state.
 */
#include "peer/im/ImGroups.h"

#include "peer/im/ImAnswers.h"
#include "peer/im/ImGroupsState.h"
#include "peer/im/ImRoomSamples.h"

#include "platform/base/Json.h"

#include <algorithm>
#include <array>

namespace peer {

namespace {

// Picked by remainder, in admit() from the user id and in fill() from the member's place in the
// sample, so the list may change length freely but must not become empty.
constexpr std::array<const char*, 6> kNames = {"山野", "小满", "阿青", "北岛", "木子", "晚风"};

// Lists the exceptions, so a command added to answer() needs a login unless it is named here too.
bool needsLogin(uint32_t cmd) {
    switch (cmd) {
    case 103002:
    case 103004:
    case 103007:
    case 103009:
    case 103010:
    case 103011:
    case 103012:
        return false;
    default:
        return true;
    }
}

} // namespace

ImGroups::ImGroups() : state_(std::make_unique<State>()) {
    state_->fill();
}

// Deleting through the unique_ptr needs the full definition of State, which this source file
// includes.
ImGroups::~ImGroups() = default;

// An empty optional means that the command isn't a group command at all, which the caller can tell
// from a refusal, as that is an answer with an error code. This is decided before the login check,
// so an unknown command gives no login error.
std::optional<std::string> ImGroups::answer(uint32_t cmd, const std::string& uid, const std::string& requestJson) {
    static const std::set<uint32_t> kGroup = {103002, 103003, 103004, 103006, 103007, 103009, 103010,
                                              103011, 103012, 103013, 103101, 103102, 103103, 103104};
    // Each of these needs a case in memberCommand, which otherwise answers with a bad request.
    static const std::set<uint32_t> kMembers = {103005, 103110, 103111, 103112, 202004};
    static const std::set<uint32_t> kActivities = {103015, 103120, 103121};
    static const std::set<uint32_t> kRooms = {106001, 106101, 106102, 106103};
    static const std::set<uint32_t> kSettings = {104101, 205002};
    const bool known =
        kGroup.count(cmd) || kMembers.count(cmd) || kActivities.count(cmd) || kRooms.count(cmd) || kSettings.count(cmd);
    if (!known)
        return std::nullopt;
    // An empty or non-numeric uid becomes 0, which stands for nobody logged in. Commands that need
    // no login run with asker 0.
    const int64_t asker = uid.empty() ? 0 : std::strtoll(uid.c_str(), nullptr, 10);
    if (needsLogin(cmd) && asker == 0)
        return ImAnswers::errorAnswer(kLoginNeededCode, "请先登录");
    // Must outlive the handler call, since the envelope and data pointers below lead into the
    // parsed request.
    const base::Value request = base::Json::parse(requestJson);
    // Stands in for a missing or malformed envelope or "data", so that handlers can take
    // references and see absent fields instead of a null pointer. Being static, it outlives each
    // call.
    static const auto kEmpty = base::Dictionary::create();
    const auto* envelope = request.dictionaryView() ? request.dictionaryView() : kEmpty.get();
    const auto* data =
        envelope->lookup("data").dictionaryView() ? envelope->lookup("data").dictionaryView() : kEmpty.get();
    // Taken only after the parsing, which needs no shared state, and held until the handler has
    // built its answer.
    std::lock_guard lock(mutex_);
    if (kGroup.count(cmd))
        return ImGroupAnswers::groupCommand(*state_, cmd, asker, *data, *envelope);
    if (kMembers.count(cmd))
        return ImGroupAnswers::memberCommand(*state_, cmd, asker, *data);
    if (kActivities.count(cmd))
        return ImGroupAnswers::activityCommand(*state_, cmd, asker, *data);
    if (kSettings.count(cmd))
        return ImGroupAnswers::settingsCommand(*state_, cmd, asker, *data);
    // Only the room commands are left, as `known` has ruled out anything outside the five sets.
    return ImGroupAnswers::roomCommand(*state_, cmd, asker, *data);
}

// Moves the clock and returns the users whose applications came due, for the caller to announce.
// Three steps depend on their order: the room plan needs the old time, then the time is set, then
// new members are stamped with it.
std::vector<ImGroups::Joining> ImGroups::setNow(int64_t seconds) {
    std::lock_guard lock(mutex_);
    // The sample users enter and leave the rooms as the clock passes them.
    for (const auto& step : ImRoomSamples::plan()) {
        // Takes the steps after the old time up to and including the new one, so each is played
        // once as the clock advances. Going from 100 to 160 skips a step at 100 and plays one at
        // 160. Setting the clock back plays none. Talking doesn't change who is in a room.
        if (step.at <= state_->now || step.at > seconds || step.kind == ImRoomSamples::Kind::Say)
            continue;
        for (auto& room : state_->rooms) {
            if (room.groupId != step.roomId)
                continue;
            // Removing first serves both kinds: a leaving user is gone, and a joining one who is
            // already there isn't listed twice.
            std::erase(room.users, step.uid);
            if (step.kind == ImRoomSamples::Kind::Join)
                room.users.push_back(step.uid);
        }
    }
    // Set only now, as the loop above compares with the old time, yet before admit(), which uses
    // it for the new members' times.
    state_->now = seconds;
    std::vector<Joining> joined;
    auto& pending = state_->acceptances;
    // upper_bound lets an acceptance due at exactly `seconds` count as due.
    const auto end = pending.upper_bound(seconds);
    for (auto it = pending.begin(); it != end; ++it) {
        const auto [groupId, uid] = it->second;
        auto* group = state_->group(groupId);
        // Skips users who got in another way, such as by 103111 or join(), and those with no open
        // application. For the rest, erase() closes the application in the same test, so its place
        // at the end matters: it runs only when the user is about to be admitted.
        if (group == nullptr || State::member(*group, uid) || !group->applicants.erase(uid))
            continue;
        state_->admit(*group, uid);
        joined.push_back({groupId, uid, group->name, group->portrait, group->groupType});
    }
    // Drops the skipped entries along with the admitted ones. Erasing after the loop keeps its
    // iterators valid.
    pending.erase(pending.begin(), end);
    return joined;
}

// Admits a user at once, without an application. An unknown group or an existing member is passed
// over silently.
void ImGroups::join(int32_t groupId, int64_t uid) {
    std::lock_guard lock(mutex_);
    auto* group = state_->group(groupId);
    if (group == nullptr || State::member(*group, uid))
        return;
    state_->admit(*group, uid);
}

// Appends without looking for the user, so callers check membership first; both do. The append may
// move the vector's contents, which makes pointers obtained from member() invalid.
void ImGroups::State::admit(Group& group, int64_t uid) const {
    Member member;
    member.userId = uid;
    // User 40160 leaves remainder 2 and becomes "阿青40160". The unsigned cast keeps the index in
    // range even for a negative id.
    member.userName = std::string(kNames[static_cast<size_t>(uid) % kNames.size()]) + std::to_string(uid);
    member.portrait = "p" + std::to_string(uid);
    member.inTime = static_cast<int32_t>(now);
    member.loginTime = static_cast<int32_t>(now);
    // Counts joining as the latest activity, which puts the newcomer at the front in each of the
    // member orders.
    member.lastReplyTime = static_cast<int32_t>(now);
    group.members.push_back(member);
}

bool ImGroups::isMember(int32_t groupId, int64_t uid) const {
    std::lock_guard lock(mutex_);
    auto* group = state_->group(groupId);
    return group != nullptr && State::member(*group, uid) != nullptr;
}

// Ids come in stored order, not sorted. An unknown group gives an empty list, so use hasGroup() to
// tell it from a group without members.
std::vector<int64_t> ImGroups::membersOf(int32_t groupId) const {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> ids;
    if (auto* group = state_->group(groupId)) {
        for (const auto& member : group->members)
            ids.push_back(member.userId);
    }
    return ids;
}

bool ImGroups::hasGroup(int32_t groupId) const {
    std::lock_guard lock(mutex_);
    return state_->group(groupId) != nullptr;
}

std::vector<std::string> ImGroups::deletedSystemMessages(int32_t groupId) const {
    std::lock_guard lock(mutex_);
    // Looked up with find() because operator[] would add an empty entry for each group merely
    // asked about.
    auto found = state_->deletedSystemMessages.find(groupId);
    return found == state_->deletedSystemMessages.end() ? std::vector<std::string>() : found->second;
}

// Copies out what a conversation needs, so the result stays usable after the lock is released.
// Empty for an unknown group.
std::optional<ImConversations::Group> ImGroups::conversationOf(int32_t groupId) const {
    std::lock_guard lock(mutex_);
    auto* group = state_->group(groupId);
    if (group == nullptr)
        return std::nullopt;
    ImConversations::Group conversation;
    conversation.groupId = group->groupId;
    conversation.groupType = group->groupType;
    conversation.name = group->name;
    conversation.portrait = group->portrait;
    conversation.listed = false;
    return conversation;
}

// An empty text covers both an unknown group and a user who isn't in it.
std::string ImGroups::memberName(int32_t groupId, int64_t uid) const {
    std::lock_guard lock(mutex_);
    auto* group = state_->group(groupId);
    auto* member = group ? State::member(*group, uid) : nullptr;
    return member ? member->userName : std::string();
}

// The pointer leads into the stored group, so changes through it are lasting. It should be used
// only while the mutex is held.
ImGroups::State::Group* ImGroups::State::group(int32_t groupId) {
    auto found = groups.find(groupId);
    return found == groups.end() ? nullptr : &found->second;
}

// Points into the members vector and is good only until a member is added or removed. Null if the
// user isn't in the group.
ImGroups::State::Member* ImGroups::State::member(Group& group, int64_t uid) {
    auto found = std::find_if(group.members.begin(), group.members.end(),
                              [uid](const Member& member) { return member.userId == uid; });
    return found == group.members.end() ? nullptr : &*found;
}

// Does its own search because member() takes a group that may be changed, and this one is const.
// The owner counts as a manager.
bool ImGroups::State::isManager(const Group& group, int64_t uid) {
    return std::any_of(group.members.begin(), group.members.end(), [uid](const Member& member) {
        return member.userId == uid && (member.owner || member.manager);
    });
}

// The short form serves where a summary is enough; `full` adds the place, notice, album and flags.
// The member count is taken from the list itself, so it can't drift from it.
base::Value ImGroups::State::groupInfo(const Group& group, bool full) {
    const auto owner =
        std::find_if(group.members.begin(), group.members.end(), [](const Member& member) { return member.owner; });
    auto info = base::Dictionary::create({
        {"groupId", group.groupId},
        {"forumId", group.forumId},
        {"name", group.name},
        {"intro", group.intro},
        {"portrait", group.portrait},
        {"maxMemberNum", group.maxMemberNum},
        {"memberNum", static_cast<int64_t>(group.members.size())},
        {"grade", group.grade},
        {"groupType", group.groupType},
    });
    // A group without an owner simply lacks the three author fields.
    if (owner != group.members.end()) {
        // int64 fields travel as texts in the JSON form.
        info->set("authorId", std::to_string(owner->userId));
        info->set("authorName", owner->userName);
        info->set("authorPortrait", owner->portrait);
    }
    if (full) {
        info->set("position", group.position);
        info->set("business", group.business);
        info->set("lat", group.lat);
        info->set("lng", group.lng);
        info->set("notice", group.notice);
        // Groups of the second forum, which fill() creates with kForumId + 1, go without a forum
        // name.
        if (group.forumId == kForumId)
            info->set("forumName", "摄影");
        // Joined with commas and none at the ends: group 810003 gives
        // "g810003a,g810003b,g810003c". Without photos the text is empty but still sent.
        std::string album;
        for (const auto& id : group.photoIds)
            album += (album.empty() ? "" : ",") + id;
        info->set("album", album);
        info->set("flag", group.flag);
        info->set("createTime", group.createTime);
        info->set("activeDay", group.activeDay);
        // Only the lowest bit of the flag matters here: 3 gives 1 and 2 gives 0.
        info->set("isHidePosition", (group.flag & 1) ? 1 : 0);
    }
    return base::Value(info);
}

base::Value ImGroups::State::userInfo(const Member& member, bool withPermission) {
    auto info = base::Dictionary::create({
        {"userId", std::to_string(member.userId)},
        {"userName", member.userName},
        {"portrait", member.portrait},
        {"sex", member.sex},
        {"inTime", member.inTime},
        {"loginTime", member.loginTime},
        {"lastReplyTime", member.lastReplyTime},
    });
    if (withPermission) {
        info->set("permission", base::Value(base::Dictionary::create({{"isGroupOwner", member.owner ? 1 : 0},
                                                                      {"isGroupManager", member.manager ? 1 : 0}})));
    }
    // The key is left out altogether for members without the icon. With it, the value is a list
    // even though it holds a single entry.
    if (member.showIcon) {
        auto icons = base::Array::create();
        icons->add(base::Value(base::Dictionary::create({{"icon", "http://show.example.com/icon/vip.png"},
                                                         {"name", "会员"},
                                                         {"url", "http://show.example.com/vip"}})));
        info->set("zshowIcon", base::Value(icons));
    }
    return base::Value(info);
}

void ImGroups::State::fill() {
    // Depends on nothing but its arguments, so each run yields the same sample people. The name
    // and times vary with `i`, which is why one user can have a different name in each group.
    auto makeMember = [](int64_t uid, int i) {
        Member member;
        member.userId = uid;
        member.userName = std::string(kNames[static_cast<size_t>(i) % kNames.size()]) + std::to_string(uid);
        member.portrait = "p" + std::to_string(uid);
        member.sex = 1 + i % 2;
        member.inTime = 1418000000 + i * 3600;
        // Joining times rise with `i`, but these are scattered so that the member orders differ.
        // For i = 5, 185 % 160 is 25, so the login was 25 minutes before 1419000000, while i = 1
        // gives 37 minutes.
        member.loginTime = 1419000000 - ((i * 37) % 160) * 60;
        // Each fifth member has 0, meaning no message yet, and so sorts last when ordered by last
        // message.
        member.lastReplyTime = i % 5 == 4 ? 0 : 1419000000 - ((i * 53) % 160) * 120;
        member.showIcon = i % 3 == 0;
        return member;
    };
    struct Sample {
        int32_t id;
        const char* name;
        const char* business;
        double lat;
        double lng;
        int64_t owner;
        int members;
    };
    static const Sample kSamples[] = {
        {kBigGroupId, "风光交流群", "望京", 39.990000, 116.470000, kOwnerUid, kBigGroupMembers},
        {kOtherGroupId, "人像爱好者", "望京", 39.991000, 116.471000, kManagerUid, 12},
        {810003, "街拍同好会", "三里屯", 39.933000, 116.454000, 40002, 20},
        {810004, "夜景交流群", "国贸", 39.909000, 116.461000, 40003, 30},
        {810005, "胶片爱好者", "国贸", 39.908000, 116.460000, 40004, 8},
    };
    // Spreads the values derived from it. The third sample, index 2, gets grade 2, createTime
    // 1417172800 and activeDay 32.
    int index = 0;
    for (const Sample& sample : kSamples) {
        Group group;
        group.groupId = sample.id;
        group.forumId = kForumId;
        group.name = sample.name;
        group.intro = "一起拍照，一起出游，分享每一张好片";
        group.portrait = "http://pic.example.com/group/" + std::to_string(sample.id) + ".jpg";
        // The place row shows the position followed by the business area.
        group.position = "北京市朝阳区";
        group.business = sample.business;
        group.notice = "周六早上七点集合";
        group.lat = sample.lat;
        group.lng = sample.lng;
        group.grade = index % 4;
        group.createTime = 1417000000 + index * 86400;
        group.activeDay = 30 + index;
        group.photoIds = {"g" + std::to_string(sample.id) + "a", "g" + std::to_string(sample.id) + "b",
                          "g" + std::to_string(sample.id) + "c"};
        Member owner = makeMember(sample.owner, 0);
        owner.owner = true;
        group.members.push_back(owner);
        // The big group: the sample account owns it, a writer manages it
        // and 158 others are members. The others: 40000 + n.
        for (int i = 1; static_cast<int>(group.members.size()) < sample.members; ++i) {
            // Outside the big group each sample has its own block of 100 ids: index 1 starts at
            // 41101, index 2 at 41201. A sample with more than 99 such members would run into the
            // next block.
            const int64_t uid = sample.id == kBigGroupId ? 40000 + i : 41000 + index * 100 + i;
            // The owner is already in the list. The loop runs on the size of the list rather than
            // on `i`, so skipping an id doesn't leave the group one short.
            if (uid == sample.owner)
                continue;
            Member member = makeMember(uid, i);
            member.manager = sample.id == kBigGroupId && uid == kManagerUid;
            group.members.push_back(member);
        }
        // The sample account owns the big group (a personal one), is a
        // plain member of kOtherGroupId, manages kManagedGroupId and only
        // visits the rest.
        if (sample.id == kBigGroupId)
            group.groupType = kPersonalGroupType;
        // Added after the loop, so the group ends up with 13 members, one more than its sample
        // says. As 99 % 5 is 4, the account has no last message here.
        if (sample.id == kOtherGroupId)
            group.members.push_back(makeMember(kOwnerUid, 99));
        if (sample.id == kManagedGroupId) {
            Member manager = makeMember(kOwnerUid, 98);
            manager.manager = true;
            group.members.push_back(manager);
        }
        // Badges of the nearby list: a new group that is also busy, one
        // whose owner is marked (and new), and a busy one.
        group.newlyCreated = sample.id == kOtherGroupId || sample.id == 810003;
        group.recentlyReplied = sample.id == kOtherGroupId || sample.id == kManagedGroupId;
        group.authorIsMeizhi = sample.id == 810003;
        // Stores a copy, so everything about the group has to be set before this point.
        groups[group.groupId] = group;
        ++index;
    }
    // Groups of a second forum further out from the sample position (the
    // big group's place), so that the nearby list runs to a second page.
    static const char* const kFarAreas[] = {"酒仙桥", "大山子", "四元桥"};
    for (int i = 0; i < kNearbyExtraGroups; ++i) {
        Group group;
        group.groupId = kFirstNearbyExtraGroupId + i;
        group.forumId = kForumId + 1;
        // For i = 12 this gives "大山子同城3群".
        group.name = std::string(kFarAreas[i / 10]) + "同城" + std::to_string(i % 10 + 1) + "群";
        group.intro = "周末一起出去走走";
        group.portrait = "http://pic.example.com/group/" + std::to_string(group.groupId) + ".jpg";
        group.position = "北京市朝阳区";
        group.business = kFarAreas[i / 10];
        // Each group lies a little north of the one before, so the distance from the big group's
        // place grows with `i`. For i = 12 the latitude is 40.020.
        group.lat = 39.990000 + 0.012 + 0.0015 * i;
        group.lng = 116.470000 + 0.004;
        group.grade = i % 4;
        group.createTime = 1418500000 + i * 3600;
        group.activeDay = 5 + i;
        // The ids from 42000, 43000 and 44000 keep clear of the sample groups' members, so nobody
        // here belongs to two groups.
        Member owner = makeMember(42000 + i, i);
        owner.owner = true;
        group.members = {owner, makeMember(43000 + i, i + 1), makeMember(44000 + i, i + 2)};
        groups[group.groupId] = group;
    }
    // Filled by position, so the values must follow the order of the fields. The name is read from
    // the first member, which is the owner because the loop above adds the owner first; the groups
    // must therefore exist by now.
    activities[kOwnerActivityId] = {kOwnerActivityId,
                                    kBigGroupId,
                                    kOwnerUid,
                                    groups[kBigGroupId].members[0].userName,
                                    "奥森晨拍",
                                    "带上长焦，拍湖边的鸟",
                                    "奥林匹克森林公园南门",
                                    1419300000,
                                    false};
    activities[kManagerActivityId] = {kManagerActivityId, kBigGroupId, kManagerUid, "山野40001", "夜拍国贸",
                                      "三脚架必备",       "国贸桥",    1419400000,  false};
    // `now` still has its initial value, as fill() runs before any setNow(). The user lists are
    // only the starting point, since setNow() changes them as the room plan goes on.
    rooms = {
        {960001, "今天拍了什么", "晒出你今天最满意的一张", now, 1800, 8, {40010, 40011, 40012}, 12},
        {960002, "器材闲聊", "你的第一台相机是什么", now, 600, 6, {40020}, 3},
        {kOpenRoomId, "随便聊聊", "", now, 0, 10, {40030, 40031}, 0},
    };
}

} // namespace peer
