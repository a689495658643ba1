/*
 * Splits a bridge message at its outer slashes and checks callback ids. parse does not check the
 * id itself; that is a separate call.
 */
#include "paqi/bridge/PAQIInvokeCommand.h"

#include "paqi/common/PAQIJSONUtility.h"

namespace {

constexpr size_t kMaxCallbackIdLength = 64;

} // namespace

std::optional<PAQIInvokeCommand> PAQIInvokeCommand::parse(std::string_view text) {
    size_t first = text.find('/');
    size_t last = text.rfind('/');
    // Equal positions mean a single slash, which leaves no room for parameters.
    if (first == std::string_view::npos || first == last)
        return std::nullopt;
    PAQIInvokeCommand command;
    command.command = std::string(text.substr(0, first));
    command.callBackId = std::string(text.substr(last + 1));
    // In login/{"a":"x/y"}/cb_1 the slash inside the JSON survives, since only the first and last
    // ones split.
    auto params = PAQIJSONUtility::objectFromJSONString(text.substr(first + 1, last - first - 1));
    if (auto object = params.dictionary())
        command.paramsInfo = object;
    return command;
}

bool PAQIInvokeCommand::isValidCallbackId(std::string_view id) {
    if (id.empty() || id.size() > kMaxCallbackIdLength)
        return false;
    for (char c : id) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}
