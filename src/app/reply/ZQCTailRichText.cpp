/*
 * Cuts a tail's text into text and emoticon elements and lays them out for two widths. markupsIn
 * finds the markup spans, elementsOf splits the text at them and looks each name up in the face
 * table, and layOut stores both results on the tail item. install hands layOut and styleOf to
 * ZQCTailItem, so items filled before that call are not laid out through them.
 */
#include "app/reply/ZQCTailRichText.h"

#include "app/items/ZQCTailItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCZQCEmojiChange.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCFontManager.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/Value.h"

#include <limits>

namespace ZQCTailRichText {

namespace {

constexpr double kPanelWidth = 245;
constexpr double kListMargin = 52;

ZQCRichTextElement element(std::initializer_list<base::Dictionary::Entry> fields,
                           const std::optional<ui::Color>& color) {
    ZQCRichTextElement out{base::Value(base::Dictionary::create(fields)), {}};
    out.overrides.color = color;
    return out;
}

// Adjacent markups, or one at either end of the text, leave empty gaps, which must not become
// elements.
void addText(ZQCRichTextElements& elements, std::string_view text, const std::optional<ui::Color>& color) {
    if (!text.empty())
        elements.push_back(element({{"text", std::string(text)}, {"type", "0"}}, color));
}

} // namespace

std::vector<Markup> markupsIn(std::string_view text) {
    std::vector<Markup> found;
    size_t from = 0;
    while (from < text.size()) {
        const size_t start = text.find("#(", from);
        if (start == std::string_view::npos)
            break;
        // The body stops at the next "(" and its last ")" closes the markup: "#(a)(b)" gives the
        // name "a", while "#(a))" gives "a)".
        const size_t nextOpen = text.find('(', start + 2);
        const std::string_view body =
            text.substr(start + 2, nextOpen == std::string_view::npos ? std::string_view::npos : nextOpen - start - 2);
        const size_t close = body.rfind(')');
        if (close == std::string_view::npos) {
            // Moving on by one byte, not past the body, keeps a later "#(" in reach: in "#(a#(b)"
            // the one at offset 3 still matches.
            from = start + 1;
            continue;
        }
        // close counts from behind "#(", so the length adds those two bytes and the ")": "#(a)"
        // has close 1 and length 4.
        found.push_back({start, close + 3, std::string(body.substr(0, close))});
        from = start + close + 3;
    }
    return found;
}

ZQCRichTextElements elementsOf(std::string_view text, const std::optional<ui::Color>& color) {
    ZQCRichTextElements elements;
    size_t previous = 0;
    for (const auto& markup : markupsIn(text)) {
        addText(elements, text.substr(previous, markup.start - previous), color);
        if (auto picture = ZQCZQCEmojiChange::sharedInstance()->emojiResourceNameForFace(markup.name))
            elements.push_back(element({{"text", *picture}, {"type", "2"}, {"c", markup.name}}, color));
        else
            addText(elements, "#(" + markup.name + ")", color);
        previous = markup.start + markup.length;
    }
    addText(elements, text.substr(previous), color);
    return elements;
}

std::pair<ui::Font, std::optional<ui::Color>> styleOf(const ZQCTailItem& tail) {
    const ui::Font font = ZQCFontManager::loadFont(tail.fontKeyName.value_or(std::string()));
    const std::string color = ZQCFontManager::loadRichFontColor(tail.fontColor.value_or(std::string()));
    return {font, MXPExtension::colourWithHexString("0x" + color)};
}

// One element list serves both layouts. A layout the parser does not return is stored as null and
// replaces the earlier one.
void layOut(ZQCTailItem& tail, const ui::Font& font, const std::optional<ui::Color>& color) {
    const auto elements = elementsOf(tail.tailContent.value_or(std::string()), color);
    const auto& parser = ZQRichTextDataParser::sharedZQRichTextDataParser();
    const double unlimited = std::numeric_limits<float>::max();
    auto panel = parser->richTextVOWithArray(elements, kPanelWidth, unlimited, 0, false);
    if (panel)
        parser->richTextHightForIMWithVO(*panel, font);
    // On a screen 375 wide the list gets 375 - 52 = 323.
    auto list =
        parser->richTextVOWithArray(elements, static_cast<double>(ZQCScreenWidth()) - kListMargin, unlimited, 0, false);
    if (list)
        parser->richTextHightForIMWithVO(*list, font);
    tail.iRichTextVO = std::move(panel);
    tail.editRichTextVO = std::move(list);
}

void install() {
    ZQCTailItem::setLayout(&layOut, &styleOf);
}

} // namespace ZQCTailRichText
