/*
 * Declares the data source for join applications and the delegate that carries out deletions. The
 * base class asks for items and messages through the protected overrides, while the owner sets the
 * delegate and looks up rows by id. Deletions come in through requestDel and go straight to the
 * delegate.
 */
#pragma once

#include "app/groups/ZQCGroupSystemMessageDataSource.h"

#include <memory>
#include <optional>
#include <string>

class ZQCGroupApplyManagerDelegate {
public:
    virtual ~ZQCGroupApplyManagerDelegate() = default;
    // Gets the index path just as the data source received it.
    virtual void requestDel(const ui::IndexPath& indexPath) = 0;
};

// The one section of join applications, the last row marked last.
class ZQCGroupApplyManagerDataSource : public ZQCGroupSystemMessageDataSource {
public:
    static std::shared_ptr<ZQCGroupApplyManagerDataSource> create() {
        return std::make_shared<ZQCGroupApplyManagerDataSource>();
    }

    // Null once the delegate has been destroyed, or when none was set.
    std::shared_ptr<ZQCGroupApplyManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCGroupApplyManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The row of the first message whose stored id, as a number, is `msgId`'s.
    std::optional<long> rowOfMsgId(const std::string& msgId) const;

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

protected:
    std::shared_ptr<base::Object> itemForMessage(const std::shared_ptr<ZQCIMMsgItem>& message, size_t index,
                                                 size_t count) const override;
    std::shared_ptr<ZQCIMMsgItem> messageOfItem(const base::Object& item) const override;
    void requestDel(const ui::IndexPath& indexPath) override;

private:
    // Weak, so the data source does not keep its delegate alive; requestDel does nothing once it
    // has gone.
    std::weak_ptr<ZQCGroupApplyManagerDelegate> delegate_;
};
