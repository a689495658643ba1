/*
 * Turns the heights of sections and rows into vertical positions, and answers both where a row
 * lies and which rows lie at a height. Setting new sections or a new top runs place(), which adds
 * the heights up once; the queries then read the stored tops. rowTops has one entry more than
 * there are rows, so a row ends where the next entry begins. The binary searches need ascending
 * tops, and so heights that are not negative.
 */
#include "platform/ui/lists/TableViewRowData.h"

#include <algorithm>

namespace ui {

void TableViewRowData::setSections(std::vector<Section> sections) {
    sections_.clear();
    sections_.reserve(sections.size());
    for (auto& section : sections)
        sections_.push_back({std::move(section), 0, {}});
    place();
}

void TableViewRowData::setTop(double top) {
    if (top == top_)
        return;
    top_ = top;
    place();
}

// With top_ 10, a header of 20, two rows of 44 and a footer of 5, rowTops becomes 30, 74, 118, the
// next section starts at 123 and height_ is 113. A section without rows still gets one entry, so
// front() and back() are valid for it.
void TableViewRowData::place() {
    double y = top_;
    for (auto& placed : sections_) {
        placed.top = y;
        y += placed.section.headerHeight;
        placed.rowTops.resize(placed.section.rowHeights.size() + 1);
        for (size_t row = 0; row < placed.section.rowHeights.size(); ++row) {
            placed.rowTops[row] = y;
            y += placed.section.rowHeights[row];
        }
        placed.rowTops.back() = y;
        y += placed.section.footerHeight;
    }
    height_ = y - top_;
}

long TableViewRowData::numberOfRows(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<long>(sections_[section].section.rowHeights.size());
}

bool TableViewRowData::contains(const IndexPath& indexPath) const {
    return indexPath.row() >= 0 && indexPath.row() < numberOfRows(indexPath.section());
}

// Does no range check; the caller must pass an existing section.
double TableViewRowData::sectionEnd(long section) const {
    const auto& placed = sections_[section];
    return placed.rowTops.back() + placed.section.footerHeight;
}

Rect TableViewRowData::rectForSection(long section, double width) const {
    if (section < 0 || section >= numberOfSections())
        return Rect::null();
    double top = sections_[section].top;
    return Rect(0, top, width, sectionEnd(section) - top);
}

Rect TableViewRowData::rectForHeader(long section, double width) const {
    if (section < 0 || section >= numberOfSections())
        return Rect::null();
    const auto& placed = sections_[section];
    return Rect(0, placed.top, width, placed.section.headerHeight);
}

Rect TableViewRowData::rectForFooter(long section, double width) const {
    if (section < 0 || section >= numberOfSections())
        return Rect::null();
    const auto& placed = sections_[section];
    return Rect(0, placed.rowTops.back(), width, placed.section.footerHeight);
}

Rect TableViewRowData::rectForRow(const IndexPath& indexPath, double width) const {
    if (!contains(indexPath))
        return Rect::null();
    const auto& placed = sections_[indexPath.section()];
    return Rect(0, placed.rowTops[indexPath.row()], width, placed.section.rowHeights[indexPath.row()]);
}

// A section ending exactly at y counts as above it, so neighbours never both claim their shared
// edge. Answers numberOfSections() when y is at or past the last end.
long TableViewRowData::sectionBelow(double y) const {
    auto found = std::partition_point(sections_.begin(), sections_.end(), [&](const Placed& placed) {
        return placed.rowTops.back() + placed.section.footerHeight <= y;
    });
    return static_cast<long>(found - sections_.begin());
}

std::optional<IndexPath> TableViewRowData::indexPathAt(double y) const {
    long section = sectionBelow(y);
    if (section >= numberOfSections())
        return std::nullopt;
    const auto& placed = sections_[section];
    if (y < placed.rowTops.front() || y >= placed.rowTops.back())
        return std::nullopt;
    // The last row beginning at or above y (rows of no height hold no point).
    auto it = std::upper_bound(placed.rowTops.begin(), placed.rowTops.end() - 1, y);
    // The footer's top is left out of the search. For tops 30, 74, 118 and y 74, the search stops
    // at entry 2, which gives row 1.
    return IndexPath(section, static_cast<long>(it - placed.rowTops.begin()) - 1);
}

std::vector<IndexPath> TableViewRowData::rowsBetween(double minY, double maxY) const {
    std::vector<IndexPath> rows;
    for (long section = sectionBelow(minY); section < numberOfSections(); ++section) {
        const auto& placed = sections_[section];
        if (placed.top >= maxY)
            break;
        // Searches the row bottoms, hence the start at the second entry: the first bottom past
        // minY belongs to the entry before it. If minY lies in the footer, this gives
        // numberOfRows() and the inner loop does not run.
        auto first = std::upper_bound(placed.rowTops.begin() + 1, placed.rowTops.end(), minY);
        for (long row = static_cast<long>(first - placed.rowTops.begin()) - 1; row < numberOfRows(section); ++row) {
            if (placed.rowTops[row] >= maxY)
                break;
            if (placed.section.rowHeights[row] > 0)
                rows.emplace_back(section, row);
        }
    }
    return rows;
}

} // namespace ui
