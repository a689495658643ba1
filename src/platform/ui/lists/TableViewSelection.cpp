/*
 * Keeps the table's selection and runs the touches, swipes, editing controls and drags that act on
 * its rows. Selection made in code goes straight to setCellSelected(), while selection by touch
 * first asks the delegate, which may redirect or refuse it. A touch is followed through
 * touchedRow_, a delete confirmation through confirmingRow_ and a drag through reorderingRow_;
 * each is taken out of its field before the callbacks that finish the action. Deletions and moves
 * are handed to the data source, which has to answer the matching operation.
 */
#include "platform/ui/lists/TableView.h"

#include "platform/ui/view/Event.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/SwipeGestureRecognizer.h"

namespace ui {

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty())
        return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

void TableView::setAllowsSelection(bool allows) {
    allowsSelection_ = allows;
    if (!allows) {
        // Walks a copy, since setCellSelected() erases from selected_ during the loop.
        for (const auto& path : indexPathsForSelectedRows())
            setCellSelected(path, false, false);
    }
}

// selected_ is the record; the cell only mirrors it. For a row out of view just the record
// changes, and showCell() applies it when the row appears. The delegate is not told here, so
// callers that owe it a call make it themselves.
void TableView::setCellSelected(const IndexPath& indexPath, bool selected, bool animated) {
    if (selected)
        selected_.insert(indexPath);
    else
        selected_.erase(indexPath);
    auto cell = visibleCells_.find(indexPath);
    if (cell != visibleCells_.end())
        cell->second->setSelected(selected, animated);
}

// Selection from code, without any delegate call about selecting. No index path clears the
// selection, and so does any call while selection is not allowed; a path that does not exist
// leaves the selection as it was.
void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position) {
    loadIfNeeded();
    if (!indexPath || !allowsSelection_) {
        for (const auto& path : indexPathsForSelectedRows())
            setCellSelected(path, false, animated);
        return;
    }
    if (!rows_.contains(*indexPath))
        return;
    // With multiple selection the row joins those already selected. Otherwise the others are
    // cleared, while the row itself is skipped so that it is not switched off and on again.
    if (!allowsMultipleSelection_) {
        for (const auto& path : indexPathsForSelectedRows()) {
            if (path != *indexPath)
                setCellSelected(path, false, animated);
        }
    }
    setCellSelected(*indexPath, true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    setCellSelected(indexPath, false, animated);
}

void TableView::touchesBegan(const Touches& touches, const Event&) {
    touchedRow_.reset();
    if (touches.size() != 1)
        return;
    // A touch while a delete button shows only puts the button away; one
    // that caught moving content only stops it.
    if (confirmingRow_) {
        hideDeleteConfirmation();
        return;
    }
    // While editing, allowsSelectionDuringEditing_ alone decides; allowsSelection_ counts only
    // outside it.
    if (touchStoppedScrolling() || !(editing_ ? allowsSelectionDuringEditing_ : allowsSelection_))
        return;
    auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!path)
        return;
    touchedRow_ = path;
    if (auto cell = cellForRow(*path))
        cell->setHighlighted(true);
    if (auto delegate = tableDelegate_.lock())
        delegate->didHighlightRow(*this, *path);
}

void TableView::touchesEnded(const Touches& touches, const Event& event) {
    if (!touchedRow_)
        return;
    // Keeps the table alive to the end of the method, even if a delegate call drops the last other
    // reference to it.
    auto protector = sharedView();
    IndexPath path = *std::exchange(touchedRow_, std::nullopt);
    touchesCancelled({}, event);
    Point point = touches.front()->locationInView(this);
    // A finger lifted over another row, or over no row, selects nothing.
    if (indexPathForRowAtPoint(point) != path)
        return;
    auto cell = cellForRow(path);
    auto accessory = cell ? cell->accessoryType() : TableViewCellAccessoryType::None;
    bool hasButton = accessory == TableViewCellAccessoryType::DetailDisclosureButton ||
                     accessory == TableViewCellAccessoryType::DetailButton;
    // Only the strip kAccessoryWidth wide at the cell's right edge counts as the button; a tap
    // further left selects the row. While editing, the whole row takes part in selection.
    // hasButton implies a cell, since without one the type is None.
    if (hasButton && !editing_ && point.x >= cell->frame().maxX() - TableViewCell::kAccessoryWidth) {
        if (auto delegate = tableDelegate_.lock())
            delegate->accessoryButtonTapped(*this, path);
        return;
    }
    // With single selection, a tap on the selected row goes through selectByTouch() again, so the
    // delegate hears of the selection once more.
    if (allowsMultipleSelection_ && selected_.contains(path))
        deselectByTouch(path);
    else
        selectByTouch(path);
}

