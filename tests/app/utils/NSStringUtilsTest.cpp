/*
 * Pins down the text helpers with tables of inputs and exact results: escaping and decoding,
 * digests, cache paths, cutting by length or width, month lengths and lenient readers of loosely
 * typed values. Each table is walked in a loop that names the failing row through SCOPED_TRACE.
 * The helpers are static calls without an object, and the tests are independent of each other. Two
 * of them need surroundings: the path test a temporary app home, the width test a text engine with
 * known letter widths.
 */
#include "app/utils/NSStringUtils.h"

#include "platform/base/FileManager.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

using std::string_literals::operator""s;

TEST(NSStringUtils, EscapesAndEncodesTheUtf8Bytes) {
    struct Case {
        const char* name;
        // Each row carries the helper it tests. The two URL escapers differ over the tilde: one
        // writes %7E, the other leaves it. If the bytes are not UTF-8, the parameter escaper
        // returns the whole text untouched, so even the blank stays. The HTML helper also escapes
        // the "&" of an existing "&amp;", giving "&amp;amp;", and leaves the apostrophe alone.
        std::string (*op)(std::string_view);
        std::string input;
        std::string expected;
    } const kCases[] = {
        {"uri component escapes blank and tilde", NSStringUtils::encodeAsURIComponent, "a b~", "a%20b%7E"},
        {"uri component two-byte character", NSStringUtils::encodeAsURIComponent, "\xC3\xA9", "%C3%A9"},
        {"uri component keeps letters digits -._", NSStringUtils::encodeAsURIComponent, "A-z_0.9", "A-z_0.9"},
        {"uri component escapes delimiters", NSStringUtils::encodeAsURIComponent, "*'()!&=", "%2A%27%28%29%21%26%3D"},
        {"uri component empty", NSStringUtils::encodeAsURIComponent, "", ""},
        {"parameter escapes delimiters, keeps tilde", NSStringUtils::stringByURLEncodingStringParameter,
         "a b&c=d/\xC3\xA9~", "a%20b%26c%3Dd%2F%C3%A9~"},
        {"parameter escapes the reserved set", NSStringUtils::stringByURLEncodingStringParameter, "!*'();:@+$,?%#[]",
         "%21%2A%27%28%29%3B%3A%40%2B%24%2C%3F%25%23%5B%5D"},
        {"parameter leaves bytes that are not UTF-8", NSStringUtils::stringByURLEncodingStringParameter, "a\xFF b",
         "a\xFF b"},
        {"html escapes the four characters", NSStringUtils::escapeHTML, "<a href=\"x\">&amp;'</a>",
         "&lt;a href=&quot;x&quot;&gt;&amp;amp;'&lt;/a&gt;"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.op(c.input), c.expected);
    }
}

TEST(NSStringUtils, DecodesEscapesAndEntities) {
    // A plus sign stays a plus; it is not read as a blank, as form decoding would do.
    EXPECT_EQ(NSStringUtils::decodeFromPercentEscapeString("a%20b%C3%A9+c"), "a b\xC3\xA9+c");
    // One broken escape makes the whole result nullopt rather than a partly decoded text.
    EXPECT_EQ(NSStringUtils::decodeFromPercentEscapeString("bad%zz"), std::nullopt);

    struct Case {
        const char* name;
        std::optional<std::string> input;
        // Traces of the less obvious rows: "&amp;lt;" first becomes "&lt;" and then "<". A line
        // feed directly before a semicolon is replaced together with it by one blank, so of
        // "\n\n;" the first line feed remains. A missing text gives an empty one, not nullopt.
        std::string expected;
    } const kCases[] = {
        {"entities", "&lt;b&gt; &quot;x&quot;", "<b> \"x\""},
        {"ampersand first, so a nested entity opens up", "&amp;lt;", "<"},
        {"line feed before semicolon", "line\n;next\n\n;end", "line next\n end"},
        {"plain line feed stays", "a\nb", "a\nb"},
        {"nothing", std::nullopt, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::convertSpecialString(c.input), c.expected);
    }
}

