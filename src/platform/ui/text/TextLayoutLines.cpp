/*
 * Turns planned stretches of a paragraph's characters into finished lines with carets, glyph runs
 * and positions. makeLine() decides whether a line must be cut, and endLine() then lists what it
 * shows as items, with at most one ellipsis among them. justify() may widen those items, and only
 * afterwards are carets, width and runs read from their advances, so that all agree. place() comes
 * last, because aligning lines of unbounded width needs the size of the whole text.
 */
#include "platform/ui/text/TextLayoutBuilder.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

} // namespace

TextLayoutBuilder::Item TextLayoutBuilder::characterItem(const Character& character) const {
    // The item points into the paragraph's character list, so it must not outlive that list or any
    // change to it.
    return {&character, 0, 0, character.run, character.advance, character.metrics};
}

// The ellipsis borrows the run of `like`, and so its font, metrics and attributes; `cut` and
// `cutEnd` are text positions, not indexes into the characters.
TextLayoutBuilder::Item TextLayoutBuilder::ellipsisItem(const Character& like, size_t cut, size_t cutEnd) {
    const Font& font = fontOfRun(like.run);
    const double width = ellipsisWidthOf(font);
    return {nullptr, cut, cutEnd, like.run, width, infoOf(font).metrics};
}

double TextLayoutBuilder::visibleWidth(const LinePlan& plan) const {
    const auto& characters = paragraphs_[plan.paragraph].characters;
    size_t last = plan.last;
    // Whitespace at the end of a line may hang past the edge, so it must not make the line count
    // as too wide.
    while (last > plan.first && characters[last - 1].whitespace)
        --last;
    double width = 0;
    for (size_t i = plan.first; i < last; ++i)
        width += characters[i].advance;
    return width;
}

// Needs at least one character for Head, Tail and Middle, which read the first or last one to
// style the ellipsis and find the cut.
std::vector<TextLayoutBuilder::Item> TextLayoutBuilder::endLine(const Paragraph& paragraph, size_t first, size_t last,
                                                                Ending ending, double width) {
    const auto& cs = paragraph.characters;
    auto fits = [&](double x) {
        return x <= width + kLayoutEpsilon;
    };
    std::vector<Item> items;
    // One more than the characters, for the ellipsis.
    items.reserve(last - first + 1);
    switch (ending) {
    case Ending::None:
    case Ending::Clip: {
        double x = 0;
        for (size_t i = first; i < last && (ending == Ending::None || fits(x + cs[i].advance)); ++i) {
            items.push_back(characterItem(cs[i]));
            x += cs[i].advance;
        }
        break;
    }
    case Ending::Tail: {
        double x = 0;
        size_t kept = first;
        // Room for the ellipsis is asked for along with each character. With a width of 50, an
        // ellipsis of 10 and characters of 12, three are kept (36 + 10 = 46), as a fourth would
        // need 58.
        while (kept < last && fits(x + cs[kept].advance + ellipsisWidthOf(fontOfRun(cs[kept].run))))
            x += cs[kept++].advance;
        // Drops spaces before the ellipsis, so that it follows the last kept word directly.
        while (kept > first && cs[kept - 1].whitespace)
            --kept;
        for (size_t i = first; i < kept; ++i)
            items.push_back(characterItem(cs[i]));
        // When all characters are kept because only later text is missing, the cut is empty and
        // lies at the end of the line.
        size_t cut = kept < last ? cs[kept].start : cs[last - 1].end;
        items.push_back(ellipsisItem(cs[kept > first ? kept - 1 : first], cut, cs[last - 1].end));
        break;
    }
    case Ending::Head: {
        // The ellipsis is measured first because its width counts against the room; its end is
        // filled in once the kept characters are known.
        Item ellipsis = ellipsisItem(cs[last - 1], cs[first].start, cs[first].start);
        double x = ellipsis.advance;
        size_t kept = last;
        while (kept > first && fits(x + cs[kept - 1].advance))
            x += cs[--kept].advance;
        while (kept < last && cs[kept].whitespace)
            ++kept;
        // If nothing fits beside the ellipsis, it stands for the whole line.
        ellipsis.cutEnd = kept < last ? cs[kept].start : cs[last - 1].end;
        items.push_back(ellipsis);
        for (size_t i = kept; i < last; ++i)
            items.push_back(characterItem(cs[i]));
        break;
    }
    case Ending::Middle: {
        Item ellipsis = ellipsisItem(cs[first], 0, 0);
        double x = ellipsis.advance;
        size_t front = first;
        size_t back = last;
        // Takes characters in turn from the front and the back until neither side fits. With a
        // width of 50, an ellipsis of 10 and characters of 12, that leaves two in front and one
        // behind. One side may go on alone when its next character is narrower.
        for (bool took = true; took;) {
            took = false;
            if (front < back && fits(x + cs[front].advance)) {
                x += cs[front++].advance;
                took = true;
            }
            if (front < back && fits(x + cs[back - 1].advance)) {
                x += cs[--back].advance;
                took = true;
            }
        }
        for (size_t i = first; i < front; ++i)
            items.push_back(characterItem(cs[i]));
        if (front < back) {
            ellipsis.cut = cs[front].start;
            ellipsis.cutEnd = cs[back - 1].end;
            items.push_back(ellipsis);
        }
        for (size_t i = back; i < last; ++i)
            items.push_back(characterItem(cs[i]));
        break;
    }
    }
    return items;
}

