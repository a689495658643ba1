#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"

#include <memory>

// The good area's list: one section of threads and adverts in the model's
// order.
class ZQCFRSGoodAreaDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCFRSGoodAreaDataSource> create() { return std::make_shared<ZQCFRSGoodAreaDataSource>(); }

    // A mutable array only; anything else leaves the rows as they are.
    void bindFRSGoodDataSource(const std::shared_ptr<base::Array>& list);
    void clearFRSGoodDataSource() { setSections({}); }

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
