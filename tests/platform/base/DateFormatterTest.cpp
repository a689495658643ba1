/*
 * Pins down how date patterns are written and read: locale and zone effects, strict against
 * lenient parsing, unusable patterns, and the shared formatter cache. The tables use fixed
 * instants and name their zone and locale, so they do not depend on the defaults. Tests that leave
 * these out rely on the test defaults, Shanghai and zh_CN. The last test uses one cached pattern
 * from several threads and compares the texts with those of a private formatter.
 */
#include "platform/base/DateFormatter.h"

#include "support/TestEnvironment.h"
#include "platform/base/ReferenceDates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using base::Date;
using base::DateFormatter;
using base::Locale;
using base::TimeZone;

namespace {

// 2015-06-01 08:30:00 UTC, a Monday: 16:30 in Shanghai.
const Date kInstant = Date::fromUnixSeconds(1433147400);
using zqtest::kLastSundayOf2024;
using zqtest::kNewYearInShanghai;

// Shanghai is eight hours ahead of UTC on the dates used here, with no daylight saving, so
// expected values can be worked out by a fixed shift of 28800 seconds.
TimeZone shanghai() {
    return *TimeZone::named("Asia/Shanghai");
}

} // namespace

TEST(DateFormatter, PatternsInShanghai) {
    struct Case {
        const char* pattern;
        const char* locale;
        Date date;
        const char* expected;
    };
    // HH counts from 0 and hh from 1 to 12, so 16:30 turns into 04:30 and needs the marker from
    // "a", which follows the locale just as the weekday names do.
    const Case kCases[] = {
        {"yyyyMMdd", "zh_CN", kInstant, "20150601"},
        {"yy-MM-dd", "zh_CN", kInstant, "15-06-01"},
        {"YY_MM_dd_HH_mm_ss", "zh_CN", kInstant, "15_06_01_16_30_00"},
        {"HH:mm", "zh_CN", kInstant, "16:30"},
        {"M月d日", "zh_CN", kInstant, "6月1日"},
        {"EEEE", "zh_CN", kInstant, "星期一"},
        {"EEEE", "en_US", kInstant, "Monday"},
        {"yyyy-MM-dd HH:mm:ss Z", "zh_CN", kInstant, "2015-06-01 16:30:00 +0800"},
        {"yyyy-MM-dd EEE a hh:mm", "zh_CN", kInstant, "2015-06-01 周一 下午 04:30"},
        {"yyyy-MM-dd EEE a hh:mm", "en_US", kInstant, "2015-06-01 Mon PM 04:30"},
        // Past midnight in Shanghai while still the old year in UTC.
        {"yyyyMMdd", "zh_CN", kNewYearInShanghai, "20250101"},
        {"yyyy-MM-dd HH:mm", "zh_CN", kNewYearInShanghai, "2025-01-01 00:30"},
        // Week-based year: weeks of en_US start on Sunday, so this Sunday
        // opens week 1 of 2025; zh_CN weeks start on Monday.
        {"yy YY", "en_US", kLastSundayOf2024, "24 25"},
        {"yy YY", "zh_CN", kLastSundayOf2024, "24 24"},
        // Fractions of a second are not rounded up.
        {"HH:mm:ss", "zh_CN", kInstant.addingSeconds(12.9), "16:30:12"},
    };
    for (const auto& c : kCases) {
        // The same pattern appears with both locales, so the trace needs the two together to
        // identify a row.
        SCOPED_TRACE(std::string(c.pattern) + " " + c.locale);
        EXPECT_EQ(DateFormatter(c.pattern, Locale(c.locale), shanghai()).string(c.date), c.expected);
    }
}

TEST(DateFormatter, ZoneDecidesTheDay) {
    // The instant is 00:30 on 1 January in Shanghai, which is 16:30 on 31 December in UTC.
    EXPECT_EQ(DateFormatter("yyyyMMdd", Locale("zh_CN"), TimeZone::utc()).string(kNewYearInShanghai), "20241231");
    // With just a pattern given, zone and locale come from the current defaults, hence the later
    // day.
    EXPECT_EQ(DateFormatter("yyyyMMdd").string(kNewYearInShanghai), "20250101");
}

TEST(DateFormatter, StandardTextsIgnoreTheUsersSettings) {
    // The test defaults are Shanghai and zh_CN; these texts must not show it.
    EXPECT_EQ(DateFormatter::standard()->string(kInstant), "2015-06-01 08:30:00 +0000");
    EXPECT_EQ(DateFormatter::iso8601()->string(kInstant), "2015-06-01T08:30:00Z");
    EXPECT_EQ(DateFormatter::standard()->date("2015-06-01 08:30:00 +0000"), kInstant);
    // The ISO form is written with Z but also reads a numeric offset: 16:30 less eight hours is
    // 08:30 UTC.
    EXPECT_EQ(DateFormatter::iso8601()->date("2015-06-01T16:30:00+08:00"), kInstant);
}

