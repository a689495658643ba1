#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class ZQCIMMsgItem;

class ZQCGroupApplyManagerDelegate {
public:
    virtual ~ZQCGroupApplyManagerDelegate() = default;
    virtual void requestDel(const ui::IndexPath& indexPath) = 0;
};

// The one section of join applications; a swipe asks the delegate to
// delete the row.
class ZQCGroupApplyManagerDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCGroupApplyManagerDataSource> create() {
        return std::make_shared<ZQCGroupApplyManagerDataSource>();
    }

    std::shared_ptr<ZQCGroupApplyManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCGroupApplyManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Appends the messages as rows, the last one marked last.
    void setDataSourceArray(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages);
    void setDataSourceArrayAndClean(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages);
    // The message of a row; nothing outside the list.
    std::shared_ptr<ZQCIMMsgItem> messageAt(const ui::IndexPath& indexPath) const;
    // The row of the first message whose stored id, as a number, is `msgId`'s.
    std::optional<long> rowOfMsgId(const std::string& msgId) const;

    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationCommitEditingStyleForObject; }
    void commitEditingStyleForObject(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const std::shared_ptr<base::Object>& object,
                                     const ui::IndexPath& indexPath) override;
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

private:
    std::weak_ptr<ZQCGroupApplyManagerDelegate> delegate_;
};
