// The thread page's floor list: sections, rows, heights, cells and the
// scroll callbacks.

#include "app/thread/ZQCPBViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTopView.h"

#include "platform/ui/lists/TableViewCell.h"

long ZQCPBViewController::numberOfSections(ui::TableView& /*tableView*/) {
    return 2;
}

long ZQCPBViewController::numberOfRows(ui::TableView& /*tableView*/, long /*section*/) {
    return 0;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::cellForRow(ui::TableView& /*tableView*/,
                                                                   const ui::IndexPath& /*indexPath*/) {
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

double ZQCPBViewController::heightForRow(ui::TableView& /*tableView*/, const ui::IndexPath& /*indexPath*/) {
    return 0;
}

void ZQCPBViewController::didSelectRow(ui::TableView& /*tableView*/, const ui::IndexPath& /*indexPath*/) {
}

void ZQCPBViewController::willDisplayCell(ui::TableView& /*tableView*/, ui::TableViewCell& /*cell*/,
                                          const ui::IndexPath& /*indexPath*/) {
}

void ZQCPBViewController::didEndDisplayingCell(ui::TableView& /*tableView*/, ui::TableViewCell& /*cell*/,
                                               const ui::IndexPath& /*indexPath*/) {
}

void ZQCPBViewController::willBeginDragging(ui::ScrollView& /*scrollView*/) {
}

void ZQCPBViewController::didScroll(ui::ScrollView& /*scrollView*/) {
}

void ZQCPBViewController::willBeginDecelerating(ui::ScrollView& /*scrollView*/) {
}

void ZQCPBViewController::didEndDragging(ui::ScrollView& /*scrollView*/, bool /*willDecelerate*/) {
}

void ZQCPBViewController::didEndDecelerating(ui::ScrollView& /*scrollView*/) {
}

void ZQCPBViewController::dismissOnScreenFavoriteAndCommentBtn(bool /*animated*/) {
}

std::shared_ptr<ZQCPBCell> ZQCPBViewController::currentVisibleCell() {
    return nullptr;
}

std::shared_ptr<base::Object> ZQCPBViewController::firstPBCellItem() const {
    return nullptr;
}

std::shared_ptr<ZQCPBCellItem> ZQCPBViewController::themePBCellItem() const {
    return nullptr;
}

int64_t ZQCPBViewController::getTheIndexOfPBItemInList(const std::optional<std::string>& /*postID*/) const {
    return -1;
}

std::shared_ptr<ZQCPBCellItem>
ZQCPBViewController::pbCellItemWithPostId(const std::optional<std::string>& /*postID*/) const {
    return nullptr;
}

void ZQCPBViewController::reloadRow(const std::shared_ptr<base::Object>& /*item*/, int64_t /*index*/) {
}
