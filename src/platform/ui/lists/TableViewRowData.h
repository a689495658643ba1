#pragma once

#include "platform/ui/view/Geometry.h"

#include <optional>
#include <vector>

namespace ui {

// Where a table's sections and rows lie, in content coordinates: the sections
// stacked from top() down, each its header, its rows and its footer.
class TableViewRowData {
public:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
    };

    void setSections(std::vector<Section> sections);
    // Where the first section begins (below the table header view).
    void setTop(double top);
    double top() const { return top_; }
    // From top() to the end of the last footer.
    double height() const { return height_; }

    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRows(long section) const;
    bool contains(const IndexPath& indexPath) const;

    // The null rectangle for what does not exist.
    Rect rectForSection(long section, double width) const;
    Rect rectForHeader(long section, double width) const;
    Rect rectForFooter(long section, double width) const;
    Rect rectForRow(const IndexPath& indexPath, double width) const;

    // The row at a height, if a row (not a header or footer) is there.
    std::optional<IndexPath> indexPathAt(double y) const;
    // Rows with some part strictly between the two heights, in order.
    std::vector<IndexPath> rowsBetween(double minY, double maxY) const;

private:
    struct Placed {
        Section section;
        double top = 0;
        std::vector<double> rowTops; // one past the last: the footer's top
    };

    void place();
    // The first section whose end lies below `y`.
    long sectionBelow(double y) const;
    double sectionEnd(long section) const;

    std::vector<Placed> sections_;
    double top_ = 0;
    double height_ = 0;
};

} // namespace ui
