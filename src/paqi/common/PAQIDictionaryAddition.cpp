/*
 * Reads texts and integers out of loosely typed values, so a caller need not care whether an
 * answer carries a number as a number or as text. The dictionary overloads look the entry up and
 * hand it to textOf or integerOf; the shared-pointer ones treat a null dictionary like an absent
 * entry.
 */
#include "paqi/common/PAQIDictionaryAddition.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"

#include <cmath>

namespace PAQIDictionaryAddition {

std::optional<std::string> textOf(const base::Value& value) {
    if (value.isNothing() || value.isNull())
        return std::nullopt;
    if (const auto* text = value.string()) {
        if (base::lowercase(*text) == "(null)")
            return std::nullopt;
        return *text;
    }
    if (value.isBool())
        return value.boolValue() ? "1" : "0";
    if (value.isInt())
        return std::to_string(value.int64Value());
    if (value.isDouble()) {
        // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. integerOf cuts instead, so
        // 2.7 is "3" as text but 2 as an integer.
        double rounded = std::nearbyint(value.doubleValue());
        // Infinity and NaN have no int64_t form, so they must leave before the cast below.
        if (!std::isfinite(rounded))
            return value.description();
        return std::to_string(static_cast<int64_t>(rounded));
    }
    return value.description();
}

std::optional<std::string> stringForKey(const base::Dictionary& dictionary, std::string_view key) {
    const auto* value = dictionary.find(key);
    return value ? textOf(*value) : std::nullopt;
}

std::optional<std::string> stringForKey(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key) {
    return dictionary ? stringForKey(*dictionary, key) : std::nullopt;
}

std::optional<int64_t> integerOf(const base::Value& value) {
    if (const auto* text = value.string())
        return base::longLongValue(*text);
    if (value.isNumber())
        return value.int64Value();
    return std::nullopt;
}

int64_t integerForKey(const base::Dictionary& dictionary, std::string_view key, int64_t fallback) {
    const auto* value = dictionary.find(key);
    if (!value)
        return fallback;
    // The fallback also covers an entry that is present but neither text nor number.
    return integerOf(*value).value_or(fallback);
}

int64_t integerForKey(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key, int64_t fallback) {
    return dictionary ? integerForKey(*dictionary, key, fallback) : fallback;
}

bool isNonEmptyText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace PAQIDictionaryAddition
