/*
 * Pins the texts and whole-second values that NSStringUtils gives for moments relative to a
 * virtual now. Each table test lists moments built by the local-time helper, sets the fixture's
 * clock for the row and compares the text with the row's expectation. The clock has to be set
 * before the call, because the functions receive just the moment and take the present from the
 * clock. Expected hours and dates hold for the test time zone.
 */
#include "app/utils/NSStringUtils.h"

#include "support/TestEnvironment.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A local time (Asia/Shanghai in tests) as seconds since 1970.
int64_t at(int year, int month, int day, int hour, int minute, int second = 0) {
    return static_cast<int64_t>(zqtest::localDate(year, month, day, hour, minute, second).unixSeconds());
}

class NSStringUtilsTimeTest : public testing::Test {
protected:
    void setNow(int64_t unixSeconds) {
        // The clock is set in absolute seconds, so Unix seconds pass through base::Date first.
        time_.clock().setAbsoluteTime(base::Date::fromUnixSeconds(static_cast<double>(unixSeconds)).absoluteSeconds());
    }

    zqtest::VirtualTime time_;
};

// Each row carries its own now, since the length of the "today" window depends on the hour at
// which the text is read.
struct Case {
    const char* name;
    int64_t now;
    int64_t time;
    const char* expected;
};

TEST_F(NSStringUtilsTimeTest, NowIsWholeUnixSeconds) {
    setNow(at(2025, 3, 15, 10, 30));
    // The clock now stands at 10:30:00.75. Both calls must drop the fraction; rounding would give
    // 10:30:01.
    time_.advance(0.75);
    EXPECT_EQ(NSStringUtils::nowTime(), at(2025, 3, 15, 10, 30));
    EXPECT_EQ(NSStringUtils::getDraftTimeStamp(), at(2025, 3, 15, 10, 30));
}

