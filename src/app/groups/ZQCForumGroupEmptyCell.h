#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCForumGroupEmptyItem;

// A blank filler row as high as its ZQCForumGroupEmptyItem says; it keeps a
// short list of the forum page's tabs as tall as the screen.
class ZQCForumGroupEmptyCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumGroupEmptyCell)

public:
    // The item's height; 0 for any other object.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    // Keeps the object only when it is an empty item.
    void setObject(const std::shared_ptr<base::Object>& object) override;

    const std::shared_ptr<ZQCForumGroupEmptyItem>& emptyItem() const { return emptyItem_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCForumGroupEmptyItem> emptyItem_;
};
