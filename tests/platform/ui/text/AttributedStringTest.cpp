/*
 * Checks text with attribute runs, whose ranges count UTF-16 units. Runs are written out as short
 * strings, so a whole list can be compared at once. The tests cover runs that split and join as
 * attributes change, runs that shift as text is replaced, edges inside a surrogate pair, and
 * custom values.
 */
#include "platform/ui/text/AttributedString.h"

#include <gtest/gtest.h>

using base::Utf16Range;
using ui::AttributedString;
using ui::Color;
using ui::Font;
using ui::TextAttributes;

namespace {

// Leaves the other attributes unset, so adding the result changes the font alone, while setting it
// drops the rest.
TextAttributes withFont(double size) {
    TextAttributes a;
    a.font = Font::systemFont(size);
    return a;
}

TextAttributes withColor(Color color) {
    TextAttributes a;
    a.foregroundColor = color;
    return a;
}

// Each run as "location+length:font size" for compact comparison.
std::vector<std::string> describe(const AttributedString& text) {
    std::vector<std::string> runs;
    for (const auto& run : text.runs()) {
        std::string d = std::to_string(run.range.location) + "+" + std::to_string(run.range.length) + ":";
        // Sizes are cut to whole points, and a colour shows only as "c", whatever its value.
        d += run.attributes.font ? std::to_string(static_cast<int>(run.attributes.font->pointSize())) : "-";
        if (run.attributes.foregroundColor)
            d += "c";
        runs.push_back(d);
    }
    return runs;
}

} // namespace

TEST(AttributedString, EditsSplitAndMergeRuns) {
    AttributedString text("中文\U0001F600ab", withFont(10)); // 2 + 2 + 2 units
    EXPECT_EQ(text.length(), 6u);

    // The range ends inside the emoji, which takes units 2 and 3; attribute edges stay there,
    // unlike the edges of a replacement.
    text.setAttributes(withFont(20), {1, 2});
    EXPECT_EQ(describe(text), (std::vector<std::string>{"0+1:10", "1+2:20", "3+3:10"}));

    text.addAttributes(withColor(Color::black()), {0, 6});
    EXPECT_EQ(describe(text), (std::vector<std::string>{"0+1:10c", "1+2:20c", "3+3:10c"}));

    text.setAttributes(withFont(10), {1, 2});
    // The range is cut to the 6 units present. With equal attributes again, the three runs join
    // into one.
    text.removeAttribute(TextAttributes::Key::ForegroundColor, {0, 100});
    EXPECT_EQ(describe(text), (std::vector<std::string>{"0+6:10"}));

    Utf16Range effective;
    text.addAttributes(withFont(30), {4, 2});
    EXPECT_EQ(text.attributesAt(5, &effective).font, Font::systemFont(30));
    EXPECT_EQ(effective, (Utf16Range{4, 2}));
    // Index 6 is the end of the text: it gives no font and an empty range, not the last run.
    EXPECT_FALSE(text.attributesAt(6, &effective).font);
    EXPECT_EQ(effective, (Utf16Range{6, 0}));
}

TEST(AttributedString, ReplacingShiftsRunsAndInheritsAttributes) {
    struct Case {
        const char* name;
        Utf16Range range;
        const char* text;
        const char* result;
        std::vector<std::string> runs;
    };
    // "ab" at 10 points, "cd" at 20.
    const Case kCases[] = {
        {"replace inside the second run", {2, 1}, "XYZ", "abXYZd", {"0+2:10", "2+4:20"}},
        {"insert at a run edge takes the run before", {2, 0}, "\U0001F600", "ab\U0001F600cd", {"0+4:10", "4+2:20"}},
        {"insert at the start takes the first run", {0, 0}, "x", "xabcd", {"0+3:10", "3+2:20"}},
        {"delete across runs", {1, 2}, "", "ad", {"0+1:10", "1+1:20"}},
        {"range past the end is clamped", {3, 50}, "!", "abc!", {"0+2:10", "2+2:20"}},
    };
    // Replacing "c" by three units grows the second run from 2 to 4; inserting the two-unit emoji
    // at 2 grows the first run and starts the second at 4.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        AttributedString text("ab", withFont(10));
        text.append("cd", withFont(20));
        text.replaceCharacters(c.range, c.text);
        EXPECT_EQ(text.text(), c.result);
        EXPECT_EQ(describe(text), c.runs);
        EXPECT_EQ(text.length(), base::utf16Length(c.result));
    }
}

TEST(AttributedString, EdgeInsideASurrogatePairMovesToItsStart) {
    AttributedString text("a\U0001F600b", withFont(10));
    // Unit 2 is the second half of the emoji at 1 and 2. The edge moves back to 1, so the whole
    // emoji is replaced.
    text.replaceCharacters({2, 1}, "-");
    EXPECT_EQ(text.text(), "a-b");
}

TEST(AttributedString, KeepsCustomValuesAndCleansText) {
    TextAttributes data;
    data.custom["element"] = base::Value(R"({"location":0,"length":2})");
    // The byte 0xFF isn't valid UTF-8 and becomes U+FFFD, one unit, so the length is 2.
    AttributedString text("a\xFF", data);
    EXPECT_EQ(text.text(), "a\uFFFD");
    EXPECT_EQ(text.length(), 2u);
    ASSERT_NE(text.attributesAt(1).customValue("element"), nullptr);
    EXPECT_EQ(*text.attributesAt(1).customValue("element"), base::Value(R"({"location":0,"length":2})"));
    // Splits the run: unit 0 loses the value, unit 1 keeps it.
    text.removeCustomAttribute("element", {0, 1});
    EXPECT_EQ(text.attributesAt(0).customValue("element"), nullptr);
    EXPECT_NE(text.attributesAt(1).customValue("element"), nullptr);
}
