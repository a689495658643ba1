#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

class ZQCFRSSideItem;
class ZQCFRSSideRemindItem;

// The forum side panel's rows: "内容" (good area, history, forum
// information), "提醒" (messages and notifications with their unread counts)
// and "设置" (night mode, abstract mode with its setting, add to desktop, and
// for a forum manager the manager centre).
class ZQCFRSSideDataSource : public ZQCTableViewDataSource {
public:
    static std::shared_ptr<ZQCFRSSideDataSource> create();

    bool isManager = false;

    // Builds the rows again for the present manager flag, counts and mode.
    void updateDataSource();
    // The message row takes the chat count without news, the notification
    // row the mentions plus the replies.
    void updateUnreadCount();
    // The abstract row's subtitle by the synchronised abstract mode.
    void updateAbstract();

    const std::shared_ptr<ZQCFRSSideRemindItem>& messageItem() const { return messageItem_; }
    const std::shared_ptr<ZQCFRSSideRemindItem>& notifyItem() const { return notifyItem_; }
    const std::shared_ptr<ZQCFRSSideItem>& abstractItem() const { return abstractItem_; }

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

private:
    void setupDataSource();

    std::shared_ptr<ZQCFRSSideRemindItem> messageItem_;
    std::shared_ptr<ZQCFRSSideRemindItem> notifyItem_;
    std::shared_ptr<ZQCFRSSideItem> abstractItem_;
};
