#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
} // namespace ui

class ZQCHotAvatarViewControllerDelegate;

// The parameters that open the popular avatars, sent with kOpenCommand.
class ZQCHotAvatarMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000021;

    static std::shared_ptr<ZQCHotAvatarMessageDataConfig>
    buildWithViewController(std::weak_ptr<ui::ViewController> fromViewController,
                            std::weak_ptr<ZQCHotAvatarViewControllerDelegate> delegate);

    std::weak_ptr<ZQCHotAvatarViewControllerDelegate> delegate; // not kept alive by the object
    std::weak_ptr<ui::ViewController> fromViewController;       // not kept alive by the object

    BASE_OBJECT(ZQCHotAvatarMessageDataConfig, ZQCBaseMessageDataConfig)
};
