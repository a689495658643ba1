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
// to or from them), an official forum account (group type 30) and the
// samples of ImSamples (system events, rooms, notices, long histories).
// Every signed-in account is a member of all of them; a visitor of none.
// Message ids grow by one per group. Thread-safe.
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
    // As a sender or receiver: the account that reads, so its own messages,
    // sent from another device, arrive in its pulls.
    static constexpr int64_t kReaderUid = -1;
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
        // Answers list at most this many of the group's messages.
        size_t pullLimit = kMaxPulledMessages;
        // Whether the online answer lists the group; a group it leaves out
        // has no row in a client's store until a notice or event brings one.
        bool listed = true;
        // The id of the group's first message.
        int64_t firstMsgId = 1;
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
        // 0 when the sender is no friend of the receiver; -1 leaves it out.
        int32_t isFriend = -1;
        std::string toUserName = {};
        // The one account that reads it (a system event about it); 0 for
        // every reader of the group.
        int64_t readerUid = 0;
    };

    ImConversations();

    // The conversations `uid` belongs to; none for a visitor ("").
    std::vector<Group> groupsOf(const std::string& uid) const;
    // Adds a conversation, or replaces the one with its id.
    void addGroup(Group group);
    void setListed(int32_t groupId, bool listed);
    // The group's type; 0 for an unknown group.
    int32_t groupTypeOf(int32_t groupId) const;
    // Appends `message` with the group's next id; returns the message as stored.
    Message append(Message message);
    // The messages of `groupId` after `lastMsgId` that `uid` may read, oldest
    // first, at most the group's pull limit of them.
    std::vector<Message> after(int32_t groupId, int64_t lastMsgId, const std::string& uid) const;
    // The newest message id of the group as `uid` sees it; 0 when none.
    int64_t lastMsgId(int32_t groupId, const std::string& uid) const;
    bool mayRead(const Message& message, const std::string& uid) const;

    // A message a sample user writes once the peer's clock reaches `at`.
    void schedule(int64_t at, Message message);
    // The scheduled messages due by `now`, oldest first, taken off the plan.
    std::vector<Message> due(int64_t now);

private:
    void seed();
    Message appendLocked(Message message);

    mutable std::mutex mutex_;
    std::vector<Group> groups_;
    std::map<int32_t, std::vector<Message>> log_;
    std::multimap<int64_t, Message> scheduled_;
};

} // namespace peer
