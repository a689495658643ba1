/*
 * Tests the helpers that count, cut and convert UTF-8 text in UTF-16 code units. Most tests are
 * tables of an input and the result worked out by hand, and they share a few sample texts whose
 * characters take several units. Two rules run through them: offsets past the end are clamped, and
 * an offset inside a character is moved to a boundary. Ill-formed bytes never come out as they
 * went in; U+FFFD stands in for them.
 */
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using base::Utf16Range;

namespace {

// Texts whose UTF-16 shape is known by hand.
const char* const kGrinning = "😀";                    // U+1F600, one surrogate pair
const char* const kFamily = "👨‍👩‍👧";     // three pairs joined by two ZWJs
const char* const kFlag = "🇨🇳";                       // two regional indicators
const char* const kThumbsUp = "👍🏽";             // emoji and skin-tone modifier
const char* const kCombinedE = "e\xCC\x81";           // e + U+0301
const char* const kJamo = "\xE1\x84\x80\xE1\x85\xA1"; // U+1100 U+1161, one syllable

TEST(Utf16, LengthsCountCodeUnits) {
    struct Case {
        const char* name;
        std::string text;
        size_t units;
    };
    // A sequence that is merely cut off gives one replacement for its bytes, so E4 B8 counts 1.
    // Bytes that can never belong together give one each: C0 80 counts 2 and ED A0 80 counts 3.
    // The stray byte is written as two literals because \xFFb would be read as a single escape.
    const Case kCases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"cjk", "中文", 2},
        {"emoji", kGrinning, 2},
        {"family", kFamily, 8},
        {"flag", kFlag, 4},
        {"modifier", kThumbsUp, 4},
        {"combining", kCombinedE, 2},
        {"hangul", "한", 1},
        {"embedded nul", std::string("a\0b", 3), 3},
        {"stray byte",
         "a\xFF"
         "b",
         3},
        {"cut sequence", "\xE4\xB8", 1},
        {"overlong", "\xC0\x80", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::utf16Length(c.text), c.units);
        EXPECT_EQ(base::toUtf16(c.text).size(), c.units);
    }
}

// The forms UTF-8 forbids, also where they follow a run of ASCII long
// enough to be checked eight bytes at a time.
TEST(Utf16, ValidUtf8RefusesEveryForbiddenForm) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The valid edges are the first and last code points of the encoded lengths and the neighbours
    // of the surrogates, such as U+07FF, U+0800 and U+D7FF. The ASCII runs of 8 and 11 letters put
    // the bad byte right after a group of eight and inside the next one.
    const std::vector<Case> kCases = {
        {"empty", "", true},
        {"ascii run", "abcdefghijklmnopq", true},
        {"edges of the range", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte beyond F4", "\xF5\x80\x80\x80", false},
        {"lone continuation after ascii run", "abcdefgh\x80", false},
        {"cut sequence after ascii run", "abcdefghijk\xE4\xB8", false},
        {"bad continuation", "\xE4\x41\x80", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::isValidUtf8(c.text), c.valid);
    }
}

