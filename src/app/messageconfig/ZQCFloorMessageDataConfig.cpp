/*
 * Collects the five texts of a floor page and the stack into one parameter object.
 */
#include "app/messageconfig/ZQCFloorMessageDataConfig.h"

std::shared_ptr<ZQCFloorMessageDataConfig> ZQCFloorMessageDataConfig::buildWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> threadId,
    std::optional<std::string> postId, std::optional<std::string> subPostId, std::optional<std::string> replyUid,
    std::optional<std::string> statParam) {
    auto config = std::make_shared<ZQCFloorMessageDataConfig>();
    config->navigationController = navigation;
    // The five texts came in by value, so moving them empties only the local parameters, not a
    // string the caller still holds.
    config->threadId = std::move(threadId);
    config->postId = std::move(postId);
    config->subPostId = std::move(subPostId);
    config->replyUid = std::move(replyUid);
    config->statParam = std::move(statParam);
    return config;
}
