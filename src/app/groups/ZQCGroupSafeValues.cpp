/*
 * Checks ids by their characters and length, never by converting them, so an oversized number
 * cannot overflow on the way. The range checks build on the id check and then compare digit texts.
 */
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/utils/NSStringUtils.h"

namespace ZQCGroupSafeValues {

namespace {

// The largest signed 64-bit number has 19 digits. Length alone still admits 9999999999999999999,
// which fitsInt64 refuses.
constexpr size_t kMaxIdDigits = 19;

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

} // namespace

bool isGroupId(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdDigits)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

namespace {

// Decimal digits no larger than `max`, leading zeros allowed.
bool decimalAtMost(std::string_view text, std::string_view max) {
    if (!isGroupId(text))
        return false;
    // Zeros are skipped for the comparison but still count towards the 19 digits. A text of zeros
    // only is the number 0 and fits.
    size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos)
        return true;
    const std::string_view digits = text.substr(first);
    // With equal lengths, text order is number order: "2147483648" is refused, while "0099"
    // becomes "99" and fits by being shorter.
    return digits.size() < max.size() || (digits.size() == max.size() && digits <= max);
}

} // namespace

bool fitsInt32(std::string_view text) {
    return decimalAtMost(text, "2147483647");
}

bool fitsInt64(std::string_view text) {
    return decimalAtMost(text, "9223372036854775807");
}

std::optional<std::string> groupIdOrNothing(const std::optional<std::string>& text) {
    if (text && isGroupId(*text))
        return text;
    return std::nullopt;
}

std::optional<std::string> portraitURL(const std::optional<std::string>& host, const std::optional<std::string>& key) {
    // Both dot names consist of allowed characters, so the loop below would let them through.
    if (!key || key->empty() || *key == "." || *key == "..")
        return std::nullopt;
    for (char c : *key) {
        if (!isKeyCharacter(c))
            return std::nullopt;
    }
    // No separator is inserted, so the host text has to end with its own.
    return host.value_or("") + *key;
}

long integerOf(const std::optional<std::string>& text) {
    return text ? NSStringUtils::getIntValue(base::Value(*text)) : 0;
}

bool flagOf(const std::optional<std::string>& text) {
    return text && NSStringUtils::textBoolValue(*text);
}

bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace ZQCGroupSafeValues
