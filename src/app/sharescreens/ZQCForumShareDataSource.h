/*
 * Declares a table data source in which one call sets both the group list and the rows made from
 * it, in the same order.
 */
#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <vector>

class ZQCIMGroupListItem;

// The group picker's rows: one section with every group.
class ZQCForumShareDataSource final : public ZQCTableViewDataSource {
public:
    const std::vector<std::shared_ptr<ZQCIMGroupListItem>>& dataList() const { return dataList_; }
    void setDataList(std::vector<std::shared_ptr<ZQCIMGroupListItem>> groups);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

private:
    // The same groups as in the section, readable here with their own type.
    std::vector<std::shared_ptr<ZQCIMGroupListItem>> dataList_;
};