// Expects items without an ellipsis, since it reads every item's character; makeLine() calls it
// only for lines that were not cut.
bool TextLayoutBuilder::justify(std::vector<Item>& items, double width) const {
    size_t visible = items.size();
    while (visible > 0 && items[visible - 1].character->whitespace)
        --visible;
    double used = 0;
    size_t spaces = 0;
    for (size_t i = 0; i < visible; ++i) {
        used += items[i].advance;
        spaces += items[i].character->whitespace ? 1 : 0;
    }
    // With a width of 100 and 88 used, three spaces grow by 4 each; without spaces, five
    // characters share the 12 over four gaps, 3 each. The last visible item gets nothing, which
    // puts its right edge exactly on the width.
    double extra = width - used;
    if (extra <= kLayoutEpsilon || visible < 2)
        return false;
    // Spaces take the extra room; text without spaces spreads it between
    // all its characters.
    for (size_t i = 0; i + 1 < visible; ++i) {
        if (spaces == 0)
            items[i].advance += extra / static_cast<double>(visible - 1);
        else if (items[i].character->whitespace)
            items[i].advance += extra / static_cast<double>(spaces);
    }
    return true;
}

TextLine TextLayoutBuilder::makeLine(const LinePlan& plan, Ending ending, bool moreFollows, double top) {
    const Paragraph& paragraph = paragraphs_[plan.paragraph];
    const auto& characters = paragraph.characters;
    double indent = plan.first == 0 ? paragraph.style.firstLineHeadIndent : 0;
    double available = width_ - indent;
    bool lastOfParagraph = plan.last == characters.size();

    bool overflows = ending != Ending::None && visibleWidth(plan) > available + kLayoutEpsilon;
    // A tail ending also marks a line that fits when more text follows it. An empty line is never
    // cut, as endLine() would have no character to work from.
    bool ended = plan.first < plan.last && (overflows || (ending == Ending::Tail && moreFollows));
    auto items = endLine(paragraph, plan.first, plan.last, ended ? ending : Ending::None, available);

    TextLine line;
    // Only an ellipsis lacks a character, so a clipped line does not count as truncated.
    line.truncated = std::any_of(items.begin(), items.end(), [](const Item& item) { return !item.character; });
    // Without a finite width there would be endless room to share out, and the last line of a
    // paragraph keeps its natural spacing.
    if (paragraph.style.alignment == TextAlignment::Justified && std::isfinite(available) && !lastOfParagraph && !ended)
        line.justified = justify(items, available);

    size_t start = plan.first < plan.last ? characters[plan.first].start : paragraph.start;
    // The last line takes in the paragraph's terminator: for "ab\ncd" the first line covers 3
    // units, not 2.
    size_t end = lastOfParagraph ? paragraph.next : characters[plan.last - 1].end;
    line.range = {start, end - start};

    // A line without items still needs a height, which comes from the paragraph's own metrics.
    FontMetrics metrics = items.empty() ? paragraph.emptyMetrics : FontMetrics{};
    double x = 0;
    line.carets.reserve(items.size() + 1);
    for (const auto& item : items) {
        metrics.ascent = std::max(metrics.ascent, item.metrics.ascent);
        metrics.descent = std::max(metrics.descent, item.metrics.descent);
        metrics.leading = std::max(metrics.leading, item.metrics.leading);
        line.carets.push_back({item.character ? item.character->start : item.cut, x});
        x += item.advance;
    }
    // The closing caret stands after the last planned character but before the terminator, so an
    // empty line has just this one.
    size_t lastCaret = plan.first < plan.last ? characters[plan.last - 1].end : paragraph.start;
    line.carets.push_back({lastCaret, x});
    line.width = x;
    for (auto item = items.rbegin(); item != items.rend() && item->character && item->character->whitespace; ++item)
        line.trailingWhitespaceWidth += item->advance;

    line.ascent = metrics.ascent;
    line.descent = metrics.descent;
    line.leading = metrics.leading;
    double height = metrics.lineHeight();
    if (paragraph.style.minimumLineHeight > 0)
        height = std::max(height, paragraph.style.minimumLineHeight);
    // The maximum is applied after the minimum and wins if they conflict; 0 sets no limit.
    if (paragraph.style.maximumLineHeight > 0)
        height = std::min(height, paragraph.style.maximumLineHeight);
    line.top = top;
    line.height = height;
    // The baseline is measured up from the bottom, so added height goes above the text: with a
    // height of 20, descent 3 and leading 1 it lies 16 below the top.
    line.origin = {indent, top + height - metrics.descent - metrics.leading};
    fillRuns(line, items);
    return line;
}

