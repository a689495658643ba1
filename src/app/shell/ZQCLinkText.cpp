/*
 * Cuts links into pieces and reads keys, values and forum names from them. Both dictionary readers
 * and the redirecting code build on `split`, while the forum helpers turn a bad name into no value
 * plus a warning.
 */
#include "app/shell/ZQCLinkText.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Url.h"

namespace ZQCLinkText {

// The separator must not be empty: it would be found at the same place again and the loop would
// not end. Empty text gives one empty piece, so the result is never empty.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::optional<std::string> unescape(std::string_view text) {
    return base::Url::percentDecode(text);
}

std::shared_ptr<base::Dictionary> commonParseParam(const std::optional<std::string>& query) {
    if (!query)
        return nullptr;
    auto parameters = base::Dictionary::create();
    for (const auto& piece : split(*query, "&")) {
        auto parts = split(piece, "=");
        // "a=1" and "a=" are kept, the latter with an empty value; "a" and "a=b=c" are dropped.
        if (parts.size() == 2)
            parameters->set(parts[0], base::Value(parts[1]));
    }
    return parameters;
}

std::optional<std::string> queryOf(std::string_view address) {
    const size_t mark = address.find('?');
    if (mark == std::string_view::npos)
        return std::nullopt;
    auto query = address.substr(mark + 1);
    // Without a "#" the search gives `npos`, and the whole rest is taken.
    return std::string(query.substr(0, query.find('#')));
}

std::shared_ptr<base::Dictionary> linkDictionary(std::string_view address) {
    const size_t mark = address.find('?');
    if (mark == std::string_view::npos)
        return nullptr;
    auto link = base::Dictionary::create();
    for (const auto& piece : split(address.substr(mark + 1), "&")) {
        auto parts = split(piece, "=");
        // Looser than `commonParseParam`: "a=b=c" is kept here as a = "b".
        if (parts.size() >= 2)
            link->set(parts[0], base::Value(parts[1]));
    }
    return link;
}

std::optional<std::string> checkedForumName(std::string_view name) {
    if (name.empty()) {
        MXP_WARNING(-1, "a link to a forum names no forum; nothing opens");
        return std::nullopt;
    }
    return std::string(name);
}

std::optional<std::string> unescapedForumName(std::string_view escaped) {
    auto name = unescape(escaped);
    if (!name) {
        MXP_WARNING(-1, "a link to a forum has invalid escapes in its name; nothing opens");
        return std::nullopt;
    }
    return checkedForumName(*name);
}

} // namespace ZQCLinkText