TEST(Utf16, IllFormedInputReadsAsReplacement) {
    EXPECT_FALSE(base::isValidUtf8("a\xFF"));
    EXPECT_FALSE(base::isValidUtf8("\xE4\xB8"));
    EXPECT_TRUE(base::isValidUtf8(std::string(kFamily) + "中\xEF\xBF\xBD"));
    EXPECT_EQ(base::toUtf16("a\xFF"
                            "b"),
              u"a\uFFFDb");
    // The two surrogate halves are parted by the x, so they form no pair and each is replaced on
    // its own.
    EXPECT_EQ(base::fromUtf16(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(base::fromUtf16(base::toUtf16(kFamily)), kFamily);
    // Whatever comes out of the helpers is valid UTF-8.
    EXPECT_EQ(base::substringUtf16("a\xFF"
                                   "b",
                                   1, 1),
              "\xEF\xBF\xBD");
    // The limit is larger than the text, so nothing is cut, yet the broken sequence still has to
    // be replaced.
    EXPECT_EQ(base::cutAtComposedBoundary("\xE4\xB8z", 5), "\xEF\xBF\xBDz");
}

TEST(Utf16, SubstringClampsAndNeverSplitsAPair) {
    const std::string text = std::string("a") + kGrinning + "b"; // a=0, pair=1..2, b=3
    struct Case {
        const char* name;
        size_t location;
        size_t length;
        std::string expected;
    };
    // An end inside the pair drops the whole pair, and so does a start inside it: location 2,
    // length 2 covers units 2 and 3 and gives b alone. SIZE_MAX rows catch an end computed by
    // plain addition, since 1 + SIZE_MAX wraps to 0.
    const Case kCases[] = {
        {"whole pair", 1, 2, kGrinning},
        {"end inside pair", 0, 2, "a"},
        {"start inside pair", 2, 2, "b"},
        {"both inside one pair", 2, 0, ""},
        {"to the end", 1, SIZE_MAX, std::string(kGrinning) + "b"},
        {"length past end", 0, 100, text},
        {"location past end", 10, 5, ""},
        {"overflowing range", SIZE_MAX, SIZE_MAX, ""},
        {"empty", 3, 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::substringUtf16(text, c.location, c.length), c.expected);
    }
}

TEST(Utf16, OffsetsConvertBothWays) {
    const std::string text = std::string("a中") + kGrinning + "b"; // bytes 0,1,4,8; units 0,1,2,4
    struct Case {
        size_t from;
        size_t to;
    };
    // An offset inside a character goes back to its start: unit 3 is the second half of the emoji
    // and gives byte 4. Offsets past the end give the full size, 9 bytes or 5 units.
    const Case kToUtf8[] = {{0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 8}, {5, 9}, {99, 9}};
    for (const auto& c : kToUtf8)
        EXPECT_EQ(base::utf16OffsetToUtf8(text, c.from), c.to) << "utf16 " << c.from;
    const Case kToUtf16[] = {{0, 0}, {1, 1}, {2, 1}, {4, 2}, {6, 2}, {8, 4}, {9, 5}, {99, 5}};
    for (const auto& c : kToUtf16)
        EXPECT_EQ(base::utf8OffsetToUtf16(text, c.from), c.to) << "utf8 " << c.from;
}

// a | grinning | e + acute | flag | family | 中
const std::string kMixed = std::string("a") + kGrinning + kCombinedE + kFlag + kFamily + "中";
// Running sums of the cluster sizes 1, 2, 2, 4, 8 and 1. The list starts with 0 and ends with the
// length of the text, 18.
const std::vector<size_t> kMixedBoundaries = {0, 1, 3, 5, 9, 17, 18};

TEST(Utf16, ComposedSequencesAreWholeClusters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<size_t> boundaries;
    };
    const Case kCases[] = {
        {"empty", "", {0}},
        {"mixed", kMixed, kMixedBoundaries},
        {"two flags", std::string(kFlag) + "🇯🇵", {0, 4, 8}},
        {"skin tone", std::string(kThumbsUp) + "x", {0, 4, 5}},
        {"hangul jamo", std::string(kJamo) + "한", {0, 2, 3}},
        {"crlf", "a\r\nb", {0, 1, 3, 4}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::composedCharacterBoundaries(c.text), c.boundaries);
    }
}

TEST(Utf16, RangeOfComposedSequenceHoldsTheIndex) {
    struct Case {
        size_t index;
        Utf16Range range;
    };
    // Index 4 is the combining accent, so the range goes back to the e: start 3, length 2. At the
    // end or beyond it the range is empty and sits at 18.
    const Case kCases[] = {{0, {0, 1}}, {1, {1, 2}},  {2, {1, 2}},   {4, {3, 2}},   {8, {5, 4}},
                           {9, {9, 8}}, {16, {9, 8}}, {17, {17, 1}}, {18, {18, 0}}, {SIZE_MAX, {18, 0}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(base::rangeOfComposedCharacterSequence(kMixed, c.index), c.range);
    }
}

TEST(Utf16, CutKeepsWholeClustersWithinEveryLimit) {
    // Tries the limits 0 to 19, one past the length. The expected size is the last boundary within
    // the limit: limit 8 falls inside the flag and gives 5.
    for (size_t limit = 0; limit <= base::utf16Length(kMixed) + 1; ++limit) {
        SCOPED_TRACE(limit);
        size_t expected = 0;
        for (size_t boundary : kMixedBoundaries)
            if (boundary <= limit)
                expected = boundary;
        std::string cut = base::cutAtComposedBoundary(kMixed, limit);
        EXPECT_EQ(base::utf16Length(cut), expected);
        // The right length does not prove the right text, so the result must also be the leading
        // bytes of the original.
        EXPECT_EQ(cut, kMixed.substr(0, cut.size()));
    }
    // A leading emoji of two units does not fit a limit of one.
    EXPECT_EQ(base::cutAtComposedBoundary(kGrinning, 1), "");
}

TEST(Utf16, AppendUtf8ReplacesWhatIsNoCodePoint) {
    struct Case {
        char32_t code;
        std::string expected;
    };
    const Case kCases[] = {{U'A', "A"},
                           {U'é', "é"},
                           {U'中', "中"},
                           {U'😀', kGrinning},
                           {0xD800, "\xEF\xBF\xBD"},
                           {0x110000, "\xEF\xBF\xBD"}};
    for (const auto& c : kCases) {
        std::string out;
        base::appendUtf8(out, c.code);
        EXPECT_EQ(out, c.expected) << static_cast<uint32_t>(c.code);
    }
}

} // namespace
