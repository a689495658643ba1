/*
 * Turns a list of groups into a single table section and picks the cell class that draws them.
 */
#include "app/sharescreens/ZQCForumShareDataSource.h"

#include "app/items/ZQCIMGroupListItem.h"
#include "app/sharescreens/ZQCForumShareCell.h"

void ZQCForumShareDataSource::setDataList(std::vector<std::shared_ptr<ZQCIMGroupListItem>> groups) {
    dataList_ = std::move(groups);
    auto section = ZQCTableViewSectionObject::create();
    for (const auto& group : dataList_)
        section->items().push_back(group);
    // The old sections go first, so a second call replaces the rows. An empty list still leaves
    // one section, with no rows.
    mutableSections().clear();
    mutableSections().push_back(std::move(section));
}

const ZQCTableViewCellClass& ZQCForumShareDataSource::cellClassForObject(ui::TableView& tableView,
                                                                         const base::Object* object) {
    // A null object or one of another kind falls through to the base class.
    if (object && object->isKindOf<ZQCIMGroupListItem>())
        return ZQCForumShareCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
