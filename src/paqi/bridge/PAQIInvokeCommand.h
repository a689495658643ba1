#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One command a passport page sends through the script bridge, read from its
// text: the name up to the first "/", the callback id after the last "/",
// and the JSON parameters between (which may hold "/" themselves).
struct PAQIInvokeCommand {
    std::string command;
    // The page's JSON object; empty when the text is empty or no object.
    std::shared_ptr<base::Dictionary> paramsInfo = base::Dictionary::create();
    std::string callBackId;

    // Nothing for a text with fewer than two "/".
    static std::optional<PAQIInvokeCommand> parse(std::string_view text);
    // Callback ids go into the answer script as they are, so only ids of
    // 1 to 64 letters, digits and "_" are answered.
    static bool isValidCallbackId(std::string_view id);
};
