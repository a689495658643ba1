/*
 * Works out which separator lines a table row draws from its place in its section, and can blank
 * the area below the last row. locationForCell looks up the cell's index path and leaves the
 * choice to locationForIndexPath.
 */
#include "app/cells/ZQCCellLocation.h"

#include "app/cells/ZQCBaseCell.h"

#include "platform/ui/lists/TableView.h"

namespace ZQCCellLocation {

uint64_t locationForIndexPath(ui::TableView& tableView, const std::optional<ui::IndexPath>& indexPath) {
    if (!indexPath)
        return ZQCCellSeparatorNone;
    auto rows = static_cast<int32_t>(tableView.numberOfRows(indexPath->section()));
    // An only row must be caught first: its row 0 is also rows - 1, so the next test would take
    // away its upper line.
    if (rows == 1)
        return ZQCCellSeparatorTopAndBottom;
    if (indexPath->row() == rows - 1)
        return ZQCCellSeparatorBottom;
    if (indexPath->row() == 0)
        return ZQCCellSeparatorTopAndBottom;
    return ZQCCellSeparatorBottom;
}

uint64_t locationForCell(ui::TableView& tableView, const ui::TableViewCell& cell) {
    auto indexPath = tableView.indexPathForCell(cell);
    return indexPath ? locationForIndexPath(tableView, indexPath) : ZQCCellSeparatorNone;
}

void cleanLineWhenNotFullScreen(ui::TableView& tableView) {
    if (tableView.tableFooterView())
        return;
    auto footer = ui::View::create();
    footer->setBackgroundColor(ui::Color::clear());
    tableView.setTableFooterView(footer);
}

} // namespace ZQCCellLocation
