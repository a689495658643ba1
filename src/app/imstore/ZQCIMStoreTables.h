#pragma once

#include "app/items/ZQCMyFriendItem.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One conversation row of the private-chat list ("zq_user_list") or of the
// forum-account list ("zq_forumuser_list").
struct ZQCIMChatRow {
    int64_t unread_count = 0;
    // 1 hides the conversation from the list.
    int32_t ustatus = 0;
    // Messages kept in the conversation's own table.
    int64_t messageCount = 0;
    // Private chats: a stranger rather than a friend. Forum accounts: an
    // official forum rather than another forum account.
    bool isStranger = false;
    bool isOfficial = false;
};

// One row of the group list ("zq_group_list").
struct ZQCIMGroupRow {
    std::string groupId;
    // "gtype": 7 random chat rooms, 8 the notice record, others by kind.
    int64_t groupType = 0;
};

// The current account's IM tables as far as the counters and the
// relationship screens read and change them. The transport and the chat
// screens write here; the facade answers from it.
struct ZQCIMStoreTables {
    // Last content of the notice row (group type 8 of "zq_group_list"): JSON
    // text of an object, or of an array whose first element is one.
    std::optional<std::string> noticeContent;
    // By user id.
    std::map<std::string, ZQCIMChatRow, std::less<>> userList;
    std::map<std::string, ZQCIMChatRow, std::less<>> forumUserList;
    // Rows of "zq_group_list" other than the notice record.
    std::vector<ZQCIMGroupRow> groupList;
    // Unread group-chat messages, group news and group applications.
    int64_t groupMessageUnread = 0;
    int64_t groupNewsUnread = 0;
    int64_t applyUnread = 0;
    // Rows of "zq_newfriend_list": "uid", "unread" (1 while not seen) and
    // what the server told about the request.
    std::vector<std::shared_ptr<base::Dictionary>> newFriendList;
    // Message rows of each conversation's own table by conversation id, each
    // keyed by its "recordId": group chats, private chats, forum accounts.
    using MessageTable = std::map<std::string, std::shared_ptr<base::Dictionary>, std::less<>>;
    std::map<std::string, MessageTable, std::less<>> groupMessages;
    std::map<std::string, MessageTable, std::less<>> userMessages;
    std::map<std::string, MessageTable, std::less<>> forumUserMessages;
    // The stored contacts ("zq_contacts_list"), in the order they were kept.
    std::vector<std::shared_ptr<ZQCMyFriendItem>> contactsList;
};
