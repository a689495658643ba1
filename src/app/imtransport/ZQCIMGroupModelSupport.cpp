/*
 * Reads the server's user text out of a message's error, giving nothing when the error, its user
 * info or a text value is absent.
 */
#include "app/imtransport/ZQCIMGroupModelSupport.h"

namespace ZQCIMGroupModelSupport {

std::optional<std::string> userMessage(const ZQCMessageData& message) {
    if (!message.error || !message.error->userInfo())
        return std::nullopt;
    const base::Value text = message.error->userInfoValue("usermsg");
    if (const std::string* value = text.string())
        return *value;
    return std::nullopt;
}

} // namespace ZQCIMGroupModelSupport
