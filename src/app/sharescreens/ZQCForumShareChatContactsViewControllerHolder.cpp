/*
 * Begins a share to a person: it carries the share content, registers itself with the host screen
 * and keeps a link back to it.
 */
#include "app/sharescreens/ZQCForumShareChatContactsViewControllerHolder.h"

#include "app/sharescreens/ZQCForumShareDelegate.h"

#include "mxp/core/MXPLog.h"

#include "platform/ui/application/ViewController.h"

std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder>
ZQCForumShareChatContactsViewControllerHolder::create(ZQCForumShareContent content) {
    return std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder>(
        new ZQCForumShareChatContactsViewControllerHolder(std::move(content)));
}

void ZQCForumShareChatContactsViewControllerHolder::pushViewController(
    const std::shared_ptr<ui::ViewController>& host) {
    // A null host, or one without the share interface, gives null here and nothing is registered.
    auto shareHost = std::dynamic_pointer_cast<ZQCForumShareDelegate>(host);
    if (!shareHost)
        return;
    shareHost->setShareViewControllerHolder(base::sharedFrom(*this));
    // The link back is weak, so a host that keeps the holder does not form a cycle with it.
    delegate_ = shareHost;
    MXP_INFO("sharing to a friend: the recent-chat and friend pickers are not built yet; nothing opens");
}
