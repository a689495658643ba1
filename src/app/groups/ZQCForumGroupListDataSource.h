#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>

class ZQCGroupListIDL;

// The rows of the forum page's groups tab, in one section: the list's
// rights to create groups (the create row), its groups in order, and at
// most one filler at the end. With the rights row, group n is at row n + 1.
class ZQCForumGroupListDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCForumGroupListDataSource> create() {
        return std::make_shared<ZQCForumGroupListDataSource>();
    }

    // Where the forum page keeps the tab's scroll position.
    ui::Point recordContentOffset;

    // Rebuilds the section from a list that holds a group; a list without
    // groups leaves the rows as they are.
    void setDataSourceWithItem(const std::shared_ptr<ZQCGroupListIDL>& list);
    void clearTheDataSource();
    // Appends a filler of `height` points to the first section (made when
    // there is none) unless that section already ends with one; nothing
    // for 0 or less.
    void setEmptySourceWithHeight(double height);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
