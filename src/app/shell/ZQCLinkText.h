#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text rules the redirector reads links with.
namespace ZQCLinkText {

// Every piece between separators, empty ones included ("a==b" at "=" gives
// "a", "", "b").
std::vector<std::string> split(std::string_view text, std::string_view separator);
// Percent escapes decoded as UTF-8; nothing when an escape is invalid.
std::optional<std::string> unescape(std::string_view text);
// The pieces of `query` at "&" that split at "=" into exactly two parts, as
// keys and values; nothing for nothing.
std::shared_ptr<base::Dictionary> commonParseParam(const std::optional<std::string>& query);
// The text behind the first "?" split at "&" and "=": each piece with at
// least two parts gives key and second part, a later key replacing an
// earlier one; nothing when there is no "?". Keys and values stay escaped.
std::shared_ptr<base::Dictionary> linkDictionary(std::string_view address);
// The query of a link as written: the text between the first "?" and any
// "#"; nothing without "?".
std::optional<std::string> queryOf(std::string_view address);
// The forum a link names, as the forum page takes it; nothing, with a line
// in the log, when the name is empty: no forum page opens without one.
std::optional<std::string> checkedForumName(std::string_view name);
// The same for a percent-escaped name, decoded first; a name whose escapes
// are invalid is refused too.
std::optional<std::string> unescapedForumName(std::string_view escaped);

} // namespace ZQCLinkText
