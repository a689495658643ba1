/*
 * Builds the rows of the join application table from stored group messages, gets the message back
 * out of a row, finds a row by message id and passes deletions on to a weakly held delegate.
 */
#include "app/groups/ZQCGroupApplyManagerDataSource.h"

#include "app/groups/ZQCGroupApplyManageCell.h"
#include "app/groups/ZQCGroupApplyManagerTableViewItem.h"

#include <cstdlib>

std::shared_ptr<base::Object>
ZQCGroupApplyManagerDataSource::itemForMessage(const std::shared_ptr<ZQCIMMsgItem>& message, size_t index,
                                               size_t count) const {
    // With a count of 3, index 2 gives 3 == 3 and is marked last; indexes 0 and 1 are not.
    return ZQCGroupApplyManagerTableViewItem::bindWithGroupNewsItem(message, index + 1 == count);
}

std::shared_ptr<ZQCIMMsgItem> ZQCGroupApplyManagerDataSource::messageOfItem(const base::Object& item) const {
    const auto* row = dynamic_cast<const ZQCGroupApplyManagerTableViewItem*>(&item);
    // A row of another type fails the cast and yields null, not a wrongly read object.
    return row ? row->groupApplyManagerItem : nullptr;
}

std::optional<long> ZQCGroupApplyManagerDataSource::rowOfMsgId(const std::string& msgId) const {
    // Ids are compared as numbers, so "007" and "7" name the same message.
    const long long wanted = std::atoll(msgId.c_str());
    // The loop has no bound of its own: it ends at the first match or at the first row for which
    // messageAt gives nothing.
    for (long row = 0;; ++row) {
        auto message = messageAt({0, row});
        if (!message)
            return std::nullopt;
        if (std::atoll(message->msgId.value_or("").c_str()) == wanted)
            return row;
    }
}

void ZQCGroupApplyManagerDataSource::requestDel(const ui::IndexPath& indexPath) {
    if (auto delegate = delegate_.lock())
        delegate->requestDel(indexPath);
}

const ZQCTableViewCellClass& ZQCGroupApplyManagerDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                const base::Object* object) {
    // The cast of a null object is null too, so that case falls through to the base class.
    if (dynamic_cast<const ZQCGroupApplyManagerTableViewItem*>(object))
        return ZQCGroupApplyManageCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
