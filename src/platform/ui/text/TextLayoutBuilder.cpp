/*
 * Turns attributed text and size limits into a TextLayout. build() splits the text into
 * paragraphs, measures their characters with the engine, plans where lines start and end, makes
 * lines until a limit is met, and finally places them. Plans name paragraphs and characters by
 * index into paragraphs_, so splitting and measuring must come before wrap() and makeLine().
 * fonts_ keeps the metrics and ellipsis width of each font met, so the engine is asked for them
 * once per font.
 */
#include "platform/ui/text/TextLayoutBuilder.h"

#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/TextWidth.h"
#include "platform/base/Utf16.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ui {

namespace {

// Punctuation a line may not start with, and punctuation it may not end with.
constexpr std::u32string_view kClosing = U",.;:!?)]}%\u2019\u201D\uFF0C\u3002\u3001\uFF1B\uFF1A\uFF01\uFF1F\uFF09\u3011"
                                         U"\u300D\u300F\u300B\u3009\uFF3D\uFF5D\u3015\u3017\u3019\u301B\u2026\u2025";
constexpr std::u32string_view kOpening =
    U"([{\u2018\u201C\uFF08\u3010\u300C\u300E\u300A\u3008\uFF3B\uFF5B\u3014\u3016\u3018\u301A";

bool isWhitespace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// Whether `c` is in the closing or opening set: ASCII letters, digits and
// the CJK ideographs, most of any text, are in neither.
bool isBreakPunctuation(char32_t c, std::u32string_view set) {
    // These ranges skip the search, so a character from them added to kClosing or kOpening would
    // never be found. The present members all lie outside them.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x3020 && c < 0xFF00))
        return false;
    return set.find(c) != std::u32string_view::npos;
}

bool isTerminator(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

} // namespace

TextLayoutBuilder::TextLayoutBuilder(const TextEngine& engine, const AttributedString& text,
                                     const TextLayout::Constraints& constraints)
    : engine_(engine), text_(text), constraints_(constraints),
      width_(constraints.width > 0 ? constraints.width : TextLayout::kUnbounded) {
}

const Font& TextLayoutBuilder::fontOfRun(size_t run) const {
    // Static because a reference is returned, which must outlive the call.
    static const Font defaultFont;
    const auto& font = text_.runs()[run].attributes.font;
    return font ? *font : defaultFont;
}

TextLayoutBuilder::FontInfo& TextLayoutBuilder::infoOf(const Font& font) {
    for (auto& info : fonts_) {
        if (info.font == font)
            return info;
    }
    fonts_.push_back({font, engine_.metrics(font), std::nullopt});
    return fonts_.back();
}

double TextLayoutBuilder::ellipsisWidthOf(const Font& font) {
    FontInfo& info = infoOf(font);
    if (!info.ellipsisWidth) {
        auto ellipsis = engine_.characterAdvances("\u2026", font);
        // An engine that gives no advance counts as width 0, and that 0 is kept too, so it is not
        // asked again.
        info.ellipsisWidth = ellipsis.empty() ? 0 : ellipsis.front();
    }
    return *info.ellipsisWidth;
}

// Works through UTF-8 bytes while counting UTF-16 units. `end` stops before the terminator and
// `next` lies after it: "a\r\nb" gives 0, 1, 3 and then 3, 4, 4 for start, end and next. A
// terminator at the very end of the text opens no further empty paragraph.
std::vector<TextLayoutBuilder::Paragraph> TextLayoutBuilder::splitParagraphs() const {
    std::vector<Paragraph> paragraphs;
    std::string_view text = text_.text();
    size_t byte = 0;
    size_t unit = 0;
    size_t start = 0;
    while (byte < text.size()) {
        char32_t c = base::decodeUtf8(text, byte);
        size_t end = unit;
        unit += c >= 0x10000 ? 2 : 1;
        if (!isTerminator(c))
            continue;
        // A carriage return with a line feed after it is one terminator; taken apart, the pair
        // would add an empty paragraph.
        if (c == '\r' && byte < text.size() && text[byte] == '\n') {
            ++byte;
            ++unit;
        }
        Paragraph& paragraph = paragraphs.emplace_back();
        paragraph.start = start;
        paragraph.end = end;
        paragraph.next = unit;
        start = unit;
    }
    if (start < unit) {
        Paragraph& paragraph = paragraphs.emplace_back();
        paragraph.start = start;
        paragraph.end = paragraph.next = unit;
    }
    return paragraphs;
}

void TextLayoutBuilder::measure(Paragraph& paragraph) {
    // The attributes at the paragraph's start decide the style of the whole paragraph. Style and
    // emptyMetrics are set before the early return, so a paragraph without characters has them
    // too.
    const TextAttributes& first = text_.attributesAt(paragraph.start);
    paragraph.style = first.paragraphStyle.value_or(ParagraphStyle{});
    paragraph.emptyMetrics = infoOf(first.font.value_or(Font())).metrics;
    if (paragraph.start == paragraph.end)
        return;

    std::string_view text = text_.text();
    size_t paragraphByte = base::utf16OffsetToUtf8(text, paragraph.start);
    std::string_view content = text.substr(paragraphByte, base::utf16OffsetToUtf8(text, paragraph.end) - paragraphByte);
    auto characters = composedCharacters(content);
    const auto& runs = text_.runs();
    size_t run = 0;
    for (size_t i = 0; i < characters.size();) {
        // A segment: the characters whose first unit lies in one run.
        size_t at = paragraph.start + characters[i].start;
        // `run` only moves forward, as the characters come in text order. The runs must cover the
        // whole text, or this would step past the last one.
        while (runs[run].range.end() <= at)
            ++run;
        // A character that straddles two runs goes with the run of its first unit: if a run ends
        // at 3, a character on units 2 and 3 still belongs to it, and the next segment starts at
        // 4.
        size_t j = i + 1;
        while (j < characters.size() && paragraph.start + characters[j].start < runs[run].range.end())
            ++j;
        size_t segmentByte = characters[i].startByte;
        std::string_view segment = content.substr(segmentByte, characters[j - 1].endByte - segmentByte);

        // A segment that is the whole paragraph has the paragraph's characters.
        const bool whole = i == 0 && j == characters.size();
        // Advances are matched by index to the characters of the segment as measured, so a partial
        // segment is split afresh. `split` owns that result and must live as long as `own`, which
        // refers to it.
        decltype(characters) split;
        const auto& own = whole ? characters : (split = composedCharacters(segment));
        const auto& object = runs[run].attributes.inlineObject;
        std::vector<double> advances;
        FontMetrics metrics;
        if (object) {
            metrics = {object->ascent, object->descent, 0};
        } else {
            advances = engine_.characterAdvances(segment, fontOfRun(run));
            metrics = infoOf(fontOfRun(run)).metrics;
        }
        paragraph.characters.reserve(paragraph.characters.size() + own.size());
        for (size_t k = 0; k < own.size(); ++k) {
            Character c;
            // Positions in `own` count from the segment, so the segment's and the paragraph's
            // starts are added: 10 + 4 + 2 gives 16. The byte positions are shifted the same way.
            c.start = paragraph.start + characters[i].start + own[k].start;
            c.end = paragraph.start + characters[i].start + own[k].end;
            c.startByte = paragraphByte + segmentByte + own[k].startByte;
            c.endByte = paragraphByte + segmentByte + own[k].endByte;
            c.run = run;
            c.advance = object ? object->width : (k < advances.size() ? advances[k] : 0);
            c.metrics = metrics;
            std::string_view characterText = text.substr(c.startByte, c.endByte - c.startByte);
            size_t offset = 0;
            // The first code point alone decides the class, so a letter with combining marks is
            // treated like the bare letter.
            char32_t leader = base::decodeUtf8(characterText, offset);
            c.whitespace = isWhitespace(leader);
            c.wide = base::isWideCharacter(leader);
            c.closing = isBreakPunctuation(leader, kClosing);
            c.opening = isBreakPunctuation(leader, kOpening);
            paragraph.characters.push_back(c);
        }
        i = j;
    }
}

// Both wrapping modes break as text engines do for mixed CJK and Latin text:
// after white space and beside wide (CJK) characters, which may break
// anywhere but before closing or after opening punctuation; a Latin word
// stays whole unless it is longer than the line (wrap() breaks it where it
// meets the width).
bool TextLayoutBuilder::breakAllowedBefore(const Paragraph& paragraph, size_t i) const {
    // Needs i of at least 1; wrap() asks only for characters after the line's first.
    const Character& previous = paragraph.characters[i - 1];
    const Character& current = paragraph.characters[i];
    if (current.whitespace)
        return false;
    // Tested before the punctuation rule, so closing punctuation that follows a space may start a
    // line.
    if (previous.whitespace)
        return true;
    return (previous.wide || current.wide) && !current.closing && !previous.opening;
}

std::vector<TextLayoutBuilder::LinePlan> TextLayoutBuilder::wrap(const Paragraph& paragraph, size_t index) const {
    const auto& characters = paragraph.characters;
    std::vector<LinePlan> plans;
    size_t i = 0;
    // Runs at least once, so an empty paragraph still gets a plan, {index, 0, 0}, and with it a
    // line.
    do {
        double available = width_ - (i == 0 ? paragraph.style.firstLineHeadIndent : 0);
        size_t start = i;
        size_t breakAt = start;
        double x = 0;
        size_t j = start;
        for (; j < characters.size(); ++j) {
            // Noted before the width test, so a character that overflows can itself become the
            // start of the next line.
            if (j > start && breakAllowedBefore(paragraph, j))
                breakAt = j;
            // White space never overflows but does count in x. With width 50 and advances of 10,
            // "aaa bbb" overflows at the second b and breaks at 4, which leaves "aaa " and "bbb".
            // The test j > start gives every line at least one character, even in a width too
            // small for it, so the loop always moves on.
            if (j > start && !characters[j].whitespace && x + characters[j].advance > available + kLayoutEpsilon)
                break;
            x += characters[j].advance;
        }
        // A word longer than the line breaks where it meets the width.
        size_t end = j < characters.size() && breakAt > start ? breakAt : j;
        plans.push_back({index, start, end});
        i = end;
    } while (i < characters.size());
    return plans;
}

TextLayout TextLayoutBuilder::build() {
    paragraphs_ = splitParagraphs();
    for (auto& paragraph : paragraphs_)
        measure(paragraph);

    bool limited = constraints_.maxLines > 0 || (constraints_.maxHeight > 0 && std::isfinite(constraints_.maxHeight));
    double maxHeight = constraints_.maxHeight > 0 ? constraints_.maxHeight : TextLayout::kUnbounded;
    auto endingOf = [](LineBreakMode mode) {
        switch (mode) {
        case LineBreakMode::Clip:
            return Ending::Clip;
        case LineBreakMode::TruncateHead:
            return Ending::Head;
        case LineBreakMode::TruncateTail:
            return Ending::Tail;
        case LineBreakMode::TruncateMiddle:
            return Ending::Middle;
        default:
            return Ending::None;
        }
    };

    std::vector<LinePlan> plans;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        LineBreakMode mode = paragraphs_[i].style.lineBreakMode;
        // Under a limit, paragraphs that do not wrap are wrapped as well, to learn where the last
        // line allowed begins. Their own ending is held back until that line is known.
        if (isWrapping(mode) || limited) {
            auto wrapped = wrap(paragraphs_[i], i);
            plans.insert(plans.end(), wrapped.begin(), wrapped.end());
        } else {
            plans.push_back({i, 0, paragraphs_[i].characters.size()});
        }
    }

