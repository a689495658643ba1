/*
 * Ties the shared handling of group system messages to the news rows: it wraps a message in a row
 * item, gets the message back out of it, picks the news cell and hands deletions to the delegate.
 */
#include "app/groups/ZQCGroupNewsViewDataSource.h"

#include "app/groups/ZQCGroupNewsCell.h"
#include "app/groups/ZQCGroupNewsViewTableViewItem.h"

std::shared_ptr<base::Object> ZQCGroupNewsViewDataSource::itemForMessage(const std::shared_ptr<ZQCIMMsgItem>& message,
                                                                         size_t, size_t) const {
    return ZQCGroupNewsViewTableViewItem::bindWithGroupNewsItem(message);
}

std::shared_ptr<ZQCIMMsgItem> ZQCGroupNewsViewDataSource::messageOfItem(const base::Object& item) const {
    const auto* row = dynamic_cast<const ZQCGroupNewsViewTableViewItem*>(&item);
    // An item of another type has no news message, so the result is null.
    return row ? row->groupNewsItem : nullptr;
}

void ZQCGroupNewsViewDataSource::requestDel(const ui::IndexPath& indexPath) {
    if (auto delegate = delegate_.lock())
        delegate->requestDel(indexPath);
}

const ZQCTableViewCellClass& ZQCGroupNewsViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                            const base::Object* object) {
    // A null object fails the cast too and, like other row types, goes to the base class.
    if (dynamic_cast<const ZQCGroupNewsViewTableViewItem*>(object))
        return ZQCGroupNewsCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
