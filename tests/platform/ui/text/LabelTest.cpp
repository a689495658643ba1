/*
 * Checks how a label measures, wraps, truncates, shrinks and colours its text. Most tests build a
 * 10-point label under the fixed-width engine and then read either its fitting size or the lines
 * of its layout, so results can be traced by hand. The drawing test uses the Pango engine instead
 * and compares rendered pixels, because it is about real glyph shapes.
 */
#include "platform/ui/text/Label.h"

#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

using ui::Font;
using ui::Label;
using ui::Rect;
using ui::Size;

namespace {

class LabelTest : public ::testing::Test {
protected:
    // The font is set here because the expected sizes count on 10 points. The default frame is
    // empty, which suits tests that only ask for a fitting size; those that read the layout pass a
    // frame.
    std::shared_ptr<Label> makeLabel(const std::string& text, const Rect& frame = {}, size_t lines = 1) {
        auto label = Label::create(frame);
        label->setFont(Font::systemFont(10));
        label->setText(text);
        label->setNumberOfLines(lines);
        return label;
    }

    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
};

// Gives the line as shown, with any ellipsis and with a trailing space that does not count towards
// its width.
std::string lineText(const ui::TextLayout& layout, size_t line) {
    return layout.lines().at(line).displayedText();
}

TEST_F(LabelTest, SizeThatFitsByLinesAndWidth) {
    // Latin characters are 5 wide at 10 points, CJK 10; a line is 10 high.
    struct Case {
        const char* name;
        const char* text;
        size_t lines;
        Size within;
        Size expected;
    };
    // A line count of 0 means no limit, and so does a width of 0. With two lines at width 25,
    // "aaaa bbbb cccc dddd" ends in a cut second line that fills 25, while three unlimited lines
    // of four letters are just 20 wide.
    const Case kCases[] = {
        {"one word", "Hello", 1, {}, {25, 10}},
        {"one line ignores the width", "Hello world", 1, {30, 0}, {55, 10}},
        {"chinese", "你好", 1, {}, {20, 10}},
        {"wraps at words", "Hello world", 0, {30, 0}, {25, 20}},
        {"unbounded width stays on one line", "Hello world", 0, {}, {55, 10}},
        {"paragraphs", "Hello\nworld", 0, {}, {25, 20}},
        {"line limit", "aaaa bbbb cccc dddd", 2, {25, 0}, {25, 20}},
        {"truncating mode still wraps", "aaaa bbbb cccc", 0, {25, 0}, {20, 30}},
        {"rounded up", "abc", 1, {}, {15, 10}},
        {"empty", "", 0, {}, {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeLabel(c.text, {}, c.lines)->sizeThatFits(c.within), c.expected);
    }
}

TEST_F(LabelTest, HalfPointsRoundUp) {
    auto label = makeLabel("abc");
    label->setFont(Font::systemFont(15)); // 22.5 × 15
    // Three characters of 7.5 make 22.5; a label only 22 wide would be too narrow for its own
    // text.
    EXPECT_EQ(label->sizeThatFits({}), (Size{23, 15}));
    label->sizeToFit();
    EXPECT_EQ(label->frame(), Rect(0, 0, 23, 15));
}

TEST_F(LabelTest, LineLimitTruncatesTheLastLine) {
    // "aaaa bbbb" needs 45, more than the 40 available, so the first line breaks after "aaaa ".
    // The second line takes all that remains and is cut.
    auto label = makeLabel("aaaa bbbb cccc dddd", Rect(0, 0, 40, 100), 2);
    auto layout = label->textLayout();
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(lineText(layout, 0), "aaaa ");
    EXPECT_TRUE(layout.lines()[1].truncated);
    // The ellipsis is three bytes in UTF-8, hence the last three bytes of the string.
    EXPECT_EQ(lineText(layout, 1).substr(lineText(layout, 1).size() - 3), "…");
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 2).height(), 20);
    // Unlimited lines still end where the bounds do.
    label->setNumberOfLines(0);
    // A height of 25 holds two whole lines of 10, and the text rectangle covers those lines, not
    // the spare 5.
    label->setFrame(Rect(0, 0, 40, 25));
    EXPECT_EQ(label->textLayout().lines().size(), 2u);
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 0).height(), 20);
}

