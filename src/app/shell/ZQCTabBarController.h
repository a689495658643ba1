#pragma once

#include "app/shell/ZQCSideMenuContainerDelegate.h"

#include "platform/ui/application/TabBarController.h"
#include "platform/ui/application/TabBarControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Notification;
}

// The main tab bar, the root screen of the navigation stack: the four main
// screens, the start tab, the badges on the tabs (a number badge tagged
// kNumberBadgeTag + i, a dot tagged kDotBadgeTag + i, laid on the bar; on a
// tablet the number is the tab item's own badge), the message tab's badge
// from the unread counters, and the side menu's show and hide reports.
// Main thread only.
class ZQCTabBarController final : public ui::TabBarController,
                                  public ui::TabBarControllerDelegate,
                                  public ZQCSideMenuContainerDelegate {
public:
    // The tabs, in order.
    enum Tab : int { kLikedForumsTab = 0, kFeaturedTab = 1, kMessagesTab = 2, kDiscoverTab = 3, kTabCount = 4 };
    static constexpr long kDotBadgeTag = 300;
    static constexpr long kNumberBadgeTag = 400;
    static constexpr const char* kSelectTabNotification = "kZQCSelectTabNotification";
    static constexpr const char* kDotImageKey = "icon_news_list_prompt";
    // The setting that names the application's store page, the fallback
    // download address of an update.
    static constexpr const char* kStorePageKey = "storePage";

    static std::shared_ptr<ZQCTabBarController> create();
    // Prefer create(); a tab bar made here must still be owned by a shared_ptr.
    ZQCTabBarController();
    ~ZQCTabBarController() override;

    int selectedIndex() const;
    void setSelectedIndex(int index);
    // The tab screen at `index`, or null.
    std::shared_ptr<ui::ViewController> viewControllerAtIndex(int index) const;
    // The item's place among the bar's items; their count when it is none of them.
    int indexOfSelectedItem(const ui::TabBarItem& item) const;
    // Has no effect on the tablet and on current systems; kept as the
    // callers' step after changing the tab.
    void tabBarSelectedAtIndex(int /*index*/) {}
    // The start tab: featured posts for a reader of at most four liked
    // forums, else the liked forums.
    void setTabBarIndex();

    // A small dot on the tab, unless the index is out of range, the tab is
    // the selected one, or it already has a dot or a number.
    void setBadgeDotAtIndex(int index);
    // A decimal number on the tab in place of its dot; "0" takes the number
    // away, and visitor mode shows every number as "0". Nothing or an index
    // out of range does nothing.
    void setBadgeNumberAtIndex(int index, const std::optional<std::string>& badgeNumber);
    // The tab item's own badge text; none for nothing or "".
    void setBadgeNum(int index, const std::optional<std::string>& text);
    void dismissBadgeDotAtIndex(int index);
    void dismissBadgeNumberAtIndex(int index);
    // Takes the dot and the number away.
    void dismissBadgeAtIndex(int index);
    // Where a badge of the tab goes on the bar.
    double xPosOfBadgeAtIndex(int index) const;

    bool hasBadgeDotAtIndex(int index) const;
    // The number the tab shows, or nothing.
    std::optional<std::string> badgeValueAtIndex(int index) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    void tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController& selected) override;

    void sideMenuWillShowMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuDidShowMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuWillHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuDidHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;

private:
    bool inRange(int index) const { return index >= 0 && index < static_cast<int>(viewControllers().size()); }
    void ensureTabs();
    void layoutNotification();
    void layoutTabbar();
    void layoutUI();
    void layoutTabbarContent();
    void layoutBadge();
    void showMessageTabBadge(const base::Notification& notification);
    // Update prompts (ZQCTabBarControllerNotices.cpp).
    void observeUpdatePrompts();
    void forceUpdateVersionNotice(const base::Notification& notification);
    void updateNoticeForEachNewVersion(const base::Notification& notification);

    bool initTabIndexFlag_ = true;
    bool layoutUIDone_ = false;
};
