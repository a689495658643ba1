#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace base {

inline constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks and line breaks in the Unicode sense (the White_Space property:
// space, tab, CR, LF, no-break and ideographic spaces, ...) removed from
// both ends.
std::string trim(std::string_view text);

inline bool hasPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
inline bool hasSuffix(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

// Full Unicode case mapping without locale rules ("ß" uppercases to "SS").
std::string lowercase(std::string_view text);
std::string uppercase(std::string_view text);

// Order of the fully case-folded texts ("Straße" equals "STRASSE"), by code
// point.
std::weak_ordering caseInsensitiveCompare(std::string_view a, std::string_view b);
// Whether the folded `text` holds the folded `part`; an empty part is never
// found, as the platform's search answers.
bool containsCaseInsensitive(std::string_view text, std::string_view part);
// The fully case-folded text in UTF-16, for searching one text for many parts
// (or many texts for one) without folding either again: `text` holds `part`
// as containsCaseInsensitive answers when caseFolded(text) finds
// caseFolded(part) and the part is not empty.
std::u16string caseFolded(std::string_view text);

// The order a person reading `locale` expects ("zh_CN" sorts Chinese by
// pinyin, accented Latin letters sort beside their base letters). An empty
// locale means the process's default locale.
std::weak_ordering localizedCompare(std::string_view a, std::string_view b, std::string_view locale = {});

} // namespace base
