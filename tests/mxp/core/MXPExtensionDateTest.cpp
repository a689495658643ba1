#include "mxp/core/MXPExtensionDate.h"

#include "mxp/core/MXPExtensionDateFormatter.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "support/TestEnvironment.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>

using base::Date;
using zqtest::localDate;

namespace {

class MXPExtensionDateTest : public testing::Test {
protected:
    // Sunday 2025-06-15 15:20 local time.
    zqtest::VirtualTime time_{localDate(2025, 6, 15, 15, 20).absoluteSeconds()};

    void setNow(Date date) { time_.clock().setAbsoluteTime(date.absoluteSeconds()); }
    Date now() const { return base::Clock::current().now(); }
};

TEST_F(MXPExtensionDateTest, NowAndFixedLengthSteps) {
    EXPECT_DOUBLE_EQ(MXPExtension::timeIntervalSince1970(), now().unixSeconds());
    EXPECT_EQ(MXPExtension::dateTomorrow(), now().addingSeconds(86400));
    EXPECT_EQ(MXPExtension::dateDayAfterTomorrow(), now().addingSeconds(2 * 86400));
    EXPECT_EQ(MXPExtension::dateYesterday(), now().addingSeconds(-86400));
    EXPECT_EQ(MXPExtension::dateWithHoursBeforeNow(3), now().addingSeconds(-3 * 3600));
    EXPECT_EQ(MXPExtension::dateWithMinutesFromNow(5), now().addingSeconds(300));
    EXPECT_EQ(MXPExtension::dateBySubtractingDays(now(), 2), MXPExtension::dateByAddingDays(now(), -2));
    EXPECT_EQ(MXPExtension::dateBySubtractingHours(now(), 1), now().addingSeconds(-3600));
    EXPECT_EQ(MXPExtension::dateByAddingMinutes(now(), -1), now().addingSeconds(-60));
}

TEST_F(MXPExtensionDateTest, WholeUnitsBetweenDatesCutTowardZero) {
    Date a = now();
    Date b = a.addingSeconds(90);
    EXPECT_EQ(MXPExtension::minutesAfterDate(b, a), 1);
    EXPECT_EQ(MXPExtension::minutesBeforeDate(b, a), -1);
    EXPECT_EQ(MXPExtension::minutesAfterDate(a, b), -1);
    EXPECT_EQ(MXPExtension::hoursAfterDate(a.addingSeconds(7199), a), 1);
    EXPECT_EQ(MXPExtension::daysBeforeDate(a, a.addingSeconds(3 * 86400 - 1)), 2);
    EXPECT_EQ(MXPExtension::daysAfterDate(a, a.addingSeconds(86399)), 0);

    EXPECT_TRUE(MXPExtension::isEarlierThanDate(a, a));
    EXPECT_TRUE(MXPExtension::isLaterThanDate(a, a));
    EXPECT_TRUE(MXPExtension::isEarlierThanDate(a, b));
    EXPECT_FALSE(MXPExtension::isLaterThanDate(a, b));
}

TEST_F(MXPExtensionDateTest, DayQuestionsFollowTheLocalCalendar) {
    setNow(localDate(2025, 6, 15, 0, 30));
    struct Case {
        const char* name;
        Date date;
        bool today, tomorrow, dayAfterTomorrow, yesterday;
    };
    const Case kCases[] = {
        {"start of today", localDate(2025, 6, 15), true, false, false, false},
        {"late yesterday", localDate(2025, 6, 14, 23, 59), false, false, false, true},
        {"end of tomorrow", localDate(2025, 6, 16, 23, 59), false, true, false, false},
        {"day after tomorrow", localDate(2025, 6, 17, 8), false, false, true, false},
        {"same day last year", localDate(2024, 6, 15, 0, 30), false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MXPExtension::isToday(c.date), c.today);
        EXPECT_EQ(MXPExtension::isTomorrow(c.date), c.tomorrow);
        EXPECT_EQ(MXPExtension::isDayAfterTomorrow(c.date), c.dayAfterTomorrow);
        EXPECT_EQ(MXPExtension::isYesterday(c.date), c.yesterday);
    }
    EXPECT_EQ(MXPExtension::dateAtStartOfDay(localDate(2025, 6, 15, 13, 14, 15.5)), localDate(2025, 6, 15));
}

TEST_F(MXPExtensionDateTest, WeeksNeedTheSameNumberAndLessThanAWeekApart) {
    Date date = localDate(2025, 6, 18, 12);
    Date yearBefore = MXPExtension::dateBySubtractingDays(date, 364);
    ASSERT_EQ(MXPExtension::week(date), MXPExtension::week(yearBefore));
    EXPECT_FALSE(MXPExtension::isSameWeekAsDate(date, yearBefore));
    EXPECT_TRUE(MXPExtension::isSameWeekAsDate(date, date.addingSeconds(3600)));
    EXPECT_FALSE(MXPExtension::isSameWeekAsDate(date, date.addingSeconds(7 * 86400)));

    EXPECT_TRUE(MXPExtension::isThisWeek(now()));
    EXPECT_TRUE(MXPExtension::isNextWeek(now().addingSeconds(7 * 86400)));
    EXPECT_TRUE(MXPExtension::isLastWeek(now().addingSeconds(-7 * 86400)));
    EXPECT_FALSE(MXPExtension::isNextWeek(now()));
}

TEST_F(MXPExtensionDateTest, YearQuestions) {
    EXPECT_TRUE(MXPExtension::isThisYear(localDate(2025, 1, 1)));
    EXPECT_FALSE(MXPExtension::isThisYear(localDate(2024, 12, 31, 23, 59)));
    EXPECT_TRUE(MXPExtension::isNextYear(localDate(2026, 12, 31)));
    EXPECT_TRUE(MXPExtension::isLastYear(localDate(2024, 1, 1)));
    EXPECT_FALSE(MXPExtension::isLastYear(localDate(2023, 12, 31)));
    EXPECT_TRUE(MXPExtension::isSameYearAsDate(localDate(2020, 1, 1), localDate(2020, 12, 31, 23)));
}

TEST_F(MXPExtensionDateTest, CalendarComponents) {
    // Tuesday 2025-06-10, the second Tuesday of June.
    Date date = localDate(2025, 6, 10, 9, 5, 7);
    EXPECT_EQ(MXPExtension::year(date), 2025);
    EXPECT_EQ(MXPExtension::month(date), 6);
    EXPECT_EQ(MXPExtension::day(date), 10);
    EXPECT_EQ(MXPExtension::hour(date), 9);
    EXPECT_EQ(MXPExtension::minute(date), 5);
    EXPECT_EQ(MXPExtension::seconds(date), 7);
    EXPECT_EQ(MXPExtension::weekday(date), 3);
    EXPECT_EQ(MXPExtension::nthWeekday(date), 2);

    auto offset = MXPExtension::componentsWithOffsetFromDate(localDate(2025, 8, 20, 10, 30, 15), localDate(2024, 6, 15, 8));
    EXPECT_EQ(offset.year, 1);
    EXPECT_EQ(offset.month, 2);
    EXPECT_EQ(offset.day, 5);
    EXPECT_EQ(offset.hour, 2);
    EXPECT_EQ(offset.minute, 30);
    EXPECT_EQ(offset.second, 15);
}

TEST_F(MXPExtensionDateTest, NearestHourIsHalfAnHourAhead) {
    struct Case {
        int hour, minute;
        int expected;
    };
    const Case kCases[] = {{15, 20, 15}, {15, 30, 16}, {23, 45, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        setNow(localDate(2025, 6, 15, c.hour, c.minute));
        EXPECT_EQ(MXPExtension::nearestHour(), c.expected);
    }
}

TEST_F(MXPExtensionDateTest, StringWithDateFormatCutsToWholeSeconds) {
    EXPECT_EQ(MXPExtension::stringWithDateFormat(localDate(2025, 6, 15, 8, 1, 12.9), "yyyy-MM-dd HH:mm:ss"),
              "2025-06-15 08:01:12");
    EXPECT_EQ(MXPExtension::stringWithDateFormat(Date::fromUnixSeconds(-86400.5), "yyyy-MM-dd HH:mm:ss"),
              "1970-01-01 08:00:00");
}

TEST(MXPExtensionDateFormatter, OneFormatterPerKey) {
    auto first = MXPExtension::dateFormatterWithFormat("MM-dd");
    EXPECT_EQ(MXPExtension::dateFormatterWithFormat("MM-dd"), first);
    EXPECT_NE(MXPExtension::dateFormatterWithFormat("yyyy-MM-dd"), first);
    EXPECT_EQ(first->pattern(), "MM-dd");
    // Format keys are the format in angle brackets.
    EXPECT_EQ(MXPExtension::dateFormatterWithKey("<MM-dd>", nullptr), first);

    int setups = 0;
    auto setup = [&] {
        ++setups;
        return std::make_shared<const base::DateFormatter>("HH:mm");
    };
    auto made = MXPExtension::dateFormatterWithKey(std::nullopt, setup);
    EXPECT_EQ(MXPExtension::dateFormatterWithKey("defaultFormatter", setup), made);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(made->pattern(), "HH:mm");

    // A set-up step may itself ask for a formatter.
    auto nested =
        MXPExtension::dateFormatterWithKey("nested", [] { return MXPExtension::dateFormatterWithFormat("yyyy"); });
    EXPECT_EQ(nested, MXPExtension::dateFormatterWithFormat("yyyy"));
}

} // namespace
