#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

class ZQCPersonSearchViewControllerDelegate;

// What the person search screen needs to open: where to push it, its title,
// who hears the choice and which people to list. Sent as the parameter
// object of kOpenCommand on the message bus.
class ZQCPersonSearchMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000012;

    // Not kept alive by the request.
    std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate;
    std::optional<std::string> title;
    int64_t listType = 0;

    BASE_OBJECT(ZQCPersonSearchMessageDataConfig, ZQCBaseMessageDataConfig, title, listType)
};
