#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPExtensionDateFormatter.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace NSStringUtils {

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
// An hour of today's window plus a whole day: the reach of "yesterday".
constexpr int64_t kYesterdayWindow = 90000;

base::Date dateOf(int64_t time) {
    return base::Date::fromUnixSeconds(static_cast<double>(time));
}

// What the time texts are worked out from: the age in whole seconds (never
// negative) and the calendar fields of now and of the time.
struct Moment {
    int64_t age = 0;
    base::DateComponents now;
    base::DateComponents then;
};

Moment momentOf(int64_t time) {
    auto calendar = base::Calendar::current();
    int64_t now = nowTime();
    return {std::max<int64_t>(0, now - time), calendar->components(dateOf(now)), calendar->components(dateOf(time))};
}

// "8:05", "13:40": the hour never padded, the minute always two digits.
std::string clockText(const base::DateComponents& time) {
    return std::to_string(time.hour) + (time.minute <= 9 ? ":0" : ":") + std::to_string(time.minute);
}

std::string minutesAgo(int64_t age) {
    return std::to_string(age < kMinute ? 1 : age / kMinute) + "分钟前";
}

// The list texts keep their own formatters for the life of the process.
std::string listFormat(std::string_view pattern, int64_t time) {
    auto formatter = MXPExtension::dateFormatterWithKey("NSStringUtils.list." + std::string(pattern), [&] {
        return std::make_shared<const base::DateFormatter>(pattern);
    });
    return formatter->string(dateOf(time));
}

std::string formatNow(std::string_view pattern, int64_t time) {
    return base::DateFormatter::cached(pattern)->string(dateOf(time));
}

// The older chat and message times: with the year only outside this year.
std::string dayAndTime(const Moment& moment, int64_t time) {
    return formatNow(moment.then.year == moment.now.year ? "MM-dd HH:mm" : "yy-MM-dd HH:mm", time);
}

constexpr const char* kFullPattern = "yyyy-MM-dd HH:mm";

} // namespace

int64_t getDraftTimeStamp() {
    return nowTime();
}

int64_t nowTime() {
    return static_cast<int64_t>(base::Clock::current().unixTime());
}

int32_t getYearDays(int32_t month, int32_t year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // The Gregorian rule for every year: the platform calendar follows
        // the Julian one before 1582.
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
        return 0;
    }
}

std::string convertDateTime(int64_t time) {
    auto moment = momentOf(time);
    if (moment.age < kHour)
        return minutesAgo(moment.age);
    // Inside the hours that have passed today (a whole-hour window).
    if (moment.age < moment.now.hour * kHour)
        return clockText(moment.then);
    auto full = listFormat("yyyy-MM-dd", time);
    if (base::integerValue(full) != moment.now.year)
        return full;
    return listFormat("MM-dd", time);
}

std::string convertDateTimeIsFrs(int64_t time, bool isFrs) {
    return isFrs ? listFormat(kFullPattern, time) : convertDateTime(time);
}

std::string convertDateTimeIsPB(int64_t time, bool isPB) {
    if (isPB)
        return listFormat(kFullPattern, time);
    auto moment = momentOf(time);
    if (moment.age < kHour)
        return minutesAgo(moment.age);
    if (moment.age < moment.now.hour * kHour)
        return clockText(moment.then);
    // "YYYY" is the week-based year: in the days around New Year it can
    // differ from the calendar year.
    auto year = listFormat("YYYY年", time);
    if (year != listFormat("YYYY年", nowTime()))
        return year;
    return listFormat("MM月dd日", time);
}

std::string chatTimestamp(int64_t time) {
    auto moment = momentOf(time);
    int64_t today = moment.now.hour * kHour;
    bool sameDay = moment.then.day == moment.now.day;
    if (moment.age < today + kHour && sameDay)
        return clockText(moment.then);
    if (moment.age < today + kYesterdayWindow && !sameDay)
        return "昨天" + clockText(moment.then);
    return dayAndTime(moment, time);
}

std::string timestamp(int64_t time) {
    auto moment = momentOf(time);
    int64_t today = moment.now.hour * kHour;
    if (moment.age < kMinute)
        return std::to_string(moment.age) + " 秒前";
    if (moment.age < kHour)
        return std::to_string(moment.age / kMinute) + " 分钟前";
    // The windows count whole hours and never look at the day: a time late
    // yesterday within them reads as today.
    if (moment.age < today + kHour)
        return "今天" + clockText(moment.then);
    if (moment.age < today + kYesterdayWindow)
        return "昨天" + clockText(moment.then);
    return dayAndTime(moment, time);
}

} // namespace NSStringUtils
