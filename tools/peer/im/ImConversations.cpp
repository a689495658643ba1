/*
 * Holds the conversations in memory: the groups, one message log per group in id order, and a
 * timetable of messages still to be written. The constructor fills groups and logs with samples;
 * later messages enter through `append`, which assigns their ids. Reads by `after` and `lastMsgId`
 * filter each message through `mayRead`. Taking messages from the timetable with `due` does not
 * log them, so the caller has to append them. One mutex guards all three containers, and callers
 * get copies, never references into them.
 */
#include "peer/im/ImConversations.h"

#include "peer/im/ImSamples.h"

#include <algorithm>

namespace peer {

namespace {

constexpr int64_t kSampleStart = 1418000000;

bool isPrivate(int32_t groupId) {
    return groupId == ImConversations::kPrivateGroupId;
}

} // namespace

ImConversations::ImConversations() {
    groups_ = {
        // Forum groups are of type 3, official ones 4; type 1 carries
        // system events only.
        {kChatGroupId, 3, "摄影交流群", "im/group-chat.jpg"},
        {kOutingGroupId, 3, "周末外拍群", "im/group-outing.jpg"},
        {kOfficialForumGroupId, 4, "摄影吧官方群", "im/group-official.jpg"},
        {kPrivateGroupId, kPrivateGroupType, "", ""},
        {kOfficialAccountGroupId, kOfficialAccountGroupType, "摄影吧", "im/official.jpg"},
    };
    // The groups must be in place first, because the first message of each log takes its id from
    // the group's `firstMsgId`. `seed` appends without the lock, which is fine while no other
    // thread can have the object.
    seed();
    ImSamples::addStoreSamples(*this);
    ImSamples::addChatSamples(*this);
}

void ImConversations::seed() {
    // The contents are stored with the token, not a host, so each answer can put in its own
    // picture base.
    const std::string pictures = kPictureToken;
    int64_t time = kSampleStart;
    auto group = [&](int32_t groupId, int32_t type, std::string content, int32_t duration = 0) {
        // Each sample is a minute after the one before: the first is stamped 1418000060, and the
        // thirteenth and last 1418000780.
        appendLocked({groupId, 0, type, kWriterUid, "光影行者", 0, std::move(content), duration, time += 60});
    };
    group(kChatGroupId, 1, "大家好，周末去拍日落吗？#(太开心)");
    group(kChatGroupId, 2,
          R"([{"type":"3","src":")" + pictures + R"(im/sunset-small.jpg","big_src":")" + pictures +
              R"(im/sunset.jpg","bsize":"200,150","big_size":"800,600"}])");
    group(kChatGroupId, 3, R"([{"type":"10","during_time":"4","voice_md5":"5f1a3c0e9b7d2a4c6e8f0a1b3c5d7e9f"}])", 4);
    group(
        kChatGroupId, 4,
        R"([{"type":"11","url_s":")" + pictures + R"(im/face-s.gif","url_d":")" + pictures +
            R"(im/face.gif","packet_name":"sample","pid":"1","face_name":"ok","size_width":"120","size_height":"120"}])");
    group(kChatGroupId, 5, R"({"type":1,"groupId":701001})");
    group(kChatGroupId, 6, R"({"eventParam":{"activityId":"11","title":"湖边夜拍","time":"1418600000"}})");
    group(
        kChatGroupId, 9,
        R"([[{"type":"0","text":"这组照片很棒"}],"1",{"title":"晨雾里的西湖","link":"http://forum.example.com/p/3001","pic":")" +
            pictures + R"(im/share.jpg"}])");
    group(kChatGroupId, 11, R"({"eventId":"101","userMsg":"欢迎新成员加入","eventParam":{}})");
    group(kChatGroupId, 21, R"([{"title":"今日话题","content":"分享你最喜欢的镜头"}])");
    group(kOutingGroupId, 1, "集合地点在北门");
    group(kOfficialForumGroupId, 1, "本周摄影比赛开始报名");
    // The receiver stays 0, so every signed-in account finds this message in its private chats.
    appendLocked({kPrivateGroupId, 0, 1, kFriendUid, "拍拍", 0, "你好，照片能发我原图吗？", 0, time += 60, 0});
    appendLocked({kOfficialAccountGroupId, 0, 7, kOfficialAccountUid, "摄影吧", 1,
                  R"([{"title":"本周精选","content":"十张最佳作品","url":"http://forum.example.com/p/3002","src":")" +
                      pictures + R"(im/card.jpg"}])",
                  0, time += 60});
}

std::vector<ImConversations::Group> ImConversations::groupsOf(const std::string& uid) const {
    if (uid.empty())
        return {};
    std::lock_guard lock(mutex_);
    return groups_;
}

