#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"

#include <memory>

// A search history as a list: one section of rows, the texts in the order
// given (the newest first), none for an empty history.
class ZQCSearchHistoryDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCSearchHistoryDataSource> create() {
        return std::make_shared<ZQCSearchHistoryDataSource>();
    }

    // Rebuilds the rows from a mutable array of texts; anything else leaves
    // the rows as they were. The owner reloads its list.
    void bindSearchHistory(const std::shared_ptr<base::Array>& history);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
