/*
 * Feeds a table with one section of places, refilled in place from the caller's list, and picks
 * the location cell for place objects, leaving any other object to the base class.
 */
#include "app/reply/ZQCLocationTableViewDataSource.h"

#include "app/reply/ZQCLocationTableViewCell.h"

#include "app/items/ZQCLocationItem.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

#include <algorithm>

void ZQCLocationTableViewDataSource::setDataSourceArray(const std::vector<std::shared_ptr<ZQCLocationItem>>& places) {
    if (sections().empty())
        setFirstSectionItems(std::make_shared<ZQCTableItems>());
    auto& items = sections().front()->items();
    items.clear();
    // The search compares pointers, so two separate items with equal contents are both kept; null
    // entries are dropped.
    for (const auto& place : places)
        if (place && std::find(items.begin(), items.end(), place) == items.end())
            items.push_back(place);
}

const ZQCTableViewCellClass& ZQCLocationTableViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                const base::Object* object) {
    if (object && object->isKindOf<ZQCLocationItem>())
        return ZQCLocationTableViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
