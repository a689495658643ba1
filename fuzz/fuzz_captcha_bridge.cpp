// The grid captcha page's navigations: every address the page asks for is
// either a forum server page that loads, or refused and read as a command.
// A function name the bridge takes is a plain dotted script name, and the
// script it builds for it holds the address only as one string literal.
#include "app/composer/ZQCCodeViewBridge.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void checkCall(const std::optional<std::string>& function, std::string_view address) {
    if (!function)
        return;
    if (!ZQCCodeViewBridge::isScriptName(*function))
        std::abort();
    const auto script = ZQCCodeViewBridge::callScript(*function, address);
    if (!script)
        return;
    // "name(" + JSON string + ");" with the string reading back as the address.
    const std::string head = *function + "(";
    if (!script->starts_with(head) || !script->ends_with(");"))
        std::abort();
    const auto literal = script->substr(head.size(), script->size() - head.size() - 2);
    const auto read = base::Json::parse(literal);
    if (!read.string() || *read.string() != address)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decision = ZQCCodeViewBridge::decide(text, "http://forum.example.com");
    if (decision.load && (decision.getImageUrlFunction || decision.changeVcodeFunction))
        std::abort();
    if (decision.load && text.starts_with("file:"))
        std::abort();
    checkCall(decision.getImageUrlFunction, text);
    checkCall(decision.changeVcodeFunction, text);
    return 0;
}
