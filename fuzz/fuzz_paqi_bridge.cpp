// Passport page commands: a page navigates to "paqi://<name>/<JSON>/<id>".
// Whatever it sends, the command text splits at its first and last "/" into
// parts that put the text back together, the parameters are always an
// object, and only a plain callback id is ever written into an answer
// script, whose JSON reads back as the answer given.
#include "paqi/bridge/PAQIInvokeCommand.h"
#include "paqi/bridge/PAQIPlugin.h"
#include "paqi/bridge/PAQIWebView.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(std::string_view text) {
    auto command = PAQIInvokeCommand::parse(text);
    const size_t first = text.find('/');
    const bool splits = first != std::string_view::npos && first != text.rfind('/');
    if (command.has_value() != splits)
        std::abort();
    if (!command)
        return;
    if (!command->paramsInfo || command->command.find('/') != std::string::npos ||
        command->callBackId.find('/') != std::string::npos)
        std::abort();
    if (!text.starts_with(command->command + "/") || !text.ends_with("/" + command->callBackId))
        std::abort();
    const bool valid = PAQIInvokeCommand::isValidCallbackId(command->callBackId);
    for (char c : command->callBackId) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (valid && !plain)
            std::abort();
    }
    auto script = PAQIPlugin::callbackScript(true, command->paramsInfo, command->callBackId);
    if (script.has_value() != valid) {
        // An answer JSON cannot carry (a lone surrogate refused on reading
        // never gets here) is the only other way to no script.
        if (valid && base::Json::write(base::Value(command->paramsInfo)))
            std::abort();
        return;
    }
    if (!script)
        return;
    const std::string head = "window.paqi_bridge.callbackSuccess(" + command->callBackId + ", ";
    if (!script->starts_with(head) || !script->ends_with(")"))
        std::abort();
    const base::Value parsed = base::Json::parse(script->substr(head.size(), script->size() - head.size() - 1));
    auto answer = parsed.dictionary();
    if (!answer || answer->count() != command->paramsInfo->count())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text);
    // As a navigation gives it: percent escapes and "+" decoded first.
    if (auto decoded = PAQIWebView::stringByDecodingURLFormat(text))
        check(*decoded);
    return 0;
}
