/*
 * Keeps the parts of one row in step with the cell's state. Setters store a value and add, replace
 * or drop the subview it governs; arrangeSubviews() then restores the stacking order, and
 * layoutSubviews() shares out the width on the next pass. The editing and reorder controls are
 * derived in updateEditingControls() from the cell's editing flag and the table's decisions for
 * the row. Taps and drags are handed to the table, which is looked up when the event arrives.
 */
#include "platform/ui/lists/TableViewCell.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCellDeleteConfirmationControl.h"
#include "platform/ui/lists/TableViewCellEditControl.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, std::string reuseIdentifier) {
    return std::shared_ptr<TableViewCell>(new TableViewCell(style, std::move(reuseIdentifier)));
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, TableView::kDefaultRowHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
}

// The member is set before layoutSubviews() runs, so a call back into contentView() during that
// pass returns the new view instead of making a second one. The qualified call runs this class's
// layout only, not a subclass override that may expect views it has not made yet.
const std::shared_ptr<View>& TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = View::create(bounds());
        // Without a colour of its own the content view lets the backgrounds stacked behind it show
        // through.
        contentView_->setBackgroundColor(std::nullopt);
        addSubview(contentView_);
        arrangeSubviews();
        // Placed at once: a cell's content is filled before any layout pass.
        TableViewCell::layoutSubviews();
    }
    return contentView_;
}

void TableViewCell::setBackgroundView(const std::shared_ptr<View>& view) {
    if (backgroundView_ == view)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view)
        addSubview(view);
    arrangeSubviews();
    setNeedsLayout();
}

// The new view is only stored here; updateSelectedBackground() adds it if the cell is selected or
// highlighted at this moment. Null just takes the old view away.
void TableViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& view) {
    if (selectedBackgroundView_ == view)
        return;
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateSelectedBackground();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (assignIfChanged(accessoryType_, type))
        setNeedsLayout();
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& view) {
    if (accessoryView_ == view)
        return;
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    if (view)
        addSubview(view);
    arrangeSubviews();
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
    if (!assignIfChanged(selected_, selected))
        return;
    updateSelectedBackground();
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    if (!assignIfChanged(highlighted_, highlighted))
        return;
    updateSelectedBackground();
    setNeedsDisplay();
}

void TableViewCell::updateSelectedBackground() {
    if (!selectedBackgroundView_)
        return;
    // Either flag is enough, so a selected row whose highlight ends keeps its background.
    // Selection style None keeps it away in both states.
    bool shows = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // The superview test makes repeated calls harmless: going from highlighted to selected and
    // highlighted does not add the view again.
    if (shows && selectedBackgroundView_->superview().get() != this) {
        addSubview(selectedBackgroundView_);
        arrangeSubviews();
        setNeedsLayout();
    } else if (!shows) {
        // The member still owns the view after this, so it can be put back at the next selection.
        selectedBackgroundView_->removeFromSuperview();
    }
}

void TableViewCell::setEditing(bool editing, bool /*animated*/) {
    if (!assignIfChanged(editing_, editing))
        return;
    if (!editing)
        hideDeleteConfirmation();
    updateEditingControls();
}

void TableViewCell::setShowsReorderControl(bool shows) {
    if (assignIfChanged(showsReorderControl_, shows))
        updateEditingControls();
}

// The three values are stored before one refresh. They bring up controls only while editing_ is
// set, and setEditing() runs the same refresh, so the two calls may come in either order.
void TableViewCell::setEditingDecisions(TableViewCellEditingStyle style, bool indents, bool reorders) {
    editingStyle_ = style;
    indentsWhileEditing_ = indents;
    rowMoves_ = reorders;
    updateEditingControls();
}