// Under an hour the text counts whole minutes, with 1 as the least: 3599 / 60 gives 59. Beyond
// that, at 10:30 the window is 10 hours and reaches back to 00:30, so 0:31 shows a time and 0:29 a
// date.
TEST_F(NSStringUtilsTimeTest, ListTimes) {
    const int64_t now = at(2025, 3, 15, 10, 30);
    // At 00:30 the hour is 0 and the window has no length, so 23:30 the evening before already
    // shows its date.
    const int64_t halfPastMidnight = at(2025, 3, 15, 0, 30);
    const Case kCases[] = {
        {"just now", now, now, "1分钟前"},
        {"in the future counts as now", now, now + 100, "1分钟前"},
        {"59 seconds", now, now - 59, "1分钟前"},
        {"59 minutes", now, now - 3599, "59分钟前"},
        {"an hour ago today", now, now - 3600, "9:30"},
        {"minute padded, hour not", now, at(2025, 3, 15, 8, 5), "8:05"},
        {"inside the whole-hour window", now, at(2025, 3, 15, 0, 31), "0:31"},
        // The window is H hours, so today's first half hour already falls out.
        {"outside the whole-hour window", now, at(2025, 3, 15, 0, 29), "03-15"},
        {"yesterday", now, at(2025, 3, 14, 23, 0), "03-14"},
        {"an hour ago at 00:30", halfPastMidnight, halfPastMidnight - 3600, "03-14"},
        {"another year", now, at(2024, 12, 31, 12, 0), "2024-12-31"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(NSStringUtils::convertDateTime(c.time), c.expected);
        EXPECT_EQ(NSStringUtils::convertDateTimeIsFrs(c.time, false), c.expected);
    }
    setNow(now);
    // With true the full date and time appear even for a moment 60 seconds old, which reads "1分钟前"
    // with false.
    EXPECT_EQ(NSStringUtils::convertDateTimeIsFrs(now - 60, true), "2025-03-15 10:29");
}

TEST_F(NSStringUtilsTimeTest, PostTimesUseTheWeekBasedYear) {
    // Thursday 2 January 2025. Monday 30 December 2024 lies in the first week
    // of 2025, so its week-based year is this year's.
    const int64_t now = at(2025, 1, 2, 10, 0);
    // Friday 27 December 2024 lies in the last week of 2024, so its row shows the bare year, while
    // 30 December still gets month and day.
    const Case kCases[] = {
        {"minutes", now, now - 120, "2分钟前"},
        {"earlier today", now, at(2025, 1, 2, 8, 5), "8:05"},
        {"last calendar year, this week-based year", now, at(2024, 12, 30, 12, 0), "12月30日"},
        {"last week-based year", now, at(2024, 12, 27, 12, 0), "2024年"},
        {"this year", now, at(2025, 1, 1, 8, 0), "01月01日"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(NSStringUtils::convertDateTimeIsPB(c.time, false), c.expected);
    }
    setNow(now);
    // The list form reads the calendar year for the same moment.
    EXPECT_EQ(NSStringUtils::convertDateTime(at(2024, 12, 30, 12, 0)), "2024-12-30");
    // The full form must print the calendar year; a week-based year would turn this date into
    // 2025-12-30.
    EXPECT_EQ(NSStringUtils::convertDateTimeIsPB(at(2024, 12, 30, 12, 0), true), "2024-12-30 12:00");
}

// Here the day is checked as well as the distance. At 8:30, 0:10 is 8 h 20 min back and shows as
// today, while 23:50 is 8 h 40 min back and gets the "昨天" prefix.
TEST_F(NSStringUtilsTimeTest, ChatTimes) {
    const int64_t eightOClock = at(2025, 3, 15, 8, 0);
    // Thirty hours before 02:00 is 20:00 two calendar days earlier, so the row needs a date
    // although little more than a day has passed.
    const int64_t twoOClock = at(2025, 3, 15, 2, 0);
    const int64_t halfPastEight = at(2025, 3, 15, 8, 30);
    const Case kCases[] = {
        {"earlier today", halfPastEight, at(2025, 3, 15, 7, 5), "7:05"},
        {"today's first minutes", halfPastEight, at(2025, 3, 15, 0, 10), "0:10"},
        {"late yesterday inside today's window", halfPastEight, at(2025, 3, 14, 23, 50), "昨天23:50"},
        {"10 hours ago at 08:00", eightOClock, eightOClock - 10 * 3600, "昨天22:00"},
        {"30 hours ago at 02:00", twoOClock, twoOClock - 30 * 3600, "03-13 20:00"},
        {"another year", eightOClock, at(2024, 12, 31, 23, 0), "24-12-31 23:00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(NSStringUtils::chatTimestamp(c.time), c.expected);
    }
}

// Below a minute this form counts seconds, starting from 0. At 8:30 the today window is 9 hours
// and ends at 23:30 the evening before: 23:45 falls inside it, 23:00 outside. Yesterday's 0:05 is
// 32 h 25 min back and 23:00 the day before that is 33 h 30 min back, where the date takes over.
TEST_F(NSStringUtilsTimeTest, MessageTimes) {
    const int64_t now = at(2025, 3, 15, 8, 30);
    const Case kCases[] = {
        {"now", now, now, "0 秒前"},
        {"59 seconds", now, now - 59, "59 秒前"},
        {"one minute", now, now - 60, "1 分钟前"},
        {"59 minutes", now, now - 3599, "59 分钟前"},
        {"today", now, at(2025, 3, 15, 1, 0), "今天1:00"},
        // The window is H + 1 hours and never checks the day.
        {"late yesterday reads as today", now, at(2025, 3, 14, 23, 45), "今天23:45"},
        {"yesterday", now, at(2025, 3, 14, 23, 0), "昨天23:00"},
        {"yesterday's first minutes", now, at(2025, 3, 14, 0, 5), "昨天0:05"},
        {"two days ago", now, at(2025, 3, 13, 23, 0), "03-13 23:00"},
        {"another year", now, at(2024, 6, 1, 12, 0), "24-06-01 12:00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(NSStringUtils::timestamp(c.time), c.expected);
    }
}

} // namespace
