#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// What the card shows of a share.
struct ZQCShareCardObject {
    std::optional<std::string> remoteImageURL;
    std::optional<std::string> shareTitle;
    std::optional<std::string> shareContent;

    // From the share parameters "summary_img", "summary_title" and
    // "summary_content".
    static ZQCShareCardObject createShareCardObject(const std::shared_ptr<base::Dictionary>& param);
};

// What the user wrote.
struct ZQCShareSendObject {
    std::string titleStr;
    std::string contentStr;
};
