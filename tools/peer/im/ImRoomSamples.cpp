/*
 * Supplies a fixed script of users entering, talking in and leaving two chat rooms, and turns it
 * into scheduled conversation messages. `rooms` gives the starting members and `plan` the timed
 * steps; both are built once and handed out by reference. `addTo` first adds one conversation per
 * room, then replays the plan against its own copy of the rooms, so each join or leave event can
 * report the member count at that moment.
 */
#include "peer/im/ImRoomSamples.h"

#include "peer/im/ImConversations.h"
#include "peer/im/ImSamples.h"

#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <algorithm>

namespace peer {

namespace {

constexpr int32_t kRoomGroupType = 7;
constexpr int32_t kSystemEvent = 11;

// `userNum` is the count after the step, so the caller must change its member list first. `words`
// follows the user's name directly, which is why the callers' texts begin with a space.
std::string roomEvent(int32_t eventId, int64_t uid, int64_t userNum, int32_t maxUserNum, const std::string& words) {
    auto param = base::Dictionary::create({{"userId", std::to_string(uid)},
                                           {"userName", ImRoomSamples::nameOf(uid)},
                                           {"portrait", ImRoomSamples::portraitOf(uid)},
                                           {"userNum", userNum},
                                           {"maxUserNum", maxUserNum}});
    auto event = base::Dictionary::create(
        {{"eventId", eventId}, {"eventParam", base::Value(param)}, {"userMsg", ImRoomSamples::nameOf(uid) + words}});
    return base::Json::write(base::Value(event)).value_or("{}");
}

} // namespace

std::string ImRoomSamples::nameOf(int64_t uid) {
    return "路人" + std::to_string(uid);
}

std::string ImRoomSamples::portraitOf(int64_t uid) {
    return "p" + std::to_string(uid);
}

const std::vector<ImRoomSamples::SampleRoom>& ImRoomSamples::rooms() {
    static const std::vector<SampleRoom> sample = {
        {960001, "今天拍了什么", 8, {40010, 40011, 40012}},
        {960002, "器材闲聊", 6, {40020}},
    };
    return sample;
}

const std::vector<ImRoomSamples::Step>& ImRoomSamples::plan() {
    // Well after the chat samples' writes, so those tests see only theirs.
    constexpr int64_t start = ImSamples::kClockStart;
    // `addTo` counts members in list order, so within a room the steps must stay in clock order or
    // the reported counts come out wrong.
    static const std::vector<Step> steps = {
        {start + 40, 960001, 40013, Kind::Join, {}},
        {start + 40, 960002, 40021, Kind::Join, {}},
        {start + 45, 960002, 40021, Kind::Say, "我用的是一台老胶片机"},
        {start + 48, 960001, 40013, Kind::Say, "晒一张今天的日落"},
        {start + 50, 960002, 40022, Kind::Join, {}},
        {start + 55, 960002, 40020, Kind::Say, "大家好，聊聊镜头吧"},
        {start + 58, 960001, 40010, Kind::Leave, {}},
        {start + 60, 960002, 40021, Kind::Leave, {}},
    };
    return steps;
}

void ImRoomSamples::addTo(ImConversations& conversations) {
    for (const auto& room : rooms()) {
        auto group = ImSamples::group(room.roomId, kRoomGroupType, room.title, "");
        group.listed = false;
        conversations.addGroup(group);
    }
    // A copy, because the joins and leaves below change the member lists while `rooms()` must keep
    // the starting state.
    auto members = rooms();
    for (const auto& step : plan()) {
        auto room =
            std::find_if(members.begin(), members.end(), [&](const SampleRoom& r) { return r.roomId == step.roomId; });
        if (room == members.end())
            continue;
        // Starts as a chat text of type 1 from the step's user; joins and leaves then turn it into
        // a system event with user id 0.
        ImConversations::Message message{step.roomId, 0, 1, step.uid, nameOf(step.uid), 0, step.text, 0, step.at};
        if (step.kind == Kind::Join) {
            // Added before the event is built: room 960001 starts with 3 users, so 40013's join
            // reports 4, and 40010's later leave reports 3 again.
            room->users.push_back(step.uid);
            message.msgType = kSystemEvent;
            message.userId = 0;
            message.content =
                roomEvent(201, step.uid, static_cast<int64_t>(room->users.size()), room->maxUserNum, " 加入了聊天");
        } else if (step.kind == Kind::Leave) {
            std::erase(room->users, step.uid);
            message.msgType = kSystemEvent;
            message.userId = 0;
            message.content =
                roomEvent(202, step.uid, static_cast<int64_t>(room->users.size()), room->maxUserNum, " 离开了聊天");
        } else {
            // The text goes into the JSON unescaped, so the plan's texts must hold no quotes or
            // backslashes.
            message.content = R"([{"type":"0","text":")" + step.text + R"("}])";
        }
        conversations.schedule(step.at, message);
    }
}

} // namespace peer
