/*
 * Builds the parameters of the thread page and, for the plain case, also sends them on the message
 * bus. openThread goes through buildWithNavigationController with no post and no options.
 */
#include "app/messageconfig/ZQCPbMessageDataConfig.h"

#include "mxp/message/MXPMessageManager.h"

const PBConfig defaultPBConfig{};

PBConfig clonePBDefaultConfig() {
    return defaultPBConfig;
}

std::shared_ptr<ZQCPbMessageDataConfig>
ZQCPbMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                      std::optional<std::string> themeID,
                                                      std::optional<std::string> postID, const PBConfig* pbConfig) {
    auto config = std::make_shared<ZQCPbMessageDataConfig>();
    config->navigationController = navigation;
    config->themeID = std::move(themeID);
    config->postID = std::move(postID);
    // The options are copied by value, so the caller's record may go away right after the call.
    // With nullptr the object gets pbViewMode 1, topPostFlag 0 and the flags off.
    config->pbConfig = pbConfig ? *pbConfig : clonePBDefaultConfig();
    return config;
}

void ZQCPbMessageDataConfig::openThread(const std::shared_ptr<ui::NavigationController>& navigation,
                                        std::string themeID) {
    auto config = buildWithNavigationController(navigation, std::move(themeID), std::nullopt);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(kOpenCommand, base::Value(config)));
}
