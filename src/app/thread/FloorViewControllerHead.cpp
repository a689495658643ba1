/*
 * Builds and measures row 0 of the floor page, the post cell that heads the list of replies. The
 * host setup makes the objects the cell reports to, one for this page and one for the thread page
 * if that is still alive, and the row builder hands them to new cells. Row builder and height
 * calculation both prefer itemFromPb_ and fall back to the floor the model holds, so a change to
 * that choice belongs in both.
 */
#include "app/thread/FloorViewController.h"

#include "app/thread/FloorViewControllerCellHost.h"
#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCFloorModel.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCPBViewControllerCellHost.h"

#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCPBCellItem.h"

void FloorViewController::setUpFloorRowHosts() {
    auto self = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    cellHost_ = FloorViewControllerCellHost::create(self);
    if (!pbViewController_.expired())
        threadPageHost_ = ZQCPBViewControllerCellHost::create(pbViewController_);
}

std::shared_ptr<ui::TableViewCell> FloorViewController::floorRowCell(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZQCPBCell>(tableView.dequeueReusableCell(ZQCPBCell::kReuseIdentifier));
    if (!cell) {
        // The hosts are handed over at creation alone, so setUpFloorRowHosts() has to run before
        // the table asks for row 0.
        cell = ZQCPBCell::create();
        cell->setIsFloorPbCell(true);
        cell->setFatherViewController(cellHost_);
        cell->setPbViewController(threadPageHost_);
    }
    pbCell_ = cell;
    cell->setIndexPath(indexPath);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (cell->topCellView())
        cell->topCellView()->setShouldHideFavoriteAndCommentBtn(threadPageHost_ == nullptr);
    if (itemFromPb_) {
        cell->setPBTableViewItem(itemFromPb_);
        // The page lists the replies itself.
        for (const auto& reply : cell->floorsToDisplay())
            reply->setHidden(true);
    } else if (auto floor = heldFloor()) {
        floor->isFavoriate = starred_;
        cell->setPBTableViewItem(floor);
        cell->setHidden(false);
    } else {
        cell->setHidden(true);
    }
    if (cell->moreButtonView())
        cell->moreButtonView()->setHidden(true);
    if (cell->bottomLineView())
        cell->bottomLineView()->setHidden(true);
    return cell;
}

double FloorViewController::floorRowHeight() {
    if (itemFromPb_) {
        // Measured with its replies switched off, since they have rows of their own here; the flag
        // is put back so the item is left as it came.
        const bool shown = itemFromPb_->isDisPlayFloor;
        itemFromPb_->isDisPlayFloor = false;
        const double height = ZQCPBCell::calculateCellHeight(*itemFromPb_, false);
        itemFromPb_->isDisPlayFloor = shown;
        return height;
    }
    auto floor = heldFloor();
    return floor ? ZQCPBCell::calculateCellHeight(*floor) : 0;
}
