#pragma once

#include "peer/im/ImConversations.h"

#include <cstdint>
#include <optional>
#include <string>

namespace peer {

// The chat screens' commands beyond sending and pulling: the official forum
// account's two-level menu (303006) and its message action (208003, the
// account then writes into its chat), and accepting a friend request
// (304101) of the users who asked the account in the system events; and
// the prize query (103013) of the sample chat groups: a prize in the chat
// group, "not spoken today" in the outing group, an error in the paging
// group (the groups of ImGroups answer their own); and the private chat
// partner's location (205101): the friend's distance, the stranger hidden;
// and an official forum message's arrival log (104001).
class ImChatCommands {
public:
    // The forum API's path of 304101, for clients without the long connection.
    static constexpr const char* kPassFriendPath = "/c/r/friend/passFriend";
    static constexpr uint32_t kPassFriendCommand = 304101;
    // The sample forum's official account has the menu; others have none.
    static constexpr int64_t kMenuForumId = 2000000017;
    static constexpr int64_t kMenuUpdateTime = 1419000000;
    // The user whose friend request waits for the account (event 412 of
    // the system samples; 40004's request was withdrawn with 405).
    static constexpr int64_t kRequesterUid = 40009;
    static constexpr int32_t kNoRequestCode = 2;
    // The entries whose message action the account answers, and its texts.
    static constexpr int32_t kAppealEntryId = 12;
    static constexpr int32_t kDailyEntryId = 2;
    static constexpr const char* kAppealText = "申诉请发送吧名和帖子链接，吧务会在24小时内处理。";
    static constexpr const char* kDailyText = "今日推荐：晨雾里的西湖 http://forum.example.com/p/3001";

    static constexpr const char* kFriendDistance = "1.2km";
    static constexpr int32_t kPrizeEndedCode = 2230011;
    static constexpr const char* kPrizeEndedText = "彩蛋活动已结束";

    // The answer in protobuf's JSON form; nothing for other commands. A
    // message action puts what the account writes into `accountWrites`.
    static std::optional<std::string> answer(uint32_t cmd, const std::string& uid, const std::string& requestJson,
                                             std::optional<ImConversations::Message>* accountWrites);
};

} // namespace peer
