/*
 * Shows many items while holding cells only for those whose frames meet the visible bounds. load()
 * asks for counts and sizes and has the layout turn them into frames; tile() then compares the
 * frames with the bounds, recycles cells that left and requests the missing ones. Layout passes
 * and scrolling both end in tile(), which loads first if the placement is out of date. Selection
 * is kept as index paths apart from the cells, so it outlasts their recycling until a reload or a
 * new data source clears it.
 */
#include "platform/ui/lists/CollectionView.h"

#include "platform/ui/view/Event.h"

#include <algorithm>

namespace ui {

std::shared_ptr<CollectionView> CollectionView::create(const Rect& frame,
                                                       std::shared_ptr<CollectionViewFlowLayout> layout) {
    return finishCreating(std::shared_ptr<CollectionView>(new CollectionView(frame, std::move(layout))));
}

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : CollectionViewFlowLayout::create()) {
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (!layout || layout == layout_)
        return;
    layout_ = std::move(layout);
    // Cells and selection stay; the next load moves the visible cells to their new frames.
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    recycleAllCells();
    selected_.clear();
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    auto strong = delegate.lock();
    collectionDelegate_ = std::move(delegate);
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(std::shared_ptr<ScrollViewDelegate>(strong)));
    // Item sizes can come from the delegate, so a new one makes the old placement stale.
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::registerClass(CellFactory factory, const std::string& identifier) {
    reusePool_.registerFactory(std::move(factory), identifier);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier) {
    return reusePool_.dequeue(identifier);
}

void CollectionView::reloadData() {
    // Keeps the view alive if a callback below drops the last outside reference to it.
    auto protector = sharedView();
    recycleAllCells();
    selected_.clear();
    load();
    setNeedsLayout();
}

void CollectionView::loadIfNeeded() {
    // Only the size is compared: scrolling moves the origin of the bounds and needs no new
    // placement.
    if (!loaded_ || loadedSize_ != bounds().size)
        load();
}

void CollectionView::load() {
    auto protector = sharedView();
    auto source = dataSource_.lock();
    auto delegate = collectionDelegate_.lock();
    std::vector<std::vector<Size>> sizes;
    if (source) {
        // A negative count from the source is taken as zero.
        sizes.resize(std::max(0L, source->numberOfSections(*this)));
        for (size_t section = 0; section < sizes.size(); ++section)
            sizes[section].resize(std::max(0L, source->numberOfItems(*this, static_cast<long>(section))),
                                  layout_->itemSize());
        if (delegate && delegate->answersSizeForItem()) {
            for (size_t section = 0; section < sizes.size(); ++section) {
                for (size_t item = 0; item < sizes[section].size(); ++item)
                    sizes[section][item] =
                        delegate->sizeForItem(*this, IndexPath(static_cast<long>(section), static_cast<long>(item)));
            }
        }
    }
    // Both marks must be set before the frames are read below: frameForItem() passes through
    // loadIfNeeded(), which would otherwise call load() again without end.
    loaded_ = true;
    loadedSize_ = bounds().size;
    placement_ = layout_->place(sizes, bounds().size);
    setContentSize(placement_.contentSize);
    for (auto& [path, cell] : visibleCells_)
        cell->setFrame(frameForItem(path));
}

long CollectionView::numberOfSections() {
    loadIfNeeded();
    return static_cast<long>(placement_.items.size());
}

long CollectionView::numberOfItems(long section) {
    loadIfNeeded();
    if (section < 0 || section >= static_cast<long>(placement_.items.size()))
        return 0;
    return static_cast<long>(placement_.items[section].size());
}

Rect CollectionView::frameForItem(const IndexPath& indexPath) {
    // numberOfItems() loads when needed and gives 0 for an unknown section, so both indices are in
    // range before the lookup.
    if (indexPath.item() < 0 || indexPath.item() >= numberOfItems(indexPath.section()))
        return Rect::null();
    return placement_.items[indexPath.section()][indexPath.item()];
}

// Searches in index order, so the first of overlapping frames wins; a point in a gap between items
// gives nothing.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    loadIfNeeded();
    for (size_t section = 0; section < placement_.items.size(); ++section) {
        const auto& frames = placement_.items[section];
        for (size_t item = 0; item < frames.size(); ++item) {
            if (frames[item].contains(point))
                return IndexPath(static_cast<long>(section), static_cast<long>(item));
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (const auto& [path, shown] : visibleCells_) {
        if (shown.get() == &cell)
            return path;
    }
    return std::nullopt;
}

void CollectionView::tile() {
    // A callback may query the visible cells while this runs and so come back here. The inner call
    // returns at once and its caller sees the cells placed so far.
    if (tiling_)
        return;
    auto protector = sharedView();
    tiling_ = true;
    loadIfNeeded();
    const Rect& visible = bounds();
    std::set<IndexPath> wanted;
    for (size_t section = 0; section < placement_.items.size(); ++section) {
        const auto& frames = placement_.items[section];
        for (size_t item = 0; item < frames.size(); ++item) {
            if (frames[item].intersects(visible))
                wanted.emplace(static_cast<long>(section), static_cast<long>(item));
        }
    }
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // Copied out because erasing destroys the entry. The cell has left the map by the time the
        // delegate hears of it.
        auto [path, cell] = *it;
        it = visibleCells_.erase(it);
        recycle(path, cell);
    }
    auto source = dataSource_.lock();
    auto delegate = collectionDelegate_.lock();
    for (const auto& path : wanted) {
        if (visibleCells_.contains(path) || !source)
            continue;
        auto cell = source->cellForItem(*this, path);
        // The item stays empty and is asked for again at the next tile().
        if (!cell)
            continue;
        cell->setFrame(frameForItem(path));
        // A reused cell may still carry the state of its former item.
        cell->setSelected(selected_.contains(path));
        // Entered before the delegate is told, so the callback can already find the cell by its
        // path.
        visibleCells_[path] = cell;
        if (delegate)
            delegate->willDisplayCell(*this, *cell, path);
        // Index 0 puts it beneath the subviews already there.
        insertSubview(cell, 0);
    }
    tiling_ = false;
}

