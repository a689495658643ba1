/*
 * Builds the four main tabs and keeps their titles, icons, badges and start tab up to date. The
 * tab order is shared by the Tab enum, the kTabs table and the screen list in layoutUI, so one
 * index serves all three. Screens are created once, either when the view loads or earlier when a
 * badge needs them; skin changes and later appearances only refresh them. Notifications drive the
 * badges and the account refresh, while taps arrive through the tab bar delegate. Changes of tab
 * made in code go through selectTab, so that the shared navigation bar gets matching buttons.
 */
#include "app/shell/ZQCTabBarController.h"

#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCSideMenuViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/discovery/ZQCDiscoverMainViewController.h"
#include "app/friends/ZQCContactsManager.h"
#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/friends/ZQCMessageViewController.h"
#include "app/homefeed/ZQCChoicenessScrollViewController.h"
#include "app/items/ZQCBarSquareItem.h"
#include "app/likedforums/ZQCFavoriteForumViewController.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/services/ZQCUserReportService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/image/ImageView.h"
#include "app/widgets/ZQCBadgeView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <array>

namespace {

// One row per tab: its title, the skin keys of its normal and selected icons, and the statistics
// key logged when the user picks it.
struct TabInfo {
    const char* title;
    const char* image;
    const char* selectedImage;
    const char* statistic;
};

// Rows are matched to screens by position, so they must keep the order of the Tab enum and of the
// list in layoutUI. The array takes its size from kTabCount: raising that without adding a row
// still compiles and leaves a row of null pointers.
constexpr std::array<TabInfo, ZQCTabBarController::kTabCount> kTabs{{
    {"进吧", "icon_tabbar_jinba_n", "icon_tabbar_jinba_s", "firstpage_entry_fid"},
    {"看贴", "icon_tabbar_essence_n", "icon_tabbar_essence_s", "kantie_entry"},
    {"消息", "icon_tabbar_chaticon_n", "icon_tabbar_chaticon_s", "firstpage_message"},
    {"发现", "icon_tabbar_finding_n", "icon_tabbar_finding_s", "firstpage_discover"},
}};

constexpr int kTabStatType = 2;
constexpr double kBadgeTop = 5;
constexpr double kDotSide = 10;
constexpr double kNumberSide = 18;
constexpr int64_t kBadgeMaxNumber = 99;
// The start tab is the featured posts for a reader of at most this many
// liked forums.
constexpr size_t kFewLikedForums = 4;
constexpr double kBarAlpha = 0.95;
// Badge tags run over this many tabs at most.
constexpr long kBadgeTagSpan = 7;

bool tabBarIsVisitor() {
    return ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

bool isPad() {
    return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad;
}

void logTabStat(const std::string& key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kTabStatType);
}

} // namespace

// Registration happens here and not in the constructor, because a weak pointer to the controller
// exists only once a shared_ptr owns it.
std::shared_ptr<ZQCTabBarController> ZQCTabBarController::create() {
    auto controller = std::make_shared<ZQCTabBarController>();
    controller->addObservers();
    // The aliasing shared_ptr shares the controller's ownership count but points at its
    // ZQCResManagerDelegate base. A shared_ptr built from the raw pointer would start a second
    // count and delete the controller twice.
    ZQCResManager::sharedInstance()->addDelegate(
        std::shared_ptr<ZQCResManagerDelegate>(controller, static_cast<ZQCResManagerDelegate*>(controller.get())));
    return controller;
}

ZQCTabBarController::ZQCTabBarController() = default;

ZQCTabBarController::~ZQCTabBarController() {
    // No shared pointer to the controller can be made once its destructor runs, so the observer is
    // identified by a weak one.
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    ZQCResManager::sharedInstance()->removeDelegate(this);
}

// Before the view loads there is nothing to repaint, since viewDidLoad and viewWillAppear do the
// same layout later with the skin then in force. Badges come last so that they end up above
// whatever the earlier steps touched.
void ZQCTabBarController::resoureManagerDelegate() {
    if (!isViewLoaded())
        return;
    layoutTabbar();
    layoutTabbarContent();
    layoutNavigationBarButtonsForSelectedTab();
    layoutBadge();
}

void ZQCTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    // The application delegate is the delegate once it launched; without one
    // the tab bar hears its own choices.
    if (!delegate())
        setDelegate(std::shared_ptr<ui::TabBarControllerDelegate>(sharedController(), this));
    // Does nothing for a controller from create(), which already observes; one made with the plain
    // constructor registers here.
    layoutNotification();
    layoutTabbar();
    LoginFinishNotice();
    showFrsPromotion();
    ZQCContactsManager::sharedInstance()->start();
    ZQCUserReportService::sharedInstance()->startReportTimer();
    // Stamped before logLaunchTime so that the end time is already set when the launch time is
    // logged.
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::tabCreateEndTime);
    ZQCPerfLaunchLogData::sharedInstance()->logLaunchTime();
    layoutUI();
    ZQCNewMessageManager::getInstance()->updateTotalMessageCount();
}

void ZQCTabBarController::LoginFinishNotice() {
    // Its reply announces a newer version to the update prompt.
    ZQCSyncSettings::getInstanceAndOnDismiss([](bool) {})->sync();
    ZQCNewStatisticLogService::sharedInstance()->syncSwitchFromServer();
}

void ZQCTabBarController::layoutNotification() {
    addObservers();
}

// Reached from both create() and viewDidLoad. The observing_ flag lets only the first call
// register; a second set of observers would handle each notice twice.
void ZQCTabBarController::addObservers() {
    if (observing_)
        return;
    observing_ = true;
    // The message tab's badge follows the counters from the start, also
    // while the view is not loaded yet.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCNewMessageManager::kMessageTabBadgeNotification, nullptr,
        [this](const base::Notification& notification) { showMessageTabBadge(notification); });
    observeUpdatePrompts();
    observeLoginResults();
    observeNotices();
    observePushes();
    observeBarBadges();
}

// These notices serve only as triggers: the callbacks ignore what the notification carries. They
// capture a bare this and pass a weak owner, because a captured shared pointer would let the
// notification centre keep the controller alive, and the destructor that unregisters it would not
// run.
void ZQCTabBarController::observeBarBadges() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    for (const char* name :
         {ZQCAccountSettings::kAccountInfoUpdateNotification, ZQCPersonalInfoModel::kPersonInfoChangedNotification}) {
        center.addObserverSafely(owner, name, nullptr, [this](const base::Notification&) { updateAccountInfo(); });
    }
    for (const char* name :
         {ZQCNewMessageManager::kBookMarkUpdateNotification, ZQCNewMessageManager::kFansOrGiftUpdateNotification,
          ZQCNewMessageManager::kNewFriendNotification}) {
        center.addObserverSafely(owner, name, nullptr, [this](const base::Notification&) { updateProfileRedBadge(); });
    }
    center.addObserverSafely(owner, ZQCGameCenterDoorCacheManager::kDoorUpdateNotification, nullptr,
                             [this](const base::Notification&) { updateGameCenterRedBadge(); });
    for (const char* name : {"kZQCNewReplyAtMessageNotification", ZQCNewMessageManager::kNewMessageNotification}) {
        center.addObserverSafely(owner, name, nullptr,
                                 [this](const base::Notification&) { updateNotificationRedBadge(); });
    }
}

// Does nothing until a portrait view exists. After that, either account notice also takes the user
// back to the start tab, whichever tab is open at the time.
void ZQCTabBarController::updateAccountInfo() {
    if (!profileImageView_)
        return;
    setTabBarIndex();
    resetProfileImageView();
}

void ZQCTabBarController::layoutNavigationBarButtonsForSelectedTab() {
    // The liked forums show the sign-in button where the others search.
    if (selectedIndex() == kLikedForumsTab)
        layoutNavigationBarButtonsWithSignBtn();
    else
        layoutNavigationBarButtons();
}

void ZQCTabBarController::layoutTabbar() {
    tabBar()->setBackgroundColor(ZQCResColor::colorForKey("I", ZQCResColor::ColorType::BackgroundLine, kBarAlpha));
}

// Called from viewDidLoad, each viewWillAppear and ensureTabs. Only the first call creates the
// screens; creating them again would replace the ones in use and lose their state, so later calls
// just reapply titles and icons.
void ZQCTabBarController::layoutUI() {
    if (layoutUIDone_) {
        layoutTabbarContent();
        return;
    }
    layoutUIDone_ = true;
    // The position in this list is the tab's index, so it must follow the Tab enum: favourite
    // forums 0, featured 1, messages 2, discovery 3.
    setViewControllers({ZQCFavoriteForumViewController::create(), ZQCChoicenessScrollViewController::create(),
                        ZQCMessageViewController::create(), ZQCDiscoverMainViewController::create()});
    layoutTabbarContent();
}

