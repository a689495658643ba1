/*
 * Checks calendar arithmetic: splitting dates into parts and building them again, day and month
 * bounds, adding, counting and differences. Most expectations are written as local wall-clock
 * text, so dates pass through a formatter set to the zone under test. A fixture supplies a
 * Shanghai calendar, whose local day differs from the UTC day for part of the time, and separate
 * tests use zones with clock changes. The last test replaces the process defaults and looks at
 * what the shared current calendar does.
 */
#include "platform/base/Calendar.h"

#include "platform/base/DateFormatter.h"
#include "support/TestEnvironment.h"
#include "platform/base/ReferenceDates.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

using base::Calendar;
using base::Date;
using base::DateComponents;
using base::DateFormatter;
using base::Locale;
using base::TimeZone;

namespace {

// 2024-03-10 12:00 Shanghai, the second Sunday of March.
const Date kSecondSundayOfMarch = Date::fromUnixSeconds(1710043200);
// The fraction lies close to the next minute, so rounding instead of cutting would turn 12:00:59
// into 12:01:00.
const Date kAlmostAMinuteLater = kSecondSundayOfMarch.addingSeconds(59.9);
using zqtest::kLastSundayOf2024;
using zqtest::kNewYearInShanghai;

// Dereferences the lookup result unchecked, so it may be called only with identifiers that the
// platform knows.
TimeZone zone(const char* identifier) {
    return *TimeZone::named(identifier);
}

// A fixed pattern and the POSIX locale keep the text independent of the user's settings, so it can
// be compared literally. Fractions of a second do not appear in it.
std::string text(Date date, const TimeZone& zone) {
    return DateFormatter("yyyy-MM-dd HH:mm:ss", Locale("en_US_POSIX"), zone).string(date);
}

class ShanghaiCalendar : public testing::Test {
protected:
    std::string local(Date date) const { return text(date, calendar_.timeZone()); }
    // For dates that exist: the result is unwrapped at once. Tests of invalid parts call the
    // calendar directly.
    Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const {
        return calendar_.date(year, month, day, hour, minute, second).value();
    }