TEST(NSStringUtils, Base64AndDigestsStopAtTheFirstZeroByte) {
    struct Case {
        const char* name;
        // The s suffix on the second row keeps the zero byte and what follows it in the input. A
        // plain literal would already end there and test nothing.
        std::optional<std::string> input;
        std::string base64;
        // Empty and missing differ here: an empty text has a digest, a missing one has none.
        // Base64 gives an empty text for both.
        std::optional<std::string> md5;
    } const kCases[] = {
        {"text", "hello", "aGVsbG8=", "5D41402ABC4B2A76B9719D911017C592"},
        {"cut at zero byte", "hello\0world"s, "aGVsbG8=", "5D41402ABC4B2A76B9719D911017C592"},
        {"two-byte character", "\xC3\xA9", "w6k=", "66DDCD97CFDEABB2F6FB8A999B4BC76F"},
        {"empty", "", "", "D41D8CD98F00B204E9800998ECF8427E"},
        {"nothing", std::nullopt, "", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::base64encode(c.input), c.base64);
        EXPECT_EQ(NSStringUtils::md5(c.input), c.md5);
        // The path name made from a URL is simply its MD5, in upper case like md5().
        EXPECT_EQ(NSStringUtils::convertUrlToPathWithUrl(c.input), c.md5);
    }
}

TEST(NSStringUtils, DataDigestIsLowerCaseOverEveryByte) {
    std::string text = "hello";
    EXPECT_EQ(NSStringUtils::md5_ext(base::Data(text.begin(), text.end())), "5d41402abc4b2a76b9719d911017c592");
    std::string withZero = "hello\0world"s;
    // The bytes after the zero count here, so the digest must differ from that of "hello" alone,
    // unlike in md5().
    EXPECT_NE(NSStringUtils::md5_ext(base::Data(withZero.begin(), withZero.end())), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(NSStringUtils::md5_ext(std::nullopt), std::nullopt);
}

TEST(NSStringUtils, CachePathsStayInsideTheirFolders) {
    // Puts the caches folder in a temporary place for the length of the test, so that the folders
    // made below do not land in a real one.
    zqtest::TempAppHome home;
    auto caches = home.home().caches();
    struct Folder {
        const char* name;
        std::optional<std::string> (*op)(std::string_view);
    } const kFolders[] = {
        {"data", NSStringUtils::dataPath},
        {"gif", NSStringUtils::gifPath},
        {"launch", NSStringUtils::launchPath},
    };
    for (const auto& f : kFolders) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.op("ABC123"), (caches / f.name / "ABC123").string());
        // Nothing in the test creates the folder, so it has to come into being through the path
        // helper.
        EXPECT_TRUE(base::FileManager::isDirectory(caches / f.name));
        // "a..b" names no parent folder and is still refused: two dots in a row are enough.
        // "a\0b"s needs its suffix, or the name would shrink to a plain "a".
        for (std::string refused : {""s, "."s, ".."s, "../escape"s, "a/b"s, "/etc/passwd"s, "a..b"s, "a\0b"s}) {
            SCOPED_TRACE(refused);
            EXPECT_EQ(f.op(refused), std::nullopt);
        }
    }
}

TEST(NSStringUtils, WordCountCutsWholeCharacters) {
    struct Case {
        const char* name;
        // Counted in UTF-16 units. The dots are added only when something was cut off, and they do
        // not count: 3 of "abcdef" gives "abc...". Zero and negative counts leave just the dots.
        int32_t count;
        std::optional<std::string> text;
        std::optional<std::string> expected;
    } const kCases[] = {
        {"shorter", 3, "abcdef", "abc..."},
        {"exactly the length", 6, "abcdef", "abcdef"},
        {"longer count", 9, "abcdef", "abcdef"},
        {"zero", 0, "ab", "..."},
        {"negative", -1, "ab", "..."},
        // 表情 is two units, the emoji two more: three units keep only 表情.
        {"never half an emoji", 3, "表情😀x", "表情..."},
        {"nothing", 3, std::nullopt, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::stringByWordCount(c.count, c.text), c.expected);
    }
}

TEST(NSStringUtils, WordSizeKeepsTheLongestPrefixThatFits) {
    // The fixed-metric engine: Latin letters half an em wide, so "abcdef" in
    // a 10-point font is 30 points.
    ui::TextEngine::setCurrent(nullptr);
    auto font = ui::Font::systemFont(10);
    struct Case {
        const char* name;
        // In points, at 5 per letter. The text must be narrower than the width, not equal to it:
        // at 30 all six letters measure exactly 30, so five remain. At 12 two letters take 10 and
        // a third would need 15. At 2 not even one letter fits, and the whole text comes back
        // instead of an empty one.
        int32_t width;
        std::string expected;
    } const kCases[] = {
        {"wider than the text", 40, "abcdef"},
        {"exactly the text's width drops a letter", 30, "abcde"},
        {"two letters fit", 12, "ab"},
        {"nothing fits: the whole text", 2, "abcdef"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::stringByWordSize(c.width, "abcdef", font), c.expected);
    }
    EXPECT_EQ(NSStringUtils::stringByWordSize(10, std::nullopt, font), std::nullopt);
    EXPECT_DOUBLE_EQ(NSStringUtils::getStringSizeWithFont("abcdef", font).width, 30);
}

