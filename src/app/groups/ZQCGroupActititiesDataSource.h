#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCCreateActivitiesItem;
class ZQCCreateGroupActiviesViewController;
class ZQCGroupActivitiesItem;

// The activity form's rows: title and start time, then place and
// description, each filled from the record the form edits.
class ZQCGroupActititiesDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCGroupActititiesDataSource> create() {
        return std::make_shared<ZQCGroupActititiesDataSource>();
    }

    void setupWithFromViewController(const std::shared_ptr<ZQCCreateGroupActiviesViewController>& screen,
                                     const std::shared_ptr<ui::TableView>& table,
                                     const std::shared_ptr<ZQCCreateActivitiesItem>& record);
    // The row of a kind; null when there is none.
    std::shared_ptr<ZQCGroupActivitiesItem> itemOfType(int32_t type) const;

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
