#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCGroupActiVitiesDetailItem;

// The activity detail's one section: title, description when there is one,
// time, place when there is one.
class ZQCZQCGActivitiesDetailDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCZQCGActivitiesDetailDataSource> create() {
        return std::make_shared<ZQCZQCGActivitiesDetailDataSource>();
    }

    void setupGroupActititiesDetailWithDetail(const std::shared_ptr<ZQCGroupActiVitiesDetailItem>& detail);
    // The row kinds in order, for the screen and its tests.
    std::vector<int32_t> rowTypes() const;

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
