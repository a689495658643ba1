/*
 * Turns a list of forums into table rows by stamping each forum with its place and card kind, then
 * picks the cell class that draws it.
 */
#include "app/login/ZQCInterestCardTableViewDataSource.h"

#include "app/items/ZQCNewUserGuideForumCardItem.h"
#include "app/login/ZQCInterestCardTableViewCell.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

void ZQCInterestCardTableViewDataSource::setDataSourceArray(const std::shared_ptr<base::Array>& forums,
                                                            int64_t cardType) {
    if (!forums)
        return;
    auto items = firstSectionItems();
    // A first section without items gets a new list, which is read back so that the rows below go
    // into the list the section holds.
    if (!items) {
        setFirstSectionItems(std::make_shared<ZQCTableItems>());
        items = firstSectionItems();
    }
    const auto count = static_cast<int32_t>(forums->count());
    int32_t index = 0;
    for (const auto& entry : *forums) {
        auto forum = entry.objectAs<ZQCNewUserGuideForumCardItem>();
        if (!forum)
            continue;
        forum->cardType = cardType;
        // Advances only for entries that are forums, so a skipped entry leaves no gap. Each call
        // numbers from 0, even when it adds to rows already there.
        forum->index = index++;
        forum->itemsCount = count;
        items->push_back(forum);
    }
}

const ZQCTableViewCellClass& ZQCInterestCardTableViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                    const base::Object* object) {
    if (dynamic_cast<const ZQCNewUserGuideForumCardItem*>(object))
        return ZQCInterestCardTableViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
