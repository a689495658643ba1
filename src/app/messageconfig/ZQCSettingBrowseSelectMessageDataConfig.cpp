/*
 * Fills the parameters of a browsing-setting choice and returns them unsent.
 */
#include "app/messageconfig/ZQCSettingBrowseSelectMessageDataConfig.h"

std::shared_ptr<ZQCSettingBrowseSelectMessageDataConfig>
ZQCSettingBrowseSelectMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int32_t category, bool shouldAutoReturnWhenSeleted) {
    auto config = std::make_shared<ZQCSettingBrowseSelectMessageDataConfig>();
    config->navigationController = navigation;
    // The category is stored as given, without a range check, so an unknown number reaches the
    // screen unchanged.
    config->category = category;
    config->shouldAutoReturnWhenSeleted = shouldAutoReturnWhenSeleted;
    return config;
}
