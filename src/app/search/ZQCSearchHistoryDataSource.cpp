/*
 * Turns an array of texts into table rows, one per value with duplicates kept, and hands the
 * finished sections to the base in a single call.
 */
#include "app/search/ZQCSearchHistoryDataSource.h"

#include "app/search/ZQCSearchHistoryTableViewCell.h"

#include "app/items/ZQCSearchHistoryTableViewItem.h"

void ZQCSearchHistoryDataSource::bindSearchHistory(const std::shared_ptr<base::Array>& history) {
    if (!history || !history->isMutable())
        return;
    Sections sections;
    auto section = ZQCTableViewSectionObject::create();
    for (const auto& value : *history) {
        auto row = std::make_shared<ZQCSearchHistoryTableViewItem>();
        row->text = value.stringOr();
        section->items().push_back(std::move(row));
    }
    // An empty array still reaches setSections(), with no section at all, so a cleared history
    // empties the list.
    if (!section->items().empty())
        sections.push_back(std::move(section));
    setSections(std::move(sections));
}

const ZQCTableViewCellClass& ZQCSearchHistoryDataSource::cellClassForObject(ui::TableView&, const base::Object*) {
    return ZQCSearchHistoryTableViewCell::cellClass();
}
