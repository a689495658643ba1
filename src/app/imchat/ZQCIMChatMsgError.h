#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Error.h"
#include "platform/base/Object.h"

#include <optional>

// A send answer's error as an entry of a chat notification's dictionary.
class ZQCIMChatMsgError : public base::Object {
public:
    ZQCIMChatMsgError() = default;
    explicit ZQCIMChatMsgError(base::Error error) : error(std::move(error)) {}

    std::optional<base::Error> error;

    BASE_OBJECT(ZQCIMChatMsgError, base::Object)
};
