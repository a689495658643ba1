/*
 * Turns a start time in Unix seconds into Chinese text: the text overload checks and converts its
 * input, then hands the number to the other, which formats it in the default time zone.
 */
#include "app/groups/ZQCGroupActivityTexts.h"

#include "platform/base/DateFormatter.h"

#include <charconv>

namespace ZQCGroupActivityTexts {

std::string startTimeText(double seconds) {
    const auto formatter =
        base::DateFormatter::cached("yyyy-MM-dd EEE a hh:mm", base::Locale("zh_CN"), base::TimeZone::defaultZone());
    return formatter->string(base::Date::fromUnixSeconds(seconds));
}

std::optional<std::string> startTimeText(const std::optional<std::string>& seconds) {
    if (!seconds || seconds->empty())
        return std::nullopt;
    long long value = 0;
    const char* end = seconds->data() + seconds->size();
    auto [at, error] = std::from_chars(seconds->data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" ends early and gives
    // nothing, as does a number too big for long long.
    if (error != std::errc() || at != end)
        return std::nullopt;
    return startTimeText(static_cast<double>(value));
}

} // namespace ZQCGroupActivityTexts
