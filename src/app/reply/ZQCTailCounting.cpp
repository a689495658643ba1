/*
 * Measures a tail's text in UTF-16 units and cuts it from the end, working on UTF-8 strings.
 * ZQCTailRichText finds the emoticon markups by byte offset, while lengths are taken from base's
 * UTF-16 helpers, so the two kinds of number must not be mixed. The colour helper stands apart
 * from the text functions.
 */
#include "app/reply/ZQCTailCounting.h"

#include "app/reply/ZQCReplyText.h"
#include "app/reply/ZQCTailRichText.h"
#include "app/reply/ZQCTailUtility.h"

#include "app/richtext/ZQCZQCEmojiChange.h"
#include "app/themes/ZQCResColor.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/Utf16.h"

namespace ZQCTailCounting {

namespace {

std::string withoutLastCharacter(std::string_view text) {
    const size_t length = base::utf16Length(text);
    if (length == 0)
        return {};
    // Asks for the whole character around the last unit and cuts at its start, so a surrogate pair
    // goes as one.
    const auto last = base::rangeOfComposedCharacterSequence(text, length - 1);
    return base::substringUtf16(text, 0, last.location);
}

} // namespace

int32_t count(std::string_view text) {
    size_t total = base::utf16Length(text);
    const auto& faces = ZQCZQCEmojiChange::sharedInstance();
    for (const auto& markup : ZQCTailRichText::markupsIn(text)) {
        // A markup whose name has no face stays counted as plain characters. With a known face x,
        // "ab#(x)" is 6 - 4 + 1 = 3; with an unknown one it stays 6.
        if (!faces->emojiResourceNameForFace(markup.name))
            continue;
        total -= base::utf16Length(text.substr(markup.start, markup.length));
        total += 1;
    }
    return static_cast<int32_t>(total);
}

std::string dropLast(std::string_view text) {
    const auto markups = ZQCTailRichText::markupsIn(text);
    // Both sides are byte offsets; a markup with text after it does not count as the ending.
    if (!markups.empty() && markups.back().start + markups.back().length == text.size())
        return std::string(text.substr(0, markups.back().start));
    return withoutLastCharacter(text);
}

std::string deleteBackwards(std::string_view text) {
    if (text.empty())
        return {};
    // A closing bracket as the reply box's delete key takes it; the text
    // stays when nothing changes.
    if (text.back() == ')')
        return ZQCReplyText::deleteLastUnit(text).value_or(std::string(text));
    return withoutLastCharacter(text);
}

size_t markupPieces(std::string_view text) {
    size_t pieces = 1;
    // Starting at 1 makes "a#(b)#(c" three pieces and an empty text one.
    for (size_t at = text.find("#("); at != std::string_view::npos; at = text.find("#(", at + 2))
        ++pieces;
    return pieces;
}

ui::Color textColor(const std::string& color) {
    if (color.empty())
        return ZQCResColor::contColorForKey("F");
    return MXPExtension::colourWithHexString("0x" + color, ZQCTailUtility::textColorAlpha())
        .value_or(ZQCResColor::contColorForKey("F"));
}

} // namespace ZQCTailCounting