void ImConversations::addGroup(Group group) {
    std::lock_guard lock(mutex_);
    auto known =
        std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.groupId == group.groupId; });
    // Replacing overwrites the whole entry, including the pull limit and the listed flag. The log
    // is kept apart and stays, and its numbering goes on from its last message.
    if (known != groups_.end())
        *known = std::move(group);
    else
        groups_.push_back(std::move(group));
}

void ImConversations::setListed(int32_t groupId, bool listed) {
    std::lock_guard lock(mutex_);
    for (auto& group : groups_) {
        if (group.groupId == groupId)
            group.listed = listed;
    }
}

int32_t ImConversations::groupTypeOf(int32_t groupId) const {
    std::lock_guard lock(mutex_);
    for (const auto& group : groups_) {
        if (group.groupId == groupId)
            return group.groupType;
    }
    return 0;
}

// Messages planned for the same time keep the order in which they were scheduled.
void ImConversations::schedule(int64_t at, Message message) {
    std::lock_guard lock(mutex_);
    scheduled_.emplace(at, std::move(message));
}

std::vector<ImConversations::Message> ImConversations::due(int64_t now) {
    std::lock_guard lock(mutex_);
    std::vector<Message> found;
    // `upper_bound` includes what is planned for exactly `now`: with entries at 100, 100 and 130,
    // `due(100)` returns the first two.
    auto end = scheduled_.upper_bound(now);
    for (auto it = scheduled_.begin(); it != end; ++it) {
        found.push_back(it->second);
        // The message carries its planned time, even when the caller asks later than that.
        found.back().createTime = it->first;
    }
    // Removal happens under the same lock as the copying, so two callers cannot receive the same
    // message.
    scheduled_.erase(scheduled_.begin(), end);
    return found;
}

ImConversations::Message ImConversations::append(Message message) {
    std::lock_guard lock(mutex_);
    return appendLocked(std::move(message));
}

// The caller must hold `mutex_`, the constructor's seeding excepted.
ImConversations::Message ImConversations::appendLocked(Message message) {
    auto& messages = log_[message.groupId];
    // A group the service does not list itself (a forum group) is numbered
    // as the samples are.
    int64_t first = ImSamples::kFirstMsgId;
    for (const auto& group : groups_) {
        if (group.groupId == message.groupId)
            first = group.firstMsgId;
    }
    // Ids continue from the last message, so the log stays sorted and without gaps; `first`
    // matters only for an empty log.
    message.msgId = messages.empty() ? first : messages.back().msgId + 1;
    // The account's own messages carry the record id their device gave
    // them: the newest id it had seen (in the stored form) plus one.
    if (message.userId == kReaderUid && message.recordId == 0)
        message.recordId = (message.msgId - 1) * 100 + 1;
    messages.push_back(message);
    return message;
}

// Takes no lock, because `after` and `lastMsgId` call it while holding the mutex, which is not
// recursive. The order matters: a message with a single named reader is decided by that alone,
// even in the private group.
bool ImConversations::mayRead(const Message& message, const std::string& uid) const {
    if (uid.empty())
        return false;
    if (message.readerUid != 0)
        return std::to_string(message.readerUid) == uid;
    if (!isPrivate(message.groupId))
        return true;
    // A private message is its two users' alone; toUid 0 is "to whoever
    // reads", and the reader's own messages are every account's.
    if (message.userId == kReaderUid || message.toUid == kReaderUid || message.toUid == 0)
        return true;
    // A message from 40002 to 40009 is seen by "40002" and "40009" and by no other uid. The
    // comparison is by text, so the uid must be in plain decimal form.
    return std::to_string(message.userId) == uid || std::to_string(message.toUid) == uid;
}

std::vector<ImConversations::Message> ImConversations::after(int32_t groupId, int64_t lastMsgId,
                                                             const std::string& uid) const {
    std::lock_guard lock(mutex_);
    std::vector<Message> found;
    auto it = log_.find(groupId);
    if (it == log_.end())
        return found;
    size_t limit = kMaxPulledMessages;
    for (const auto& group : groups_) {
        if (group.groupId == groupId)
            limit = group.pullLimit;
    }
    for (const auto& message : it->second) {
        // Messages the account may not read are passed over before counting, so they do not use up
        // the limit, and the ids it receives can have gaps.
        if (message.msgId > lastMsgId && mayRead(message, uid)) {
            found.push_back(message);
            if (found.size() == limit)
                break;
        }
    }
    return found;
}

int64_t ImConversations::lastMsgId(int32_t groupId, const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto it = log_.find(groupId);
    if (it == log_.end())
        return 0;
    // Searching from the end makes the first readable message the newest one. If 8 is meant for
    // another reader, this account gets 7.
    for (auto message = it->second.rbegin(); message != it->second.rend(); ++message) {
        if (mayRead(*message, uid))
            return message->msgId;
    }
    return 0;
}

} // namespace peer
