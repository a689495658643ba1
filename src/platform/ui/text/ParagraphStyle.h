#pragma once

namespace ui {

enum class TextAlignment {
    Left,
    Center,
    Right,
    // Every line but the last of a paragraph fills the width: spaces grow, or,
    // in a line without spaces (Chinese text), every gap between characters.
    Justified,
    // Left, for the left-to-right text the system shows.
    Natural,
};

// How a line ends where it meets the width.
//
// The wrapping modes carry the rest of a paragraph on to new lines. The other
// modes end a line instead: without a line or height limit every paragraph is
// one line, ended by clipping or truncation; with a limit the lines wrap at
// words and only the last line the limit allows is ended that way.
enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clip,
    TruncateHead,
    TruncateTail,
    TruncateMiddle,
};

constexpr bool isWrapping(LineBreakMode mode) {
    return mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap;
}

// A paragraph's settings. A paragraph takes the style found at its first
// character.
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    // Extra space between a line's box and the next line's, in points.
    double lineSpacing = 0;
    // Indent of a paragraph's first line.
    double firstLineHeadIndent = 0;
    // Bounds on a line's box (ascent + descent + leading); 0 means none. A
    // line made taller or shorter keeps its descent and leading below the
    // baseline and moves the baseline.
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;

    bool operator==(const ParagraphStyle&) const = default;
};

} // namespace ui
