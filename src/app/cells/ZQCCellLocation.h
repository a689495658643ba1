#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <optional>

namespace ui {
class TableView;
class TableViewCell;
} // namespace ui

// Separator locations worked out from a row's place in its section: the
// first row (or an only row) carries lines above and below, every later row
// only the one below, so lines between rows are never doubled.
namespace ZQCCellLocation {

uint64_t locationForIndexPath(ui::TableView& tableView, const std::optional<ui::IndexPath>& indexPath);
// 4 (none) for a cell the table does not hold.
uint64_t locationForCell(ui::TableView& tableView, const ui::TableViewCell& cell);
// An empty footer, so no lines show below the last row; a footer the table
// already has stays.
void cleanLineWhenNotFullScreen(ui::TableView& tableView);

} // namespace ZQCCellLocation
