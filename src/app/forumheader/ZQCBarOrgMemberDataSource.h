#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>

class ZQCBarOrgMemberItem;

// The rows of a forum page's member tab: a spacer on top, the reader's
// standing, then one row per member group that has members.
class ZQCBarOrgMemberDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCBarOrgMemberDataSource> create() {
        return std::make_shared<ZQCBarOrgMemberDataSource>();
    }

    // Where the forum page keeps the tab's scroll position while another tab
    // shows.
    ui::Point recordContentOffset;

    // An item with neither a standing nor a group (or none) keeps the rows.
    void setBarOrgMemberItem(const std::shared_ptr<ZQCBarOrgMemberItem>& item);
    // A filler of `height` points at the end of the first section, unless it
    // already ends with one; none for 0 or less.
    void setBarOrgMemberEmptyItemWithHeight(double height);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
