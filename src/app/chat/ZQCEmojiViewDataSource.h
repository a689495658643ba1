#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <string>
#include <vector>

// The grid of an emoticon pack's page: one section whose rows take the
// pictures' addresses four at a time, the last row the remainder.
class ZQCEmojiViewDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCEmojiViewDataSource> create() { return std::make_shared<ZQCEmojiViewDataSource>(); }

    const std::vector<std::string>& sourceArray() const { return sourceArray_; }
    void setDataSourceArray(std::vector<std::string> urls);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

private:
    std::vector<std::string> sourceArray_;
};
