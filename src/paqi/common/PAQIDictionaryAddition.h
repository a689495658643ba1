#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Tolerant readers of answer dictionaries.
namespace PAQIDictionaryAddition {

// The text form of a value: a text as it is, a number in decimal (a fraction
// rounded to the nearest whole number, halves to even), anything else its
// description; nothing for nothing, the null marker and "(null)" in any case.
std::optional<std::string> textOf(const base::Value& value);
// The entry's text (as textOf).
std::optional<std::string> stringForKey(const base::Dictionary& dictionary, std::string_view key);
std::optional<std::string> stringForKey(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key);
// The entry's integer value: a number cut toward zero, a text by its leading
// decimal integer (0 when it has none); the fallback for an absent entry or
// one that has no integer value.
int64_t integerForKey(const base::Dictionary& dictionary, std::string_view key, int64_t fallback = 0);
int64_t integerForKey(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key, int64_t fallback = 0);
// Whether the value has an integer value at all (a number or a text).
std::optional<int64_t> integerOf(const base::Value& value);
// True for a non-empty text.
bool isNonEmptyText(const std::optional<std::string>& text);
inline bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace PAQIDictionaryAddition