void ZQCTabBarController::layoutTabbarContent() {
    const auto& screens = viewControllers();
    // Stops at the shorter of the two lists, so before the screens exist the loop does nothing.
    for (size_t i = 0; i < screens.size() && i < kTabs.size(); ++i) {
        auto item = screens[i]->tabBarItem();
        item->setTitle(kTabs[i].title);
        item->setImage(ZQCSkinImage::imageForKey(kTabs[i].image));
        item->setSelectedImage(ZQCSkinImage::imageForKey(kTabs[i].selectedImage));
    }
}

// Badges are plain subviews of the bar and can end up behind others. Number badges carry the tags
// 400 to 406 and dots 300 to 306, so the two ranges cannot meet; the casts pass over a view of
// another type that happens to use such a tag.
void ZQCTabBarController::layoutBadge() {
    auto bar = tabBar();
    for (long tag = kNumberBadgeTag; tag < kNumberBadgeTag + kBadgeTagSpan; ++tag) {
        if (auto badge = std::dynamic_pointer_cast<ZQCBadgeView>(bar->viewWithTag(tag)))
            bar->bringSubviewToFront(badge);
    }
    for (long tag = kDotBadgeTag; tag < kDotBadgeTag + kBadgeTagSpan; ++tag) {
        if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(bar->viewWithTag(tag)))
            bar->bringSubviewToFront(dot);
    }
}

// A visitor gets no start tab and leaves initTabIndexFlag_ set, so the first appearance after
// leaving visitor mode still chooses one. Once it is cleared, coming back to this screen keeps the
// tab the user was on.
void ZQCTabBarController::viewWillAppear(bool animated) {
    TabBarController::viewWillAppear(animated);
    layoutTabbar();
    if (tabBarIsVisitor()) {
        if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this)))
            menu->enableSideMenu(false);
    } else {
        accountCheck();
        if (initTabIndexFlag_) {
            setTabBarIndex();
            initTabIndexFlag_ = false;
        }
    }
    layoutUI();
    layoutNavigationBarButtonsForSelectedTab();
}

// Hides the base method to offer a signed index. With nothing selected it returns -1, which equals
// no real tab's index.
int ZQCTabBarController::selectedIndex() const {
    const size_t index = TabBarController::selectedIndex();
    return index == kNoSelection ? -1 : static_cast<int>(index);
}

// An index without a screen is ignored. Until layoutUI has run there are no screens, so even 0 has
// no effect.
void ZQCTabBarController::setSelectedIndex(int index) {
    if (inRange(index))
        TabBarController::setSelectedIndex(static_cast<size_t>(index));
}

std::shared_ptr<ui::ViewController> ZQCTabBarController::viewControllerAtIndex(int index) const {
    return inRange(index) ? viewControllers()[static_cast<size_t>(index)] : nullptr;
}

// Items are compared by address, so a different item with the same title does not match.
int ZQCTabBarController::indexOfSelectedItem(const ui::TabBarItem& item) const {
    const auto& items = tabBar()->items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == &item)
            return static_cast<int>(i);
    }
    return static_cast<int>(items.size());
}

// Choosing the tab already selected still refreshes the navigation buttons. An index past the end,
// such as 7, fails both the range check and the comparison with the selected index, and so changes
// nothing.
void ZQCTabBarController::selectTab(int index) {
    setSelectedIndex(index);
    tabBarSelectedAtIndex(index);
}

void ZQCTabBarController::tabBarSelectedAtIndex(int index) {
    if (index == selectedIndex() && isViewLoaded())
        layoutNavigationBarButtonsForSelectedTab();
}

// Decides from the square stored on the device under the user's id, without asking the service. No
// user id, a failed load or an object of another type all give the liked forums. A stored square
// without a forum list counts as zero liked forums and gives the featured tab; four forums also
// give featured, five give the liked forums.
void ZQCTabBarController::setTabBarIndex() {
    int index = kLikedForumsTab;
    if (auto uid = ZQCAccountSettings::sharedSettings()->getUserUID()) {
        MXPStorage storage("ZQCBarSquare", kMXPStorageTypeFile);
        auto stored = storage.loadCodingObject("ZQCBarSquareInfo" + *uid);
        if (stored.ok()) {
            auto square = stored.value().objectAs<ZQCBarSquareItem>();
            const size_t liked = square && square->likeForums ? square->likeForums->count() : 0;
            if (square && liked <= kFewLikedForums)
                index = kFeaturedTab;
        }
    }
    selectTab(index);
}

