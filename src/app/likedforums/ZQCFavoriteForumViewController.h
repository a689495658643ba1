#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/uifoundation/ZQCTabBarButtonClickTarget.h"

#include <memory>

namespace base {
class Notification;
}

// The liked forums, one of the main tab bar's four screens. So far the
// screen answers the jumps of addresses other applications open (a forum, a
// thread, a group, a user): while it exists it opens them on its own
// navigation controller (ZQCDesktopJumps names the notices). Its liked-forum content comes with the rest of its
// area.
class ZQCFavoriteForumViewController final : public ZQCBaseViewController, public ZQCTabBarButtonClickTarget {
public:
    // The group page opens this long after its jump.
    static constexpr double kGroupJumpDelay = 0.5;

    static std::shared_ptr<ZQCFavoriteForumViewController> create();

    void viewDidLoad() override;

    void forumJumpFromDesktopNotice(const base::Notification& notification);
    void pbJumpFromDesktopNotice(const base::Notification& notification);
    void groupDetailJumpFromDesktopNotice(const base::Notification& notification);
    void jumpPersonalCenterDesktopNotice(const base::Notification& notification);
    // A tap on its tab: counted, and the bar it keeps shown comes back.
    void tabBarButtonClick(ui::TabBarController& tabBar) override;

private:
    ZQCFavoriteForumViewController() = default;
    void observeJumps();
};
