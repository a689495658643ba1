#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <cstdint>
#include "platform/base/Value.h"

#include <memory>

// The forums of an interest card, in one section.
class ZQCInterestCardTableViewDataSource final : public ZQCTableViewDataSource {
public:
    // Marks each forum with the card kind, its position and the count, then
    // holds them in the first section (appended when it exists). Nothing for
    // no list.
    void setDataSourceArray(const std::shared_ptr<base::Array>& forums, int64_t cardType);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
