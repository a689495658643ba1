/*
 * Both the index beside the list and the section headers come from one title array filled at
 * construction, so an entry and its section share a letter.
 */
#include "app/uifoundation/ZQCBaseSearchTableViewDataSource.h"

#include "app/uifoundation/ZQCIndexedCollation.h"

ZQCBaseSearchTableViewDataSource::ZQCBaseSearchTableViewDataSource()
    : sectionIndexTitles_(ZQCIndexedCollation::sectionIndexTitles()) {
}

std::vector<std::string> ZQCBaseSearchTableViewDataSource::sectionIndexTitles(ui::TableView&) {
    return sectionIndexTitles_;
}

long ZQCBaseSearchTableViewDataSource::sectionForSectionIndexTitle(ui::TableView&, const std::string&, long index) {
    return ZQCIndexedCollation::sectionForSectionIndexTitleAtIndex(index);
}

std::optional<std::string> ZQCBaseSearchTableViewDataSource::titleForHeader(ui::TableView& tableView, long section) {
    // With 27 titles, section 26 can have a header and section 27 cannot.
    if (numberOfRows(tableView, section) == 0 || section < 0 ||
        static_cast<size_t>(section) >= sectionIndexTitles_.size())
        return std::nullopt;
    return sectionIndexTitles_[static_cast<size_t>(section)];
}
