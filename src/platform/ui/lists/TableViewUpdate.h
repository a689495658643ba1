#pragma once

#include "platform/ui/view/Geometry.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace ui {

// A batch of changes to a table's rows and sections, as the platform reads
// them: deletions and reloads name places before the batch, insertions
// places after it, whatever order they were made in; a move names its source
// before and its destination after.
class TableViewUpdate {
public:
    void deleteSections(const std::vector<long>& sections);
    void insertSections(const std::vector<long>& sections);
    void reloadSections(const std::vector<long>& sections);
    void moveSection(long from, long to);
    void deleteRows(const std::vector<IndexPath>& rows);
    void insertRows(const std::vector<IndexPath>& rows);
    void reloadRows(const std::vector<IndexPath>& rows);
    void moveRow(const IndexPath& from, const IndexPath& to);

    bool empty() const;
    // A row reloaded itself or as part of its section (place before the batch).
    bool reloads(const IndexPath& oldPath) const;

    // Where every row that stays is found after the batch, given the rows per
    // section before and after. Nothing when the counts do not agree with the
    // changes: the data source and the changes disagree.
    std::optional<std::map<IndexPath, IndexPath>> mapRows(const std::vector<long>& oldCounts,
                                                          const std::vector<long>& newCounts) const;

private:
    std::set<long> deletedSections_;
    std::set<long> insertedSections_;
    std::set<long> reloadedSections_;
    std::map<long, long> sectionMoves_; // destination → source
    std::set<IndexPath> deletedRows_;
    std::set<IndexPath> insertedRows_;
    std::set<IndexPath> reloadedRows_;
    std::map<IndexPath, IndexPath> rowMoves_; // destination → source
};

} // namespace ui
