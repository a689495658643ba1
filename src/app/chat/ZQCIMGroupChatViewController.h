#pragma once

#include "app/chat/ZQCIMChatViewController.h"

#include <memory>
#include <optional>
#include <string>

// The chat screen of a forum group (chat type 1).
class ZQCIMGroupChatViewController : public ZQCIMChatViewController {
public:
    static std::shared_ptr<ZQCIMGroupChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);

    // An outgoing message on the group's send command
    // (ZQCIMGroupChatViewControllerSending.cpp).
    void sendMessage(const base::Value& message, int32_t mediaType,
                     const std::shared_ptr<base::Dictionary>& extraInfo) override;

protected:
    ZQCIMGroupChatViewController() = default;
};