    Calendar calendar_{zone("Asia/Shanghai"), Locale("zh_CN")};
};

TEST(Calendar, Components) {
    struct Case {
        const char* name;
        Date date;
        const char* locale;
        // year, month, day, hour, minute, second, weekday, weekday ordinal,
        // week of year, its year, day of year
        int expected[11];
    };
    // Weekday 1 is Sunday. March 10th is day 31 + 29 + 10 = 70 of the leap year and the second
    // Sunday, since (10 - 1) / 7 + 1 = 2. With weeks from Monday it closes week 10, with weeks
    // from Sunday it opens week 11. The locale alone makes that difference, as the moment and the
    // zone are the same.
    const Case kCases[] = {
        {"2nd sunday, monday weeks", kSecondSundayOfMarch, "zh_CN", {2024, 3, 10, 12, 0, 0, 1, 2, 10, 2024, 70}},
        {"2nd sunday, sunday weeks", kSecondSundayOfMarch, "en_US", {2024, 3, 10, 12, 0, 0, 1, 2, 11, 2024, 70}},
        {"new year in shanghai", kNewYearInShanghai, "zh_CN", {2025, 1, 1, 0, 30, 0, 4, 1, 1, 2025, 1}},
        {"last sunday, monday weeks", kLastSundayOf2024, "zh_CN", {2024, 12, 29, 12, 0, 0, 1, 5, 52, 2024, 364}},
        // Sunday weeks: this Sunday opens week 1 of the next year.
        {"last sunday, sunday weeks", kLastSundayOf2024, "en_US", {2024, 12, 29, 12, 0, 0, 1, 5, 1, 2025, 364}},
        {"seconds cut", kAlmostAMinuteLater, "zh_CN", {2024, 3, 10, 12, 0, 59, 1, 2, 10, 2024, 70}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto got = Calendar(zone("Asia/Shanghai"), Locale(c.locale)).components(c.date);
        // Gathering the fields in one vector makes a mismatch print all of them together. The
        // order must follow the expected array.
        std::vector<int> fields{got.year, got.month, got.day, got.hour, got.minute, got.second, got.weekday};
        fields.insert(fields.end(), {got.weekdayOrdinal, got.weekOfYear, got.yearForWeekOfYear, got.dayOfYear});
        EXPECT_EQ(fields, std::vector<int>(std::begin(c.expected), std::end(c.expected)));
    }
}

TEST(Calendar, FirstWeekdayFollowsTheLocale) {
    // Counting starts with Sunday as 1, so 2 means Monday.
    EXPECT_EQ(Calendar(TimeZone::utc(), Locale("en_US")).firstWeekday(), 1);
    EXPECT_EQ(Calendar(TimeZone::utc(), Locale("zh_CN")).firstWeekday(), 2);
}

TEST_F(ShanghaiCalendar, DateFromComponents) {
    // 16:30 in Shanghai is 08:30 UTC, which ties the local parts to an absolute moment instead of
    // to the formatter.
    EXPECT_EQ(at(2015, 6, 1, 16, 30), Date::fromUnixSeconds(1433147400));
    EXPECT_EQ(local(at(2024, 2, 29, 23, 59, 59)), "2024-02-29 23:59:59");

    struct Case {
        const char* name;
        int year, month, day, hour, minute, second;
    };
    // Parts out of range must give no date. Rolling them over, such as February 30th into March
    // 1st, would hide wrong input.
    const Case kInvalid[] = {
        {"february 29th of a common year", 2023, 2, 29, 0, 0, 0},
        {"february 30th", 2024, 2, 30, 0, 0, 0},
        {"month 13", 2024, 13, 1, 0, 0, 0},
        {"month 0", 2024, 0, 1, 0, 0, 0},
        {"day 0", 2024, 1, 0, 0, 0, 0},
        {"hour 24", 2024, 1, 1, 24, 0, 0},
        {"minute 60", 2024, 1, 1, 0, 60, 0},
        {"second 60", 2024, 1, 1, 0, 0, 60},
        {"negative second", 2024, 1, 1, 0, 0, -1},
        {"year 0", 0, 1, 1, 0, 0, 0},
    };
    for (const auto& c : kInvalid) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(calendar_.date(c.year, c.month, c.day, c.hour, c.minute, c.second));
    }
}

TEST_F(ShanghaiCalendar, DaysInMonth) {
    struct Case {
        int year, month;
        std::optional<int> days;
    };
    // 2000 is a leap year because it divides by 400, while 1900 divides by 100 but not by 400. A
    // month outside 1 to 12 gives no value rather than a zero.
    const Case kCases[] = {
        {2024, 2, 29},
        {2023, 2, 28},
        {2000, 2, 29},
        {1900, 2, 28},
        {2024, 4, 30},
        {2024, 12, 31},
        {2024, 13, std::nullopt},
        {2024, 0, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(calendar_.daysInMonth(c.year, c.month), c.days);
    }
    EXPECT_EQ(calendar_.daysInMonth(at(2024, 2, 10)), 29);
    // Still January 31st in UTC.
    EXPECT_EQ(calendar_.daysInMonth(Date::fromUnixSeconds(1738339200)), 28); // 2025-02-01 00:00 Shanghai
}

TEST_F(ShanghaiCalendar, StartAndEndOfDayAndMonth) {
    struct Case {
        const char* name;
        Date date;
        const char* startOfDay;
        const char* endOfDay;
        const char* startOfMonth;
        const char* endOfMonth;
    };
    // The second row is 00:30 on January 1st in Shanghai but still December 31st in UTC, so bounds
    // worked out in UTC would name the wrong day, month and year. The third row starts on the end
    // of its day and month and must stay there.
    const Case kCases[] = {
        {"leap february", at(2024, 2, 15, 13, 45, 10), "2024-02-15 00:00:00", "2024-02-15 23:59:59",
         "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
        {"just after local midnight", kNewYearInShanghai, "2025-01-01 00:00:00", "2025-01-01 23:59:59",
         "2025-01-01 00:00:00", "2025-01-31 23:59:59"},
        {"last second of a month", at(2024, 4, 30, 23, 59, 59), "2024-04-30 00:00:00", "2024-04-30 23:59:59",
         "2024-04-01 00:00:00", "2024-04-30 23:59:59"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(local(calendar_.startOfDay(c.date)), c.startOfDay);
        EXPECT_EQ(local(calendar_.endOfDay(c.date)), c.endOfDay);
        EXPECT_EQ(local(calendar_.startOfMonth(c.date)), c.startOfMonth);
        EXPECT_EQ(local(calendar_.endOfMonth(c.date)), c.endOfMonth);
    }
}

TEST_F(ShanghaiCalendar, AddingFollowsTheCalendar) {
    struct Case {
        const char* name;
        Date from;
        int days;
        int months;
        const char* expected;
    };
    const Case kCases[] = {
        {"into a leap day", at(2024, 2, 28, 9), 1, 0, "2024-02-29 09:00:00"},
        {"over a leap day", at(2024, 2, 28, 9), 2, 0, "2024-03-01 09:00:00"},
        {"back over a year end", at(2025, 1, 1, 9), -1, 0, "2024-12-31 09:00:00"},
        {"month end clamps in a leap year", at(2024, 1, 31, 9), 0, 1, "2024-02-29 09:00:00"},
        {"month end clamps in a common year", at(2023, 1, 31, 9), 0, 1, "2023-02-28 09:00:00"},
        {"back a month clamps", at(2024, 3, 31, 9), 0, -1, "2024-02-29 09:00:00"},
        {"twelve months", at(2024, 2, 29, 9), 0, 12, "2025-02-28 09:00:00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each row moves by days or by months and passes zero for the other, so the order of the
        // two calls does not affect the result. It also checks that adding zero changes nothing.
        Date moved = calendar_.addingMonths(calendar_.addingDays(c.from, c.days), c.months);
        EXPECT_EQ(local(moved), c.expected);
    }
}

TEST(Calendar, DaylightSavingChangesKeepTheWallClock) {
    // The day of the change has 23 hours. A local time inside the gap becomes the first moment
    // after it: 02:30 gives 03:00, not 03:30.
    auto newYork = zone("America/New_York");
    Calendar calendar(newYork, Locale("en_US"));
    // Clocks sprang forward on 2024-03-10.
    Date noon = *calendar.date(2024, 3, 9, 12);
    // Adding a day keeps noon although 23 hours pass. The next line adds 24 real hours and lands
    // on 13:00.
    EXPECT_EQ(text(calendar.addingDays(noon, 1), newYork), "2024-03-10 12:00:00");
    EXPECT_EQ(text(noon.addingSeconds(86400), newYork), "2024-03-10 13:00:00");
    EXPECT_EQ(calendar.daysBetween(*calendar.date(2024, 3, 9, 0, 30), *calendar.date(2024, 3, 11, 23, 30)), 2);
    // A local time the change skipped moves forward.
    EXPECT_EQ(text(*calendar.date(2024, 3, 10, 2, 30), newYork), "2024-03-10 03:00:00");

    // In São Paulo clocks sprang forward at midnight on 2018-11-04: the day
    // began at 01:00.
    auto saoPaulo = zone("America/Sao_Paulo");
    Calendar brazil(saoPaulo, Locale("pt_BR"));
    EXPECT_EQ(text(brazil.startOfDay(*brazil.date(2018, 11, 4, 12)), saoPaulo), "2018-11-04 01:00:00");
}

TEST_F(ShanghaiCalendar, SameDayAndDaysBetweenCountCalendarDays) {
    struct Case {
        const char* name;
        Date from;
        Date to;
        int days;
    };
    // What counts is the number of local midnights crossed, not the time elapsed: two minutes can
    // make one day, and almost 24 hours can make none. Going backwards gives a negative count.
    const Case kCases[] = {
        {"same moment", at(2024, 5, 1, 8), at(2024, 5, 1, 8), 0},
        {"morning to night", at(2024, 5, 1, 0, 0, 1), at(2024, 5, 1, 23, 59, 59), 0},
        {"two minutes over midnight", at(2024, 5, 1, 23, 59), at(2024, 5, 2, 0, 1), 1},
        {"backwards", at(2024, 5, 2, 0, 1), at(2024, 5, 1, 23, 59), -1},
        {"over a leap day", at(2024, 2, 28, 23), at(2024, 3, 1, 1), 2},
        {"a whole year", at(2024, 1, 1), at(2025, 1, 1), 366},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calendar_.daysBetween(c.from, c.to), c.days);
        // Ties the two methods together: a count of zero must mean the same day, and any other
        // count must not.
        EXPECT_EQ(calendar_.isSameDay(c.from, c.to), c.days == 0);
    }
    // The same two moments share one day in UTC (15:59 and 16:01).
    Calendar utc(TimeZone::utc(), Locale("zh_CN"));
    EXPECT_TRUE(utc.isSameDay(at(2024, 5, 1, 23, 59), at(2024, 5, 2, 0, 1)));
}

TEST_F(ShanghaiCalendar, DifferenceCountsLargestUnitsFirst) {
    auto forward = calendar_.difference(at(2024, 1, 31, 10), at(2025, 3, 1, 9, 59, 58));
    // One year reaches 2025-01-31 10:00, one month the clamped 02-28 10:00.
    EXPECT_EQ(forward.year, 1);
    EXPECT_EQ(forward.month, 1);
    // From 02-28 10:00 a full day would reach 03-01 10:00, two seconds past the end. So no day is
    // counted, and 23:59:58 remains.
    EXPECT_EQ(forward.day, 0);
    EXPECT_EQ(forward.hour, 23);
    EXPECT_EQ(forward.minute, 59);
    EXPECT_EQ(forward.second, 58);

    auto backward = calendar_.difference(at(2024, 5, 3, 12), at(2024, 5, 1, 11, 30));
    // The parts carry the sign of the direction: two days back from 05-03 12:00 is 05-01 12:00,
    // and thirty more minutes back is 11:30.
    EXPECT_EQ(backward.day, -2);
    EXPECT_EQ(backward.hour, 0);
    EXPECT_EQ(backward.minute, -30);
}

TEST(Calendar, CurrentFollowsTheDefaults) {
    auto shanghai = Calendar::current();
    EXPECT_EQ(shanghai->timeZone().identifier(), zqtest::TestEnvironment::kTimeZone);
    // While the defaults stay the same, repeated calls must return an equal calendar pointer, not
    // a new object each time.
    EXPECT_EQ(Calendar::current(), shanghai);

    // Has to be a named variable, so that the replaced defaults last until the test ends. The
    // current calendar must then follow them instead of returning the one obtained above.
    zqtest::ScopedDefaults defaults(TimeZone::utc(), Locale("en_US"));
    auto utc = Calendar::current();
    EXPECT_EQ(utc->timeZone(), TimeZone::utc());
    EXPECT_EQ(utc->firstWeekday(), 1);
    // 00:30 on January 1st in Shanghai is 16:30 on December 31st in UTC, hence the earlier year.
    EXPECT_EQ(utc->components(kNewYearInShanghai).year, 2024);
}

} // namespace
