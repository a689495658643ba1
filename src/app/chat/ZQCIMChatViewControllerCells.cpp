// Refreshing the visible cells of the conversation screen.
#include "app/chat/ZQCIMChatViewController.h"

#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/ui/lists/TableView.h"

#include <algorithm>

// Works only on cells that are on screen and are ZQCGroupMessagesCell; other rows are left alone.
// updateVisilbeCell lets picture messages through to refreshRow, which looks the row up in section
// 0 and redraws its cell with update. forbidVisibleCellsRefresh redraws nothing and just sets a
// flag on each such cell.
void ZQCIMChatViewController::refreshRow(const std::shared_ptr<ZQCIMMsgItem>& item, long row) {
    const auto visible = tableView()->indexPathsForVisibleRows();
    const ui::IndexPath path(0, row);
    if (std::find(visible.begin(), visible.end(), path) == visible.end())
        return;
    if (auto cell = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(tableView()->cellForRow(path)))
        update(item, *cell);
}

void ZQCIMChatViewController::forbidVisibleCellsRefresh() {
    for (const auto& visible : tableView()->visibleCells()) {
        if (auto cell = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(visible))
            cell->setIsForbiddenRefresh(true);
    }
}

// A null message, another media type or a negative row ends here, before the table is asked.
void ZQCIMChatViewController::updateVisilbeCell(const std::shared_ptr<ZQCIMMsgItem>& item, long toIndex) {
    if (!item || item->mediaType != ZQCIMMsgItem::kMediaPicture || toIndex < 0)
        return;
    refreshRow(item, toIndex);
}
