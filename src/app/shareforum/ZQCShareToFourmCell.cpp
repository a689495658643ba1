/*
 * Fills and measures one forum row of the share chooser: a ZQCShareToFourmItem supplies the forum
 * for the inherited bindData and the last-row flag for the separator, while other objects fall
 * back to the base height.
 */
#include "app/shareforum/ZQCShareToFourmCell.h"

#include "app/shareforum/ZQCShareToFourmItem.h"

#include "platform/ui/controls/Button.h"

namespace {

constexpr double kSeparatorInset = 63;

} // namespace

double ZQCShareToFourmCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object) {
    if (object && object->isKindOf<ZQCShareToFourmItem>())
        return kRowHeight;
    return ZQCTableViewCell::tableViewRowHeightForObject(tableView, object);
}

void ZQCShareToFourmCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<ZQCShareToFourmItem>(object))
        bindData(item->barDataItem);
}

void ZQCShareToFourmCell::layoutSubviews() {
    ZQCMyFavouriteBarCell::layoutSubviews();
    // Hidden after the base layout, so that pass cannot leave the button showing.
    officialChatButton()->setHidden(true);
}

ui::EdgeInsets ZQCShareToFourmCell::tableViewCellBottomSeparatorInset() {
    auto item = std::dynamic_pointer_cast<ZQCShareToFourmItem>(object());
    // A row without an item gets the same full-width line as the last row.
    if (!item || item->isLast)
        return {0, 0, 0, 0};
    return {0, kSeparatorInset, 0, 0};
}
