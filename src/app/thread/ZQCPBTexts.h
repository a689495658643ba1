#pragma once

#include <optional>
#include <string>

// How the thread page compares the ids and texts of its records: an absent
// text equals nothing, not even another absent one.
namespace ZQCPBTexts {

inline bool same(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a == *b;
}

inline bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace ZQCPBTexts
