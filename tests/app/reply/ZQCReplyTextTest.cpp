#include "app/reply/ZQCReplyText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ZQCReplyText::deleteLastUnit;
using ZQCReplyText::emoticonUnitStart;
using ZQCReplyText::limitedFloorText;

// "😀" is one code point of two UTF-16 units.
const std::string kEmoji = "\xF0\x9F\x98\x80";

TEST(ZQCReplyTextTest, BackspaceOnAClosingBracketRemovesTheWholeEmoticonOnly) {
    struct Case {
        std::string text;
        base::Utf16Range range;
        std::string replacement;
        std::optional<size_t> start;
    };
    const std::vector<Case> cases = {
        {"ab#(smile)", {9, 1}, "", 2},
        // Too near the start, no "#(" before, another ")" between, a unit over 11 units.
        {"#()", {2, 1}, "", std::nullopt},
        {"abc)", {3, 1}, "", std::nullopt},
        {"#(abc)def)", {9, 1}, "", std::nullopt},
        {"#(abcdefghij)", {12, 1}, "", std::nullopt},
        {"#(abcdefgh)", {10, 1}, "", 0},
        // A selection, or typing over the bracket, is an ordinary edit.
        {"ab#(smile)", {8, 2}, "", std::nullopt},
        {"ab#(smile)", {9, 1}, "x", std::nullopt},
        // Units counted in UTF-16: the emoji before the unit is two.
        {kEmoji + "#(ok)", {6, 1}, "", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emoticonUnitStart(c.text, c.range, c.replacement), c.start) << c.text;
    EXPECT_EQ(ZQCReplyText::removeRange("ab#(smile)", 2, 10), "ab");
}

TEST(ZQCReplyTextTest, FloorRepliesAreCutAt140UnitsWithoutBreakingMarkupOrCharacters) {
    const std::string plain150(150, 'a');
    EXPECT_EQ(limitedFloorText(plain150), std::string(140, 'a'));
    // 139 characters and an emoticon count 140 and go whole (rebuilt unchanged).
    const std::string exact = std::string(139, 'b') + "#(smile)";
    EXPECT_EQ(limitedFloorText(exact), exact);
    EXPECT_EQ(limitedFloorText(std::string(100, 'c')), std::nullopt);
    // An emoticon that would pass the limit goes whole, never as "#(smile".
    EXPECT_EQ(limitedFloorText(std::string(140, 'd') + "#(smile)x"), std::string(140, 'd'));
    // A cut that would split a surrogate pair stops before the pair.
    const auto cut = limitedFloorText(std::string(139, 'e') + kEmoji + "tail");
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, std::string(139, 'e'));
    EXPECT_TRUE(base::isValidUtf8(*cut));
    // "#" without "(" splits too, and counts by its length.
    EXPECT_EQ(ZQCReplyText::imagePieces("a#b)c#(d)e"), (std::vector<std::string>{"a", "#b)", "c", "#(d)", "e"}));
}

TEST(ZQCReplyTextTest, TheDeleteKeyRemovesTheLastEmoticonOrCharacter) {
    EXPECT_EQ(deleteLastUnit("ab#(smile)"), "ab");
    EXPECT_EQ(deleteLastUnit("ab)"), std::nullopt);
    // A ")" that closes no emoticon goes alone: the text after an earlier
    // emoticon stays.
    EXPECT_EQ(deleteLastUnit("#(a) and so on)"), "#(a) and so on");
    EXPECT_EQ(deleteLastUnit("#(abcdefghij)"), "#(abcdefghij");
    EXPECT_EQ(deleteLastUnit("abc"), "ab");
    EXPECT_EQ(deleteLastUnit("#(a)x#(b)"), "#(a)x");
    EXPECT_EQ(deleteLastUnit(""), std::nullopt);
    EXPECT_EQ(deleteLastUnit("a" + kEmoji), "a");
}

TEST(ZQCReplyTextTest, MentionsAreWholeNamesFollowedByASpaceOrTheEnd) {
    EXPECT_EQ(ZQCReplyText::mentionsToAdd("@Ann ", {"Ann"}), "");
    EXPECT_EQ(ZQCReplyText::mentionsToAdd("@Anna ", {"Ann"}), "@Ann ");
    EXPECT_EQ(ZQCReplyText::mentionsToAdd("x", {"Ann", "Bob", "Ann"}), "@Ann @Bob ");
    EXPECT_EQ(ZQCReplyText::removeMentions("x @Bob y", {"Bob"}), "x  y");
    // Removing Bob leaves Bobby alone.
    EXPECT_EQ(ZQCReplyText::removeMentions("@Bob @Bobby hi", {"Bob"}), " @Bobby hi");
    EXPECT_EQ(ZQCReplyText::removeMentions("hi @Bob", {"Bob"}), "hi ");
    EXPECT_TRUE(ZQCReplyText::endsWithAsciiAlnum("x1"));
    EXPECT_FALSE(ZQCReplyText::endsWithAsciiAlnum("ab 你"));
    EXPECT_FALSE(ZQCReplyText::endsWithAsciiAlnum(""));
}

TEST(ZQCReplyTextTest, EmoticonCountIsOneMoreThanTheOpeningMarks) {
    EXPECT_EQ(ZQCReplyText::emoticonPieceCount(""), 1);
    EXPECT_EQ(ZQCReplyText::emoticonPieceCount("#(a)#(b) typed #( too"), 4);
    EXPECT_EQ(ZQCReplyText::insertAt("ab", 1, "#(x)"), "a#(x)b");
    // An insertion point inside a surrogate pair moves before the pair.
    EXPECT_EQ(ZQCReplyText::insertAt(kEmoji, 1, "!"), "!" + kEmoji);
}

} // namespace
