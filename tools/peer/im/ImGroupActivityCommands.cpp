// The group activity commands and the random chat rooms.
#include "peer/im/ImAnswers.h"
#include "peer/im/ImGroupsState.h"

#include <algorithm>

namespace peer {

namespace {

using ImAnswers::dataAnswer;
using ImAnswers::doubleOf;
using ImAnswers::errorAnswer;
using ImAnswers::intOf;
using ImAnswers::numberOf;
using ImAnswers::textOf;
using Room = ImGroups::State::Room;

// Lists the users in the order they entered. Names and portraits are made from the id: user 42 is
// shown as "路人42" with portrait "p42".
std::shared_ptr<base::Array> roomUsers(const Room& room) {
    auto users = base::Array::create();
    for (int64_t id : room.users) {
        users->add(base::Value(base::Dictionary::create({{"userId", std::to_string(id)},
                                                         {"userName", "路人" + std::to_string(id)},
                                                         {"portrait", "p" + std::to_string(id)}})));
    }
    return users;
}

// The pointer leads into state.rooms itself, so what a command changes through it stays changed.
// An unknown id gives nullptr, which each caller must test.
Room* roomOf(ImGroups::State& state, int32_t groupId) {
    auto found = std::find_if(state.rooms.begin(), state.rooms.end(),
                              [groupId](const Room& room) { return room.groupId == groupId; });
    return found == state.rooms.end() ? nullptr : &*found;
}

std::string noRoom() {
    return errorAnswer(ImGroups::kNoGroupCode, "房间不存在");
}

} // namespace

// Shows, creates, edits or ends an activity, by command number. Refusals are returned as ordinary
// answers, before anything in the state is changed.
std::string ImGroupAnswers::activityCommand(ImGroups::State& state, uint32_t cmd, int64_t uid,
                                            const base::Dictionary& data) {
    switch (cmd) {
    case 103015: {
        auto found = state.activities.find(intOf(data, "activityId"));
        if (found == state.activities.end())
            return errorAnswer(ImGroups::kNoGroupCode, "活动不存在");
        const auto& activity = found->second;
        // The activity id goes out as a number here, the creator and the time as text. The
        // creator's name comes from the activity itself, so the group is not looked up.
        return dataAnswer(base::Dictionary::create({{"activityId", activity.activityId},
                                                    {"groupId", activity.groupId},
                                                    {"userId", std::to_string(activity.creator)},
                                                    {"gActivityTitle", activity.title},
                                                    {"gActivityTime", std::to_string(activity.time)},
                                                    {"gActivityContent", activity.content},
                                                    {"gActivityArea", activity.area},
                                                    {"isEnd", activity.ended ? 1 : 0},
                                                    {"activityPortrait", "p" + std::to_string(activity.creator)},
                                                    {"userName", activity.creatorName}}));
    }
    // Creates and edits through one command. A missing group and a group the user is not in get
    // the same answer.
    case 103120: {
        auto* group = state.group(intOf(data, "groupId"));
        if (group == nullptr || !ImGroups::State::member(*group, uid))
            return errorAnswer(ImGroups::kNoGroupCode, "该群不存在");
        // Only a commitType of 1 edits; any other value creates a new activity.
        const bool edit = intOf(data, "commitType") == 1;
        // Each branch below either returns or sets this, so the shared code after them can use it
        // without a test.
        ImGroups::State::Activity* activity = nullptr;
        if (edit) {
            auto found = state.activities.find(intOf(data, "activityId"));
            if (found == state.activities.end())
                return errorAnswer(ImGroups::kNoGroupCode, "活动不存在");
            if (found->second.creator != uid)
                return errorAnswer(ImGroups::kNotCreatorCode, ImGroups::kNotCreatorText);
            activity = &found->second;
        } else {
            // Taken only after the group and membership checks, so a refused request uses up no
            // id. With the counter at 7 the activity gets 7 and the next one 8.
            const int32_t id = state.nextActivityId++;
            activity = &state.activities[id];
            activity->activityId = id;
            activity->groupId = group->groupId;
            activity->creator = uid;
            // The name is kept with the activity as it was at creation; an edit leaves it alone.
            if (const auto* member = ImGroups::State::member(*group, uid))
                activity->creatorName = member->userName;
        }
        // Creating and editing meet here. The four fields are assigned without asking whether they
        // were sent, so an edit has to carry all of them, not just the changed ones.
        activity->title = data.lookup("gActivityTitle").stringOr();
        activity->content = data.lookup("gActivityContent").stringOr();
        activity->area = data.lookup("gActivityArea").stringOr();
        activity->time = numberOf(data.lookup("gActivityTime"));
        return dataAnswer(base::Dictionary::create({{"groupId", group->groupId},
                                                    {"groupName", group->name},
                                                    {"gActivityTitle", activity->title},
                                                    {"gActivityTime", std::to_string(activity->time)},
                                                    {"activityId", std::to_string(activity->activityId)},
                                                    {"gActivityArea", activity->area}}));
    }
    // Ends an activity by removing it. The group in the request must be the activity's own, and
    // only the creator may do it.
    case 103121: {
        auto found = state.activities.find(intOf(data, "activityId"));
        if (found == state.activities.end() || found->second.groupId != intOf(data, "groupId"))
            return errorAnswer(ImGroups::kNoGroupCode, "活动不存在");
        if (found->second.creator != uid)
            return errorAnswer(ImGroups::kNotCreatorCode, ImGroups::kNotCreatorText);
        // A copy, not a reference: the erase below destroys the entry, and the answer still needs
        // its ids.
        const auto activity = found->second;
        state.activities.erase(found);
        // The activity was found without its group, which may have been dissolved since, so the
        // name falls back to an empty one.
        const auto* group = state.group(activity.groupId);
        return dataAnswer(base::Dictionary::create({{"groupId", activity.groupId},
                                                    {"groupName", group ? group->name : std::string()},
                                                    {"activityId", activity.activityId},
                                                    {"isEnd", 1}}));
    }
    default:
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    }
}

// Draws a room for the user, describes one, leaves one or renames one. The users are kept in the
// rooms, the waiting times after leaving in state.frozenUntil, which the draw consults first.
std::string ImGroupAnswers::roomCommand(ImGroups::State& state, uint32_t cmd, int64_t uid,
                                        const base::Dictionary& data) {
    switch (cmd) {
    case 106101: {
        // The end of the freeze is exclusive: frozen until 1000, a user is refused at 999 and let
        // in at 1000. An expired entry stays and does no harm.
        if (auto until = state.frozenUntil.find(uid); until != state.frozenUntil.end() && state.now < until->second)
            return errorAnswer(ImGroups::kFrozenCode, "你刚离开过房间，请稍后再来");
        const int32_t last = intOf(data, "lastGroupId");
        // A scripted draw: the same sequence every run, never the room left.
        Room* room = nullptr;
        // The number of tries is capped, so the loop ends even when all rooms are full: three
        // rooms get at most six draws. With no rooms the body never runs, which keeps the modulo
        // below from dividing by zero.
        for (size_t tries = 0; tries < state.rooms.size() * 2 && room == nullptr; ++tries) {
            // A linear congruential step. Its low bits repeat after short cycles, so the index is
            // taken from bit 16 upwards. From 0 the first step gives 12345, which shifts to 0 and
            // picks the first room.
            state.roomDraw = state.roomDraw * 1103515245u + 12345u;
            Room& candidate = state.rooms[(state.roomDraw >> 16) % state.rooms.size()];
            if (candidate.groupId != last && candidate.users.size() < static_cast<size_t>(candidate.maxUserNum))
                room = &candidate;
        }
        if (room == nullptr)
            return errorAnswer(ImGroups::kNoGroupCode, "暂时没有房间");
        // The user is taken out of every room before being added, so nobody is in two rooms, or
        // twice in one when the draw returns a room they were already in.
        for (auto& other : state.rooms)
            std::erase(other.users, uid);
        room->users.push_back(uid);
        auto topics = base::Array::create();
        topics->add(
            base::Value(base::Dictionary::create({{"title", "今天拍了什么"}, {"content", "晒出你今天最满意的一张"}})));
        topics->add(
            base::Value(base::Dictionary::create({{"title", "器材闲聊"}, {"content", "你的第一台相机是什么"}})));
        // Built after the user was added, so userNum and userList include the one who asked.
        return dataAnswer(base::Dictionary::create({{"groupId", room->groupId},
                                                    {"userNum", static_cast<int64_t>(room->users.size())},
                                                    {"maxUserNum", room->maxUserNum},
                                                    {"userList", roomUsers(*room)},
                                                    {"durationTime", room->duration},
                                                    {"silenceTime", 60},
                                                    {"averageWaitTime", 5},
                                                    {"title", room->title},
                                                    {"content", room->content},
                                                    {"topicList", topics},
                                                    {"lastMsgId", std::to_string(room->lastMsgId)}}));
    }
    case 106001: {
        Room* room = roomOf(state, intOf(data, "groupId"));
        if (room == nullptr)
            return noRoom();
        auto answer = base::Dictionary::create({{"userNum", static_cast<int64_t>(room->users.size())},
                                                {"userList", roomUsers(*room)},
                                                {"maxUserNum", room->maxUserNum},
                                                {"title", room->title},
                                                {"content", room->content},
                                                {"lastMsgId", std::to_string(room->lastMsgId)}});
        // A room without a time limit says neither how long it has left nor
        // whether it ended.
        if (room->duration > 0) {
            // Started at 1000 for 600 seconds, a room has 100 left at 1500 with status 1. At 1700
            // the difference is negative, so it says 0 left and status 2.
            const int64_t left = std::max<int64_t>(0, room->startedAt + room->duration - state.now);
            answer->set("leftTime", left);
            answer->set("status", left > 0 ? 1 : 2);
        }
        return dataAnswer(answer);
    }
    case 106102: {
        Room* room = roomOf(state, intOf(data, "groupId"));
        if (room == nullptr)
            return noRoom();
        // Erasing a user who is not there does nothing, so leaving twice gives the same answer.
        std::erase(room->users, uid);
        // The entry that the draw in 106101 checks. It is set by the user, not the room, so it
        // holds back a draw of any room; a later freeze overwrites it.
        if (intOf(data, "needFreeze") == 1)
            state.frozenUntil[uid] = state.now + ImGroups::kFreezeSeconds;
        return std::string("{}");
    }
    case 106103: {
        Room* room = roomOf(state, intOf(data, "groupId"));
        if (room == nullptr)
            return noRoom();
        // Being in the room is enough to rename it; no manager is involved, although the refusal
        // carries the manager code.
        if (std::find(room->users.begin(), room->users.end(), uid) == room->users.end())
            return errorAnswer(ImGroups::kNotManagerCode, "你不在这个房间里");
        // Both texts are replaced together, so a request that changes one has to send the other as
        // well.
        room->title = data.lookup("title").stringOr();
        room->content = data.lookup("content").stringOr();
        return std::string("{}");
    }
    default:
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    }
}

} // namespace peer
