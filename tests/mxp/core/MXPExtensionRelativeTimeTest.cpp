#include "mxp/core/MXPExtensionRelativeTime.h"

#include "platform/base/Clock.h"
#include "support/TestEnvironment.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using base::Date;
using zqtest::localDate;
using base::Value;

namespace {

int64_t unix(Date date) {
    return static_cast<int64_t>(date.unixSeconds());
}

TEST(MXPExtensionRelativeTime, AgeTexts) {
    zqtest::VirtualTime time;
    struct Case {
        const char* name;
        Date now;
        Date given;
        const char* expected;
    };
    const Date afternoon = localDate(2025, 6, 15, 15, 20);
    const Date halfPastMidnight = localDate(2025, 6, 15, 0, 30);
    const Case kCases[] = {
        {"now", afternoon, afternoon, "刚刚"},
        {"in the future", afternoon, afternoon.addingSeconds(100), "刚刚"},
        {"29 s", afternoon, afternoon.addingSeconds(-29), "刚刚"},
        {"30 s", afternoon, afternoon.addingSeconds(-30), "30秒前"},
        {"45 s", afternoon, afternoon.addingSeconds(-45), "30秒前"},
        {"60 s", afternoon, afternoon.addingSeconds(-60), "1分钟前"},
        {"3,599 s", afternoon, afternoon.addingSeconds(-3599), "59分钟前"},
        {"an hour", afternoon, afternoon.addingSeconds(-3600), "14:20"},
        {"minute below ten", afternoon, localDate(2025, 6, 15, 14, 9), "14:09"},
        {"minute ten", afternoon, localDate(2025, 6, 15, 9, 10), "9:10"},
        {"within begun hours", afternoon, localDate(2025, 6, 15, 0, 25), "0:25"},
        {"past the begun hours", afternoon, localDate(2025, 6, 15, 0, 19), "06-15"},
        {"whole hours only", localDate(2025, 6, 15, 10, 45), localDate(2025, 6, 15, 0, 40), "06-15"},
        {"yesterday seen just after midnight", halfPastMidnight, localDate(2025, 6, 14, 22, 30), "06-14"},
        {"last year", afternoon, localDate(2024, 12, 31, 23, 0), "2024-12-31"},
        {"last year seen on new year's night", localDate(2025, 1, 1, 0, 30), localDate(2024, 12, 31, 22, 30), "2024-12-31"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        time.clock().setAbsoluteTime(c.now.absoluteSeconds());
        EXPECT_EQ(MXPExtension::convertDateIntervalToStringWith(unix(c.given)), c.expected);
        EXPECT_EQ(MXPExtension::convertDateIntervalToStringWith(std::to_string(unix(c.given))), c.expected);
    }
}

TEST(MXPExtensionRelativeTime, FarOffTimesDoNotWrapAround) {
    const Date now = localDate(2025, 6, 15, 15, 20);
    zqtest::VirtualTime time(now.absoluteSeconds());
    EXPECT_EQ(MXPExtension::convertDateIntervalToStringWith(INT64_MAX), "刚刚");
    // 2^32 s and 100 s ago: an age kept in 32 bits would read as 100 s.
    std::string text = MXPExtension::convertDateIntervalToStringWith(unix(now) - (int64_t{1} << 32) - 100);
    EXPECT_EQ(text.size(), 10u) << text;
    // Text that is no number reads as 1970.
    EXPECT_EQ(MXPExtension::convertDateIntervalToStringWith("soon"), "1970-01-01");
}

} // namespace
