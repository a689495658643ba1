// The rows of the chat base screen: one message cell each, its height from
// the bubble's rules.
#include "app/chat/ZQCIMChatMessagesViewController.h"

#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/ui/lists/TableView.h"

// Builds each row from the data source's message item and the delegate's style, then sets the
// cell's sending marks through update. A missing source or delegate falls back to a null item,
// style 0 or an empty timestamp. In that case the cell is still requested, but its marks are left
// alone.
std::shared_ptr<ui::TableViewCell> ZQCIMChatMessagesViewController::cellForRow(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    auto source = dataSource();
    auto owner = delegate();
    auto item = source ? source->bubbleDataForRowAtIndexPath(indexPath) : nullptr;
    const int32_t style = owner ? owner->messageStyleForRowAtIndexPath(indexPath) : 0;
    const std::string timestamp = source ? source->timestampForRowAtIndexPath(indexPath).value_or("") : "";
    auto cell = ZQCGroupMessagesCell::cellForRow(tableView, item, style, timestamp,
                                                 std::weak_ptr<ui::ViewController>(base::weakFrom(*this)));
    if (item && cell)
        update(item, *cell);
    return cell;
}

// Uses the same item and style lookups as cellForRow, so both must change together or the height
// won't fit the cell.
double ZQCIMChatMessagesViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto source = dataSource();
    auto owner = delegate();
    auto item = source ? source->bubbleDataForRowAtIndexPath(indexPath) : nullptr;
    const int32_t style = owner ? owner->messageStyleForRowAtIndexPath(indexPath) : 0;
    return ZQCGroupMessagesCell::rowHeight(item.get(), style);
}

void ZQCIMChatMessagesViewController::update(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCGroupMessagesCell& cell) {
    if (!item)
        return;
    // Each branch sets both marks, since a reused cell may still show those of another message.
    switch (item->sendingStatus) {
    case ZQCIMMsgItem::kStatusDelivered:
        cell.hiddenResendButton();
        cell.hiddenIndicatorView();
        break;
    case ZQCIMMsgItem::kStatusSending:
        cell.hiddenResendButton();
        cell.showIndicatorView();
        break;
    // Any status other than delivered or sending counts as not sent and offers the resend button.
    default:
        cell.showResendButton();
        cell.hiddenIndicatorView();
        break;
    }
}
