/*
 * Gives a transparent row that takes its height from its item and can't be highlighted by a tap.
 */
#include "app/groups/ZQCForumGroupEmptyCell.h"

#include "app/items/ZQCForumGroupEmptyItem.h"

double ZQCForumGroupEmptyCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* item = dynamic_cast<const ZQCForumGroupEmptyItem*>(object);
    return item ? item->emptyViewHeight : 0;
}

void ZQCForumGroupEmptyCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    // Cell and content view are both cleared, as either one, if opaque, would cover the table's
    // background.
    contentView()->setBackgroundColor(ui::Color::clear());
}

void ZQCForumGroupEmptyCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<ZQCForumGroupEmptyItem>(object))
        emptyItem_ = std::move(item);
}
