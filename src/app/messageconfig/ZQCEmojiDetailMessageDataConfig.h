/*
 * Adds the ID of one emoticon pack to the base parameters.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open an emoticon pack, sent with kOpenCommand.
class ZQCEmojiDetailMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000026;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The using-declaration keeps the base operation callable, which this overload would otherwise
    // hide; that one returns a base object, with no emojiID.
    static std::shared_ptr<ZQCEmojiDetailMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> emojiID);

    std::optional<std::string> emojiID;

    BASE_OBJECT(ZQCEmojiDetailMessageDataConfig, ZQCBaseMessageDataConfig, emojiID)
};
