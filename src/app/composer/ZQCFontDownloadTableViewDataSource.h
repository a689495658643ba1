#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <optional>
#include <vector>

class ZQCFontInfo;

// The tail font page's rows: one section, a row per font.
class ZQCFontDownloadTableViewDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCFontDownloadTableViewDataSource> create() {
        return std::make_shared<ZQCFontDownloadTableViewDataSource>();
    }

    // Nothing keeps the sections; a list (an empty one too) becomes the one
    // section, in its order.
    void setContent(const std::optional<std::vector<std::shared_ptr<ZQCFontInfo>>>& fonts);
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
