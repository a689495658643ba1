#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {

// Measures and lays out text. An engine supplies font metrics and the
// advance of each composed character; line breaking, truncation, alignment
// and hit testing are shared, so both engines lay text out by the same rules:
//
// - Paragraphs end at "\n", "\r\n", "\r", U+2028 and U+2029; no line is made
//   for the empty text after a final terminator.
// - Lines break after white space and on either side of a wide character
//   (CJK, fullwidth, emoji: see base::displayWidth), except before closing
//   and after opening punctuation; character wrapping breaks between any two
//   composed characters. White space at a break hangs past the width.
// - A composed character takes the attributes of its first code unit.
//
// The current engine serves Font metrics and every measurement of the UI.
// Until one is installed it is a FixedTextEngine, so tests get hand-checkable
// sizes; the running program installs a PangoTextEngine.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    static std::shared_ptr<TextEngine> current();
    // Null restores the fixed-metric engine.
    static void setCurrent(std::shared_ptr<TextEngine> engine);

    virtual bool hasFontFamily(std::string_view name) const = 0;
    virtual FontMetrics metrics(const Font& font) const = 0;
    // The advance of each composed character of `text` (as
    // base::composedCharacterBoundaries splits it) set on one line in `font`.
    virtual std::vector<double> characterAdvances(std::string_view text, const Font& font) const = 0;

    TextLayout layout(const AttributedString& text, const TextLayout::Constraints& constraints) const;

    // Single-font measurement. Sizes are exact, not rounded up to points.
    //
    // Every paragraph on one line.
    Size sizeOfText(std::string_view text, const Font& font) const;
    // Within `constraint` (a side of 0 or less is unbounded), with at most
    // `maxLines` lines (0: any number).
    Size sizeOfText(std::string_view text, const Font& font, Size constraint,
                    LineBreakMode mode = LineBreakMode::WordWrap, size_t maxLines = 0) const;
    size_t numberOfLines(std::string_view text, const Font& font, double width,
                         LineBreakMode mode = LineBreakMode::WordWrap) const;
    // The first line as shown in `width`, with "…" where text was left out.
    std::string truncatedText(std::string_view text, const Font& font, double width,
                              LineBreakMode mode = LineBreakMode::TruncateTail) const;
};

} // namespace ui
