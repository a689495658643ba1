#include "app/thread/FloorViewController.h"

#include "platform/ui/lists/TableViewCell.h"

// FIXME: the floor shows in the thread page's post cell once that exists;
// until then its row stays empty.
std::shared_ptr<ui::TableViewCell> FloorViewController::floorRowCell(ui::TableView& tableView, const ui::IndexPath&) {
    constexpr const char* kFloorRowIdentifier = "ZQCPBCell";
    auto cell = tableView.dequeueReusableCell(kFloorRowIdentifier);
    if (!cell)
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kFloorRowIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double FloorViewController::floorRowHeight() {
    return 0;
}
