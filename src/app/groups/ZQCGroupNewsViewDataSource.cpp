#include "app/groups/ZQCGroupNewsViewDataSource.h"

#include "app/groups/ZQCGroupNewsCell.h"
#include "app/groups/ZQCGroupNewsViewTableViewItem.h"

#include "app/uifoundation/ZQCTableViewSectionObject.h"

void ZQCGroupNewsViewDataSource::setDataSourceArray(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
    auto items = firstSectionItems();
    if (!items) {
        items = std::make_shared<ZQCTableItems>();
        setFirstSectionItems(items);
    }
    for (const auto& message : messages) {
        if (auto item = ZQCGroupNewsViewTableViewItem::bindWithGroupNewsItem(message))
            items->push_back(item);
    }
}

void ZQCGroupNewsViewDataSource::setDataSourceArrayAndClean(
    const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
    if (auto items = firstSectionItems())
        items->clear();
    setDataSourceArray(messages);
}

bool ZQCGroupNewsViewDataSource::deleteItemWithMsgId(const std::string& msgId) {
    auto items = firstSectionItems();
    if (msgId.empty() || !items)
        return false;
    for (auto it = items->begin(); it != items->end(); ++it) {
        auto row = std::dynamic_pointer_cast<ZQCGroupNewsViewTableViewItem>(*it);
        if (row && row->groupNewsItem && row->groupNewsItem->msgId == msgId) {
            items->erase(it);
            return true;
        }
    }
    return false;
}

std::shared_ptr<ZQCIMMsgItem> ZQCGroupNewsViewDataSource::messageAt(const ui::IndexPath& indexPath) const {
    auto items = firstSectionItems();
    if (!items || indexPath.section() != 0 || indexPath.row() < 0 ||
        static_cast<size_t>(indexPath.row()) >= items->size())
        return nullptr;
    auto row = std::dynamic_pointer_cast<ZQCGroupNewsViewTableViewItem>((*items)[static_cast<size_t>(indexPath.row())]);
    return row ? row->groupNewsItem : nullptr;
}

void ZQCGroupNewsViewDataSource::commitEditingStyleForObject(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                             const std::shared_ptr<base::Object>&,
                                                             const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete)
        return;
    if (auto delegate = delegate_.lock())
        delegate->requestDel(indexPath);
}

const ZQCTableViewCellClass& ZQCGroupNewsViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                            const base::Object* object) {
    if (dynamic_cast<const ZQCGroupNewsViewTableViewItem*>(object))
        return ZQCGroupNewsCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
