#pragma once

#include "app/chat/ZQCIMChatViewController.h"

#include <memory>
#include <optional>
#include <string>

// The chat screen of a forum group (chat type 1).
class ZQCIMGroupChatViewController : public ZQCIMChatViewController {
public:
    static std::shared_ptr<ZQCIMGroupChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);

protected:
    ZQCIMGroupChatViewController() = default;
};
