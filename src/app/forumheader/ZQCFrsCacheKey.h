#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The key of a cache entry made of several texts (a forum, a user). Each part
// is written with its length in front ("2:12" "3:345"), so no two lists of
// parts give the same key: forum 12 of user 345 never meets forum 123 of
// user 45, nor a visitor's entry (which has one part fewer) a user's.
namespace ZQCFrsCacheKey {

inline std::string join(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (std::string_view part : parts) {
        key += std::to_string(part.size());
        key += ':';
        key += part;
    }
    return key;
}

} // namespace ZQCFrsCacheKey
