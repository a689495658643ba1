/*
 * Turns the good area's array into a single table section and picks each row's cell class by the
 * type of its object.
 */
#include "app/forumheader/ZQCFRSGoodAreaDataSource.h"

#include "app/forumheader/ZQCGoodAreaPromotionCell.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCPromotionItem.h"

void ZQCFRSGoodAreaDataSource::bindFRSGoodDataSource(const std::shared_ptr<base::Array>& list) {
    // A null or immutable list returns before setSections, so the old rows stay.
    if (!list || !list->isMutable())
        return;
    auto section = ZQCTableViewSectionObject::create();
    for (const auto& value : *list) {
        // Values without an object are dropped. The section has its own list of pointers, so a
        // later change of the array shows only after another bind.
        if (auto object = value.object())
            section->items().push_back(std::move(object));
    }
    setSections({section});
}

const ZQCTableViewCellClass& ZQCFRSGoodAreaDataSource::cellClassForObject(ui::TableView& tableView,
                                                                         const base::Object* object) {
    if (object && object->isKindOf<ZQCFrsDataItem>())
        return ZQCFrsCell::cellClass();
    if (object && object->isKindOf<ZQCPromotionItem>())
        return ZQCGoodAreaPromotionCell::cellClass();
    // A null object or another type is left to the base class.
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
