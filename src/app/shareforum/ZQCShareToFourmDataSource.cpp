/*
 * Turns an array of forums into the chooser's single table section and picks the cell class that
 * draws its rows, leaving objects of other types to the base class.
 */
#include "app/shareforum/ZQCShareToFourmDataSource.h"

#include "app/shareforum/ZQCShareToFourmCell.h"
#include "app/shareforum/ZQCShareToFourmItem.h"

void ZQCShareToFourmDataSource::setDataSource(const std::shared_ptr<base::Array>& forums) {
    auto section = ZQCTableViewSectionObject::create();
    // A null array still yields one empty section, so the old rows are removed rather than kept.
    if (forums) {
        for (size_t i = 0; i < forums->count(); ++i) {
            auto forum = (*forums)[i].objectAs<ZQCBarDataItem>();
            if (!forum)
                continue;
            auto item = std::make_shared<ZQCShareToFourmItem>();
            item->barDataItem = std::move(forum);
            item->isLast = i + 1 == forums->count();
            section->items().push_back(std::move(item));
        }
    }
    // Clearing first keeps repeated calls from piling up sections; the new one is complete by now.
    mutableSections().clear();
    mutableSections().push_back(std::move(section));
}

const ZQCTableViewCellClass& ZQCShareToFourmDataSource::cellClassForObject(ui::TableView& tableView,
                                                                           const base::Object* object) {
    if (object && object->isKindOf<ZQCShareToFourmItem>())
        return ZQCShareToFourmCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
