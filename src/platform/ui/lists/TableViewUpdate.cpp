/*
 * Collects a batch of section and row changes and works out where each surviving row ends up.
 * Deletions, reloads and the sources of moves use places from before the batch; insertions and
 * destinations use places from after it. mapRows() first pairs new sections with old ones, then
 * does the same for the rows within each pair. It answers nothing if the changes do not fit the
 * counts given.
 */
#include "platform/ui/lists/TableViewUpdate.h"

#include <algorithm>

namespace ui {

void TableViewUpdate::deleteSections(const std::vector<long>& sections) {
    deletedSections_.insert(sections.begin(), sections.end());
}

void TableViewUpdate::insertSections(const std::vector<long>& sections) {
    insertedSections_.insert(sections.begin(), sections.end());
}

void TableViewUpdate::reloadSections(const std::vector<long>& sections) {
    reloadedSections_.insert(sections.begin(), sections.end());
}

// Keyed by destination, so a second move to the same place replaces the first. rowMoves_ works the
// same way.
void TableViewUpdate::moveSection(long from, long to) {
    sectionMoves_[to] = from;
}

void TableViewUpdate::deleteRows(const std::vector<IndexPath>& rows) {
    deletedRows_.insert(rows.begin(), rows.end());
}

void TableViewUpdate::insertRows(const std::vector<IndexPath>& rows) {
    insertedRows_.insert(rows.begin(), rows.end());
}

void TableViewUpdate::reloadRows(const std::vector<IndexPath>& rows) {
    reloadedRows_.insert(rows.begin(), rows.end());
}

void TableViewUpdate::moveRow(const IndexPath& from, const IndexPath& to) {
    rowMoves_[to] = from;
}

bool TableViewUpdate::empty() const {
    return deletedSections_.empty() && insertedSections_.empty() && reloadedSections_.empty() &&
           sectionMoves_.empty() && deletedRows_.empty() && insertedRows_.empty() && reloadedRows_.empty() &&
           rowMoves_.empty();
}

// Takes the place from before the batch. mapRows() still maps a row reloaded by itself, so this
// query is what tells it from an untouched one.
bool TableViewUpdate::reloads(const IndexPath& oldPath) const {
    return reloadedRows_.contains(oldPath) || reloadedSections_.contains(oldPath.section());
}

// Maps old places to new ones. A deleted row has no entry, and an inserted row appears as no
// entry's value.
std::optional<std::map<IndexPath, IndexPath>> TableViewUpdate::mapRows(const std::vector<long>& oldCounts,
                                                                       const std::vector<long>& newCounts) const {
    const long oldSections = static_cast<long>(oldCounts.size());
    const long newSections = static_cast<long>(newCounts.size());
    // A reloaded section is taken out and put back in the same place; a
    // moved one is taken out at its source and put in at its destination.
    std::set<long> gone = deletedSections_;
    gone.insert(reloadedSections_.begin(), reloadedSections_.end());
    std::set<long> added = insertedSections_;
    added.insert(reloadedSections_.begin(), reloadedSections_.end());
    for (auto [to, from] : sectionMoves_) {
        gone.insert(from);
        added.insert(to);
    }
    auto outside = [](const std::set<long>& sections, long count) {
        // The set is sorted, so checking its first and last members covers the rest.
        return !sections.empty() && (*sections.begin() < 0 || *sections.rbegin() >= count);
    };
    // Beyond guarding the indexing below, this makes the sections left over on both sides equal in
    // number, so nextOld cannot run past the old ones. For example, 3 sections with 1 gone and 2
    // added must give 4.
    if (outside(gone, oldSections) || outside(added, newSections) ||
        oldSections - static_cast<long>(gone.size()) + static_cast<long>(added.size()) != newSections)
        return std::nullopt;

    // The source of every new section that existed before.
    std::vector<std::optional<long>> sourceOf(newSections);
    long nextOld = 0;
    for (long to = 0; to < newSections; ++to) {
        if (auto move = sectionMoves_.find(to); move != sectionMoves_.end()) {
            sourceOf[to] = move->second;
            continue;
        }
        if (added.contains(to))
            continue;
        // Untouched sections keep their order and fill the free places. With 3 sections, deleting
        // 0 and inserting 2 makes new 0 come from old 1 and new 1 from old 2.
        while (gone.contains(nextOld))
            ++nextOld;
        sourceOf[to] = nextOld++;
    }

    std::map<IndexPath, IndexPath> mapped;
    for (long to = 0; to < newSections; ++to) {
        const bool movedWhole = sectionMoves_.contains(to);
        std::set<long> leaving;
        std::set<long> arriving;
        std::map<long, IndexPath> movedIn; // new row → old place
        for (const auto& row : insertedRows_) {
            if (row.section() == to)
                arriving.insert(row.row());
        }
        for (const auto& [destination, source] : rowMoves_) {
            if (destination.section() == to) {
                arriving.insert(destination.row());
                movedIn[destination.row()] = source;
            }
        }
        // Reloaded sections land here too, since they count as added; their own rows therefore get
        // no entry.
        if (!sourceOf[to]) {
            // A new section: only rows moved into it come from before.
            for (const auto& [row, source] : movedIn)
                mapped[source] = IndexPath(to, row);
            continue;
        }
        const long from = *sourceOf[to];
        if (!movedWhole) {
            for (const auto& row : deletedRows_) {
                if (row.section() == from)
                    leaving.insert(row.row());
            }
            for (const auto& [destination, source] : rowMoves_) {
                if (source.section() == from)
                    leaving.insert(source.row());
            }
        }
        const long oldRows = oldCounts[from];
        const long newRows = newCounts[to];
        // The same balance as for sections, now for rows: it keeps nextRow within the old rows in
        // the loop below.
        if (outside(leaving, oldRows) || outside(arriving, newRows) ||
            oldRows - static_cast<long>(leaving.size()) + static_cast<long>(arriving.size()) != newRows)
            return std::nullopt;
        long nextRow = 0;
        for (long row = 0; row < newRows; ++row) {
            // Tested before arriving, which also holds the destinations of moves; the other way
            // round, moved rows would be passed over as new.
            if (auto move = movedIn.find(row); move != movedIn.end()) {
                mapped[move->second] = IndexPath(to, row);
                continue;
            }
            if (arriving.contains(row))
                continue;
            while (leaving.contains(nextRow))
                ++nextRow;
            // With 4 rows, deleting row 1 and inserting row 0 maps old 0 to new 1, while old 2 and
            // 3 keep their numbers.
            mapped[IndexPath(from, nextRow++)] = IndexPath(to, row);
        }
    }
    return mapped;
}

} // namespace ui
