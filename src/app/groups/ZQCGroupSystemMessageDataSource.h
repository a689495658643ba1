#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCIMMsgItem;

// What the group news and the join applications share: one section of
// stored group system messages, and a swipe that asks the screen to delete
// a row (the server first, then the store).
class ZQCGroupSystemMessageDataSource : public ZQCTableViewDataSource {
public:
    using Messages = std::vector<std::shared_ptr<ZQCIMMsgItem>>;

    // Appends the messages as rows (making the section when there is none).
    void setDataSourceArray(const Messages& messages);
    void setDataSourceArrayAndClean(const Messages& messages);
    // Removes the first row of that message id; false for an empty id or no
    // such row. The table is not reloaded.
    bool deleteItemWithMsgId(const std::string& msgId);
    // The message of a row; nothing outside the list.
    std::shared_ptr<ZQCIMMsgItem> messageAt(const ui::IndexPath& indexPath) const;

    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationCommitEditingStyleForObject; }
    void commitEditingStyleForObject(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const std::shared_ptr<base::Object>& object,
                                     const ui::IndexPath& indexPath) override;

protected:
    // The row item of message `index` of `count`; the message a row holds.
    virtual std::shared_ptr<base::Object> itemForMessage(const std::shared_ptr<ZQCIMMsgItem>& message, size_t index,
                                                         size_t count) const = 0;
    virtual std::shared_ptr<ZQCIMMsgItem> messageOfItem(const base::Object& item) const = 0;
    // Told of a swipe's delete.
    virtual void requestDel(const ui::IndexPath& indexPath) = 0;
};
