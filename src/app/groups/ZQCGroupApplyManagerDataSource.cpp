#include "app/groups/ZQCGroupApplyManagerDataSource.h"

#include "app/groups/ZQCGroupApplyManageCell.h"
#include "app/groups/ZQCGroupApplyManagerTableViewItem.h"

#include "app/uifoundation/ZQCTableViewSectionObject.h"

#include <cstdlib>

void ZQCGroupApplyManagerDataSource::setDataSourceArray(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
    auto items = firstSectionItems();
    if (!items) {
        items = std::make_shared<ZQCTableItems>();
        setFirstSectionItems(items);
    }
    for (size_t i = 0; i < messages.size(); ++i) {
        if (auto item = ZQCGroupApplyManagerTableViewItem::bindWithGroupNewsItem(messages[i], i + 1 == messages.size()))
            items->push_back(item);
    }
}

void ZQCGroupApplyManagerDataSource::setDataSourceArrayAndClean(
    const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
    if (auto items = firstSectionItems())
        items->clear();
    setDataSourceArray(messages);
}

std::shared_ptr<ZQCIMMsgItem> ZQCGroupApplyManagerDataSource::messageAt(const ui::IndexPath& indexPath) const {
    auto items = firstSectionItems();
    if (!items || indexPath.section() != 0 || indexPath.row() < 0 ||
        static_cast<size_t>(indexPath.row()) >= items->size())
        return nullptr;
    auto row =
        std::dynamic_pointer_cast<ZQCGroupApplyManagerTableViewItem>((*items)[static_cast<size_t>(indexPath.row())]);
    return row ? row->groupApplyManagerItem : nullptr;
}

std::optional<long> ZQCGroupApplyManagerDataSource::rowOfMsgId(const std::string& msgId) const {
    const long long wanted = std::atoll(msgId.c_str());
    for (long row = 0;; ++row) {
        auto message = messageAt({0, row});
        if (!message)
            return std::nullopt;
        if (std::atoll(message->msgId.value_or("").c_str()) == wanted)
            return row;
    }
}

void ZQCGroupApplyManagerDataSource::commitEditingStyleForObject(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                                 const std::shared_ptr<base::Object>&,
                                                                 const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete)
        return;
    if (auto delegate = delegate_.lock())
        delegate->requestDel(indexPath);
}

const ZQCTableViewCellClass& ZQCGroupApplyManagerDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                const base::Object* object) {
    if (dynamic_cast<const ZQCGroupApplyManagerTableViewItem*>(object))
        return ZQCGroupApplyManageCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
