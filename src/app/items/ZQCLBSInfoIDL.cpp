#include "app/items/ZQCLBSInfoIDL.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kMonth = 30 * kDay;

// A flag sent as text: after blanks and a sign, leading zeros are skipped
// and "Y", "y", "T", "t" or a digit 1 to 9 means true.
bool textIsTrue(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\n\r");
    if (i == std::string_view::npos)
        return false;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

std::string ZQCLBSInfoIDL::convertLBSDateIntervalToStringWith(const std::optional<std::string>& interval) {
    if (!interval)
        return {};
    double elapsed = base::Clock::current().unixTime() - base::doubleValue(*interval);
    auto seconds = static_cast<int64_t>(std::trunc(elapsed));
    if (seconds < 2 * kMinute)
        return "刚刚";
    if (seconds < kHour)
        return base::format("%d分钟前", seconds / kMinute);
    if (seconds < kDay)
        return base::format("%d小时前", seconds / kHour);
    if (seconds < kMonth)
        return base::format("%d天前", seconds / kDay);
    return "1个月前";
}

std::string ZQCLBSInfoIDL::description() const {
    if (isHide && textIsTrue(*isHide))
        return "隐身";
    std::string time = convertLBSDateIntervalToStringWith(updateTimestamp);
    if (!distance || distance->empty() || time.empty())
        return {};
    return base::format("%@  %@", *distance, time);
}
