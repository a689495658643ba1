/*
 * Turns pages of business areas into table sections: the section array kept by the base class is
 * filled with one item per group, and the cell class is then chosen by the type of those items.
 * Appending and replacing share one path, so both group areas alike. The rest lays out the empty
 * state.
 */
#include "app/groups/ZQCNearbyTableViewDataSource.h"

#include "app/groups/ZQCNearbyTableViewCell.h"
#include "app/groups/ZQCNearbyTableViewItem.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

// Only the last section is compared, so a page starting with the area that ended the page before
// continues it, while a name that returns after another area opens a second section.
void ZQCNearbyTableViewDataSource::setDataSourceArray(const std::shared_ptr<base::Array>& areas) {
    if (!areas)
        return;
    for (const auto& value : *areas) {
        auto area = value.objectAs<ZQCBusinessItem>();
        if (!area)
            continue;
        auto& sections = mutableSections();
        std::shared_ptr<ZQCTableViewSectionObject> section;
        if (!sections.empty() && sections.back()->headerText == area->business) {
            section = sections.back();
        } else {
            section = ZQCTableViewSectionObject::create();
            section->headerText = area->business;
            sections.push_back(section);
        }
        // The section is already in place here, so an area without groups still leaves its header.
        if (!area->groups)
            continue;
        for (const auto& group : *area->groups) {
            // A value that is not a group binds to nothing and gets no row.
            if (auto item = ZQCNearbyTableViewItem::bindWithNearbyGroupItem(group.objectAs<ZQCNearbyGroupItem>()))
                section->items().push_back(item);
        }
    }
}

void ZQCNearbyTableViewDataSource::setDataSourceArrayAndClean(const std::shared_ptr<base::Array>& areas) {
    // Cleared first, so the first new area can't join an old section; null areas leave the list
    // empty.
    mutableSections().clear();
    setDataSourceArray(areas);
}

const ZQCTableViewCellClass& ZQCNearbyTableViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                              const base::Object* object) {
    if (object && object->isKindOf<ZQCNearbyTableViewItem>())
        return ZQCNearbyTableViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}

std::shared_ptr<const ui::Image> ZQCNearbyTableViewDataSource::imageForEmpty() {
    return ZQCSkinImage::imageForKey("nearby_group_error");
}

ui::Rect ZQCNearbyTableViewDataSource::titleForEmptyRect() {
    // Starts where the empty image ends (10 + 104) and leaves 10 at the right: a window 320 wide
    // gives 196, ending at 310.
    return {114, 100, static_cast<double>(getZQCWindowWidth()) - 124, 200};
}
