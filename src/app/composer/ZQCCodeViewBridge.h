#pragma once

#include <optional>
#include <string>
#include <string_view>

// The grid captcha page's bridge to the panel: which loads the page may make
// and which of its navigations are commands. Only pages of the forum server
// (its scheme, host and port, http or https) load; every other address,
// "file://" ones included, is refused, and read as a command when it is one.
namespace ZQCCodeViewBridge {

struct Decision {
    bool load = false;
    // The page functions named by "objc:jsGetVcodeImageUrl(name)" and
    // "objc:jsChangeVcode(name)"; only names that pass isScriptName().
    std::optional<std::string> getImageUrlFunction;
    std::optional<std::string> changeVcodeFunction;
};

Decision decide(std::string_view address, std::string_view forumServer);

// A dotted JavaScript name: identifiers of letters, digits, "_" and "$",
// none starting with a digit, joined by single dots.
bool isScriptName(std::string_view name);

// "name(<address as a JSON string>);"; nothing for a name that is not a
// script name or an address that cannot be written as JSON.
std::optional<std::string> callScript(std::string_view function, std::string_view address);

} // namespace ZQCCodeViewBridge
