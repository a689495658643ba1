#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCBarOrgManagerListItem;

// The bar-manager list: per role in the answer's order a header (the role
// and its count), the members two to a row, and a spacer.
class ZQCBarOrgManagerDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCBarOrgManagerDataSource> create() {
        return std::make_shared<ZQCBarOrgManagerDataSource>();
    }

    // Drops the nameless members from the answer's groups.
    static void resetDataSourceWithItem(ZQCBarOrgManagerListItem& team);
    void setModeWithItem(const std::shared_ptr<ZQCBarOrgManagerListItem>& team);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
