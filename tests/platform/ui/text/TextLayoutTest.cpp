/*
 * Checks how text is broken into lines, measured, placed and mapped between points and character
 * indices. A test passes a string with font and paragraph style to a fixed-metric engine through
 * the fixture's layout() helpers, then compares the lines, runs and offsets that come back with
 * sums that can be done by hand. Ranges and indices count UTF-16 units, not visible characters.
 * Vertical positions grow downwards from the top of the text, except in the test that asks for
 * origins from the bottom.
 */
#include "platform/ui/text/TextLayout.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

using base::Utf16Range;
using ui::AttributedString;
using ui::Font;
using ui::ParagraphStyle;
using ui::Point;
using ui::Rect;
using ui::TextAlignment;
using ui::TextAttributes;
using ui::TextLayout;

namespace {

// Fixed metrics at 10 points: wide characters 10, others 5; ascent 8,
// descent 2, so a plain line is 10 high.
class TextLayoutTest : public ::testing::Test {
protected:
    static TextAttributes attributes(double size = 10, ParagraphStyle style = {}) {
        TextAttributes a;
        a.font = Font::systemFont(size);
        a.paragraphStyle = style;
        return a;
    }
    // A width of 0 sets no limit: such text stays on one line unless it holds a line terminator.
    TextLayout layout(const AttributedString& text, double width = 0) const { return engine_->layout(text, {width}); }
    TextLayout layout(const char* text, double width, ParagraphStyle style = {}) const {
        return layout(AttributedString(text, attributes(10, style)), width);
    }
    // Reduces a layout to its ranges, so that one comparison covers the number of lines as well as
    // where each starts and ends.
    static std::vector<Utf16Range> ranges(const TextLayout& laidOut) {
        std::vector<Utf16Range> result;
        for (const auto& line : laidOut.lines())
            result.push_back(line.range);
        return result;
    }

    std::shared_ptr<ui::FixedTextEngine> engine_ = std::make_shared<ui::FixedTextEngine>();
    // Has to stay below engine_: members are initialised in the order they are declared, and this
    // one is built from the engine.
    zqtest::TextEngineScope scope_{engine_};
};

// In the first case "ab " is 15 wide and the emoji would make it 25, so the line breaks after the
// space. The second line then takes 10 + 5 + 5 = 20, exactly the limit, and its trailing space
// hangs past it without forcing a break. The accent stays with its "e", which makes the last range
// three units long for two visible characters.
TEST_F(TextLayoutTest, LineRangesCountUtf16AndKeepComposedCharactersWhole) {
    struct Case {
        const char* name;
        const char* text;
        double width;
        std::vector<Utf16Range> lines;
    };
    const Case kCases[] = {
        // a b ␠ 😀(2 units) c d ␠ e+◌́ f
        {"emoji and combining mark", "ab \U0001F600cd e\u0301f", 20, {{0, 3}, {3, 5}, {8, 3}}},
        {"terminator belongs to its line", "ab\n\ncd", 0, {{0, 3}, {3, 1}, {4, 2}}},
        {"crlf is one terminator", "a\r\nb", 0, {{0, 3}, {3, 1}}},
        {"line separator", "a\u2028b", 0, {{0, 2}, {2, 1}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ranges(layout(c.text, c.width)), c.lines);
    }

    auto laidOut = layout("ab \U0001F600cd e\u0301f", 20);
    ASSERT_EQ(laidOut.lines().size(), 3u);
    // The width counts the hanging space, so 25 exceeds the limit of 20; subtracting the trailing
    // whitespace gives the 20 that had to fit.
    EXPECT_DOUBLE_EQ(laidOut.lines()[1].width, 25);
    EXPECT_DOUBLE_EQ(laidOut.lines()[1].trailingWhitespaceWidth, 5);
    EXPECT_EQ(laidOut.lines()[1].displayedText(), "\U0001F600cd ");
    // Index 4 is the second half of the emoji's surrogate pair and still belongs to its line. The
    // text is 11 units long, so 11 is the caret position at its end and maps to the last line,
    // while 12 is out of range.
    EXPECT_EQ(laidOut.lineIndexForCharacter(4), 1u);
    EXPECT_EQ(laidOut.lineIndexForCharacter(11), 2u);
    EXPECT_EQ(laidOut.lineIndexForCharacter(12), std::nullopt);
}

// Both runs sit on one baseline, set by the larger font at 8 * 2 = 16. The small run therefore
// starts at 16 - 8 = 8 from the top, and the large one at 0. The widths add up as 2 * 5 + 2 * 10 =
// 30.
TEST_F(TextLayoutTest, RunsInTwoFontsShareTheTallestMetrics) {
    AttributedString text("ab", attributes(10));
    text.append("cd", attributes(20));
    auto laidOut = layout(text);
    ASSERT_EQ(laidOut.lines().size(), 1u);
    const auto& line = laidOut.lines()[0];
    EXPECT_DOUBLE_EQ(line.ascent, 16);
    EXPECT_DOUBLE_EQ(line.descent, 4);
    EXPECT_DOUBLE_EQ(line.width, 30);
    EXPECT_EQ(line.origin, (Point{0, 16}));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].range, (Utf16Range{0, 2}));
    EXPECT_EQ(line.runs[0].frame, Rect(0, 8, 10, 10));
    EXPECT_EQ(line.runs[1].range, (Utf16Range{2, 2}));
    EXPECT_EQ(line.runs[1].frame, Rect(10, 0, 20, 20));
    EXPECT_EQ(line.runs[1].font, Font::systemFont(20));
    EXPECT_EQ(laidOut.size(), (ui::Size{30, 20}));
}

