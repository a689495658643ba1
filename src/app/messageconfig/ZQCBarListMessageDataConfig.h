/*
 * Declares the message that names one forum list by its title and id.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open the forums of one list, sent with kOpenCommand.
class ZQCBarListMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000025;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Takes the title before the id. The base's one-argument form, visible through the using line,
    // returns a plain base config with neither.
    static std::shared_ptr<ZQCBarListMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> title, std::optional<std::string> listId);

    std::optional<std::string> title;
    std::optional<std::string> listId;

    BASE_OBJECT(ZQCBarListMessageDataConfig, ZQCBaseMessageDataConfig, title, listId)
};
