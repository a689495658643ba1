// The store samples: a block of every group type, the system events, the
// reader's own messages from another device, a stranger and a long group.
#include "peer/im/ImSamples.h"

#include <string>
#include <utility>

namespace peer {

namespace {

using Message = ImConversations::Message;

constexpr int64_t kStoreStart = 1418100000;

// A text message carries the text as typed.
std::string textContent(const std::string& text) {
    return text;
}

std::string event(const std::string& eventId, const std::string& params, const std::string& userMsg = {}) {
    std::string content = R"({"eventId":")" + eventId + R"(","eventParam":{)" + params + "}";
    if (!userMsg.empty())
        content += R"(,"userMsg":")" + userMsg + R"(")";
    return content + "}";
}

std::string friendParams(int64_t uid, const std::string& name, const std::string& message = {}) {
    const std::string id = std::to_string(uid);
    std::string params =
        R"("user_id":")" + id + R"(","user_name":")" + name + R"(","portrait":"portrait)" + id + R"(")";
    if (!message.empty())
        params += R"(,"message":")" + message + R"(")";
    return params;
}

void addSystemEvents(ImConversations& c, int64_t& time) {
    auto system = [&](std::string content) {
        c.append({ImSamples::kSystemGroupId, 0, 11, 0, "", 0, std::move(content), 0, time += 30});
    };
    const std::string joined = std::to_string(ImSamples::kJoinedGroupId);
    const std::string chat = std::to_string(ImConversations::kChatGroupId);
    // Someone asks to join a group the account manages.
    system(event("1", R"("groupId":")" + chat + R"(","userId":"40001")"));
    // Joined: the conversation starts from its first message.
    system(event(
        "2", R"("groupId":")" + joined +
                 R"(","groupName":"夜景摄影群","groupImage":"im/group-night.jpg","lastMsgId":"0","groupType":"3")"));
    system(event("3", R"("groupId":")" + std::to_string(ImSamples::kLeftGroupId) + R"(")", "你已被管理员移出本群"));
    system(event("100", R"("groupId":")" + chat + R"(")", "群公告已更新"));
    system(event("101", R"("groupId":")" + joined + R"(","groupName":"夜景与星空摄影群")"));
    system(event("108", R"("groupId":")" + joined + R"(","groupImage":"im/group-stars.jpg")"));
    system(event("107", R"("groupId":")" + std::to_string(ImSamples::kDismissedGroupId) + R"(")", "该群已解散"));
    // An event the client knows nothing more of: stored as news.
    system(event("106", R"("groupId":")" + chat + R"(")"));
    system(event("401", friendParams(40004, "小林", "想加你为好友")));
    system(event("402", friendParams(40005, "阿杰")));
    system(event("403", friendParams(40006, "小周")));
    system(event("405", R"("friend_id":"40004")"));
    system(event("410", friendParams(40007, "老王", "等待对方确认")));
    system(event("411", friendParams(40008, "小美")));
    system(event("412", friendParams(40009, "阿强") + R"(,"type":"2")"));
    system(event("412", friendParams(40010, "小雨") + R"(,"type":"1")"));
    // A kind of request the client does not know: nothing is kept.
    system(event("412", friendParams(40011, "路过") + R"(,"type":"5")"));
}

void addPrivateSamples(ImConversations& c, int64_t& time) {
    using C = ImConversations;
    // The account answered its friend from another device; the friend read it.
    auto own = c.append({C::kPrivateGroupId, 0, 1, C::kReaderUid, "", 0, textContent("原图发你邮箱了"), 0, time += 60,
                         C::kFriendUid, 0, -1, "拍拍"});
    c.append({C::kPrivateGroupId, 0, 22, C::kFriendUid, "拍拍", 0,
              R"({"eventId":22001,"eventParam":{"readMsgId":")" + std::to_string(own.msgId) + R"("}})", 0, time += 5,
              C::kReaderUid});
    c.append({C::kPrivateGroupId, 0, 1, C::kFriendUid, "拍拍", 0, textContent("收到了，谢谢！"), 0, time += 60,
              C::kReaderUid, 0, 1});
    // A user who is no friend writes.
    c.append({C::kPrivateGroupId, 0, 1, ImSamples::kStrangerUid, "路人甲", 0, textContent("你好，请问怎么加群？"), 0,
              time += 60, C::kReaderUid, 0, 0});
}

void addOtherBlocks(ImConversations& c, int64_t& time) {
    // The official account writes again: its first message is one a client
    // asking from 1 never sees.
    c.append({ImConversations::kOfficialAccountGroupId, 0, 1, ImConversations::kOfficialAccountUid, "摄影吧", 1,
              textContent("欢迎关注摄影吧"), 0, time += 60});
    c.addGroup(ImSamples::group(ImSamples::kRoomGroupId, 7, "随机聊天室", "im/room.jpg"));
    c.addGroup(ImSamples::group(ImSamples::kNoticeGroupId, 8, "", ""));
    c.addGroup(ImSamples::group(ImSamples::kOperationGroupId, 14, "活动推送", "im/operation.jpg"));
    c.addGroup(ImSamples::group(ImSamples::kPromotionGroupId, 15, "精选推送", "im/promotion.jpg"));
    c.append({ImSamples::kRoomGroupId, 0, 1, ImConversations::kWriterUid, "光影行者", 0, textContent("有人聊摄影吗？"),
              0, time += 60});
    // Counters and pushes keep their JSON: a text message's content would
    // be read as typed text.
    c.append({ImSamples::kNoticeGroupId, 0, 11, 0, "", 0,
              R"({"replyme":"2","atme":"1","fans":"3","zan":"5","feed":"0","gift":"0"})", 0, time += 60});
    c.append({ImSamples::kOperationGroupId, 0, 7, 0, "", 0,
              R"([{"title":"摄影节开幕","content":"本周末线下展览","url":"http://forum.example.com/p/3003"}])", 0,
              time += 60});
    c.append({ImSamples::kPromotionGroupId, 0, 7, 0, "", 0,
              R"([{"title":"本月精选","content":"十佳作品出炉","url":"http://forum.example.com/p/3004"}])", 0,
              time += 60});
}

void addGroupsTheEventsName(ImConversations& c, int64_t& time) {
    auto joined = ImSamples::group(ImSamples::kJoinedGroupId, 3, "夜景摄影群", "im/group-night.jpg");
    joined.listed = false;
    c.addGroup(joined);
    c.append({ImSamples::kJoinedGroupId, 0, 1, ImConversations::kWriterUid, "光影行者", 0, textContent("欢迎新朋友"), 0,
              time += 60});
}

void addLongGroup(ImConversations& c, int64_t& time) {
    c.addGroup(
        ImSamples::group(ImSamples::kLongGroupId, 3, "老照片群", "im/group-old.jpg", ImSamples::kLongGroupMessages));
    for (size_t i = 1; i <= ImSamples::kLongGroupMessages; ++i) {
        const bool writer = i % 2 == 1;
        c.append({ImSamples::kLongGroupId, 0, 1, writer ? ImConversations::kWriterUid : ImConversations::kFriendUid,
                  writer ? "光影行者" : "拍拍", 0, textContent("第" + std::to_string(i) + "张老照片"), 0, time += 10});
    }
}

} // namespace

ImConversations::Group ImSamples::group(int32_t groupId, int32_t groupType, std::string name, std::string portrait,
                                        size_t pullLimit) {
    ImConversations::Group made{groupId, groupType, std::move(name), std::move(portrait), pullLimit};
    made.firstMsgId = kFirstMsgId;
    return made;
}

void ImSamples::addStoreSamples(ImConversations& conversations) {
    int64_t time = kStoreStart;
    conversations.addGroup(group(kSystemGroupId, 1, "系统消息", ""));
    addSystemEvents(conversations, time);
    addPrivateSamples(conversations, time);
    addOtherBlocks(conversations, time);
    addGroupsTheEventsName(conversations, time);
    addLongGroup(conversations, time);
}

} // namespace peer