// Places the badge's left edge 35 points before the tab's right edge, taking the tabs as equal
// shares of the screen width. With a width of 320 and four tabs a share is 80, so tab 0 gives 45
// and tab 3 gives 285. The zero case avoids dividing by an empty screen list.
double ZQCTabBarController::xPosOfBadgeAtIndex(int index) const {
    const auto count = static_cast<int64_t>(viewControllers().size());
    const double unit = count == 0 ? 0 : static_cast<double>(getZQCScreenWidth() / count);
    return (index + 1) * unit - 35;
}

void ZQCTabBarController::ensureTabs() {
    // Badges may come before the view loads; they need their tabs.
    if (viewControllers().empty())
        layoutUI();
}

void ZQCTabBarController::setBadgeDotAtIndex(int index) {
    // Must come before the range check, which counts the screens and would otherwise reject every
    // index.
    ensureTabs();
    auto bar = tabBar();
    // On the tablet the number is the item's own badge, which a dot must not cover either.
    if (!inRange(index) || index == selectedIndex() || badgeValueAtIndex(index) ||
        bar->viewWithTag(kDotBadgeTag + index))
        return;
    auto dot = ui::ImageView::create(ui::Rect(xPosOfBadgeAtIndex(index), kBadgeTop, kDotSide, kDotSide));
    dot->setImage(ZQCSkinImage::imageForKey(kDotImageKey));
    dot->setTag(kDotBadgeTag + index);
    bar->addSubview(dot);
}

// Any text other than "0" removes the dot before visitor mode is considered. A visitor's "7"
// therefore clears the dot, becomes "0" and clears the number as well, leaving the tab bare. A
// plain "0" leaves an existing dot in place.
void ZQCTabBarController::setBadgeNumberAtIndex(int index, const std::optional<std::string>& badgeNumber) {
    ensureTabs();
    if (!inRange(index) || !badgeNumber)
        return;
    std::string text = *badgeNumber;
    if (text != "0") {
        dismissBadgeDotAtIndex(index);
        // A visitor sees no counts.
        if (tabBarIsVisitor())
            text = "0";
    }
    // The tablet uses the tab item's own badge and returns before any tagged view is added to the
    // bar.
    if (isPad()) {
        viewControllers()[static_cast<size_t>(index)]->tabBarItem()->setBadgeValue(
            text == "0" ? std::nullopt : std::optional<std::string>(text));
        return;
    }
    auto bar = tabBar();
    if (text == "0") {
        dismissBadgeNumberAtIndex(index);
        return;
    }
    // An existing badge is reused, so there is at most one number view per tag and an update
    // changes only its value.
    auto badge = std::dynamic_pointer_cast<ZQCBadgeView>(bar->viewWithTag(kNumberBadgeTag + index));
    if (!badge) {
        badge = ZQCBadgeView::create(ui::Rect(xPosOfBadgeAtIndex(index), kBadgeTop, kNumberSide, kNumberSide));
        badge->setTag(kNumberBadgeTag + index);
        badge->setMaxNumber(kBadgeMaxNumber);
        badge->setUseReplaceImage(true);
        bar->addSubview(badge);
    }
    badge->setBadge(base::integerValue(text));
}

// Works on the bar's items and does not create missing tabs. On a phone this badge is separate
// from the tagged number view, so badgeValueAtIndex does not report it; on a tablet both use the
// same value.
void ZQCTabBarController::setBadgeNum(int index, const std::optional<std::string>& text) {
    if (index < 0 || static_cast<size_t>(index) >= tabBar()->items().size())
        return;
    tabBar()->items()[static_cast<size_t>(index)]->setBadgeValue(text && !text->empty() ? text : std::nullopt);
}

void ZQCTabBarController::dismissBadgeDotAtIndex(int index) {
    if (!inRange(index))
        return;
    if (auto dot = tabBar()->viewWithTag(kDotBadgeTag + index))
        dot->removeFromSuperview();
}

void ZQCTabBarController::dismissBadgeNumberAtIndex(int index) {
    if (!inRange(index))
        return;
    if (auto badge = tabBar()->viewWithTag(kNumberBadgeTag + index))
        badge->removeFromSuperview();
    // On a tablet the number sits on the item and not in a tagged view, so it has to be cleared
    // separately.
    if (isPad())
        viewControllers()[static_cast<size_t>(index)]->tabBarItem()->setBadgeValue(std::nullopt);
}