// Brings both controls in line with the current flags: each is made when first wanted, kept while
// wanted and released when not. Calling it again with nothing changed leaves the same controls in
// place.
void TableViewCell::updateEditingControls() {
    bool wantsEditingControl = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    if (wantsEditingControl && editingControl_) {
        // A change from Delete to Insert restyles the existing control, so its target stays
        // attached and callers holding it keep the one on screen.
        editingControl_->setEditingStyle(editingStyle_);
    } else if (wantsEditingControl) {
        editingControl_ = TableViewCellEditControl::create(editingStyle_);
        // The cell owns the control and the control owns this handler, so a strong pointer here
        // would form a cycle and the cell would never be freed.
        std::weak_ptr<TableViewCell> weak = std::static_pointer_cast<TableViewCell>(sharedView());
        editingControl_->addTarget(
            [weak](Control&, const Event&) {
                // The locked pointers keep the cell and its table alive until the handler returns,
                // even if the table lets go of the cell meanwhile.
                auto cell = weak.lock();
                auto table = cell ? cell->tableView() : nullptr;
                if (table)
                    table->editingControlTapped(*cell);
            },
            ControlEvent::TouchUpInside);
        addSubview(editingControl_);
    } else if (!wantsEditingControl && editingControl_) {
        editingControl_->removeFromSuperview();
        editingControl_.reset();
    }
    // All three must hold: a cell that asks for the handle still gets none if the table decided
    // that its row cannot move.
    bool wantsReorderControl = editing_ && showsReorderControl_ && rowMoves_;
    if (wantsReorderControl && !reorderControl_) {
        reorderControl_ = View::create();
        std::weak_ptr<TableViewCell> weak = std::static_pointer_cast<TableViewCell>(sharedView());
        reorderControl_->addGestureRecognizer(PanGestureRecognizer::create(weak, [weak](PanGestureRecognizer& pan) {
            auto cell = weak.lock();
            auto table = cell ? cell->tableView() : nullptr;
            if (table)
                table->reorderDragged(*cell, pan);
        }));
        addSubview(reorderControl_);
    } else if (!wantsReorderControl && reorderControl_) {
        reorderControl_->removeFromSuperview();
        reorderControl_.reset();
    }
    arrangeSubviews();
    setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(std::string title) {
    deleteConfirmationTitle_ = std::move(title);
    // A button already showing is retitled rather than replaced; the layout pass is needed because
    // its width follows the title.
    if (deleteConfirmation_) {
        deleteConfirmation_->titleLabel()->setText(deleteConfirmationTitle_);
        setNeedsLayout();
        return;
    }
    deleteConfirmation_ = TableViewCellDeleteConfirmationControl::create(deleteConfirmationTitle_);
    std::weak_ptr<TableViewCell> weak = std::static_pointer_cast<TableViewCell>(sharedView());
    deleteConfirmation_->addTarget(
        [weak](Control&, const Event&) {
            auto cell = weak.lock();
            auto table = cell ? cell->tableView() : nullptr;
            if (table)
                table->deleteConfirmed(*cell);
        },
        ControlEvent::TouchUpInside);
    addSubview(deleteConfirmation_);
    arrangeSubviews();
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteConfirmation_)
        return;
    deleteConfirmation_->removeFromSuperview();
    // Besides freeing the button, the empty pointer is what showingDeleteConfirmation() and
    // layoutSubviews() go by, so the next pass gives the room back and may show the accessory
    // again.
    deleteConfirmation_.reset();
    deleteConfirmationTitle_.clear();
    setNeedsLayout();
}

void TableViewCell::arrangeSubviews() {
    // Each view is brought to the front in turn, so the last one listed ends on top. Views not
    // attached to this cell are skipped, such as a selected background that is not showing.
    // Subviews added straight to the cell end up behind all of these.
    for (const auto& view :
         {backgroundView_, selectedBackgroundView_, contentView_, accessoryView_,
          std::shared_ptr<View>(editingControl_), reorderControl_, std::shared_ptr<View>(deleteConfirmation_)}) {
        if (view && view->superview().get() == this)
            bringSubviewToFront(view);
    }
}

void TableViewCell::layoutSubviews() {
    const double width = bounds().width();
    const double height = bounds().height();
    // If the row does not indent, the content starts at 0 and the editing control lies over its
    // left end.
    double left = editingControl_ && indentsWhileEditing_ ? kEditingIndentation : 0;
    double right = 0;
    // Only one part gets the right side, in this order: delete confirmation, reorder control,
    // accessory view, accessory type. With a cell 320 wide, an indenting editing control and a
    // reorder control take 38 each and leave the content 244.
    if (deleteConfirmation_) {
        right = deleteConfirmation_->sizeThatFits({0, height}).width;
        deleteConfirmation_->setFrame(Rect(width - right, 0, right, height));
    } else if (reorderControl_) {
        right = kReorderControlWidth;
        reorderControl_->setFrame(Rect(width - right, 0, right, height));
    } else if (!editing_ && accessoryView_) {
        Size size = accessoryView_->bounds().size;
        right = size.width;
        accessoryView_->setFrame(Rect(width - size.width, (height - size.height) / 2, size.width, size.height));
    } else if (!editing_ && accessoryType_ != TableViewCellAccessoryType::None) {
        right = kAccessoryWidth;
    }
    // The accessory is hidden, not removed, so it comes back by itself once editing and the
    // confirmation are over.
    if (accessoryView_)
        accessoryView_->setHidden(editing_ || deleteConfirmation_ != nullptr);
    if (editingControl_)
        editingControl_->setFrame(Rect(0, 0, kEditingIndentation, height));
    if (contentView_)
        contentView_->setFrame(Rect(left, 0, std::max(0.0, width - left - right), height));
    // Backgrounds span the whole row, under the controls too. The selected one is sized even while
    // detached.
    for (const auto& background : {backgroundView_, selectedBackgroundView_}) {
        if (background)
            background->setFrame(Rect(0, 0, width, height));
    }
    // This comes last because it measures the content view's bounds, which were set just above.
    layoutStyleViews();
}

} // namespace ui
