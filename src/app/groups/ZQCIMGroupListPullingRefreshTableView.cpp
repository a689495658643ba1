/*
 * Creates the member list's table with its footer in place, and passes batch edit changes on to
 * the rows on screen.
 */
#include "app/groups/ZQCIMGroupListPullingRefreshTableView.h"

#include "app/groups/ZQCGroupUserListViewCell.h"
#include "app/groups/ZQCIMGroupListLoadingRefreshView.h"

std::shared_ptr<ZQCIMGroupListPullingRefreshTableView>
ZQCIMGroupListPullingRefreshTableView::create(const ui::Rect& frame) {
    auto table = finishCreating(std::shared_ptr<ZQCIMGroupListPullingRefreshTableView>(
        new ZQCIMGroupListPullingRefreshTableView(frame, ui::TableViewStyle::Plain)));
    table->setUp();
    // The footer as large as the table, placed right below it at first.
    table->replaceFooterView(
        ZQCIMGroupListLoadingRefreshView::create({0, frame.height(), frame.width(), frame.height()}));
    return table;
}

void ZQCIMGroupListPullingRefreshTableView::setBatchEdit(bool batchEdit) {
    // Set before the cells are marked, so a row that reads the mode while laying itself out finds
    // the new value.
    isBatchEdit_ = batchEdit;
    for (const auto& cell : visibleCells())
        cell->setNeedsLayout();
}

void ZQCIMGroupListPullingRefreshTableView::clearBatchCheckedStatus() {
    // Cells of another class fail the cast and are skipped.
    for (const auto& cell : visibleCells())
        if (auto row = std::dynamic_pointer_cast<ZQCGroupUserListViewCell>(cell))
            row->resetCheckedState();
}