void ZQCTabBarController::dismissBadgeAtIndex(int index) {
    dismissBadgeDotAtIndex(index);
    dismissBadgeNumberAtIndex(index);
}

bool ZQCTabBarController::hasBadgeDotAtIndex(int index) const {
    return inRange(index) && tabBar()->viewWithTag(kDotBadgeTag + index) != nullptr;
}

// On a phone this is the text the badge's label shows, not the string that was passed in.
// setBadgeDotAtIndex relies on the empty result to know that no number is in the way.
std::optional<std::string> ZQCTabBarController::badgeValueAtIndex(int index) const {
    if (!inRange(index))
        return std::nullopt;
    if (isPad())
        return viewControllers()[static_cast<size_t>(index)]->tabBarItem()->badgeValue();
    auto badge = std::dynamic_pointer_cast<ZQCBadgeView>(tabBar()->viewWithTag(kNumberBadgeTag + index));
    return badge && badge->badgeLabel() ? std::optional<std::string>(badge->badgeLabel()->text()) : std::nullopt;
}

// Old badges go first, because setBadgeDotAtIndex refuses a tab that still has a number or a dot.
// A number given as a string wins over the dot flag, and "0" leaves the tab clear. With the
// message tab open the dot is held back, but a number still shows.
void ZQCTabBarController::showMessageTabBadge(const base::Notification& notification) {
    constexpr int tab = kMessagesTab;
    dismissBadgeAtIndex(tab);
    const auto number = notification.userInfoValue(ZQCNewMessageManager::kBadgeNumberKey);
    if (const auto* text = number.string())
        setBadgeNumberAtIndex(tab, *text);
    else if (notification.userInfoValue(ZQCNewMessageManager::kBadgeDotKey).boolValue())
        setBadgeDotAtIndex(tab);
    layoutBadge();
}

// Picking the message tab logs entrance_tab_2 and firstpage_message, then posts the text "2" to
// observers. An item not on the bar yields the item count: with four items that logs
// entrance_tab_4, and the check below keeps it from reading past kTabs.
void ZQCTabBarController::tabBarControllerDidSelect(ui::TabBarController& /*controller*/,
                                                    ui::ViewController& selected) {
    const int index = indexOfSelectedItem(*selected.tabBarItem());
    logTabStat(base::format("entrance_tab_%d", index));
    if (index >= 0 && index < kTabCount)
        logTabStat(kTabs[static_cast<size_t>(index)].statistic);
    tabBarSelectedAtIndex(index);
    base::NotificationCenter::defaultCenter().post(kSelectTabNotification,
                                                   std::make_shared<std::string>(std::to_string(index)));
}

ui::InterfaceOrientationMask ZQCTabBarController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientations::Portrait;
}

// Only the left menu hides the portrait's red badge and is told that it will show; another menu is
// ignored.
void ZQCTabBarController::sideMenuWillShowMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) {
    if (menu != sideMenu.leftMenuViewController().get())
        return;
    hiddenPortailRedBadge();
    if (auto screen = dynamic_cast<ZQCSideMenuViewController*>(menu))
        screen->sideMenuWillShow();
}

// Unlike the two "will" reports, this one does not check which menu it is, so the portrait button
// fades for any of them; sideMenuDidHideMenuViewController restores it the same way.
void ZQCTabBarController::sideMenuDidShowMenuViewController(ZQCSideMenuContainer& /*sideMenu*/,
                                                            ui::ViewController* menu) {
    fadeProfileButtonOnMenuShow();
    if (auto screen = dynamic_cast<ZQCSideMenuViewController*>(menu))
        screen->sideMenuDidShow();
}

void ZQCTabBarController::sideMenuWillHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) {
    if (menu != sideMenu.leftMenuViewController().get())
        return;
    hiddenPortailRedBadge();
    if (auto screen = dynamic_cast<ZQCSideMenuViewController*>(menu))
        screen->sideMenuWillHide();
}

void ZQCTabBarController::sideMenuDidHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) {
    restoreProfileButtonOnMenuHide();
    // The showing flag belongs to the manager and not to the container interface, so a container
    // of another type just skips this step.
    if (auto manager = dynamic_cast<ZQCSideMenuManager*>(&sideMenu))
        manager->setIsShowingMenu(false);
    if (auto screen = dynamic_cast<ZQCSideMenuViewController*>(menu))
        screen->sideMenuDidHide();
}
