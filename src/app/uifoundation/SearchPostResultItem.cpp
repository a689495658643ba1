/*
 * Converts search text with marked words into plain text and coloured attributed text on first
 * read. The setters keep the marked source and drop both attributed caches; a getter that finds
 * its cache empty runs hilightAllStrings(), which converts content and title together through
 * hilightString(). The two go together because the title's font depends on whether there is
 * content.
 */
#include "app/uifoundation/SearchPostResultItem.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/Utf16.h"
#include "platform/ui/text/Font.h"

SearchPostResultItem::Highlighted SearchPostResultItem::hilightString(std::string_view text, std::string_view begin,
                                                                      std::string_view end,
                                                                      const ui::Color& hilightColor,
                                                                      const ui::Font& hilightFont,
                                                                      const ui::Color& color, const ui::Font& font) {
    Highlighted result;
    if (text.empty())
        return result;
    // Ill-formed bytes read as U+FFFD first: a sequence the marks cut apart
    // would otherwise count one way in its pieces and another in the whole.
    std::string repaired;
    if (!base::isValidUtf8(text)) {
        repaired = base::wellFormedUtf8(text);
        text = repaired;
    }
    // pos is the first byte not yet copied and found the next begin mark. An empty begin mark
    // would match everywhere, so it turns the search off.
    size_t pos = 0;
    size_t found = begin.empty() ? std::string_view::npos : text.find(begin);
    while (found != std::string_view::npos) {
        size_t wordStart = found + begin.size();
        size_t close = end.empty() ? std::string_view::npos : text.find(end, wordStart);
        if (close == std::string_view::npos) {
            // An unclosed mark: the text stays as it came.
            result.plain.assign(text);
            // Pairs already handled are dropped too, since their ranges count in text without
            // marks. Moving pos to the end keeps the tail from being appended twice.
            result.ranges.clear();
            pos = text.size();
            break;
        }
        if (pos < found)
            result.plain.append(text.substr(pos, found - pos));
        std::string_view word = text.substr(wordStart, close - wordStart);
        // Recorded before the word is appended, while the plain length is still the word's start.
        // "a<em>bc</em>d" gives start 1 and length 2, then pos 12, and the plain text ends as
        // "abcd".
        result.ranges.push_back({base::utf16Length(result.plain), base::utf16Length(word)});
        result.plain.append(word);
        pos = close + end.size();
        found = text.find(begin, pos);
    }
    if (pos < text.size())
        result.plain.append(text.substr(pos));

    ui::TextAttributes normal;
    normal.font = font;
    normal.foregroundColor = color;
    result.attributed = ui::AttributedString(result.plain, normal);
    ui::TextAttributes marked;
    marked.font = hilightFont;
    marked.foregroundColor = hilightColor;
    // An empty pair such as "<em></em>" leaves a range of length 0 with nothing to colour.
    std::erase_if(result.ranges, [](const base::Utf16Range& range) { return range.length == 0; });
    for (const auto& range : result.ranges)
        result.attributed.addAttributes(marked, range);
    return result;
}

void SearchPostResultItem::hilightAllStrings() {
    auto hilight = ZQCResColor::linkTipColorForKey("A");
    auto normal = ZQCResColor::contColorForKey("B");
    auto contentFont = ui::Font::systemFont(14);
    // Content goes first because the title's font size tests content_ with its marks already
    // removed; content made of an empty pair counts as none.
    auto content = hilightString(markedContent_, kBeginMark, kEndMark, hilight, contentFont, normal, contentFont);
    content_ = std::move(content.plain);
    // Filled even when the text is empty, so the getters take the pass as done and do not repeat
    // it.
    hilightedContent_ = std::move(content.attributed);
    auto titleFont = ui::Font::systemFont(content_.empty() ? 14 : 12);
    auto title = hilightString(markedTitle_, kBeginMark, kEndMark, hilight, titleFont, normal, titleFont);
    title_ = std::move(title.plain);
    hilightedTitle_ = std::move(title.attributed);
}

// The reference points into the item, and its text is rewritten by the next pass after a setter.
const std::string& SearchPostResultItem::title() {
    if (!hilightedTitle_)
        hilightAllStrings();
    return title_;
}

const std::string& SearchPostResultItem::content() {
    if (!hilightedContent_)
        hilightAllStrings();
    return content_;
}

const ui::AttributedString& SearchPostResultItem::hilightedTitle() {
    if (!hilightedTitle_)
        hilightAllStrings();
    return *hilightedTitle_;
}

const ui::AttributedString& SearchPostResultItem::hilightedContent() {
    if (!hilightedContent_)
        hilightAllStrings();
    return *hilightedContent_;
}

void SearchPostResultItem::setTitle(std::string title) {
    markedTitle_ = std::move(title);
    hilightedTitle_.reset();
    hilightedContent_.reset();
}

void SearchPostResultItem::setContent(std::string content) {
    markedContent_ = std::move(content);
    // The title's cache goes as well, because new content can switch the title between sizes 12
    // and 14.
    hilightedTitle_.reset();
    hilightedContent_.reset();
}
