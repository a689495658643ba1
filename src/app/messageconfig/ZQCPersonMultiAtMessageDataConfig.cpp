/*
 * Fills the parameters of the people picker, which is given a parent view controller and no
 * navigation controller.
 */
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"

std::shared_ptr<ZQCPersonMultiAtMessageDataConfig> ZQCPersonMultiAtMessageDataConfig::buildWithFatherViewController(
    std::weak_ptr<ui::ViewController> fatherViewController, std::optional<std::string> title,
    std::optional<std::string> strContent, std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate,
    int32_t listType) {
    auto config = std::make_shared<ZQCPersonMultiAtMessageDataConfig>();
    // Parent and delegate stay weak on the way in, so a reader has to lock them and expect null.
    config->fatherViewController = std::move(fatherViewController);
    config->title = std::move(title);
    config->strContent = std::move(strContent);
    config->delegate = std::move(delegate);
    config->listType = listType;
    return config;
}