TEST(NSStringUtils, YearDaysFollowTheGregorianRule) {
    struct Case {
        int32_t month;
        int32_t year;
        // 1900 divides by 100 but not by 400 and so is no leap year, while 2000 is. The same rule
        // is applied to 1500, before the Gregorian calendar existed. Months outside 1 to 12 give 0
        // days instead of an error.
        int32_t days;
    } const kCases[] = {
        {2, 2000, 29}, {2, 1900, 28},  {2, 2024, 29},  {2, 2023, 28}, {2, 1500, 28}, {1, 2023, 31},
        {4, 2023, 30}, {12, 2023, 31}, {11, 2023, 30}, {0, 2023, 0},  {13, 2023, 0}, {-1, 2023, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        EXPECT_EQ(NSStringUtils::getYearDays(c.month, c.year), c.days);
    }
}

TEST(NSStringUtils, LooseReadersTakeNumbersAndLeadingNumbersOfText) {
    auto array = base::Value(base::Array::create({1}));
    // The three readings of one value may disagree. "1.5e3x" is 1 as an integer, which stops at
    // the point, but 1500 as a double, which takes the exponent and stops at the x. "YES" is true
    // although its number is 0. Text beyond the int range saturates at INT_MAX, while the double
    // keeps its full value.
    struct Case {
        const char* name;
        base::Value value;
        int32_t intValue;
        bool boolValue;
        double doubleValue;
    } const kCases[] = {
        {"integer", 12, 12, true, 12},
        {"text with a tail", "12abc", 12, true, 12},
        {"signed text with blanks", "  -7", -7, true, -7},
        {"double cut toward zero", 3.9, 3, true, 3.9},
        {"exponent text", "1.5e3x", 1, true, 1500},
        {"text too large saturates", "99999999999", INT_MAX, true, 99999999999.0},
        {"zero text", "0", 0, false, 0},
        {"leading zeros", "+002", 2, true, 2},
        {"yes", "YES", 0, true, 0},
        {"no", "no", 0, false, 0},
        {"true", true, 1, true, 1},
        {"array", array, 0, false, 0},
        {"null marker", base::Value::null(), 0, false, 0},
        {"nothing", base::Value(), 0, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::getIntValue(c.value), c.intValue);
        // Both integer readers share one expected column, so they have to agree on every row, the
        // saturated one included.
        EXPECT_EQ(NSStringUtils::getIntegerValue(c.value), c.intValue);
        EXPECT_EQ(NSStringUtils::getBoolValue(c.value), c.boolValue);
        EXPECT_DOUBLE_EQ(NSStringUtils::getDoubleValue(c.value), c.doubleValue);
    }
}

TEST(NSStringUtils, TruthOfATextFollowsThePlatformsReading) {
    struct Case {
        const char* text;
        bool value;
    };
    // Blanks, a sign and leading zeros are passed over, and the next character decides: " +007"
    // arrives at 7 and "-0t" at t, both true. "00" and " -" run out of characters and are false,
    // and so is the n of "no".
    const Case kCases[] = {{"1", true},  {" +007", true}, {"yes", true}, {"True", true}, {"-0t", true},
                           {"0", false}, {"no", false},   {"", false},   {"00", false},  {" -", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSStringUtils::textBoolValue(c.text), c.value);
    }
}

TEST(NSStringUtils, KindReadersAnswerOnlyTheirKind) {
    auto array = base::Array::create({1});
    auto dict = base::Dictionary::create();
    EXPECT_EQ(NSStringUtils::getStrValue("x"), "x");
    // No conversion takes place: a number is not turned into text, nor the text "5" into a number
    // further down.
    EXPECT_EQ(NSStringUtils::getStrValue(5), std::nullopt);
    EXPECT_EQ(NSStringUtils::getNumValue(5)->int64Value(), 5);
    EXPECT_EQ(NSStringUtils::getNumValue("5"), std::nullopt);
    // Compares pointers, so the reader has to hand back the very same array and not a copy.
    EXPECT_EQ(NSStringUtils::getArrayValue(array), array);
    EXPECT_EQ(NSStringUtils::getArrayValue(dict), nullptr);
    EXPECT_EQ(NSStringUtils::getDicValue(dict), dict);
    // The null marker is a value of its own kind, and it reads as nullptr just like a value of the
    // wrong kind.
    EXPECT_EQ(NSStringUtils::getDicValue(base::Value::null()), nullptr);
}

} // namespace
