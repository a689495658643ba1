#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCVCodeItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The answer to a post report (303113): the reported post and the
// verification code it may ask for.
class ZQCAccusationIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> postId;
    std::shared_ptr<ZQCVCodeItem> vCodeItem;

    BASE_MAPPING_RULES({
        {"postId", "post_id"},
        {"vCodeItem", "info"},
    })
    BASE_OBJECT(ZQCAccusationIDL, ZQCIMBaseMessageItem, postId, vCodeItem)
};
