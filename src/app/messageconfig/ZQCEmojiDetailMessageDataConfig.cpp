/*
 * Makes the parameter object that names one emoticon pack by its emojiID.
 */
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"

std::shared_ptr<ZQCEmojiDetailMessageDataConfig> ZQCEmojiDetailMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> emojiID) {
    auto config = std::make_shared<ZQCEmojiDetailMessageDataConfig>();
    config->navigationController = navigation;
    // An absent ID stays absent and isn't turned into an empty text.
    config->emojiID = std::move(emojiID);
    return config;
}
