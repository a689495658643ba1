/*
 * Feeds the results table from a weakly held delegate. Each table callback asks resultCount()
 * afresh, and that number decides between real rows and one inert row. Nothing is cached here, so
 * the table has to be reloaded when the delegate's results change.
 */
#include "app/reply/ZQCLocationSearchController.h"

#include "app/reply/ZQCLocationTableViewCell.h"

#include "platform/ui/lists/TableView.h"

// A vanished delegate and a negative count both come out as 0, so callers need only test for more
// than zero.
int32_t ZQCLocationSearchController::resultCount() const {
    auto owner = delegate_.lock();
    return owner ? std::max(owner->searchResultTableViewCount(), 0) : 0;
}

long ZQCLocationSearchController::numberOfRows(ui::TableView& tableView, long) {
    const int32_t count = resultCount();
    tableView.setSeparatorStyle(count > 0 ? ui::TableViewCellSeparatorStyle::SingleLine
                                          : ui::TableViewCellSeparatorStyle::None);
    return count > 0 ? count : 1;
}

std::shared_ptr<ui::TableViewCell> ZQCLocationSearchController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    const bool results = resultCount() > 0;
    // Two identifiers keep the reuse queues apart: the no-result branch turns interaction off, and
    // the result branch does not turn it on again.
    const char* identifier = results ? kResultIdentifier : kNoResultIdentifier;
    auto reused = tableView.dequeueReusableCell(identifier);
    auto cell = std::dynamic_pointer_cast<ZQCLocationTableViewCell>(reused);
    if (!cell)
        cell = std::static_pointer_cast<ZQCLocationTableViewCell>(ZQCLocationTableViewCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, identifier)));
    cell->setBackgroundColor(ui::Color::clear());
    if (results) {
        if (auto owner = delegate_.lock())
            cell->bindLocationItem(owner->getSearchTableViewItem(indexPath.row()));
    } else {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setHighlighted(false);
        cell->setUserInteractionEnabled(false);
    }
    return cell;
}

double ZQCLocationSearchController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return resultCount() > 0 ? kResultRowHeight : kNoResultRowHeight;
}

void ZQCLocationSearchController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The no-result row is also row 0, so without this check a tap on it would be reported as the
    // first suggestion.
    if (resultCount() <= 0)
        return;
    if (auto owner = delegate_.lock())
        owner->didSelectedRow(indexPath.row());
    tableView.deselectRow(indexPath, true);
}
