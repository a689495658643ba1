#pragma once

#include "app/request/ZQCMessageData.h"

#include <optional>
#include <string>

// What the group command models share.
namespace ZQCIMGroupModelSupport {

// The server's text for the user ("usermsg" of the error's user-info) when
// it is a text; none otherwise.
std::optional<std::string> userMessage(const ZQCMessageData& message);

} // namespace ZQCIMGroupModelSupport
