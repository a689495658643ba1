/*
 * Collects search answers page by page as table sections and has post hits drawn by the in-forum
 * cell.
 */
#include "app/forumheader/ZQCFrsSearchDataSource.h"

#include "app/forumheader/ZQCFrsSearchCell.h"

#include "app/items/ZQCSearchPostIDL.h"

void ZQCFrsSearchDataSource::updateDataSource(const std::shared_ptr<ZQCBaseItem>& reply) {
    auto page = std::dynamic_pointer_cast<ZQCSearchPostIDL>(reply);
    if (!page || !page->searchPostArr)
        return;
    auto section = ZQCTableViewSectionObject::create();
    // Entries of another type are skipped, so a page of 20 with 2 such entries adds 18 hits.
    for (const auto& value : *page->searchPostArr) {
        if (auto hit = value.objectAs<ZQCSearchPostItem>())
            section->items().push_back(std::move(hit));
    }
    // A page without usable hits leaves no empty section behind, so hitCount() stays at 0 when
    // nothing was found.
    if (!section->items().empty())
        mutableSections().push_back(std::move(section));
}

size_t ZQCFrsSearchDataSource::hitCount() const {
    size_t count = 0;
    for (const auto& section : sections())
        count += section->itemCount();
    return count;
}

const ZQCTableViewCellClass& ZQCFrsSearchDataSource::cellClassForObject(ui::TableView& tableView,
                                                                       const base::Object* object) {
    // Other objects, null included, get the base class's choice.
    if (object && object->isKindOf<ZQCSearchPostItem>())
        return ZQCFrsSearchCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