// The object replaces the metrics of the U+FFFC character that carries it: 30 above the baseline,
// 5 below, 40 wide. The line is 5 + 40 + 5 = 50 wide, and the object's frame is 30 + 5 = 35 high.
TEST_F(TextLayoutTest, InlineObjectTakesItsWidthAndRaisesTheLine) {
    AttributedString text("a\uFFFCb", attributes());
    TextAttributes object;
    object.inlineObject = ui::InlineObject{30, 5, 40, base::Value("picture")};
    text.addAttributes(object, {1, 1});
    auto laidOut = layout(text);
    const auto& line = laidOut.lines().at(0);
    EXPECT_DOUBLE_EQ(line.width, 50);
    EXPECT_DOUBLE_EQ(line.ascent, 30);
    EXPECT_DOUBLE_EQ(line.descent, 5);
    EXPECT_DOUBLE_EQ(line.origin.y, 30);
    EXPECT_DOUBLE_EQ(line.offsetForCharacter(1), 5);
    ASSERT_EQ(line.runs.size(), 3u);
    EXPECT_EQ(line.runs[1].frame, Rect(5, 0, 40, 35));
    EXPECT_EQ(line.runs[1].attributes.inlineObject->userInfo, base::Value("picture"));
}

// At a width of 15 "ab cd" gives two lines. Spacing goes between lines but not after the last, so
// 4 adds 4 to the height, not 8. A forced line height is made up above the baseline: a minimum of
// 16 adds 6 there, putting the second baseline at 16 + 8 + 6 = 30, and a maximum of 8 takes 2
// away, giving 8 + 8 - 2 = 14.
TEST_F(TextLayoutTest, ParagraphStyleSpacesLines) {
    struct Case {
        const char* name;
        ParagraphStyle style;
        double secondTop;
        double secondBaseline;
        double height;
    };
    const Case kCases[] = {
        {"plain", {}, 10, 18, 20},
        {"line spacing", {.lineSpacing = 4}, 14, 22, 24},
        {"minimum line height", {.minimumLineHeight = 16}, 16, 30, 32},
        {"maximum line height", {.maximumLineHeight = 8}, 8, 14, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto laidOut = layout("ab cd", 15, c.style);
        ASSERT_EQ(laidOut.lines().size(), 2u);
        EXPECT_DOUBLE_EQ(laidOut.lines()[1].top, c.secondTop);
        EXPECT_DOUBLE_EQ(laidOut.lines()[1].origin.y, c.secondBaseline);
        EXPECT_DOUBLE_EQ(laidOut.size().height, c.height);
    }
}

// "ab cd ef" breaks into "ab cd " and "ef", whose visible widths are 25 and 10. Right alignment in
// 30 therefore starts them at 5 and 20, and centring halves those. Justifying puts the spare 5
// into the one inner space, moving "c" from 15 to 20, and leaves the last line alone. Three
// Chinese characters take 30 of 32, so the spare 2 is spread between them and index 3, the end of
// that line, lands at 32.
TEST_F(TextLayoutTest, AlignmentAndIndentPlaceLineOrigins) {
    struct Case {
        const char* name;
        const char* text;
        double width;
        ParagraphStyle style;
        std::vector<double> originXs;
        // Caret offset of the character at index 3 in the first line.
        double offsetOfThird;
    };
    const Case kCases[] = {
        {"left", "ab cd ef", 30, {}, {0, 0}, 15},
        {"right ignores the hanging space", "ab cd ef", 30, {.alignment = TextAlignment::Right}, {5, 20}, 15},
        {"center", "ab cd ef", 30, {.alignment = TextAlignment::Center}, {2.5, 10}, 15},
        {"justified widens spaces", "ab cd ef", 30, {.alignment = TextAlignment::Justified}, {0, 0}, 20},
        {"justified chinese spreads gaps", "一二三四五", 32, {.alignment = TextAlignment::Justified}, {0, 0}, 32},
        {"first line indent", "ab cd", 25, {.firstLineHeadIndent = 10}, {10, 0}, 15},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto laidOut = layout(c.text, c.width, c.style);
        std::vector<double> xs;
        for (const auto& line : laidOut.lines())
            xs.push_back(line.origin.x);
        EXPECT_EQ(xs, c.originXs);
        // Offsets are measured from the line's own origin, which is why alignment and indent leave
        // the 15 unchanged.
        EXPECT_DOUBLE_EQ(laidOut.lines()[0].offsetForCharacter(3), c.offsetOfThird);
    }
}

// Index 1 falls inside the emoji's surrogate pair and gives the offset of the emoji's start, so a
// caret can't appear in the middle of it.
TEST_F(TextLayoutTest, CaretOffsetsSkipSurrogatePairsAndTruncatedText) {
    auto laidOut = layout("\U0001F600ab", 0);
    const auto& line = laidOut.lines().at(0);
    struct Case {
        size_t index;
        double offset;
    };
    const Case kCases[] = {{0, 0}, {1, 0}, {2, 10}, {3, 15}, {4, 20}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_DOUBLE_EQ(line.offsetForCharacter(c.index), c.offset);
    }

    // "Hello…": the left-out " world" sits at the ellipsis.
    ParagraphStyle tail{.lineBreakMode = ui::LineBreakMode::TruncateTail};
    auto truncated = layout("Hello world", 35, tail);
    const auto& cut = truncated.lines().at(0);
    EXPECT_TRUE(cut.truncated);
    // The line still answers for all 11 units of the source, although only five of them are shown.
    // Its width is 5 * 5 for "Hello" plus 5 for the ellipsis.
    EXPECT_EQ(cut.range, (Utf16Range{0, 11}));
    EXPECT_DOUBLE_EQ(cut.offsetForCharacter(8), 25);
    EXPECT_DOUBLE_EQ(cut.width, 30);
    ASSERT_EQ(cut.runs.size(), 2u);
    EXPECT_EQ(cut.runs[1].text, "…");
    // The ellipsis stands for no source characters, so its range is empty and placed where the cut
    // begins.
    EXPECT_EQ(cut.runs[1].range, (Utf16Range{5, 0}));
}

// The line is chosen by y first, then the caret nearest to x within it. On the second line "d"
// spans 5 to 10 with its middle at 7.5, so x = 7 goes before it and x = 8 after it. Points above
// or below the text use the first or last line.
TEST_F(TextLayoutTest, TapFindsTheNearestCaretInTheLineBand) {
    // "ab " on the first line, "cd" on the second.
    auto laidOut = layout("ab cd", 15);
    struct Case {
        const char* name;
        Point point;
        size_t index;
    };
    const Case kCases[] = {
        {"left half of d", {7, 12}, 4},
        {"right half of d", {8, 15}, 5},
        {"past the end of the second line", {40, 15}, 5},
        {"first line", {6, 5}, 1},
        {"above the text", {0, -30}, 0},
        {"below the text", {1, 300}, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(laidOut.characterIndexAt(c.point), c.index);
    }
    // A layout without lines has no caret to offer, not even index 0.
    EXPECT_EQ(TextLayout().characterIndexAt({0, 0}), std::nullopt);
}

// Without a second argument the frame is 100000 high: baselines at 8 and 18 become 99992 and
// 99982. In a frame of 20 the second one is at 2.
TEST_F(TextLayoutTest, OriginsFromTheBottomOfATallFrame) {
    auto laidOut = layout("ab cd", 15);
    EXPECT_EQ(laidOut.lineOriginFromBottom(0), (Point{0, 99992}));
    EXPECT_EQ(laidOut.lineOriginFromBottom(1), (Point{0, 99982}));
    EXPECT_EQ(laidOut.lineOriginFromBottom(1, 20), (Point{0, 2}));
    // The rich-text height: last descent + 100001 - last origin y.
    const auto& last = laidOut.lines().back();
    // Works out as 2 + 100001 - 99982 = 21, one more than the laid-out height of 20.
    auto height = static_cast<int>(last.descent) + 100001 - static_cast<int>(laidOut.lineOriginFromBottom(1).y);
    EXPECT_EQ(height, static_cast<int>(laidOut.size().height) + 1);
}

} // namespace
