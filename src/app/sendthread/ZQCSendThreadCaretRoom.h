#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How far the composer's scroll area moves so that the caret stays above the
// tool bar and the keyboard: the rows above the text, the text up to the
// caret and a margin, the bar, the keyboard and, with a bubble, its insets.
struct ZQCSendThreadCaretRoom {
    // The status and navigation bars above the composer's view.
    static constexpr double kBarsHeight = 64;

    double prefix = 0;
    double caretHeight = 0;
    double margin = 0;
    double toolBar = 0;
    double title = 0;
    double titleLine = 0;
    double keyboard = 0;
    double bubbleInsets = 0;

    double neededBottom() const {
        return prefix + caretHeight + margin + toolBar + title + titleLine + keyboard + bubbleInsets;
    }
    // The scroll offset for a window of this height: none while it all fits.
    double contentOffsetY(double windowHeight) const {
        const double offset = neededBottom() + kBarsHeight - windowHeight;
        return offset > 0 ? offset : 0;
    }

    // 50 points on the two tall phone screens, 35 on every other.
    static double caretMargin(uint32_t resolution) { return resolution == 2 || resolution == 3 ? 50 : 35; }
    // The text from its start to the caret (UTF-16 units); "A" for an empty
    // text or a caret at the start, so one line is always measured.
    static std::string caretText(std::string_view text, size_t caret);
};
