#pragma once

#include "app/richtext/ZQCRichTextElement.h"

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ZQCTailItem;

// A tail's text as rich text: runs of text in the tail's colour and the
// emoticons of its "#(" + name + ")" markup that the face table knows.
namespace ZQCTailRichText {

// One "#(" ... ")" markup: "#(" followed by the longest run without "(" that
// ends in ")". Offsets in bytes of the UTF-8 text.
struct Markup {
    size_t start = 0;
    size_t length = 0;
    std::string name; // between "#(" and the last ")"
};
// Every markup, in order, without overlaps.
std::vector<Markup> markupsIn(std::string_view text);

ZQCRichTextElements elementsOf(std::string_view text, const std::optional<ui::Color>& color);
// The font of the tail's font name and the colour of its colour text (the
// skin's content colour for none); no colour for a text that is no
// hexadecimal number.
std::pair<ui::Font, std::optional<ui::Color>> styleOf(const ZQCTailItem& tail);
// Lays the tail out 245 wide (the panel) and screen width - 52 (the list).
void layOut(ZQCTailItem& tail, const ui::Font& font, const std::optional<ui::Color>& color);
// Makes tail items lay themselves out after every fill.
void install();

} // namespace ZQCTailRichText
