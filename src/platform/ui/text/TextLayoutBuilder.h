#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextLayout.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ui {

class TextEngine;

// Widths and heights closer than this count as equal when lines are fitted.
inline constexpr double kLayoutEpsilon = 1e-6;

// Lays an attributed string out with an engine's metrics; the rules are
// those TextEngine describes.
class TextLayoutBuilder {
public:
    TextLayoutBuilder(const TextEngine& engine, const AttributedString& text,
                      const TextLayout::Constraints& constraints);

    TextLayout build();

private:
    struct Character {
        size_t start = 0;
        size_t end = 0;
        size_t startByte = 0;
        size_t endByte = 0;
        size_t run = 0;
        double advance = 0;
        FontMetrics metrics;
        bool whitespace = false;
        bool wide = false;
        bool closing = false;
        bool opening = false;
    };
    struct Paragraph {
        size_t start = 0;
        size_t end = 0;
        // After the line terminator.
        size_t next = 0;
        ParagraphStyle style;
        // For a line without characters.
        FontMetrics emptyMetrics;
        std::vector<Character> characters;
    };
    // Characters [first, last) of a paragraph.
    struct LinePlan {
        size_t paragraph = 0;
        size_t first = 0;
        size_t last = 0;
    };
    // One element of a line: a character, or a "…" standing for [cut, cutEnd).
    struct Item {
        const Character* character = nullptr;
        size_t cut = 0;
        size_t cutEnd = 0;
        size_t run = 0;
        double advance = 0;
        FontMetrics metrics;
    };
    enum class Ending { None, Clip, Head, Tail, Middle };

    std::vector<Paragraph> splitParagraphs() const;
    void measure(Paragraph& paragraph);
    std::vector<LinePlan> wrap(const Paragraph& paragraph, size_t index) const;
    bool breakAllowedBefore(const Paragraph& paragraph, size_t i) const;

    TextLine makeLine(const LinePlan& plan, Ending ending, bool moreFollows, double top);
    std::vector<Item> endLine(const Paragraph& paragraph, size_t first, size_t last, Ending ending, double width);
    Item characterItem(const Character& character) const;
    Item ellipsisItem(const Character& like, size_t cut, size_t cutEnd);
    bool justify(std::vector<Item>& items, double width) const;
    void fillRuns(TextLine& line, const std::vector<Item>& items) const;
    void place(std::vector<TextLine>& lines, const std::vector<TextAlignment>& alignments, Size size) const;

    double visibleWidth(const LinePlan& plan) const;
    const Font& fontOfRun(size_t run) const;
    struct FontInfo {
        Font font;
        FontMetrics metrics;
        // Measured the first time a line of this font is cut: most texts
        // never are.
        std::optional<double> ellipsisWidth;
    };
    FontInfo& infoOf(const Font& font);
    double ellipsisWidthOf(const Font& font);

    const TextEngine& engine_;
    const AttributedString& text_;
    TextLayout::Constraints constraints_;
    double width_;
    std::vector<Paragraph> paragraphs_;
    std::vector<FontInfo> fonts_;
};

} // namespace ui
