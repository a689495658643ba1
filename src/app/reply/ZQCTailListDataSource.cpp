/*
 * Turns the array of tails into table sections and supplies the add row's cell itself, leaving the
 * tail rows to the base class with ZQCTailCell. setupTailDataSource() copies the array's state
 * into sections, whereas isAddRowSection() reads the array directly. After a change to the array
 * the sections therefore have to be rebuilt before the table reloads, or the two disagree on which
 * section is the add row.
 */
#include "app/reply/ZQCTailListDataSource.h"

#include "app/reply/ZQCTailCell.h"
#include "app/reply/ZQCTailCellItem.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <algorithm>
#include <cmath>

namespace {

std::string addRowKey(const char* key) {
    // On the 6 Plus the skin pictures of the add row are looked up under a key with "@3x" at the
    // end.
    return Hardware::isIphone6Plus() ? std::string(key) + "@3x" : std::string(key);
}

std::shared_ptr<ui::ImageView> addRowBackground(const char* key) {
    auto image = ZQCSkinImage::imageForKey(addRowKey(key));
    auto view = ui::ImageView::create();
    view->setImage(image ? image->resizableImage({10, 10, 10, 10}) : nullptr);
    return view;
}

} // namespace

void ZQCTailListDataSource::setupTailDataSource() {
    Sections sections;
    for (const auto& tail : tailArray_) {
        auto item = std::make_shared<ZQCTailCellItem>();
        item->tailItem = tail;
        auto section = ZQCTableViewSectionObject::create();
        section->items().push_back(item);
        sections.push_back(section);
    }
    if (tailArray_.size() < kMaxTails) {
        auto section = ZQCTableViewSectionObject::create();
        // An item without a tail stands for the add row; ZQCTailCell gives it the 55-point height.
        section->items().push_back(std::make_shared<ZQCTailCellItem>());
        sections.push_back(section);
    }
    setSections(std::move(sections));
}

bool ZQCTailListDataSource::isAddRowSection(long section) const {
    // With two tails, sections 0 and 1 are tails and section 2 is the add row; with three there is
    // no add row, whatever the section.
    return tailArray_.size() < kMaxTails && section >= static_cast<long>(tailArray_.size());
}

const ZQCTableViewCellClass& ZQCTailListDataSource::cellClassForObject(ui::TableView&, const base::Object*) {
    return ZQCTailCell::cellClass();
}

std::shared_ptr<ui::TableViewCell> ZQCTailListDataSource::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    if (!isAddRowSection(indexPath.section()))
        return ZQCTableViewDataSource::cellForRow(tableView, indexPath);
    // The add row looks the same every time, so a reused cell needs no new binding.
    auto cell = tableView.dequeueReusableCell(kAddRowIdentifier);
    if (cell)
        return cell;
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kAddRowIdentifier);
    auto background = addRowBackground("bg_add_tail_n");
    // The stretched picture fills the row.
    const double height =
        std::max(background->image() ? background->image()->size().height : 0.0, ZQCTailCell::kAddRowHeight);
    // The icon is centred vertically, at (55 - 32) / 2 = 11.5 for the minimum height; rounding x
    // down keeps it on a whole point.
    auto icon = ui::ImageView::create(
        ui::Rect{std::floor((static_cast<double>(ZQCScreenWidth()) - 62) / 2), (height - 32) / 2, 32, 32});
    icon->setImage(ZQCSkinImage::imageForKey(addRowKey("icon_add_tail")));
    background->addSubview(icon);
    cell->setBackgroundView(background);
    auto selected = addRowBackground("bg_add_tail_s");
    // The selected background needs an icon view of its own, since a view can have just one
    // superview.
    auto selectedIcon = ui::ImageView::create(icon->frame());
    selectedIcon->setImage(icon->image());
    selected->addSubview(selectedIcon);
    cell->setSelectedBackgroundView(selected);
    return cell;
}

bool ZQCTailListDataSource::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Keeps the add row out of editing, so it gets no delete control.
    return !isAddRowSection(indexPath.section());
}