TEST(DateFormatter, Parsing) {
    using Parsing = DateFormatter::Parsing;
    struct Case {
        const char* name;
        const char* pattern;
        const char* text;
        Parsing parsing;
        std::optional<double> unixSeconds; // nothing when the text must fail
    };
    // Texts without an offset are local: midnight of 2024-01-01 in UTC is 1704067200, less 28800
    // gives 1704038400. Lenient parsing carries excess days over, so 30 February in a leap year
    // becomes 1 March, yet it still refuses text left over after the pattern.
    const Case kCases[] = {
        {"local midnight", "yyyy-MM-dd", "2024-01-01", Parsing::Strict, 1704038400},
        {"single digits", "yyyy-MM-dd", "2024-1-5", Parsing::Strict, 1704384000},
        {"offset in the text wins", "yyyy-MM-dd HH:mm:ss Z", "2015-06-01 08:30:00 +0000", Parsing::Strict, 1433147400},
        {"chinese month", "yyyy年M月d日 HH:mm", "2015年6月1日 16:30", Parsing::Strict, 1433147400},
        {"february 30th", "yyyy-MM-dd", "2024-02-30", Parsing::Strict, std::nullopt},
        {"february 30th rolls over", "yyyy-MM-dd", "2024-02-30", Parsing::Lenient, 1709222400},
        {"month 13", "yyyy-MM-dd", "2024-13-01", Parsing::Strict, std::nullopt},
        {"hour 25", "yyyy-MM-dd HH:mm", "2024-01-01 25:00", Parsing::Strict, std::nullopt},
        {"trailing text", "yyyy-MM-dd", "2024-01-01x", Parsing::Strict, std::nullopt},
        {"trailing text lenient", "yyyy-MM-dd", "2024-01-01x", Parsing::Lenient, std::nullopt},
        {"cut short", "yyyy-MM-dd HH:mm", "2024-01-01", Parsing::Strict, std::nullopt},
        {"empty", "yyyy-MM-dd", "", Parsing::Strict, std::nullopt},
        {"words", "yyyy-MM-dd", "yesterday", Parsing::Lenient, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto date = DateFormatter(c.pattern, Locale("zh_CN"), shanghai(), c.parsing).date(c.text);
        // Presence is compared first, so a text that should fail but parses is caught, and both
        // sides hold a value when they are dereferenced below.
        ASSERT_EQ(date.has_value(), c.unixSeconds.has_value());
        if (date) {
            EXPECT_EQ(date->unixSeconds(), *c.unixSeconds);
        }
    }
}

TEST(DateFormatter, RoundTripsEveryPatternThatNamesASecond) {
    const Date date = Date::fromUnixSeconds(1709222399); // 2024-02-29 23:59:59 Shanghai, a leap day
    // The pattern with h depends on "a": 23:59:59 is written as 11:59:59, and without the marker
    // the half of the day would be lost on the way back.
    const char* kPatterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss Z", "yyyyMMddHHmmss",
                               "yyyy年M月d日 EEEE a h:mm:ss", "dd/MM/yyyy HH.mm.ss"};
    for (const char* pattern : kPatterns) {
        SCOPED_TRACE(pattern);
        DateFormatter formatter(pattern, Locale("zh_CN"), shanghai());
        // A failed parse gives no value, which is unequal to the date, so it fails this check
        // without a separate test.
        EXPECT_EQ(formatter.date(formatter.string(date)), date);
    }
}

TEST(DateFormatter, MalformedPatternGivesNothing) {
    // An unusable pattern is accepted by the constructor and shows up later, when formatting and
    // parsing both come back with nothing.
    DateFormatter formatter("ffff", Locale("zh_CN"), shanghai());
    EXPECT_EQ(formatter.string(kInstant), "");
    EXPECT_FALSE(formatter.date("ffff"));
}

TEST(DateFormatter, CacheSharesOneFormatterPerPatternZoneAndLocale) {
    auto first = DateFormatter::cached("MM-dd");
    EXPECT_EQ(first, DateFormatter::cached("MM-dd"));
    EXPECT_NE(first, DateFormatter::cached("yyyy-MM-dd"));
    EXPECT_EQ(first->timeZone(), shanghai());

    // Zone and locale belong to the cache key, so the same pattern looked up after this change
    // must not return the Shanghai formatter.
    zqtest::ScopedDefaults defaults(TimeZone::utc(), Locale("en_US"));
    auto afterChange = DateFormatter::cached("MM-dd");
    EXPECT_NE(afterChange, first);
    EXPECT_EQ(afterChange->timeZone(), TimeZone::utc());
    EXPECT_EQ(afterChange->locale().identifier(), "en_US");
}

TEST(DateFormatter, CachedFormatterGivesTheSameTextsOnManyThreads) {
    constexpr int kThreads = 8;
    constexpr int kDates = 300;
    const char* kPattern = "yyyy-MM-dd HH:mm:ss EEEE";
    std::vector<std::string> expected;
    // Built outside the cache and used on one thread before the others start, so the expected
    // texts cannot be affected by sharing.
    DateFormatter reference(kPattern);
    for (int i = 0; i < kDates; ++i)
        expected.push_back(reference.string(kInstant.addingSeconds(i * 7919.0)));

    // Sized before the threads start and not resized afterwards; thread t appends to seen[t]
    // alone, so no lock is needed.
    std::vector<std::vector<std::string>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the thread runs. The other captures are
        // references, which hold because the threads are joined before these locals go away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kDates; ++i) {
                // Looking the formatter up in each round puts the cache under contention as well
                // as the formatter.
                auto formatter = DateFormatter::cached(kPattern);
                auto text = formatter->string(kInstant.addingSeconds(i * 7919.0));
                // Parsing shares the formatter's state too.
                if (formatter->date(text) != kInstant.addingSeconds(i * 7919.0))
                    text = "parse failed";
                // A failed parse has replaced the text by now, so it surfaces as a mismatch in the
                // comparison after the join.
                seen[t].push_back(std::move(text));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(seen[t], expected) << "thread " << t;
}
