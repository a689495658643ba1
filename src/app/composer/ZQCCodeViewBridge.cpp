/*
 * Decides what becomes of an address the captcha page tries to open: load it, call back a page
 * function named in it, or refuse it. Function names are checked when decide reads them and again
 * in callScript, which builds the script text that goes back to the page.
 */
#include "app/composer/ZQCCodeViewBridge.h"

#include "platform/base/Json.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/base/Value.h"

namespace ZQCCodeViewBridge {

namespace {

constexpr std::string_view kGetImageCommand = "objc:jsGetVcodeImageUrl";
constexpr std::string_view kChangeCommand = "objc:jsChangeVcode";
// Longer names are no page function the panel calls.
constexpr size_t kMaxNameLength = 128;

int effectivePort(const base::Url& url) {
    if (auto port = url.port())
        return *port;
    return url.scheme() == "https" ? 443 : 80;
}

// Hosts must match as a whole, letter case aside. A plain http server without a port gives 80
// against 443 for an https page, which the second port test lets through; an http page on an https
// server gets no such exception.
bool isForumPage(std::string_view address, std::string_view forumServer) {
    const auto page = base::Url::parse(address);
    const auto server = base::Url::parse(forumServer);
    if (!page || !server || page->host().empty())
        return false;
    const auto scheme = base::lowercase(page->scheme());
    if (scheme != "http" && scheme != "https")
        return false;
    // The server's plain http setting covers its https pages too.
    const auto serverScheme = base::lowercase(server->scheme());
    const bool samePort = effectivePort(*page) == effectivePort(*server) ||
                          (scheme == "https" && serverScheme == "http" && !server->port() && !page->port());
    return base::lowercase(page->host()) == base::lowercase(server->host()) && samePort;
}

// The text between the first "(" and the first ")" after it.
std::optional<std::string> argumentOf(std::string_view address) {
    const auto open = address.find('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    const auto close = address.find(')', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    // In "objc:jsChangeVcode(IA.show)" the brackets are at 18 and 26, so 26 - 18 - 1 = 7
    // characters are taken: "IA.show".
    std::string name(address.substr(open + 1, close - open - 1));
    if (!isScriptName(name))
        return std::nullopt;
    return name;
}

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

bool isNamePart(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

} // namespace

// Accepts names joined by single dots. atStart is true at the beginning and after a dot, so ".a",
// "a..b" and "a.1" fail in the loop and "a." fails at the final test.
bool isScriptName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    bool atStart = true;
    for (char c : name) {
        if (c == '.') {
            if (atStart)
                return false;
            atStart = true;
            continue;
        }
        if (atStart ? !isNameStart(c) : !isNamePart(c))
            return false;
        atStart = false;
    }
    return !atStart;
}

Decision decide(std::string_view address, std::string_view forumServer) {
    Decision decision;
    if (address.empty())
        return decision;
    if (isForumPage(address, forumServer)) {
        decision.load = true;
        return decision;
    }
    // This command may stand anywhere in the address, the next one only at its start. Without a
    // valid name the field stays empty and no function is called.
    if (address.find(kGetImageCommand) != std::string_view::npos)
        decision.getImageUrlFunction = argumentOf(address);
    if (address.starts_with(kChangeCommand))
        decision.changeVcodeFunction = argumentOf(address);
    return decision;
}

std::optional<std::string> callScript(std::string_view function, std::string_view address) {
    if (!isScriptName(function))
        return std::nullopt;
    // Writing the text as JSON adds the quotes and the escapes: IA.show with the text a"b becomes
    // IA.show("a\"b");
    const auto argument = base::Json::write(base::Value(std::string(address)));
    if (!argument)
        return std::nullopt;
    return std::string(function) + "(" + *argument + ");";
}

} // namespace ZQCCodeViewBridge
