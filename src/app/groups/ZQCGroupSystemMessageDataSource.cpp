/*
 * Turns stored messages into rows of the first section and finds them again by id or position.
 * Subclasses decide what a row item looks like and how to get its message back, and they carry out
 * the delete. A swipe only passes on its index path; the row stays until deleteItemWithMsgId is
 * called.
 */
#include "app/groups/ZQCGroupSystemMessageDataSource.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

void ZQCGroupSystemMessageDataSource::setDataSourceArray(const Messages& messages) {
    auto items = firstSectionItems();
    if (!items) {
        items = std::make_shared<ZQCTableItems>();
        setFirstSectionItems(items);
    }
    // The index counts within this batch, not within the table: appending to three rows starts
    // again at 0. Null messages get no row but still use up an index and count in the total.
    for (size_t i = 0; i < messages.size(); ++i) {
        if (auto item = messages[i] ? itemForMessage(messages[i], i, messages.size()) : nullptr)
            items->push_back(item);
    }
}

void ZQCGroupSystemMessageDataSource::setDataSourceArrayAndClean(const Messages& messages) {
    if (auto items = firstSectionItems())
        items->clear();
    setDataSourceArray(messages);
}

bool ZQCGroupSystemMessageDataSource::deleteItemWithMsgId(const std::string& msgId) {
    auto items = firstSectionItems();
    if (msgId.empty() || !items)
        return false;
    for (auto it = items->begin(); it != items->end(); ++it) {
        auto message = *it ? messageOfItem(**it) : nullptr;
        if (message && message->msgId == msgId) {
            // Erasing invalidates the iterator, so the loop has to end here.
            items->erase(it);
            return true;
        }
    }
    return false;
}

std::shared_ptr<ZQCIMMsgItem> ZQCGroupSystemMessageDataSource::messageAt(const ui::IndexPath& indexPath) const {
    auto items = firstSectionItems();
    if (!items || indexPath.section() != 0 || indexPath.row() < 0 ||
        static_cast<size_t>(indexPath.row()) >= items->size())
        return nullptr;
    const auto& item = (*items)[static_cast<size_t>(indexPath.row())];
    return item ? messageOfItem(*item) : nullptr;
}

void ZQCGroupSystemMessageDataSource::commitEditingStyleForObject(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                                  const std::shared_ptr<base::Object>&,
                                                                  const ui::IndexPath& indexPath) {
    if (style == ui::TableViewCellEditingStyle::Delete)
        requestDel(indexPath);
}
