#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class View;

// Hears what a table does and shapes its rows. It is also the table's scroll
// view delegate. Every default is the platform's answer for a delegate that
// does not implement the operation; where the table behaves differently when
// an operation is missing, an answers…() query says whether it is there, and
// the operation is only asked when it answers true.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // Heights. Without answers the table uses its rowHeight(), and for
    // sections its sectionHeaderHeight() / sectionFooterHeight() where there
    // is a title (always, in the grouped style).
    virtual bool answersHeightForRow() const { return false; }
    virtual double heightForRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return 0; }
    virtual bool answersHeightForHeader() const { return false; }
    virtual double heightForHeader(TableView& /*tableView*/, long /*section*/) { return 0; }
    virtual bool answersHeightForFooter() const { return false; }
    virtual double heightForFooter(TableView& /*tableView*/, long /*section*/) { return 0; }
    // Asked when the section's header or footer comes into view.
    virtual std::shared_ptr<View> viewForHeader(TableView& /*tableView*/, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView& /*tableView*/, long /*section*/) { return nullptr; }

    virtual void willDisplayCell(TableView& /*tableView*/, TableViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingCell(TableView& /*tableView*/, TableViewCell& /*cell*/,
                                      const IndexPath& /*indexPath*/) {}

    // Selection by touch. willSelect / willDeselect may answer another row,
    // or none to refuse.
    virtual void didHighlightRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void didUnhighlightRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual std::optional<IndexPath> willSelectRow(TableView& /*tableView*/, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didSelectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual std::optional<IndexPath> willDeselectRow(TableView& /*tableView*/, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didDeselectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void accessoryButtonTapped(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}

    // Editing. Without an answer an editable row deletes.
    virtual bool answersEditingStyleForRow() const { return false; }
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
        return TableViewCellEditingStyle::Delete;
    }
    // Without an answer the button reads TableView::kDefaultDeleteConfirmationTitle.
    virtual bool answersTitleForDeleteConfirmationButton() const { return false; }
    virtual std::string titleForDeleteConfirmationButton(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
        return {};
    }
    virtual bool shouldIndentWhileEditingRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return true; }
    // Around a swipe's delete confirmation.
    virtual void willBeginEditingRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void didEndEditingRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    // Where a row being dragged to `proposed` may go.
    virtual IndexPath targetIndexPathForMove(TableView& /*tableView*/, const IndexPath& /*from*/,
                                             const IndexPath& proposed) {
        return proposed;
    }
};

} // namespace ui
