/*
 * Builds table data for list tests from plain titles, one section for each inner list and one item
 * for each title, in the order given: two lists of two titles and one title make two sections with
 * two rows and one.
 */
#pragma once

#include "app/items/ZQCTableViewItem.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/lists/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// Makes a new item on each call, so a caller can change one row without touching another.
inline std::shared_ptr<ZQCTableViewItem> listItem(std::string title, uint64_t style = 0) {
    auto item = std::make_shared<ZQCTableViewItem>();
    item->itemTitle = std::move(title);
    item->itemStyle = style;
    return item;
}

// A data source of sections of items, each section a list of titles.
inline std::shared_ptr<ZQCTableViewDataSource> titledSections(const std::vector<std::vector<std::string>>& sections,
                                                              uint64_t style = 0) {
    auto dataSource = ZQCTableViewDataSource::create();
    for (const auto& titles : sections) {
        // An empty inner list still adds its section, with no rows.
        auto section = ZQCTableViewSectionObject::create();
        for (const auto& title : titles)
            section->items().push_back(listItem(title, style));
        dataSource->mutableSections().push_back(section);
    }
    return dataSource;
}

} // namespace zqtest
