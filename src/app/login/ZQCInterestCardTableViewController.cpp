/*
 * Fills a plain table with one card's forums and keeps a running total of the values its rows
 * report. The card kind has to be set before the view loads and before the list is handed over,
 * because it picks the top inset and is stamped on each forum. Rows receive their counting
 * callback when they are about to be displayed.
 */
#include "app/login/ZQCInterestCardTableViewController.h"

#include "app/login/ZQCInterestCardTableViewCell.h"
#include "app/login/ZQCInterestCardTableViewDataSource.h"
#include "app/uifoundation/ZQCTableView.h"

namespace {

constexpr int64_t kListForumKind = 2;
constexpr double kListForumTopInset = 20;
constexpr double kListTopInset = 15;

} // namespace

std::shared_ptr<ZQCInterestCardTableViewController> ZQCInterestCardTableViewController::create() {
    return ZQCTableViewController::create<ZQCInterestCardTableViewController>(ui::TableViewStyle::Plain);
}

void ZQCInterestCardTableViewController::createDataSource() {
    setDataSource(std::make_shared<ZQCInterestCardTableViewDataSource>());
}

void ZQCInterestCardTableViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    followingForumCount_ = 0;
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ui::Color::clear());
    // The kind is read at load time, so a later setCardType leaves the inset as it was: kind 2
    // gives 20, another kind 15.
    tableView()->setContentInset({cardType_ == kListForumKind ? kListForumTopInset : kListTopInset, 0, 0, 0});
}

void ZQCInterestCardTableViewController::setDataSourceArray(const std::shared_ptr<base::Array>& forums) {
    auto source = std::dynamic_pointer_cast<ZQCInterestCardTableViewDataSource>(dataSource());
    if (!source)
        return;
    source->setDataSourceArray(forums, cardType_);
    // Before the view loads there may be no table; the forums then wait in the data source.
    if (tableView())
        tableView()->reloadData();
}

void ZQCInterestCardTableViewController::willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                                         const ui::IndexPath& indexPath) {
    ZQCTableViewController::willDisplayCell(tableView, cell, indexPath);
    auto* row = dynamic_cast<ZQCInterestCardTableViewCell*>(&cell);
    if (!row)
        return;
    // The setter replaces the row's earlier callback, so a row displayed again still adds each
    // value once. The weak handle lets a row outlive the controller. Values of 1, 1 and -1 leave
    // the total at 1.
    row->setInterestCardTableViewCellBlock([weak = base::weakFrom(*this)](int32_t value) {
        if (auto self = weak.lock())
            self->followingForumCount_ += value;
    });
}
