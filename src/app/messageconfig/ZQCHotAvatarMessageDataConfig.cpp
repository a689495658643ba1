/*
 * Makes the popular avatars' parameter object from a view controller and a delegate, not from a
 * navigation stack.
 */
#include "app/messageconfig/ZQCHotAvatarMessageDataConfig.h"

std::shared_ptr<ZQCHotAvatarMessageDataConfig>
ZQCHotAvatarMessageDataConfig::buildWithViewController(std::weak_ptr<ui::ViewController> fromViewController,
                                                       std::weak_ptr<ZQCHotAvatarViewControllerDelegate> delegate) {
    auto config = std::make_shared<ZQCHotAvatarMessageDataConfig>();
    // The inherited navigationController stays empty on this path.
    config->fromViewController = std::move(fromViewController);
    config->delegate = std::move(delegate);
    return config;
}
