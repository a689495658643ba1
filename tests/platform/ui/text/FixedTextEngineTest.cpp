#include "platform/ui/text/FixedTextEngine.h"

#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

using ui::FixedTextEngine;
using ui::Font;
using ui::LineBreakMode;
using ui::Size;

namespace {

class FixedTextEngineTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine must stand before the
    // scope that takes it.
    std::shared_ptr<FixedTextEngine> engine_ = std::make_shared<FixedTextEngine>();
    zqtest::TextEngineScope scope_{engine_};
    Font font_ = Font::systemFont(10);
};

TEST_F(FixedTextEngineTest, OneLineSizesByComposedCharacter) {
    struct Case {
        const char* name;
        const char* text;
        Size size;
    };
    const Case kCases[] = {
        {"latin", "Hello", {25, 10}},
        {"chinese and latin", "中文ab", {30, 10}},
        {"emoji counts wide", "a😀", {15, 10}},
        {"letter with combining mark", "e\u0301e", {10, 10}},
        {"fullwidth comma", "中，", {20, 10}},
        {"two paragraphs", "ab\nabcd", {20, 20}},
        {"final newline makes no line", "ab\n", {10, 10}},
        {"empty", "", {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine_->sizeOfText(c.text, font_), c.size);
    }
}

// Font asks the current engine for its metrics, so this relies on the fixture's scope. At 20
// points the 16 above the baseline and 4 below make up the whole line height.
TEST_F(FixedTextEngineTest, FontMetricsScaleWithSize) {
    Font font = Font::boldSystemFont(20);
    EXPECT_DOUBLE_EQ(font.ascender(), 16);
    EXPECT_DOUBLE_EQ(font.descender(), 4);
    EXPECT_DOUBLE_EQ(font.leading(), 0);
    EXPECT_DOUBLE_EQ(font.lineHeight(), 20);
}

TEST_F(FixedTextEngineTest, WrapsAtWordsOrCharacters) {
    struct Case {
        const char* name;
        const char* text;
        double width;
        LineBreakMode mode;
        size_t lines;
        Size size;
    };
    // A width of 0 means no limit. "中文中，" at 35 has room for three characters, but the comma may
    // not start a line, so the third moves down with it and both lines are 20 wide. In "abcd ef"
    // the space goes past the edge without counting towards the width.
    const Case kCases[] = {
        {"word wrap", "ab cdef", 25, LineBreakMode::WordWrap, 2, {20, 20}},
        {"char wrap keeps a word whole", "ab cdef", 25, LineBreakMode::CharWrap, 2, {20, 20}},
        {"char wrap between chinese characters", "中文中文", 25, LineBreakMode::CharWrap, 2, {20, 20}},
        {"a word after chinese moves down whole", "中文below", 35, LineBreakMode::CharWrap, 2, {25, 20}},
        {"a word before chinese stays whole", "below中文", 30, LineBreakMode::CharWrap, 2, {25, 20}},
        {"a word longer than the line still breaks", "abcdef", 12, LineBreakMode::CharWrap, 3, {10, 30}},
        {"long word breaks at the width", "abcdef", 12, LineBreakMode::WordWrap, 3, {10, 30}},
        {"between chinese characters", "中文中文", 25, LineBreakMode::WordWrap, 2, {20, 20}},
        {"no closing punctuation at a line start", "中文中，", 35, LineBreakMode::WordWrap, 2, {20, 20}},
        {"trailing space hangs", "abcd ef", 20, LineBreakMode::WordWrap, 2, {20, 20}},
        {"unbounded width", "ab cdef", 0, LineBreakMode::WordWrap, 1, {35, 10}},
        {"truncation keeps each paragraph on one line", "ab cdef\ngh", 25, LineBreakMode::TruncateTail, 2, {25, 20}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine_->numberOfLines(c.text, font_, c.width, c.mode), c.lines);
        // A height of 0 sets no limit, so only the width shapes the result.
        EXPECT_EQ(engine_->sizeOfText(c.text, font_, {c.width, 0}, c.mode), c.size);
    }
}

TEST_F(FixedTextEngineTest, TruncatesWithEllipsis) {
    struct Case {
        const char* name;
        const char* text;
        double width;
        LineBreakMode mode;
        const char* shown;
    };
    // The ellipsis takes 5 of the width. For "ab😀cd" at 20, keeping the emoji would need 10 + 10 +
    // 5 = 25, so it goes whole. A paragraph that fits still gets an ellipsis when another follows,
    // unless it is empty.
    const Case kCases[] = {
        {"tail drops the space before the ellipsis", "Hello world", 35, LineBreakMode::TruncateTail, "Hello…"},
        {"head", "Hello world", 30, LineBreakMode::TruncateHead, "…world"},
        {"middle", "Hello world", 30, LineBreakMode::TruncateMiddle, "Hel…ld"},
        {"clip", "Hello world", 30, LineBreakMode::Clip, "Hello "},
        {"fits", "Hello", 30, LineBreakMode::TruncateTail, "Hello"},
        {"whole emoji or none", "ab😀cd", 20, LineBreakMode::TruncateTail, "ab…"},
        {"more paragraphs follow", "ab\ncd", 100, LineBreakMode::TruncateTail, "ab…"},
        {"empty first paragraph", "\ncd", 100, LineBreakMode::TruncateTail, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine_->truncatedText(c.text, font_, c.width, c.mode), c.shown);
    }
}

TEST_F(FixedTextEngineTest, LineLimitTruncatesTheLastLine) {
    // Lines wrap at words; the last allowed line takes the rest.
    EXPECT_EQ(engine_->sizeOfText("ab cd ef gh", font_, {25, 0}, LineBreakMode::TruncateTail, 1), (Size{25, 10}));
    // Two lines are enough here: "ab cd" and "ef gh" are 25 wide each, so nothing is cut.
    EXPECT_EQ(engine_->sizeOfText("ab cd ef gh", font_, {30, 0}, LineBreakMode::TruncateTail, 2), (Size{25, 20}));
    // A height limit admits whole lines only: 15 holds one line of 10, and 9 holds none, which
    // gives an empty size.
    EXPECT_EQ(engine_->sizeOfText("ab cd ef gh", font_, {30, 15}, LineBreakMode::WordWrap), (Size{25, 10}));
    EXPECT_EQ(engine_->sizeOfText("ab cd ef gh", font_, {30, 9}, LineBreakMode::WordWrap), (Size{0, 0}));
}

} // namespace
