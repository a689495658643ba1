#pragma once

#include "app/share/ZQCForumShareContent.h"

#include "platform/base/SharedRoot.h"

#include <memory>

class ZQCForumShareDelegate;

namespace ui {
class ViewController;
}

// The holder of a share to a person: it would load the recent private
// chats and push the recent-chat or friend picker. Those pickers are not
// built yet, so it only hands itself to the host and says so in the log.
class ZQCForumShareChatContactsViewControllerHolder final : public base::SharedRoot {
public:
    static std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> create(ZQCForumShareContent content);

    const ZQCForumShareContent& shareContent() const { return shareContent_; }
    std::shared_ptr<ZQCForumShareDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCForumShareDelegate> delegate) { delegate_ = std::move(delegate); }

    // Nothing unless the host is a share host.
    void pushViewController(const std::shared_ptr<ui::ViewController>& host);

private:
    explicit ZQCForumShareChatContactsViewControllerHolder(ZQCForumShareContent content)
        : shareContent_(std::move(content)) {}

    ZQCForumShareContent shareContent_;
    std::weak_ptr<ZQCForumShareDelegate> delegate_;
};
