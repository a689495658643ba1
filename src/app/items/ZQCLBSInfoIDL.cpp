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
    if (isHide && base::boolValue(*isHide))
        return "隐身";
    std::string time = convertLBSDateIntervalToStringWith(updateTimestamp);
    if (!distance || distance->empty() || time.empty())
        return {};
    return base::format("%@  %@", *distance, time);
}
