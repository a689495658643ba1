/*
 * Turns a group list into the rows of one section and picks each row's cell class by the type of
 * its object. Rebuilding the section drops an earlier filler, so the filler has to be appended
 * again after each new list.
 */
#include "app/groups/ZQCForumGroupListDataSource.h"

#include "app/groups/ZQCForumGroupCell.h"
#include "app/groups/ZQCForumGroupEmptyCell.h"
#include "app/groups/ZQCForumGroupFirstCell.h"

#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/items/ZQCGroupListIDL.h"

void ZQCForumGroupListDataSource::setDataSourceWithItem(const std::shared_ptr<ZQCGroupListIDL>& list) {
    // Leaves before the clearing below, so emptying the tab takes a call of clearTheDataSource.
    if (!list || !list->groupList || list->groupList->empty())
        return;
    mutableSections().clear();
    auto section = ZQCTableViewSectionObject::create();
    auto& rows = section->items();
    if (list->groupPerm)
        rows.push_back(list->groupPerm);
    for (const auto& group : *list->groupList) {
        // An entry without an object gets no row: the create row, A, an empty entry and B give
        // three rows, with B at row 2.
        if (auto object = group.object())
            rows.push_back(std::move(object));
    }
    mutableSections().push_back(std::move(section));
}

void ZQCForumGroupListDataSource::clearTheDataSource() {
    mutableSections().clear();
}

void ZQCForumGroupListDataSource::setEmptySourceWithHeight(double height) {
    // Written as a negation so that NaN is turned away too.
    if (!(height > 0))
        return;
    auto& sections = mutableSections();
    if (sections.empty())
        sections.push_back(ZQCTableViewSectionObject::create());
    auto& rows = sections.front()->items();
    // An existing filler keeps its old height, whatever `height` is now.
    if (!rows.empty() && rows.back() && rows.back()->isKindOf<ZQCForumGroupEmptyItem>())
        return;
    auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
    filler->emptyViewHeight = height;
    rows.push_back(std::move(filler));
}

const ZQCTableViewCellClass& ZQCForumGroupListDataSource::cellClassForObject(ui::TableView& tableView,
                                                                             const base::Object* object) {
    if (object) {
        if (object->isKindOf<ZQCIMGroupPermItem>())
            return ZQCForumGroupFirstCell::cellClass();
        if (object->isKindOf<ZQCIMGroupListItem>())
            return ZQCForumGroupCell::cellClass();
        if (object->isKindOf<ZQCForumGroupEmptyItem>())
            return ZQCForumGroupEmptyCell::cellClass();
    }
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
