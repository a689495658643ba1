// The sample account's group news and the join applications to the group
// it owns, as the system events the service sends once something happens
// in its groups (ImService::deliverGroupNews).
#include "peer/im/ImSamples.h"

#include "peer/im/ImGroups.h"

#include "platform/base/Json.h"

#include <string>
#include <utility>

namespace peer {

namespace {

// Follows the same pattern as the portraits set in ImGroups::State::fill, so an event shows the
// picture its group has. Change both together.
std::string groupImage(int32_t groupId) {
    return "http://pic.example.com/group/" + std::to_string(groupId) + ".jpg";
}

// One system event: "eventParam" with the group's name and picture beside
// `params`, and the text shown under it.
ImConversations::Message systemEvent(int32_t eventId, int32_t groupId, const char* groupName,
                                     std::initializer_list<std::pair<const char*, std::string>> params,
                                     const std::string& userMsg) {
    // Ids go in as texts, the group's as well as those the callers put in `params`.
    auto param = base::Dictionary::create({{"groupId", std::to_string(groupId)},
                                           {"groupName", groupName},
                                           {"groupImage", groupImage(groupId)}});
    // Keys that only some events have, such as "activityId" or "inviteUserId", are added here, so
    // that the common three needn't be repeated by each caller.
    for (const auto& [key, value] : params)
        param->set(key, value);
    // "eventParam" is nested as an object, not as a text holding JSON; only the finished body is
    // written out as text.
    auto body = base::Dictionary::create(
        {{"eventId", std::to_string(eventId)}, {"eventParam", base::Value(param)}, {"userMsg", userMsg}});
    ImConversations::Message message;
    // The message belongs to the system conversation. The group that the event is about appears
    // only inside "eventParam".
    message.groupId = ImSamples::kSystemGroupId;
    message.msgType = 11;
    // If the body can't be written, the content is still a valid, empty JSON object. createTime is
    // left for the caller to set.
    message.content = base::Json::write(base::Value(body)).value_or("{}");
    return message;
}

} // namespace

// The order of the list is the order in time, as the loop at the end stamps the events one after
// another. A new event belongs where it should fall in that order; the last entry is the newest.
std::vector<ImConversations::Message> ImSamples::groupNews(int64_t time) {
    const int32_t big = ImGroups::kBigGroupId;
    const int32_t managed = ImGroups::kManagedGroupId;
    std::vector<ImConversations::Message> events = {
        systemEvent(100, managed, "夜景交流群", {{"title", "群公告"}}, "群公告已更新：周六晚上七点国贸桥集合"),
        systemEvent(102, big, "风光交流群", {{"title", "新成员加入"}}, "北岛40160加入了本群"),
        systemEvent(104, big, "风光交流群", {{"title", "群等级提升"}}, "恭喜，本群升到了3级"),
        systemEvent(124, big, "风光交流群",
                    {{"title", "群活动"}, {"activityId", std::to_string(ImGroups::kOwnerActivityId)}},
                    "新活动「奥森晨拍」已发布"),
        // Applications: one asked by itself, the newest invited by the
        // group's manager.
        systemEvent(1, big, "风光交流群",
                    {{"userId", std::to_string(kSecondApplicantUid)},
                     {"userName", "阿杰"},
                     {"portrait", "p" + std::to_string(kSecondApplicantUid)},
                     {"joinType", "1"}},
                    "周末常去郊外拍风景，想和大家一起交流构图和后期。"),
        systemEvent(1, big, "风光交流群",
                    {{"userId", std::to_string(kApplicantUid)},
                     {"userName", "小林"},
                     {"portrait", "p" + std::to_string(kApplicantUid)},
                     {"joinType", "2"},
                     {"inviteUserId", std::to_string(ImGroups::kManagerUid)}},
                    "群管理员邀请我来的，想学夜景拍摄。"),
    };
    // Moves the time on before each use, so the first event is a minute after `time`. With time
    // 1000 the six events get 1060, 1120 and so on up to 1360.
    for (auto& event : events)
        event.createTime = time += 60;
    return events;
}

// Tells a user that the application was accepted. It works from the ImGroups::Joining that
// ImGroups::setNow returns, which already carries the group's name, portrait and type, so no group
// is looked up here.
ImConversations::Message ImSamples::joinedEvent(const ImGroups::Joining& joined, int64_t lastMsgId, int64_t time) {
    auto param = base::Dictionary::create({{"groupId", std::to_string(joined.groupId)},
                                           {"groupName", joined.groupName},
                                           {"groupImage", joined.portrait},
                                           {"groupType", std::to_string(joined.groupType)},
                                           {"lastMsgId", std::to_string(lastMsgId)}});
    // Built apart from systemEvent because this event has no "userMsg" and takes its picture from
    // the group's own portrait instead of groupImage.
    auto body = base::Dictionary::create({{"eventId", "2"}, {"eventParam", base::Value(param)}});
    ImConversations::Message message;
    message.groupId = kSystemGroupId;
    message.msgType = 11;
    message.content = base::Json::write(base::Value(body)).value_or("{}");
    message.createTime = time;
    // Ties the event to the user who joined. The events of groupNews leave this field at its
    // default.
    message.readerUid = joined.uid;
    return message;
}

} // namespace peer