// The cell joins the pool last, so a dequeue from within the delegate's callback cannot hand out
// the cell being reported.
void CollectionView::recycle(const IndexPath& indexPath, const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    if (auto delegate = collectionDelegate_.lock())
        delegate->didEndDisplayingCell(*this, *cell, indexPath);
    reusePool_.enqueue(cell);
}

void CollectionView::recycleAllCells() {
    auto protector = sharedView();
    // Emptying the map first lets callbacks change it without disturbing this loop.
    for (const auto& [path, cell] : std::exchange(visibleCells_, {}))
        recycle(path, cell);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) {
    tile();
    return visibleCellAt(visibleCells_, indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    tile();
    return visibleCellList(visibleCells_);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    tile();
    return visibleIndexPaths(visibleCells_);
}

void CollectionView::setItemSelected(const IndexPath& indexPath, bool selected) {
    if (selected)
        selected_.insert(indexPath);
    else
        selected_.erase(indexPath);
    // An item out of view has only its entry in the set; tile() applies the state once its cell is
    // made.
    if (auto cell = visibleCells_.find(indexPath); cell != visibleCells_.end())
        cell->second->setSelected(selected);
}

void CollectionView::selectItem(const IndexPath& indexPath) {
    if (frameForItem(indexPath).isNull())
        return;
    if (!allowsMultipleSelection_) {
        // The loop runs over a copy of the paths, since setItemSelected() erases from the set
        // itself.
        for (const auto& path : indexPathsForSelectedItems())
            setItemSelected(path, false);
    }
    setItemSelected(indexPath, true);
}

void CollectionView::deselectItem(const IndexPath& indexPath) {
    setItemSelected(indexPath, false);
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

void CollectionView::contentOffsetDidChange() {
    tile();
}

void CollectionView::touchesBegan(const Touches& touches, const Event&) {
    touchedItem_.reset();
    // One of several touches, or a touch that stopped a scroll, does not start a tap.
    if (touches.size() != 1 || touchStoppedScrolling() || !allowsSelection_)
        return;
    touchedItem_ = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (touchedItem_) {
        if (auto cell = cellForItem(*touchedItem_))
            cell->setHighlighted(true);
    }
}

void CollectionView::touchesEnded(const Touches& touches, const Event& event) {
    // Copied first, because touchesCancelled() clears the stored path along with the highlight.
    auto path = touchedItem_;
    touchesCancelled(touches, event);
    // Lifting over another item or a gap selects nothing.
    if (!path || indexPathForItemAtPoint(touches.front()->locationInView(this)) != path)
        return;
    auto protector = sharedView();
    auto delegate = collectionDelegate_.lock();
    // With multiple selection a second tap takes the item out again, without asking
    // shouldSelectItem().
    if (allowsMultipleSelection_ && selected_.contains(*path)) {
        setItemSelected(*path, false);
        if (delegate)
            delegate->didDeselectItem(*this, *path);
        return;
    }
    if (delegate && !delegate->shouldSelectItem(*this, *path))
        return;
    // With item 2 selected, a tap on item 5 reports 2 deselected, then 5 selected. Another tap on
    // 5 deselects nothing but reports it selected again.
    if (!allowsMultipleSelection_) {
        for (const auto& previous : indexPathsForSelectedItems()) {
            if (previous == *path)
                continue;
            setItemSelected(previous, false);
            if (delegate)
                delegate->didDeselectItem(*this, previous);
        }
    }
    // Recorded before the delegate is told, so the callback reads the new selection.
    setItemSelected(*path, true);
    if (delegate)
        delegate->didSelectItem(*this, *path);
}

void CollectionView::touchesCancelled(const Touches&, const Event&) {
    // Taking the path out as it is read makes a second call do nothing; a cell that has scrolled
    // away was already unhighlighted by recycle().
    if (auto path = std::exchange(touchedItem_, std::nullopt)) {
        if (auto cell = visibleCells_.find(*path); cell != visibleCells_.end())
            cell->second->setHighlighted(false);
    }
}

} // namespace ui
