/*
 * Turns a level-title answer into a single table section and picks the cell class for its rows.
 * The answer is filtered in place first, so whoever shares that item sees the shortened list too.
 */
#include "app/forumheader/ZQCBarOrgTitleDataSource.h"

#include "app/forumheader/ZQCBarOrgTitleTableViewCell.h"

#include "app/items/ZQCBarOrgTitleListItem.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>

void ZQCBarOrgTitleDataSource::filterTheData(ZQCBarOrgTitleListItem& item) {
    if (!item.levelInfo)
        return;
    auto& levels = item.levelInfo->items();
    // Level \"18\" stays and \"19\" goes. Entries of another type are dropped as well, so the
    // conversion in setDataSourceArray yields no null rows.
    std::erase_if(levels, [](const base::Value& value) {
        auto level = value.objectAs<ZQCBarOrgTitleItem>();
        if (!level)
            return true;
        const int32_t number = base::integerValue(level->level.value_or(""));
        return number < kLowestLevel || number > kHighestLevel;
    });
}

void ZQCBarOrgTitleDataSource::setDataSourceArray(const std::shared_ptr<ZQCBarOrgTitleListItem>& item) {
    if (!item || !item->levelInfo || item->levelInfo->empty())
        return;
    filterTheData(*item);
    // The old section is cleared only after the checks, and repeated calls replace rows instead of
    // adding to them.
    mutableSections().clear();
    auto section = ZQCTableViewSectionObject::create();
    for (const auto& value : *item->levelInfo)
        section->items().push_back(value.objectAs<ZQCBarOrgTitleItem>());
    mutableSections().push_back(std::move(section));
}

void ZQCBarOrgTitleDataSource::clearDataSource() {
    mutableSections().clear();
}

const ZQCTableViewCellClass& ZQCBarOrgTitleDataSource::cellClassForObject(ui::TableView& tableView,
                                                                          const base::Object* object) {
    if (object && object->isKindOf<ZQCBarOrgTitleItem>())
        return ZQCBarOrgTitleTableViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
