/*
 * Keeps just the rows, headers and footers that meet the visible bounds as subviews. tile()
 * compares the wanted rows with visibleCells_, sends departing cells to the reuse pool, and asks
 * the data source for arriving ones. Headers and footers follow the same pattern in their own maps
 * but are not pooled. Queries such as cellForRow() tile first, so their answers match the current
 * bounds.
 */
#include "platform/ui/lists/TableView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    return reusePool_.dequeue(identifier);
}

void TableView::registerClass(CellFactory factory, const std::string& identifier) {
    reusePool_.registerFactory(std::move(factory), identifier);
}

void TableView::tile() {
    // The data source and delegate are called during tiling and may ask for cells, which would
    // tile again. Such a nested call returns at once and sees the maps as they stand so far.
    if (tiling_)
        return;
    auto protector = sharedView();
    tiling_ = true;
    loadIfNeeded();
    const Rect& visible = bounds();
    std::vector<IndexPath> wanted;
    if (!visible.isEmpty())
        wanted = rows_.rowsBetween(visible.minY(), visible.maxY());
    // Out first, so that the rows coming in can reuse their cells.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        // The binary search relies on rowsBetween() giving the rows in ascending order.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // Copied out because erasing destroys the map entry, while recycle() still needs the path
        // and the cell.
        auto [path, cell] = *it;
        it = visibleCells_.erase(it);
        recycle(path, cell);
    }
    for (const auto& path : wanted) {
        auto shown = visibleCells_.find(path);
        // Rows that stay are placed again, as their heights, the rows above them or the table's
        // width may have changed.
        if (shown != visibleCells_.end())
            shown->second->setFrame(rows_.rectForRow(path, visible.width()));
        else
            showCell(path);
    }
    tileSupplementary(visibleHeaders_, true);
    tileSupplementary(visibleFooters_, false);
    tiling_ = false;
}

void TableView::showCell(const IndexPath& indexPath) {
    auto source = dataSource_.lock();
    auto cell = source ? source->cellForRow(*this, indexPath) : nullptr;
    // No entry is made for a missing cell, so the data source is asked again at the next tiling.
    if (!cell)
        return;
    cell->setTableView(std::static_pointer_cast<TableView>(sharedView()));
    cell->setFrame(rows_.rectForRow(indexPath, bounds().width()));
    // Laid out again on every showing: a reused cell has new content.
    cell->setNeedsLayout();
    if (editing_)
        configureEditing(*cell, indexPath);
    // Editing and selection are set even when false, since a reused cell may still carry the state
    // of its former row.
    cell->setEditing(editing_);
    cell->setSelected(selected_.contains(indexPath));
    if (confirmingRow_ == indexPath)
        cell->showDeleteConfirmation(confirmationTitle_);
    // Entered before the delegate hears of the cell, so that indexPathForCell() already finds it
    // during willDisplayCell.
    visibleCells_[indexPath] = cell;
    if (auto delegate = tableDelegate_.lock())
        delegate->willDisplayCell(*this, *cell, indexPath);
    // Behind everything else the table holds (its own subviews stay on top).
    insertSubview(cell, 0);
}

// Pooling comes last, so the delegate sees the cell before it can be handed out for another row.
// confirmingRow_ is left alone, which lets the button return with the row.
void TableView::recycle(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    cell->hideDeleteConfirmation();
    if (auto delegate = tableDelegate_.lock())
        delegate->didEndDisplayingCell(*this, *cell, indexPath);
    reusePool_.enqueue(cell);
}

void TableView::recycleAllCells() {
    auto protector = sharedView();
    // The map is emptied before the loop, so delegate calls made by recycle() cannot disturb the
    // iteration and no longer find these cells.
    for (const auto& [path, cell] : std::exchange(visibleCells_, {}))
        recycle(path, cell);
    for (auto* shown : {&visibleHeaders_, &visibleFooters_}) {
        for (const auto& [section, view] : std::exchange(*shown, {})) {
            if (view)
                view->removeFromSuperview();
        }
    }
}

void TableView::tileSupplementary(std::map<long, std::shared_ptr<View>>& shown, bool headers) {
    const Rect& visible = bounds();
    auto rectFor = [&](long section) {
        return headers ? rows_.rectForHeader(section, visible.width()) : rows_.rectForFooter(section, visible.width());
    };
    auto inView = [&](const Rect& rect) {
        // Touching an edge is not enough: with visible bounds from 100 to 500, a header from 80 to
        // 100 is out of view. One without height is never in view, so no view is requested for it.
        return !rect.isNull() && rect.height() > 0 && rect.minY() < visible.maxY() && rect.maxY() > visible.minY();
    };
    for (auto it = shown.begin(); it != shown.end();) {
        if (inView(rectFor(it->first))) {
            if (it->second)
                it->second->setFrame(rectFor(it->first));
            ++it;
            continue;
        }
        if (it->second)
            it->second->removeFromSuperview();
        // Forgetting the section here is what makes the delegate be asked again when it next comes
        // into view.
        it = shown.erase(it);
    }
    auto delegate = tableDelegate_.lock();
    for (long section = 0; section < rows_.numberOfSections(); ++section) {
        Rect rect = rectFor(section);
        if (!inView(rect) || shown.contains(section))
            continue;
        // Remembered even when there is no view, so that it is asked once
        // per appearance.
        auto view = delegate
                        ? (headers ? delegate->viewForHeader(*this, section) : delegate->viewForFooter(*this, section))
                        : nullptr;
        shown[section] = view;
        if (!view)
            continue;
        view->setFrame(rect);
        // Cells go in at index 0, so this index places the view just above them: with 8 cells it
        // is index 8. The table's other subviews stay in front.
        insertSubview(view, visibleCells_.size());
    }
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) {
    tile();
    return visibleCellAt(visibleCells_, indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    tile();
    return visibleCellList(visibleCells_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    tile();
    return visibleIndexPaths(visibleCells_);
}

// Does not tile, and finds only cells on show; a cell already recycled has no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, shown] : visibleCells_) {
        if (shown.get() == &cell)
            return path;
    }
    return std::nullopt;
}

// Null means either that the header is out of view or that the delegate gave no view for it.
std::shared_ptr<View> TableView::headerViewForSection(long section) {
    tile();
    auto found = visibleHeaders_.find(section);
    return found != visibleHeaders_.end() ? found->second : nullptr;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) {
    tile();
    auto found = visibleFooters_.find(section);
    return found != visibleFooters_.end() ? found->second : nullptr;
}

} // namespace ui
