/*
 * Answers the platform's list questions from a vector of section objects. Row lookups go through
 * bounds-checked helpers, so a path outside the model yields null or zero rows instead of an
 * invalid access. To build a cell, the row's object is found first, its class picks the cell
 * class, and the cell is then reused or made and bound to the object. Edits and moves run only
 * when the subclass declares them: its hook changes the model, then the screen is told, if it
 * still exists.
 */
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "app/items/ZQCTableViewItem.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/lists/TableView.h"

std::shared_ptr<ZQCTableViewSectionObject> ZQCTableViewDataSource::sectionAt(long section) const {
    if (section < 0 || static_cast<size_t>(section) >= sections_.size())
        return nullptr;
    return sections_[static_cast<size_t>(section)];
}

std::shared_ptr<ZQCTableViewSectionObject>
ZQCTableViewDataSource::sectionForIdentifier(const std::string& identifier) const {
    // Searching from the back makes the last of several sections with the same identifier win;
    // null entries are skipped.
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (*it && (*it)->identifier == identifier)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<ZQCTableItems> ZQCTableViewDataSource::firstSectionItems() const {
    auto first = sectionAt(0);
    return first ? first->sharedItems() : nullptr;
}

void ZQCTableViewDataSource::setFirstSectionItems(std::shared_ptr<ZQCTableItems> items) {
    if (sections_.empty())
        sections_.push_back(ZQCTableViewSectionObject::create());
    sections_.front()->setItems(std::move(items));
}

std::shared_ptr<base::Object> ZQCTableViewDataSource::objectForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& indexPath) {
    auto section = sectionAt(indexPath.section());
    // Valid rows run from 0 to itemCount() - 1: with 3 items, row 2 is found and row 3 gives null.
    if (!section || indexPath.row() < 0 || static_cast<size_t>(indexPath.row()) >= section->itemCount())
        return nullptr;
    return section->items()[static_cast<size_t>(indexPath.row())];
}

const ZQCTableViewCellClass& ZQCTableViewDataSource::cellClassForObject(ui::TableView&, const base::Object*) {
    return ZQCTableViewCell::cellClass();
}

long ZQCTableViewDataSource::numberOfSections(ui::TableView&) {
    return static_cast<long>(sections_.size());
}

long ZQCTableViewDataSource::numberOfRows(ui::TableView&, long section) {
    auto found = sectionAt(section);
    return found ? static_cast<long>(found->itemCount()) : 0;
}

std::optional<std::string> ZQCTableViewDataSource::titleForHeader(ui::TableView&, long section) {
    auto found = sectionAt(section);
    return found ? found->headerTitle : std::nullopt;
}

std::optional<std::string> ZQCTableViewDataSource::titleForFooter(ui::TableView&, long section) {
    auto found = sectionAt(section);
    // An empty footer title is reported as no title, whereas titleForHeader() passes an empty
    // header title on unchanged.
    if (!found || !found->footerTitle || found->footerTitle->empty())
        return std::nullopt;
    return found->footerTitle;
}

std::shared_ptr<ui::TableViewCell> ZQCTableViewDataSource::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    auto object = objectForRowAtIndexPath(tableView, indexPath);
    const auto& cellClass = cellClassForObject(tableView, object.get());
    // Objects of other kinds are still bound to the cell, but get no list style and no first or
    // last flags.
    auto* item =
        object && object->isKindOf<ZQCTableViewItem>() ? static_cast<ZQCTableViewItem*>(object.get()) : nullptr;

    // The class name is the reuse identifier, so cells made here are reused only for rows with the
    // same cell class name. It must match the name given to makeCell below.
    auto cell = tableView.dequeueReusableCell(cellClass.name());
    if (!cell) {
        // A list style is applied only when the cell is made; a reused cell
        // keeps the one it was made with.
        cell =
            item && item->itemStyle != 0
                ? cellClass.makeCell(ZQCCellInit::listStyle(static_cast<unsigned>(item->itemStyle), cellClass.name()))
                : cellClass.makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, cellClass.name()));
    }
    auto* listCell = dynamic_cast<ZQCTableViewCell*>(cell.get());
    // A cell that is not a ZQCTableViewCell is returned as it is, without index path, screen or
    // object.
    if (!listCell)
        return cell;
    listCell->setIndexPath(indexPath);
    listCell->setTableViewController(tableViewController_);
    if (item) {
        // The flags are set before setObject() so the cell can read them while binding. With 3
        // rows, row 0 is first and row 2 is last; a single row is both. They live on the item, so
        // an item used in two rows keeps the flags of the row bound last.
        long rows = tableView.numberOfRows(indexPath.section());
        item->isFirstItemInSection = rows == 1 || (indexPath.row() == 0 && rows > 1);
        item->isLastItemInSection = rows == 1 || indexPath.row() == rows - 1;
    }
    listCell->setObject(object);
    return cell;
}

void ZQCTableViewDataSource::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                                const ui::IndexPath& indexPath) {
    if (!answers(ZQCTableOperationCommitEditingStyleForObject))
        return;
    // Looked up before the hook runs, since a delete may take the object out of the model; the
    // screen is then given that same object.
    auto object = objectForRowAtIndexPath(tableView, indexPath);
    commitEditingStyleForObject(tableView, style, object, indexPath);
    if (auto controller = tableViewController_.lock())
        controller->didEditObject(object, indexPath, style);
}

void ZQCTableViewDataSource::moveRow(ui::TableView& tableView, const ui::IndexPath& from, const ui::IndexPath& to) {
    if (!answers(ZQCTableOperationMoveObject))
        return;
    // Both objects are read before the move, while the paths still match the model. Moving row 0
    // to row 2 in A, B, C reports A and C, even after the hook has reordered them.
    auto fromObject = objectForRowAtIndexPath(tableView, from);
    auto toObject = objectForRowAtIndexPath(tableView, to);
    moveObject(tableView, fromObject, from, toObject, to);
    if (auto controller = tableViewController_.lock())
        controller->didMoveObject(fromObject, from, toObject, to);
}
