#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

// The IM service's conversations and their message log: groups of the
// sample forum whose messages cover every message type, the private chats
// (one aggregate group, type 6, whose messages a user reads when they are
// to or from them) and an official forum account (group type 30). Every
// signed-in account is a member of all of them; a visitor of none. Message
// ids grow by one per group. Thread-safe.
class ImConversations {
public:
    static constexpr int32_t kChatGroupId = 701000;
    static constexpr int32_t kOutingGroupId = 701001;
    static constexpr int32_t kOfficialForumGroupId = 703000;
    static constexpr int32_t kPrivateGroupId = 930006;
    static constexpr int32_t kOfficialAccountGroupId = 930030;
    static constexpr int32_t kPrivateGroupType = 6;
    static constexpr int32_t kOfficialAccountGroupType = 30;
    // The sample users who write, and the official forum account.
    static constexpr int64_t kWriterUid = 40001;
    static constexpr int64_t kFriendUid = 40002;
    static constexpr int64_t kOfficialAccountUid = 2000000017;
    // Answers list at most this many messages of a group.
    static constexpr size_t kMaxPulledMessages = 50;
    // Picture addresses in contents start with this; the service puts its
    // picture host there when it sends them.
    static constexpr const char* kPictureToken = "{pictures}";

    struct Group {
        int32_t groupId = 0;
        int32_t groupType = 0;
        std::string name;
        std::string portrait;
    };

    struct Message {
        int32_t groupId = 0;
        int64_t msgId = 0;
        int32_t msgType = 1;
        int64_t userId = 0;
        std::string userName;
        // 1 to 3 for official forum accounts.
        int32_t userType = 0;
        std::string content;
        int32_t duration = 0;
        int64_t createTime = 0;
        // Private messages: the receiver.
        int64_t toUid = 0;
        int64_t recordId = 0;
    };

    ImConversations();

    // The conversations `uid` belongs to; none for a visitor ("").
    std::vector<Group> groupsOf(const std::string& uid) const;
    // Appends `message` with the group's next id; returns the message as stored.
    Message append(Message message);
    // The messages of `groupId` after `lastMsgId` that `uid` may read, oldest
    // first, at most kMaxPulledMessages of them.
    std::vector<Message> after(int32_t groupId, int64_t lastMsgId, const std::string& uid) const;
    // The newest message id of the group as `uid` sees it; 0 when none.
    int64_t lastMsgId(int32_t groupId, const std::string& uid) const;
    bool mayRead(const Message& message, const std::string& uid) const;

private:
    void seed();
    Message appendLocked(Message message);

    mutable std::mutex mutex_;
    std::vector<Group> groups_;
    std::map<int32_t, std::vector<Message>> log_;
};

} // namespace peer