void TextLayoutBuilder::fillRuns(TextLine& line, const std::vector<Item>& items) const {
    double x = 0;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        if (items[i].character) {
            // Neighbours of the same run are joined, but never across an ellipsis, so each joined
            // stretch is unbroken in the text and can be copied as one piece of bytes.
            while (j < items.size() && items[j].character && items[j].run == items[i].run)
                ++j;
        }
        GlyphRun run;
        run.attributes = text_.runs()[items[i].run].attributes;
        run.font = fontOfRun(items[i].run);
        run.xOffset = x;
        for (size_t k = i; k < j; ++k) {
            run.width += items[k].advance;
            run.ascent = std::max(run.ascent, items[k].metrics.ascent);
            run.descent = std::max(run.descent, items[k].metrics.descent);
        }
        if (const Character* first = items[i].character) {
            const Character* last = items[j - 1].character;
            run.range = {first->start, last->end - first->start};
            run.text = text_.text().substr(first->startByte, last->endByte - first->startByte);
        } else {
            // The ellipsis claims no characters of the text, only the place where the cut begins.
            run.range = {items[i].cut, 0};
            run.text = kEllipsis;
        }
        x += run.width;
        line.runs.push_back(std::move(run));
        i = j;
    }
}

// Expects one alignment per line, and origins that still hold only the indent, since the shift is
// added to them.
void TextLayoutBuilder::place(std::vector<TextLine>& lines, const std::vector<TextAlignment>& alignments,
                              Size size) const {
    double reference = std::isfinite(width_) ? width_ : size.width;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        double room = std::max(0.0, reference - line.origin.x - (line.width - line.trailingWhitespaceWidth));
        if (alignments[i] == TextAlignment::Right)
            line.origin.x += room;
        else if (alignments[i] == TextAlignment::Center)
            line.origin.x += room / 2;
        // Frames depend on the final origin, so they are set after the shift.
        for (auto& run : line.runs)
            run.frame =
                Rect(line.origin.x + run.xOffset, line.origin.y - run.ascent, run.width, run.ascent + run.descent);
    }
}

} // namespace ui
