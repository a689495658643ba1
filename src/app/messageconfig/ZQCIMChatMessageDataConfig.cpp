/*
 * Packs a chat object's ID, name and picture text, an extra value and three type numbers into a
 * parameter object.
 */
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"

std::shared_ptr<ZQCIMChatMessageDataConfig> ZQCIMChatMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int32_t chatMsgType,
    std::optional<std::string> chatObjId, std::optional<std::string> chatObjName,
    std::optional<std::string> chatObjPotraitUrl, base::Value extraInfo, int32_t enterIMChatType, int32_t sourceType) {
    auto config = std::make_shared<ZQCIMChatMessageDataConfig>();
    config->navigationController = navigation;
    config->chatMsgType = chatMsgType;
    config->chatObjId = std::move(chatObjId);
    config->chatObjName = std::move(chatObjName);
    config->chatObjPotraitUrl = std::move(chatObjPotraitUrl);
    // A general base::Value, taken by value and moved on; nothing here fixes what is inside, so
    // the reader has to check what it holds.
    config->extraInfo = std::move(extraInfo);
    config->enterIMChatType = enterIMChatType;
    config->sourceType = sourceType;
    return config;
}