    std::vector<TextLine> lines;
    std::vector<TextAlignment> alignments;
    double top = 0;
    size_t next = 0;
    for (; next < plans.size(); ++next) {
        if (constraints_.maxLines > 0 && lines.size() == constraints_.maxLines)
            break;
        const ParagraphStyle& style = paragraphs_[plans[next].paragraph].style;
        TextLine line = makeLine(plans[next], limited ? Ending::None : endingOf(style.lineBreakMode), false, top);
        // Spacing below a line does not count against the height: with a limit of 40, heights of
        // 18 and spacing of 4, the second line ends at exactly 40 and stays. If even the first
        // line is too tall, the layout has no lines.
        if (line.top + line.height > maxHeight + kLayoutEpsilon)
            break;
        top = line.top + line.height + style.lineSpacing;
        lines.push_back(std::move(line));
        alignments.push_back(style.alignment);
    }
    // The last line the limits allow ends the text left out.
    if (next < plans.size() && !lines.empty()) {
        const LinePlan& last = plans[next - 1];
        const Paragraph& paragraph = paragraphs_[last.paragraph];
        if (!isWrapping(paragraph.style.lineBreakMode)) {
            bool moreFollows = plans.back().paragraph != last.paragraph;
            // The line is made again at the same top, from its first character to the paragraph's
            // end, so that the ending has all the remaining text to work on. If a paragraph of 30
            // characters wraps every 10 and two lines are allowed, the second is remade from 10 to
            // 30. Later paragraphs show only through moreFollows.
            lines.back() = makeLine({last.paragraph, last.first, paragraph.characters.size()},
                                    endingOf(paragraph.style.lineBreakMode), moreFollows, lines.back().top);
        }
    }

    // Measured before place(), which takes the finished size along with the lines and their
    // alignments.
    Size size;
    for (const auto& line : lines)
        size.width = std::max(size.width, line.origin.x + line.width - line.trailingWhitespaceWidth);
    if (!lines.empty())
        size.height = lines.back().top + lines.back().height;
    place(lines, alignments, size);
    return TextLayout(std::move(lines), constraints_, size);
}

} // namespace ui