void TableView::touchesCancelled(const Touches&, const Event&) {
    // Called with the row already taken by touchesEnded, to unhighlight it.
    auto path = std::exchange(touchedRow_, std::nullopt);
    for (const auto& [shown, cell] : visibleCells_)
        cell->setHighlighted(false);
    if (!path)
        return;
    if (auto delegate = tableDelegate_.lock())
        delegate->didUnhighlightRow(*this, *path);
}

// The delegate hears willSelectRow, then willDeselectRow and didDeselectRow for the rows giving
// way, and didSelectRow last. Its answer to willSelectRow replaces the touched row: if row 2 is
// touched and it answers row 5, row 5 is selected and reported. A row that does not exist is
// treated like a refusal.
void TableView::selectByTouch(const IndexPath& indexPath) {
    auto delegate = tableDelegate_.lock();
    auto target = delegate ? delegate->willSelectRow(*this, indexPath) : std::optional<IndexPath>(indexPath);
    if (!target || !rows_.contains(*target))
        return;
    if (!allowsMultipleSelection_) {
        for (const auto& path : indexPathsForSelectedRows()) {
            if (path != *target)
                deselectByTouch(path);
        }
    }
    setCellSelected(*target, true, false);
    if (delegate)
        delegate->didSelectRow(*this, *target);
}

// As in selectByTouch(), the row the delegate answers is the one deselected and reported; no
// answer keeps the selection.
void TableView::deselectByTouch(const IndexPath& indexPath) {
    auto delegate = tableDelegate_.lock();
    auto target = delegate ? delegate->willDeselectRow(*this, indexPath) : std::optional<IndexPath>(indexPath);
    if (!target)
        return;
    setCellSelected(*target, false, false);
    if (delegate)
        delegate->didDeselectRow(*this, *target);
}

void TableView::setEditing(bool editing, bool animated) {
    if (editing_ == editing)
        return;
    auto protector = sharedView();
    // Done while editing_ still has its old value, so a confirmation that is showing ends before
    // the mode changes.
    hideDeleteConfirmation();
    editing_ = editing;
    for (const auto& [path, cell] : visibleCells_) {
        // The cell needs its style, indent and move decisions before it enters editing; leaving
        // needs none.
        if (editing)
            configureEditing(*cell, path);
        cell->setEditing(editing, animated);
    }
}

// The data source comes first: a row it does not let be edited has style None, whatever the
// delegate would say.
TableViewCellEditingStyle TableView::editingStyleForRow(const IndexPath& indexPath) {
    auto source = dataSource_.lock();
    if (!source || !source->canEditRow(*this, indexPath))
        return TableViewCellEditingStyle::None;
    auto delegate = tableDelegate_.lock();
    if (delegate && delegate->answersEditingStyleForRow())
        return delegate->editingStyleForRow(*this, indexPath);
    return TableViewCellEditingStyle::Delete;
}

// Without a delegate the row indents; without a data source that answers moves it cannot be
// dragged.
void TableView::configureEditing(TableViewCell& cell, const IndexPath& indexPath) {
    auto source = dataSource_.lock();
    auto delegate = tableDelegate_.lock();
    bool indents = !delegate || delegate->shouldIndentWhileEditingRow(*this, indexPath);
    bool moves = source && source->answersMoveRow() && source->canMoveRow(*this, indexPath);
    cell.setEditingDecisions(editingStyleForRow(indexPath), indents, moves);
}

// Asked before a swipe shows the button, so that it does not appear where no data source would
// carry out the deletion.
bool TableView::rowDeletes(const IndexPath& indexPath) {
    auto source = dataSource_.lock();
    return source && source->answersCommitEditingStyle() &&
           editingStyleForRow(indexPath) == TableViewCellEditingStyle::Delete;
}

void TableView::installGestureRecognizers() {
    ScrollView::installGestureRecognizers();
    // The callback holds the table weakly, because the table keeps the recognizer in swipe_ and a
    // strong reference would keep both alive for good.
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(sharedView());
    swipe_ = SwipeGestureRecognizer::create(weak, [weak](SwipeGestureRecognizer& swipe) {
        if (auto table = weak.lock())
            table->swiped(swipe);
    });
    swipe_->setDirection(SwipeDirection::Left);
    addGestureRecognizer(swipe_);
}

void TableView::swiped(SwipeGestureRecognizer& swipe) {
    if (editing_ || swipe.state() != GestureRecognizerState::Recognized)
        return;
    auto path = indexPathForRowAtPoint(swipe.locationInView(this));
    if (path && rowDeletes(*path))
        showDeleteConfirmation(*path, true);
}

