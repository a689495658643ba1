#pragma once

#include "app/chat/ZQCIMChatViewController.h"

#include <memory>
#include <optional>
#include <string>

class ZQCReplyItem;

// The chat screen of a conversation with one user (chat type 2).
class ZQCIMUserChatViewController : public ZQCIMChatViewController {
public:
    static std::shared_ptr<ZQCIMUserChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);

    // The peer's sex, "1" male, "2" female.
    const std::optional<std::string>& userSex() const { return userSex_; }
    void setUserSex(std::optional<std::string> sex) { userSex_ = std::move(sex); }
    // The reply the chat was opened from.
    const std::shared_ptr<ZQCReplyItem>& replyItem() const { return replyItem_; }
    void setReplyItem(std::shared_ptr<ZQCReplyItem> item) { replyItem_ = std::move(item); }

protected:
    ZQCIMUserChatViewController() = default;

private:
    std::optional<std::string> userSex_;
    std::shared_ptr<ZQCReplyItem> replyItem_;
};
