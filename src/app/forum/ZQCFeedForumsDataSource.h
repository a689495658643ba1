#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

// The rows of the recommended-forums list page: the block's forums, the same
// objects the forum page holds, so a follow shows on both.
class ZQCFeedForumsDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCFeedForumsDataSource> create() { return std::make_shared<ZQCFeedForumsDataSource>(); }

    // One section of the block's forums; a block without forums (or anything
    // else) keeps the rows there are.
    void bindData(const std::shared_ptr<base::Object>& feedInfo);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
