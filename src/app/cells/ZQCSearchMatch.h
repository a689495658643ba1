#pragma once

#include "platform/base/Utf16.h"
#include "platform/ui/text/AttributedString.h"

#include <optional>
#include <string_view>

// The part of a person's name that a search text matches, as the pickers
// colour it. The range is found in the name as it stands (lower-casing is
// only the comparison), so it never lands beside the characters it names
// when lower-casing changes a length, and it never splits a character.
namespace ZQCSearchMatch {

// The first stretch of whole code points of `name` whose lower-cased form
// equals the lower-cased `search`; nothing for an empty search or no match.
std::optional<base::Utf16Range> rangeInName(std::string_view name, std::string_view search);

// The name in content colour "B" and bold 16, its first match in link/tip
// colour "A".
ui::AttributedString highlightedName(std::string_view name, std::string_view search);

} // namespace ZQCSearchMatch
