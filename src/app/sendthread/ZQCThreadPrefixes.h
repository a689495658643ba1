#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A forum's thread prefixes as the choices a person picks from, and the
// endless wheel that shows them.
namespace ZQCThreadPrefixes {

inline constexpr const char* kNoPrefix = "（无前缀）";
// The wheel's rows; entries repeat along them.
inline constexpr int64_t kWheelRows = 16384;
inline constexpr double kRowHeight = 35;

// The choices: in template mode (mode true, type not empty) the text once per
// word of the type with each "#type#" replaced by the word (neighbouring
// spaces give an empty word); otherwise the text when not empty. "（无前缀）"
// always comes last.
std::vector<std::string> prefixList(bool templateMode, const std::optional<std::string>& type,
                                    const std::optional<std::string>& text);

// Whether the list offers a prefix at all (more than "（无前缀）").
inline bool offersPrefixes(const std::vector<std::string>& list) {
    return list.size() > 1;
}

// The row the wheel opens on for `index` among `count` entries: near the
// middle of the rows, with row mod count = index, for any count.
int64_t wheelStartRow(size_t count, size_t index);
// The entry a wheel row shows; nothing without entries.
std::optional<size_t> entryOfRow(size_t count, int64_t row);

// The title sent: the chosen prefix right before the typed title, unless
// the choice is "（无前缀）" (the last entry).
std::string joinedTitle(const std::vector<std::string>& list, size_t chosen, std::string_view title);

} // namespace ZQCThreadPrefixes
