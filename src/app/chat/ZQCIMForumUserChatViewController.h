#pragma once

#include "app/chat/ZQCIMChatViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The chat screen of an official forum account (chat type 4) or of a forum
// broadcast (5).
class ZQCIMForumUserChatViewController : public ZQCIMChatViewController {
public:
    static std::shared_ptr<ZQCIMForumUserChatViewController>
    initWithChatObjId(const std::optional<std::string>& chatObjId, int32_t msgType);

protected:
    ZQCIMForumUserChatViewController() = default;
};
