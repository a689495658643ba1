#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCBaseItem;

// The hits of an in-forum search, one section per page of answers.
class ZQCFrsSearchDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCFrsSearchDataSource> create() { return std::make_shared<ZQCFrsSearchDataSource>(); }

    void clearDataSource() { setSections({}); }
    // Appends the hits of a ZQCSearchPostIDL as a section, when it has any;
    // anything else changes nothing.
    void updateDataSource(const std::shared_ptr<ZQCBaseItem>& reply);
    // The hits shown, over all pages.
    size_t hitCount() const;

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
