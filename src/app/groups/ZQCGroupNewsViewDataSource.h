#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class ZQCIMMsgItem;

class ZQCGroupNewsViewDelegate {
public:
    virtual ~ZQCGroupNewsViewDelegate() = default;
    virtual void requestDel(const ui::IndexPath& indexPath) = 0;
};

// The one section of the group news, in the store's order; a swipe asks
// the delegate to delete the row.
class ZQCGroupNewsViewDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCGroupNewsViewDataSource> create() {
        return std::make_shared<ZQCGroupNewsViewDataSource>();
    }

    std::shared_ptr<ZQCGroupNewsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCGroupNewsViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Appends the messages as rows (making the section when there is none).
    void setDataSourceArray(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages);
    void setDataSourceArrayAndClean(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages);
    // Removes the first row of that message id; false for an empty id or no
    // such row. The table is not reloaded.
    bool deleteItemWithMsgId(const std::string& msgId);
    // The message of a row; nothing outside the list.
    std::shared_ptr<ZQCIMMsgItem> messageAt(const ui::IndexPath& indexPath) const;

    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationCommitEditingStyleForObject; }
    void commitEditingStyleForObject(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const std::shared_ptr<base::Object>& object,
                                     const ui::IndexPath& indexPath) override;
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

private:
    std::weak_ptr<ZQCGroupNewsViewDelegate> delegate_;
};
