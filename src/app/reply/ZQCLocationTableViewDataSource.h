#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <vector>

class ZQCLocationItem;

// The place picker's one section of places.
class ZQCLocationTableViewDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCLocationTableViewDataSource> create() {
        return std::make_shared<ZQCLocationTableViewDataSource>();
    }

    // Refills the section in order; a place already listed is not added twice.
    void setDataSourceArray(const std::vector<std::shared_ptr<ZQCLocationItem>>& places);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
