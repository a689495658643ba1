/*
 * Declares the data source behind the group news table and the delegate it reports deletions to.
 * The base class works through the protected overrides, which turn messages into row items and
 * back.
 */
#pragma once

#include "app/groups/ZQCGroupSystemMessageDataSource.h"

#include <memory>

// Implemented by the screen that carries out a deletion; the index path names the row to delete.
class ZQCGroupNewsViewDelegate {
public:
    virtual ~ZQCGroupNewsViewDelegate() = default;
    virtual void requestDel(const ui::IndexPath& indexPath) = 0;
};

// The one section of the group news, in the store's order.
class ZQCGroupNewsViewDataSource : public ZQCGroupSystemMessageDataSource {
public:
    static std::shared_ptr<ZQCGroupNewsViewDataSource> create() {
        return std::make_shared<ZQCGroupNewsViewDataSource>();
    }

    std::shared_ptr<ZQCGroupNewsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCGroupNewsViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

protected:
    std::shared_ptr<base::Object> itemForMessage(const std::shared_ptr<ZQCIMMsgItem>& message, size_t index,
                                                 size_t count) const override;
    std::shared_ptr<ZQCIMMsgItem> messageOfItem(const base::Object& item) const override;
    void requestDel(const ui::IndexPath& indexPath) override;

private:
    // Weak because the screen owns this data source and is also its delegate; a shared pointer
    // would keep both alive.
    std::weak_ptr<ZQCGroupNewsViewDelegate> delegate_;
};
