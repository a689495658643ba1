#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <string>
#include <vector>

// The data source of a list sorted by name: the section index beside the
// list, taken from the current locale's collation when the data source is
// made, and one section per index letter whose header is that letter while
// it has rows.
class ZQCBaseSearchTableViewDataSource : public ZQCTableViewDataSource {
public:
    ZQCBaseSearchTableViewDataSource();

    const std::vector<std::string>& indexTitles() const { return sectionIndexTitles_; }

    std::vector<std::string> sectionIndexTitles(ui::TableView& tableView) override;
    long sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, long index) override;
    std::optional<std::string> titleForHeader(ui::TableView& tableView, long section) override;

private:
    std::vector<std::string> sectionIndexTitles_;
};