void TableView::showDeleteConfirmation(const IndexPath& indexPath, bool bySwipe) {
    auto protector = sharedView();
    // Puts away the button of any earlier row, so at most one row is confirming at a time.
    hideDeleteConfirmation();
    auto delegate = tableDelegate_.lock();
    if (bySwipe && delegate)
        delegate->willBeginEditingRow(*this, indexPath);
    // Set before cellForRow(), which tiles: a cell created there already finds the confirmation in
    // place. The title is kept as well, so showCell() can show the button again when the row
    // scrolls back into view.
    confirmingRow_ = indexPath;
    confirmationTitle_ = delegate && delegate->answersTitleForDeleteConfirmationButton()
                             ? delegate->titleForDeleteConfirmationButton(*this, indexPath)
                             : kDefaultDeleteConfirmationTitle;
    if (auto cell = cellForRow(indexPath))
        cell->showDeleteConfirmation(confirmationTitle_);
}

void TableView::hideDeleteConfirmation() {
    // Cleared before the delegate is called, so a nested call finds nothing to hide and the end is
    // reported once.
    auto path = std::exchange(confirmingRow_, std::nullopt);
    if (!path)
        return;
    // Looks only among the cells on show, without tiling; a cell that left the view lost its
    // button in recycle().
    if (auto cell = visibleCells_.find(*path); cell != visibleCells_.end())
        cell->second->hideDeleteConfirmation();
    if (auto delegate = tableDelegate_.lock())
        delegate->didEndEditingRow(*this, *path);
}

// A delete control only shows or hides the confirmation, and the deletion waits for
// deleteConfirmed(). An insert control commits at once.
void TableView::editingControlTapped(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    if (!path)
        return;
    auto protector = sharedView();
    if (cell.editingStyle() == TableViewCellEditingStyle::Delete) {
        if (confirmingRow_ == path)
            hideDeleteConfirmation();
        else
            showDeleteConfirmation(*path, false);
        return;
    }
    auto source = dataSource_.lock();
    if (cell.editingStyle() == TableViewCellEditingStyle::Insert && source && source->answersCommitEditingStyle())
        source->commitEditingStyle(*this, TableViewCellEditingStyle::Insert, *path);
}

void TableView::deleteConfirmed(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    // Ignores a button whose row is no longer the confirming one. The path is a copy, so the
    // delegate is later given the row's place from before the deletion.
    if (!path || confirmingRow_ != path)
        return;
    auto protector = sharedView();
    // The row stops showing its button before the data source hears of the
    // deletion; the delegate hears that editing ended after it.
    confirmingRow_.reset();
    cell.hideDeleteConfirmation();
    if (auto source = dataSource_.lock(); source && source->answersCommitEditingStyle())
        source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *path);
    if (auto delegate = tableDelegate_.lock())
        delegate->didEndEditingRow(*this, *path);
}

} // namespace ui

namespace ui {

// The row is noted when the drag begins and moved only when it ends. States in between change
// nothing, and a cancelled drag forgets the row.
void TableView::reorderDragged(TableViewCell& cell, PanGestureRecognizer& pan) {
    auto protector = sharedView();
    if (pan.state() == GestureRecognizerState::Began) {
        reorderingRow_ = indexPathForCell(cell);
        return;
    }
    if (pan.state() == GestureRecognizerState::Cancelled)
        reorderingRow_.reset();
    if (pan.state() != GestureRecognizerState::Ended || !reorderingRow_)
        return;
    IndexPath from = *std::exchange(reorderingRow_, std::nullopt);
    Point point = pan.locationInView(this);
    auto proposed = indexPathForRowAtPoint(point);
    if (!proposed) {
        // Above the first row or below the last: the nearest end.
        bool above = point.y < rectForRow({0, 0}).minY();
        long last = rows_.numberOfSections() - 1;
        // If the last section is empty this proposes its row 0, which does not exist; unless the
        // delegate answers another row, the contains() check below drops the move.
        proposed = above ? IndexPath(0, 0) : IndexPath(last, std::max(0L, rows_.numberOfRows(last) - 1));
    }
    auto delegate = tableDelegate_.lock();
    IndexPath to = delegate ? delegate->targetIndexPathForMove(*this, from, *proposed) : *proposed;
    auto source = dataSource_.lock();
    if (to == from || !rows_.contains(to) || !source || !source->answersMoveRow())
        return;
    // The data source changes its order first, and the table's own move follows.
    source->moveRow(*this, from, to);
    moveRow(from, to);
}

} // namespace ui
