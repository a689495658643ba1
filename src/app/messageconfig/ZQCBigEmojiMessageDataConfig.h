/*
 * Adds four optional texts and a source number to the base parameters, so that a sender can hand
 * over a big emoticon's details in one object.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a big emoticon, sent with kOpenCommand.
class ZQCBigEmojiMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000041;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The four texts have the same type and sit side by side, so a swapped pair still compiles;
    // keep to the order path, icon, packName, pid.
    static std::shared_ptr<ZQCBigEmojiMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> path, std::optional<std::string> icon,
                                  std::optional<std::string> packName, std::optional<std::string> pid,
                                  int64_t bigEmojiSource);

    std::optional<std::string> path;
    std::optional<std::string> icon;
    std::optional<std::string> packName;
    std::optional<std::string> pid;
    int64_t bigEmojiSource = 0;

    BASE_OBJECT(ZQCBigEmojiMessageDataConfig, ZQCBaseMessageDataConfig, path, icon, packName, pid, bigEmojiSource)
};
