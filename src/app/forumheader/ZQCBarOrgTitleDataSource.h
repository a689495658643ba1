#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCBarOrgTitleListItem;

// The level-title page's rows: one section of the levels 1 to 18 in answer
// order.
class ZQCBarOrgTitleDataSource : public ZQCTableViewDataSource {
public:
    static constexpr int32_t kLowestLevel = 1;
    static constexpr int32_t kHighestLevel = 18;

    static std::shared_ptr<ZQCBarOrgTitleDataSource> create() { return std::make_shared<ZQCBarOrgTitleDataSource>(); }

    // An item without levels keeps the rows.
    void setDataSourceArray(const std::shared_ptr<ZQCBarOrgTitleListItem>& item);
    // Removes the levels outside 1 to 18 from the item itself.
    static void filterTheData(ZQCBarOrgTitleListItem& item);
    void clearDataSource();

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
