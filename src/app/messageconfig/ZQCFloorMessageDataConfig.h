/*
 * Describes a floor page by five texts, each of which may be absent, on top of the base
 * parameters.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The parameters that open a floor page, sent with kOpenCommand.
class ZQCFloorMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000016;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // The five texts share one type, so the compiler won't notice if, say, postId and subPostId
    // change places; the order is threadId, postId, subPostId, replyUid, statParam.
    static std::shared_ptr<ZQCFloorMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> threadId, std::optional<std::string> postId,
                                  std::optional<std::string> subPostId, std::optional<std::string> replyUid,
                                  std::optional<std::string> statParam);

    std::optional<std::string> threadId;
    std::optional<std::string> postId;
    // Has no value when the sender passes std::nullopt, which differs from an empty string.
    std::optional<std::string> subPostId;
    std::optional<std::string> replyUid;
    std::optional<std::string> statParam;

    BASE_OBJECT(ZQCFloorMessageDataConfig, ZQCBaseMessageDataConfig, threadId, postId, subPostId, replyUid, statParam)
};
