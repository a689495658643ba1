/*
 * Turns a recommendation block into a single table section. bindData replaces the sections as a
 * whole, and cellClassForObject gives feed forum items their own cell while other objects go to
 * the base class.
 */
#include "app/forum/ZQCFeedForumsDataSource.h"
#include "app/forum/ZQCFeedForumCell.h"

#include "app/items/ZQCFrsFeedInfo.h"

void ZQCFeedForumsDataSource::bindData(const std::shared_ptr<base::Object>& feedInfo) {
    auto info = std::dynamic_pointer_cast<ZQCFrsFeedInfo>(feedInfo);
    if (!info || !info->forums || info->forums->count() == 0)
        return;
    auto section = ZQCTableViewSectionObject::create();
    for (const auto& forum : *info->forums) {
        // An entry that is not an object is skipped, so the section can have fewer rows than the
        // block has entries.
        if (auto object = forum.objectAs<base::Object>())
            section->items().push_back(object);
    }
    setSections({section});
}

const ZQCTableViewCellClass& ZQCFeedForumsDataSource::cellClassForObject(ui::TableView& tableView,
                                                                         const base::Object* object) {
    if (object && object->isKindOf<ZQCFrsFeedForumItem>())
        return ZQCFeedForumCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
