#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPMessageManager;
class ZQCIMChatViewController;

namespace ui {
class NavigationController;
}

// The one way into a conversation, by call or by bus command 3000020: picks
// the screen class of the chat type, brings back the chat screen already in
// the stack for the same conversation (only the lowest chat screen is looked
// at), drops the conversation's stale messages in memory, writes the welcome
// rows of official accounts and forums, remembers a private chat's partner
// and records a page view. Main thread.
class ZQCIMChatController final : public ZQCIMServiceDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000020;
    static constexpr const char* kForumUserWelcomeMethod = "kGetMsgOrderAscInForumUser";
    static constexpr int32_t kOfficialAccountWelcomeEventId = -992;
    static constexpr int32_t kForumUserWelcomeEventId = -997;
    // Enter types read here.
    static constexpr int32_t kEnterNoPageView = -1;
    static constexpr int32_t kEnterOfficialForum = 6;
    static constexpr int32_t kEnterOfficialAccount = 8;

    // Only the receiver of the forum-account welcome check's answer.
    static const std::shared_ptr<ZQCIMChatController>& sharedInstance();

    // The screen pushed (new or brought back), or none for a missing id, a
    // chat type 0 or one without a screen. Ids of groups, peers and forums
    // are decimal; any other is refused.
    static std::shared_ptr<ZQCIMChatViewController>
    pushIMChatViewController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t chatMsgType,
                             const std::optional<std::string>& chatObjId, const std::optional<std::string>& chatObjName,
                             const std::optional<std::string>& chatObjPotraitUrl, const base::Value& extraInfo,
                             int32_t enterIMChatType, int32_t chatSource = 0);
    static std::shared_ptr<ZQCIMChatViewController>
    pushIMChatViewController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t chatMsgType,
                             const std::optional<std::string>& chatObjId, const std::optional<std::string>& chatObjName,
                             const base::Value& extraInfo, int32_t enterIMChatType);

    static std::shared_ptr<ZQCIMChatViewController> createChatViewController(int32_t chatMsgType,
                                                                             const std::string& chatObjId);
    static void sendPVStatisticsWithType(int32_t enterIMChatType, const std::optional<std::string>& chatObjID);
    static void savePrivateUserMsgInfo(const std::optional<std::string>& userId,
                                       const std::optional<std::string>& userName,
                                       const std::optional<std::string>& portraitUrl);
    static void clearOldMemoryMsgs(const std::optional<std::string>& chatObjId, int32_t chatObjMsgType);
    static void saveForumUserWelcomeMsg(const std::optional<std::string>& forumId,
                                        const std::optional<std::string>& chatObjName);
    static void saveOfficialAccountWelcomeMsg(const std::optional<std::string>& userId,
                                              const std::optional<std::string>& chatObjName);

    // The open command 3000020.
    static void registerTasks(MXPMessageManager& bus);

    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    ZQCIMChatController() = default;
};
