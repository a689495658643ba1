#pragma once

class ZQCSearchPostItem;

// How a post search shows its hits: the matched words, marked "<em>"…"</em>"
// by the server, in the skin's content colour "H".
namespace ZQCSearchPostHighlight {

// Title (font 16, colour "B") and content (font 14, colour "F") become
// their plain texts, and the item's hilightedTitle and hilightedContent
// their styled ones, in the skin of this moment.
void hilightAllStrings(ZQCSearchPostItem& item);

} // namespace ZQCSearchPostHighlight
