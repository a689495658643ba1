#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"

#include <memory>

// The share chooser's rows: one section, a row per forum.
class ZQCShareToFourmDataSource final : public ZQCTableViewDataSource {
public:
    // Rebuilds the section from the forums (other elements are skipped).
    void setDataSource(const std::shared_ptr<base::Array>& forums);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
