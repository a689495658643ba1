#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/text/TextAttributes.h"

#include "platform/base/Utf16.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A stretch of a line set with one set of attributes.
struct GlyphRun {
    // The characters the run stands for; empty (at the cut) for the "…" a
    // truncation puts in.
    base::Utf16Range range;
    // What is drawn.
    std::string text;
    TextAttributes attributes;
    // The font it is set in (the attribute's, or the default).
    Font font;
    // From the line's origin.
    double xOffset = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    // In the layout's top-down coordinates: from ascent above the baseline to
    // descent below it.
    Rect frame;
};

// A caret position between composed characters and its distance from the
// line's origin.
struct CaretStop {
    size_t index = 0;
    double offset = 0;
    bool operator==(const CaretStop&) const = default;
};

struct TextLine {
    // Characters of the line, with the paragraph's line terminator when it
    // ends one.
    base::Utf16Range range;
    // Start of the baseline, from the layout's top-left corner (y downwards).
    // x holds the alignment and the first-line indent.
    Point origin;
    // Typographic width, trailing white space included.
    double width = 0;
    double trailingWhitespaceWidth = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    // The line's box, from the layout's top: ascent + descent + leading,
    // bounded by the paragraph's minimum and maximum line height.
    double top = 0;
    double height = 0;
    bool truncated = false;
    bool justified = false;
    std::vector<GlyphRun> runs;
    // From the first character shown to after the last, in order. Characters
    // a truncation left out sit at the "…".
    std::vector<CaretStop> carets;

    // Distance from the origin of the caret before `index` (an index inside
    // a composed character counts from its start).
    double offsetForCharacter(size_t index) const;
    // The caret index nearest to `offset` from the origin (the earlier one on
    // a tie).
    size_t characterIndexForOffset(double offset) const;
    // The runs' texts in order.
    std::string displayedText() const;
};

// Text laid out for a width. Coordinates are top-down from the layout's
// top-left corner; lineOriginFromBottom() gives the bottom-up origins of a
// frame of a given height, such as the 100000-point frame of rich text.
class TextLayout {
public:
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    static constexpr double kTallFrameHeight = 100000;

    struct Constraints {
        // 0 or less, like kUnbounded, means no limit.
        double width = kUnbounded;
        double maxHeight = kUnbounded;
        // 0 means no limit.
        size_t maxLines = 0;
    };

    TextLayout() = default;
    TextLayout(std::vector<TextLine> lines, Constraints constraints, Size size)
        : lines_(std::move(lines)), constraints_(constraints), size_(size) {}

    const std::vector<TextLine>& lines() const { return lines_; }
    const Constraints& constraints() const { return constraints_; }
    // The widest line without its trailing white space (plus its indent) by
    // the bottom of the last line's box; zero without lines.
    Size size() const { return size_; }

    Point lineOriginFromBottom(size_t line, double frameHeight = kTallFrameHeight) const;
    // The line whose range holds `index`; the end of the text belongs to the
    // last line.
    std::optional<size_t> lineIndexForCharacter(size_t index) const;
    // The line whose band holds `y`: from its top to the next line's top;
    // above the first line is the first, below the last is the last.
    std::optional<size_t> lineIndexAt(double y) const;
    // The caret index nearest to a point, as a tap resolves it.
    std::optional<size_t> characterIndexAt(Point point) const;

private:
    std::vector<TextLine> lines_;
    Constraints constraints_;
    Size size_;
};

} // namespace ui
