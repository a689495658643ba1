/*
 * Answers position questions about finished lines: which line or caret a character index or a
 * point belongs to, and where a line's baseline starts. A tap goes from characterIndexAt() to
 * lineIndexAt() for the line, then to that line's caret stops. Nothing here changes the layout.
 */
#include "platform/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

double TextLine::offsetForCharacter(size_t index) const {
    if (carets.empty())
        return 0;
    // Finds the last stop at or before the index: with stops at 0 and 2, index 1 gets the offset
    // of stop 0.
    auto after = std::upper_bound(carets.begin(), carets.end(), index,
                                  [](size_t i, const CaretStop& stop) { return i < stop.index; });
    return after == carets.begin() ? carets.front().offset : std::prev(after)->offset;
}

size_t TextLine::characterIndexForOffset(double offset) const {
    if (carets.empty())
        return range.location;
    const CaretStop* best = &carets.front();
    for (const auto& stop : carets) {
        if (std::abs(stop.offset - offset) < std::abs(best->offset - offset))
            best = &stop;
    }
    return best->index;
}

std::string TextLine::displayedText() const {
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

Point TextLayout::lineOriginFromBottom(size_t line, double frameHeight) const {
    const Point& origin = lines_.at(line).origin;
    return {origin.x, frameHeight - origin.y};
}

std::optional<size_t> TextLayout::lineIndexForCharacter(size_t index) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        // A line's end belongs to the next line: with ranges 0 to 5 and 5 to 9, index 5 is on the
        // second line.
        if (index < lines_[i].range.end())
            return i;
    }
    if (!lines_.empty() && index == lines_.back().range.end())
        return lines_.size() - 1;
    return std::nullopt;
}

std::optional<size_t> TextLayout::lineIndexAt(double y) const {
    if (lines_.empty())
        return std::nullopt;
    for (size_t i = 1; i < lines_.size(); ++i) {
        if (y < lines_[i].top)
            return i - 1;
    }
    return lines_.size() - 1;
}

std::optional<size_t> TextLayout::characterIndexAt(Point point) const {
    auto line = lineIndexAt(point.y);
    if (!line)
        return std::nullopt;
    const TextLine& hit = lines_[*line];
    // Caret offsets count from the line's origin, so its x is taken off first.
    return hit.characterIndexForOffset(point.x - hit.origin.x);
}

} // namespace ui
