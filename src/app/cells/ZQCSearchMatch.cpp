/*
 * Finds a search text in a name regardless of case and colours the match. rangeInName() compares
 * lower-cased stretches but answers in UTF-16 units of the unchanged name, which highlightedName()
 * uses to lay the link colour over the bold text.
 */
#include "app/cells/ZQCSearchMatch.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/text/Font.h"

#include <vector>

namespace ZQCSearchMatch {

std::optional<base::Utf16Range> rangeInName(std::string_view name, std::string_view search) {
    const auto wanted = base::lowercase(search);
    if (wanted.empty())
        return std::nullopt;
    // Byte offsets of the code point starts, and their UTF-16 offsets.
    std::vector<size_t> starts;
    for (size_t offset = 0; offset < name.size();) {
        starts.push_back(offset);
        base::decodeUtf8(name, offset);
    }
    // The end of the name closes the last stretch: three code points give four boundaries, and an
    // empty name gives one and so no stretch.
    starts.push_back(name.size());
    for (size_t first = 0; first + 1 < starts.size(); ++first) {
        for (size_t last = first + 1; last < starts.size(); ++last) {
            auto folded = base::lowercase(name.substr(starts[first], starts[last] - starts[first]));
            if (folded == wanted) {
                // Searching "ab" in "éAb" matches bytes 2 to 4, because "é" takes two bytes; in
                // UTF-16 that is location 1, length 2.
                size_t location = base::utf8OffsetToUtf16(name, starts[first]);
                return base::Utf16Range{location, base::utf8OffsetToUtf16(name, starts[last]) - location};
            }
            // A longer stretch only lower-cases to more bytes.
            if (folded.size() > wanted.size())
                break;
        }
    }
    return std::nullopt;
}

ui::AttributedString highlightedName(std::string_view name, std::string_view search) {
    ui::TextAttributes plain;
    plain.font = ui::Font::boldSystemFont(16);
    plain.foregroundColor = ZQCResColor::contColorForKey("B");
    ui::AttributedString text(name, plain);
    if (auto range = rangeInName(name, search)) {
        ui::TextAttributes match;
        match.foregroundColor = ZQCResColor::linkTipColorForKey("A");
        text.addAttributes(match, *range);
    }
    return text;
}

} // namespace ZQCSearchMatch
