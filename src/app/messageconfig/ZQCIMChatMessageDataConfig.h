/*
 * Adds to the base parameters what a chat is opened with: three optional texts about the chat
 * object, a free-form value and three 32-bit numbers.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a chat, sent with kOpenCommand.
class ZQCIMChatMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000020;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // enterIMChatType and sourceType are neighbours of the same type, and so are the three texts,
    // so the compiler can't catch a swap among them.
    static std::shared_ptr<ZQCIMChatMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int32_t chatMsgType,
                                  std::optional<std::string> chatObjId, std::optional<std::string> chatObjName,
                                  std::optional<std::string> chatObjPotraitUrl, base::Value extraInfo,
                                  int32_t enterIMChatType, int32_t sourceType);

    int32_t chatMsgType = 0;
    std::optional<std::string> chatObjId;
    std::optional<std::string> chatObjName;
    std::optional<std::string> chatObjPotraitUrl;
    // Separate from the inherited dataInfo, which the build operation leaves null.
    base::Value extraInfo;
    int32_t enterIMChatType = 0;
    int32_t sourceType = 0;

    BASE_OBJECT(ZQCIMChatMessageDataConfig, ZQCBaseMessageDataConfig, chatMsgType, chatObjId, chatObjName,
                chatObjPotraitUrl, extraInfo, enterIMChatType, sourceType)
};
