/*
 * Converts a hit's marked title and content into plain and styled texts, writing both back into
 * the item.
 */
#include "app/search/ZQCSearchPostHighlight.h"

#include "app/items/ZQCSearchPostItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/SearchPostResultItem.h"

#include "platform/ui/text/Font.h"

namespace ZQCSearchPostHighlight {

void hilightAllStrings(ZQCSearchPostItem& item) {
    using Result = SearchPostResultItem;
    const auto marked = ZQCResColor::contColorForKey("H");
    const auto contentFont = ui::Font::systemFont(14);
    // Marked and ordinary text share one font, so only the colour sets a match apart. An absent
    // text is treated as empty.
    auto content = Result::hilightString(item.content.value_or(""), Result::kBeginMark, Result::kEndMark, marked,
                                         contentFont, ZQCResColor::contColorForKey("F"), contentFont);
    // The plain text replaces the marked source, so a second pass over the same item has no marks
    // left to colour.
    item.content = std::move(content.plain);
    item.hilightedContent = std::move(content.attributed);
    const auto titleFont = ui::Font::systemFont(16);
    auto title = Result::hilightString(item.title.value_or(""), Result::kBeginMark, Result::kEndMark, marked, titleFont,
                                       ZQCResColor::contColorForKey("B"), titleFont);
    item.title = std::move(title.plain);
    item.hilightedTitle = std::move(title.attributed);
}

} // namespace ZQCSearchPostHighlight
