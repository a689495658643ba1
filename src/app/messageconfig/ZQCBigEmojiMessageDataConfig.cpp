/*
 * Fills a fresh parameter object for a big emoticon from the caller's arguments.
 */
#include "app/messageconfig/ZQCBigEmojiMessageDataConfig.h"

std::shared_ptr<ZQCBigEmojiMessageDataConfig> ZQCBigEmojiMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> path,
    std::optional<std::string> icon, std::optional<std::string> packName, std::optional<std::string> pid,
    int64_t bigEmojiSource) {
    auto config = std::make_shared<ZQCBigEmojiMessageDataConfig>();
    // Stored weakly, so the caller must keep the stack alive until the send; a null stack simply
    // leaves this empty.
    config->navigationController = navigation;
    config->path = std::move(path);
    config->icon = std::move(icon);
    config->packName = std::move(packName);
    config->pid = std::move(pid);
    config->bigEmojiSource = bigEmojiSource;
    return config;
}
