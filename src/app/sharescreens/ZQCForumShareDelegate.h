#pragma once

#include "app/share/ZQCForumShareContent.h"

#include <memory>

class ZQCForumShareChatContactsViewControllerHolder;

// A screen that starts in-app shares: it shows the share card once a
// picker chose the target, and keeps the friend picker's holder.
class ZQCForumShareDelegate {
public:
    virtual ~ZQCForumShareDelegate() = default;
    virtual void showForumShareView(const ZQCForumShareContent& content) = 0;
    virtual void
    setShareViewControllerHolder(std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> /*holder*/) {}
};