TEST_F(LabelTest, OneLineTruncatesAtTheWidthAndCentresVertically) {
    auto label = makeLabel("Hello world", Rect(0, 0, 28, 40));
    auto layout = label->textLayout();
    ASSERT_EQ(layout.lines().size(), 1u);
    // Four letters and the ellipsis take 25 of the 28; a fifth letter would need 30.
    EXPECT_EQ(lineText(layout, 0), "Hell…");
    // The spare height is split evenly: (40 - 10) / 2 = 15.
    EXPECT_EQ(label->textOrigin(), (ui::Point{0, 15}));
    label->setLineBreakMode(ui::LineBreakMode::TruncateHead);
    EXPECT_EQ(lineText(label->textLayout(), 0), "…orld");
}

// A bold title in a label lower than its line, as list rows lay them out,
// shows its glyphs whole: the same ink as in a label with room to spare.
TEST(LabelDrawing, ALabelLowerThanItsLineShowsItsGlyphsWhole) {
    zqtest::TextEngineScope scope{std::make_shared<ui::PangoTextEngine>()};
    auto inkOf = [](double height) {
        auto host = ui::View::create(Rect(0, 0, 200, 60));
        host->setBackgroundColor(ui::Color::opaqueWhite());
        // Centred on y = 30 whatever its height, so the text falls in the same place in both
        // pictures and the counts can be compared.
        auto label = Label::create(Rect(10, 30 - height / 2, 180, height));
        label->setFont(Font::boldSystemFont(16));
        label->setText("Typography 你好");
        host->addSubview(label);
        auto picture = ui::Renderer::snapshot(*host, 2);
        size_t ink = 0;
        // Any pixel that is not opaque white counts as ink, including the soft edges of the
        // glyphs.
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x)
                ink += picture->argb(x, y) != 0xFFFFFFFFu;
        }
        return ink;
    };
    const size_t roomy = inkOf(40);
    // Without this, two blank pictures would pass as equal.
    EXPECT_GT(roomy, 0u);
    EXPECT_EQ(inkOf(16), roomy);
}

TEST_F(LabelTest, ShrinksToFitDownToTheMinimumScale) {
    struct Case {
        const char* name;
        double minimumScale;
        double expectedScale;
        const char* shown;
    };
    // "Hello" is 25 wide and the label 20, so it needs a scale of 20 / 25 = 0.8. Held at 0.9, each
    // letter is 4.5 wide and the word 22.5, so it is cut to "Hel…", which takes 18. A minimum of 0
    // sets no lower limit.
    const Case kCases[] = {
        {"any scale", 0, 0.8, "Hello"},
        {"scale allowed", 0.5, 0.8, "Hello"},
        {"limited: truncates", 0.9, 0.9, "Hel…"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto label = makeLabel("Hello", Rect(0, 0, 20, 10));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(c.minimumScale);
        EXPECT_DOUBLE_EQ(label->fontScale(), c.expectedScale);
        EXPECT_EQ(lineText(label->textLayout(), 0), c.shown);
    }
    // Spare room does not enlarge the text; the scale stops at 1.
    auto wide = makeLabel("Hello", Rect(0, 0, 100, 10));
    wide->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(wide->fontScale(), 1);
}

TEST_F(LabelTest, AttributedTextTakesTheLabelsDefaultsAndHighlight) {
    auto label = makeLabel("", Rect(0, 0, 200, 20));
    label->setTextColor(ui::Color::gray());
    ui::AttributedString text("ab你");
    ui::TextAttributes big;
    big.font = Font::systemFont(20);
    // The range is a start and a length, so only the third character gets the large font.
    text.addAttributes(big, {2, 1});
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "ab你");
    // 2 × 5 at the label's 10 points, then 20 for the character at 20 points.
    EXPECT_EQ(label->sizeThatFits({}), (Size{30, 20}));
    // Copies the runs, so they do not depend on how long the layout lives.
    auto runs = label->textLayout().lines().at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].attributes.foregroundColor, ui::Color::gray());
    EXPECT_EQ(runs[1].font.pointSize(), 20);

    label->setHighlightedTextColor(ui::Color::opaqueWhite());
    label->setHighlighted(true);
    // Held in a variable so that the layout outlives the loop over its runs.
    auto highlighted = label->textLayout();
    for (const auto& run : highlighted.lines().at(0).runs)
        EXPECT_EQ(run.attributes.foregroundColor, ui::Color::opaqueWhite());

    // Plain text replaces the attributed text along with its 20-point run, so the size is back to
    // 5 × 5 by 10.
    label->setText("plain");
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->sizeThatFits({}), (Size{25, 10}));
}

} // namespace
