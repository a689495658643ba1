#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(StringUtils, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case kCases[] = {
        {"  a b \n", "a b"}, {"\t\xE3\x80\x80中\xC2\xA0", "中"}, // ideographic space, no-break space
        {"\r\n", ""},        {"", ""},
        {"x", "x"},          {"\xE2\x80\x8Bx ", "\xE2\x80\x8Bx"}, // a zero-width space is not white space
    };
    for (const auto& c : kCases)
        EXPECT_EQ(base::trim(c.text), c.expected) << c.text;
}

TEST(StringUtils, CaseMappingIsFullAndLocaleFree) {
    EXPECT_EQ(base::uppercase("Straße"), "STRASSE");
    EXPECT_EQ(base::lowercase("ÀÉÎ Istanbul"), "àéî istanbul");
    EXPECT_EQ(base::uppercase("中文 ok"), "中文 OK");
}

TEST(StringUtils, CaseInsensitiveCompareFoldsFully) {
    struct Case {
        const char* a;
        const char* b;
        std::weak_ordering expected;
    };
    const Case kCases[] = {
        {"Straße", "STRASSE", std::weak_ordering::equivalent},
        {"ΣΑΣ", "σας", std::weak_ordering::equivalent},
        {"abc", "ABD", std::weak_ordering::less},
        {"b", "A", std::weak_ordering::greater},
        {"a", "", std::weak_ordering::greater},
        {"", "", std::weak_ordering::equivalent},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(base::caseInsensitiveCompare(c.a, c.b), c.expected);
    }
    EXPECT_TRUE(base::containsCaseInsensitive("Hello World", "WORLD"));
    EXPECT_TRUE(base::containsCaseInsensitive("STRASSE street", "straße"));
    EXPECT_FALSE(base::containsCaseInsensitive("abc", "abcd"));
    EXPECT_FALSE(base::containsCaseInsensitive("abc", ""));
}

// Folding once and searching the folded texts answers as the search that
// folds both each time, past the basic plane too (U+10400 folds to U+10428).
TEST(StringUtils, FoldedTextsAreSearchedAsTheCaseInsensitiveSearchDoes) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    const Case kCases[] = {
        {"Hello World", "WORLD", true},     {"STRASSE street", "straße", true},
        {"节日快乐 Merry", "merry", true},  {"节日快乐", "快乐", true},
        {"\xF0\x90\x90\x80x", "\xF0\x90\x90\xA8X", true},
        {"abc", "abcd", false},             {"Straße", "sst", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(base::containsCaseInsensitive(c.text, c.part), c.found);
        EXPECT_EQ(base::caseFolded(c.text).find(base::caseFolded(c.part)) != std::u16string::npos, c.found);
    }
    EXPECT_EQ(base::caseFolded("Straße"), base::caseFolded("STRASSE"));
}

TEST(StringUtils, LocalizedCompareFollowsTheLocale) {
    auto sorted = [](std::vector<std::string> items, const char* locale) {
        std::sort(items.begin(), items.end(),
                  [&](const auto& a, const auto& b) { return base::localizedCompare(a, b, locale) < 0; });
        return items;
    };
    // Code point order would give 上 北 天 阿.
    EXPECT_EQ(sorted({"天津", "上海", "北京", "阿里"}, "zh_CN"),
              (std::vector<std::string>{"阿里", "北京", "上海", "天津"}));
    // Byte order would put both words after "rope" and "B" before "a".
    EXPECT_EQ(sorted({"rope", "résumé", "B", "a"}, "en_US"), (std::vector<std::string>{"a", "B", "résumé", "rope"}));
    EXPECT_EQ(base::localizedCompare("abc", "abc", "fr"), std::weak_ordering::equivalent);
}

TEST(StringNumbers, IntegerValueReadsLeadingDigits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case kCases[] = {
        {"12abc", 12},
        {"  -7", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", kMax},
        {"-99999999999", kMin},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", kMax},
        {"- 5", 0},
        {"\n\t42", 42},
        {"3.9", 3},
        {"0x10", 0},
        {"\xE3\x80\x80"
         "8",
         8},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(base::integerValue(c.text), c.value) << c.text;
}

TEST(StringNumbers, LongLongValueSaturatesAt64Bits) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case kCases[] = {
        {"99999999999", 99999999999},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-99999999999999999999", kMin},
        {" 12abc", 12},
        {"abc", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(base::longLongValue(c.text), c.value) << c.text;
}

TEST(StringNumbers, BoolValueReadsAFlagAsThePlatformDoes) {
    struct Case {
        const char* text;
        bool value;
    };
    const Case kCases[] = {{"1", true},    {"  +002", true}, {"YES", true}, {"true", true}, {"0", false},
                           {"000", false}, {"", false},      {"no", false}, {"-", false},   {" 0x1", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(base::boolValue(c.text), c.value) << c.text;
}

TEST(StringNumbers, DoubleValueReadsLeadingNumber) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
    };
    const Case kCases[] = {
        {"12abc", 12}, {"abc", 0},      {" -1.5e3x", -1500}, {".5", 0.5},  {"5.", 5},       {"1e", 1},
        {"1e+", 1},    {"inf", 0},      {"nan", 0},          {"0x1p3", 0}, {"1e400", kInf}, {"-1e400", -kInf},
        {"1e-400", 0}, {"+2.25", 2.25}, {"-.e5", 0},         {"1,5", 1},   {"", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(base::doubleValue(c.text), c.value) << c.text;
}

} // namespace

TEST(StringNumbers, HexDigitValues) {
    struct Case {
        char c;
        int value;
    };
    const Case kCases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'g', -1}, {'G', -1}, {' ', -1}, {'\0', -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(1, c.c));
        EXPECT_EQ(base::hexDigitValue(c.c), c.value);
    }
}
