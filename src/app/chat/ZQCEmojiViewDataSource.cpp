/*
 * Cuts the flat address list into row items and pairs those items with the grid's cell class,
 * leaving other items to the base class.
 */
#include "app/chat/ZQCEmojiViewDataSource.h"

#include "app/chat/ZQCEmojiViewCell.h"
#include "app/chat/ZQCEmojiViewItem.h"

void ZQCEmojiViewDataSource::setDataSourceArray(std::vector<std::string> urls) {
    sourceArray_ = std::move(urls);
    auto section = ZQCTableViewSectionObject::create();
    std::shared_ptr<ZQCEmojiViewItem> row;
    for (const auto& url : sourceArray_) {
        // A row starts at the first address and after each full row: nine addresses give rows of
        // 4, 4 and 1, and an empty list gives a section without rows.
        if (!row || row->mArray.size() == ZQCEmojiViewItem::kColumns) {
            row = std::make_shared<ZQCEmojiViewItem>();
            section->items().push_back(row);
        }
        row->mArray.push_back(url);
    }
    setSections({section});
}

const ZQCTableViewCellClass& ZQCEmojiViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                        const base::Object* object) {
    if (dynamic_cast<const ZQCEmojiViewItem*>(object))
        return ZQCEmojiViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
