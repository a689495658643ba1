/*
 * Collects row and section changes and carries them out together. Outside beginUpdates() and
 * endUpdates() a change is applied at once; inside, it waits for the outermost endUpdates().
 * applyUpdate() then asks for the new row counts, maps old paths to new ones, and moves the
 * selection and the visible cells along before tiling again.
 */
#include "platform/ui/lists/TableView.h"

#include <utility>

namespace ui {

void TableView::record(const std::function<void(TableViewUpdate&)>& change) {
    if (!loaded_) {
        // Nothing shown yet: the next load reads the data source as it is.
        return;
    }
    change(pendingUpdate_);
    if (updateDepth_ == 0) {
        // The pending update is emptied before it is applied, so changes recorded by callbacks
        // meanwhile start a new one.
        TableViewUpdate update = std::exchange(pendingUpdate_, {});
        applyUpdate(update);
    }
}

void TableView::insertSections(const std::vector<long>& sections, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.insertSections(sections); });
}

void TableView::deleteSections(const std::vector<long>& sections, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.deleteSections(sections); });
}

void TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.reloadSections(sections); });
}

void TableView::moveSection(long from, long to) {
    record([&](TableViewUpdate& u) { u.moveSection(from, to); });
}

void TableView::insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.insertRows(rows); });
}

void TableView::deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.deleteRows(rows); });
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    record([&](TableViewUpdate& u) { u.reloadRows(rows); });
}

void TableView::moveRow(const IndexPath& from, const IndexPath& to) {
    record([&](TableViewUpdate& u) { u.moveRow(from, to); });
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    // An endUpdates() without a begin is ignored, and an inner one only lowers the depth: from 2
    // to 1 nothing is applied, from 1 to 0 it is.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    TableViewUpdate update = std::exchange(pendingUpdate_, {});
    if (loaded_ && !update.empty())
        applyUpdate(update);
}

void TableView::applyUpdate(const TableViewUpdate& update) {
    // Holds the table alive through the calls below, which run code outside it.
    auto protector = sharedView();
    hideDeleteConfirmation();
    // These counts must be taken before loadRowData() replaces what rows_ describes.
    std::vector<long> oldCounts(rows_.numberOfSections());
    for (size_t section = 0; section < oldCounts.size(); ++section)
        oldCounts[section] = rows_.numberOfRows(static_cast<long>(section));
    std::vector<long> newCounts = askRowCounts();
    auto mapping = update.mapRows(oldCounts, newCounts);
    // Without a mapping from old rows to new, nothing can be carried over, so everything is loaded
    // afresh.
    if (!mapping) {
        reloadData();
        return;
    }
    // Gives a row's new path, or nothing if it has no new place or is reloaded; such rows lose
    // their selection and their cell. After an insertion at row 0, old row 2 of that section
    // answers 3.
    auto moved = [&](const IndexPath& old) -> std::optional<IndexPath> {
        auto found = mapping->find(old);
        if (found == mapping->end() || update.reloads(old))
            return std::nullopt;
        return found->second;
    };
    std::set<IndexPath> selected;
    for (const auto& path : selected_) {
        if (auto now = moved(path))
            selected.insert(*now);
    }
    selected_ = std::move(selected);
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells;
    auto previous = std::exchange(visibleCells_, {});
    for (const auto& [path, cell] : previous) {
        if (auto now = moved(path))
            cells[*now] = cell;
        else
            recycle(path, cell);
    }
    visibleCells_ = std::move(cells);
    for (auto* shown : {&visibleHeaders_, &visibleFooters_}) {
        for (const auto& [section, view] : std::exchange(*shown, {})) {
            if (view)
                view->removeFromSuperview();
        }
    }
    loadRowData(newCounts);
    // Kept cells are matched to the carried-over selection under their new paths.
    for (const auto& [path, cell] : visibleCells_)
        cell->setSelected(selected_.contains(path));
    tile();
}

} // namespace ui
