#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/login/ZQCNoUserNameAlertView.h"
#include "app/shell/ZQCSideMenuContainerDelegate.h"
#include "app/themes/ZQCResManagerDelegate.h"

#include "platform/ui/application/TabBarController.h"
#include "platform/ui/application/TabBarControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Dictionary;
class Notification;
} // namespace base
namespace ui {
class NavigationController;
}

class ZQCAccountModel;
class ZQCAccountReqEventBlock;
class ZQCBarSquareItem;
class ZQCCodeView;
class ZQCImageView;
struct PAQILoginModel;
namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// The main tab bar, the root screen of the navigation stack: the four main
// screens, the start tab, the badges on the tabs (a number badge tagged
// kNumberBadgeTag + i, a dot tagged kDotBadgeTag + i, laid on the bar; on a
// tablet the number is the tab item's own badge), the message tab's badge
// from the unread counters, and the side menu's show and hide reports. It is
// also where a login becomes the application's account (checked tickets,
// the anti-forgery token, the visitor gates) and the receiver of the
// process-wide notices: refused requests, pushes, update and membership
// prompts, jumps. Main thread only.
class ZQCTabBarController final : public ui::TabBarController,
                                  public ui::TabBarControllerDelegate,
                                  public ZQCSideMenuContainerDelegate,
                                  public ZQCNOUserNameAlertViewDelegate,
                                  public ZQCResManagerDelegate {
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
    // Login announcements.
    static constexpr const char* kUserLoginFinishNotification = ZQCAccountSettings::kUserLoginFinishNotification;
    // An account the service still has to complete; object: its login.
    static constexpr const char* kThirdLoginNotification = "kZQCThirdLoginNotification";
    static constexpr const char* kFillNameSucceededText = "补填用户名成功";
    static constexpr const char* kHandlePAQIModelSuccessNotification = "kZQCHandlePAQIModelSuccessNotification";
    static constexpr const char* kFetchZqsSuccessNotification = ZQCAccountSettings::kFetchZqsInfoSuccessNotification;
    static constexpr const char* kFetchZqsFailedNotification = ZQCAccountSettings::kFetchZqsInfoFailedNotification;
    // Process-wide notices the tab bar handles.
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr const char* kVcodeShowNotification = "kVcodeShowNotification";
    static constexpr const char* kPushNotification = "ZQCPushNotification";
    static constexpr const char* kFrsCreateForumNotification = "ZQCFrsCreateForumNotification";
    static constexpr const char* kOpenVipSuccessNotification = "ZQCOpenVipSuccessNotification";
    static constexpr const char* kCancelSearchNotification = "ZQCCancelSearch";
    static constexpr const char* kFrsPromotionListKey = "kFRSPromotionForumList";

    // Observes its notices from here on, before its view loads.
    static std::shared_ptr<ZQCTabBarController> create();
    // Prefer create(); a tab bar made here must still be owned by a
    // shared_ptr, and observes its notices only once its view loads.
    ZQCTabBarController();
    ~ZQCTabBarController() override;

    int selectedIndex() const;
    void setSelectedIndex(int index);
    // The tab screen at `index`, or null.
    std::shared_ptr<ui::ViewController> viewControllerAtIndex(int index) const;
    // The item's place among the bar's items; their count when it is none of them.
    int indexOfSelectedItem(const ui::TabBarItem& item) const;
    // The callers' step after changing the tab: the shared navigation bar
    // gets the buttons of the tab now selected.
    void tabBarSelectedAtIndex(int index);
    // Every change of tab: the selected index, then tabBarSelectedAtIndex
    // with the same index.
    void selectTab(int index);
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
    // One second later, the pending push link (if any) is asked to open.
    void viewDidAppear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    void tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController& selected) override;
    // The skin changed: the bar, its tabs, the bar buttons' pictures and the
    // badges on top.
    void resoureManagerDelegate() override;

    // Login (ZQCTabBarControllerLogin.cpp). A complete login becomes the
    // current account: stored, its anti-forgery token fetched, visitor mode
    // left, kUserLoginFinishNotification posted. Other models are ignored.
    void handleLoginModel(const PAQILoginModel& model);
    // Once per process while a login is stored: the ticket check. Without a
    // stored login, a complete login shared by the maker's other
    // applications is adopted once the service accepted its ticket; without
    // either, the intro and login.
    void accountCheck();
    bool handleAccountCheckFinished() const { return handleAccountCheckFinished_; }
    // Asks the service about the current login; a ticket it no longer
    // accepts is dropped.
    void validateCurrentLoginUserNXUSS();
    // Entries to the login, registration, forced login and intro pages.
    void showShareLogin();
    void goToLogin();
    void goToRegister();
    void goToLoginFromForce();
    void goToRegFromForce();
    void showForceLogin();
    static constexpr double kAfterForceLoginDelay = 0.5;
    void showIntroAndLogin();
    // The visitor gates: in visitor mode, the entry and true; else false.
    bool checkVisitorModeAndShowForceLogin();
    bool checkVisitorModeAndGotoRegister();
    bool checkVisitorModeAndGotoLogin();
    // Missing user names (ZQCTabBarControllerUserName.cpp). The passport's
    // user information for a login without a name: an account the service
    // still has to complete goes to the login page
    // ("kZQCThirdLoginNotification"), one without a name chooses one, and
    // one with a name is stored under it.
    void handleUserInfoAnswer(const PAQILoginModel& model, const std::shared_ptr<base::Dictionary>& answer);
    // The alert asking for a user name, over the window.
    void onShowFillUnameView();
    void dismissFillUNameView();
    const std::shared_ptr<ZQCNoUserNameAlertView>& noUserAlertView() const { return noUserAlertView_; }
    bool checkNetworkReachable() const;
    bool answersUserNameEvent(Event event) const override;
    using ZQCNOUserNameAlertViewDelegate::handleCheckUserNameBtnEvent;
    using ZQCNOUserNameAlertViewDelegate::handleSendFillNameBtnEvent;
    // Checks through the forum API; fills through the passport, for this
    // alert's own login only.
    void handleCheckUserNameBtnEvent(const std::string& name) override;
    void handleSendFillNameBtnEvent(const std::string& name) override;
    void handleFillUNameViewReturnBtnEvent() override;
    // The toast for a refused name, by the service's error number.
    static const char* fillNameErrorText(int64_t errorNumber);

    // Whether the intro, and the first launch, of this version are still due.
    static bool isFirstShowIntro();
    // A share page waits for a login to be presented (the intro pages are
    // not shown meanwhile).
    static bool shareWaits();
    static bool isFirstLaunch();

    // Notices (ZQCTabBarControllerNotices.cpp, ...Pushes.cpp).
    bool showCodeView() const { return showCodeView_; }
    // Every forum on the promotion list shows its promotion again.
    static void showFrsPromotion();

    // Navigation-bar buttons (ZQCTabBarControllerBarButtons.cpp): the
    // portrait, game centre, search (sign-in on the liked forums) and
    // notifications of a logged-in user, else register and login.
    void layoutNavigationBarButtons();
    void layoutNavigationBarButtonsWithSignBtn();
    void openSideMenuPanel();
    void goToGameCenter();
    void goToSearch();
    void goToNotification();
    void goToSignIn();
    void goToSignInFromFavoriteForum();
    void jumpSignIn();
    // The one-key sign-in for the liked forums' item, or the forced login.
    void signButtonClicked(const std::shared_ptr<ZQCBarSquareItem>& item);
    void updateProfileRedBadge();
    void updateGameCenterRedBadge();
    void updateNotificationRedBadge();
    void hiddenPortailRedBadge();
    void validateProfileImageView();
    void setProfileImage(const std::string& url);
    void resetProfileImageView();
    void hideProfileButton(bool hide);
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& regButton() const { return regButton_; }
    const std::shared_ptr<ui::Button>& profileButton() const { return profileButton_; }
    const std::shared_ptr<ui::Button>& notifiButton() const { return notifiButton_; }
    const std::shared_ptr<ui::View>& profileRedDot() const { return redBadge2ProfileBTN_; }
    const std::shared_ptr<ui::ImageView>& notifiNumberBadge() const { return redBadge2NotifiBTN_; }
    const std::shared_ptr<ui::Label>& notifiNumLabel() const { return notifiNumLabel_; }

    void sideMenuMenuViewControllerDidTransit(ZQCSideMenuContainer& sideMenu, double progress) override;
    void sideMenuWillShowMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuDidShowMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuWillHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;
    void sideMenuDidHideMenuViewController(ZQCSideMenuContainer& sideMenu, ui::ViewController* menu) override;

private:
    void onShowLoginRequest(const base::Notification& notification);
    bool inRange(int index) const { return index >= 0 && index < static_cast<int>(viewControllers().size()); }
    void ensureTabs();
    void layoutNotification();
    void layoutTabbar();
    void layoutUI();
    void layoutTabbarContent();
    void layoutBadge();
    void showMessageTabBadge(const base::Notification& notification);
    // The observations kept for the controller's whole life.
    void addObservers();
    // Bar buttons.
    void observeBarBadges();
    void layoutNavigationBarButtons(bool isSearch);
    void layoutNavigationBarButtonsForSelectedTab();
    void layoutNavigationBarLoginButtons();
    void layoutNavigationBarProfileButton();
    void layoutNavigationBarRightBarViewIsSearch(bool isSearch);
    void updateAccountInfo();
    void fadeProfileButtonOnMenuShow();
    void restoreProfileButtonOnMenuHide();
    // Login.
    void observeLoginResults();
    void adoptLogin(const PAQILoginModel& model, bool leaveVisitorMode);
    void validateSharedLogin(const PAQILoginModel& model);
    void onFetchZQSSuccess();
    void onFetchZQSFailed();
    std::shared_ptr<ZQCAccountModel> setupAccountModel();
    // Update prompts (ZQCTabBarControllerNotices.cpp).
    void observeUpdatePrompts();
    void forceUpdateVersionNotice(const base::Notification& notification);
    void updateNoticeForEachNewVersion(const base::Notification& notification);
    // Refused requests, membership, forum creation, key window.
    void observeNotices();
    void serverAPIFailedNotification(const base::Notification& notification);
    void dismiss();
    void showMemberInfoAlertView(const base::Notification& notification);
    static void resetMemberInfo();
    void createForumNotification(const base::Notification& notification);
    void keyWindowChanged(const base::Notification& notification);
    // Pushes and jumps (ZQCTabBarControllerPushes.cpp).
    void observePushes();
    void pushNotification(const base::Notification& notification);
    void pushMsgNotice(const base::Notification& notification);
    void jumpToMebmbershipPurchase(const base::Notification& notification);
    void jumpToNewPBVC(const base::Notification& notification);
    void jumpToChoiceness(const base::Notification& notification);
    void jumpToTailList();
    // The navigation controller screens open on: the tab bar's own.
    std::shared_ptr<ui::NavigationController> shellNavigation() const;
    // The tab bar's start-up sync: the settings, then the statistics switches.
    void LoginFinishNotice();

    bool initTabIndexFlag_ = true;
    bool layoutUIDone_ = false;
    bool observing_ = false;
    bool handleAccountCheckFinished_ = false;
    bool showCodeView_ = false;
    // The grid code panel last shown, kept until the next one.
    std::shared_ptr<ZQCCodeView> codeView_;
    std::shared_ptr<ZQCAccountModel> accountModel_;
    std::shared_ptr<ZQCAccountReqEventBlock> accountModelEvents_;
    std::shared_ptr<ZQCAccountModel> sharedLoginModel_;
    std::shared_ptr<ZQCAccountReqEventBlock> sharedLoginEvents_;
    std::shared_ptr<ZQCAccountModel> userNameModel_;
    std::shared_ptr<ZQCAccountReqEventBlock> userNameEvents_;
    std::shared_ptr<ZQCNoUserNameAlertView> noUserAlertView_;
    // The login without a name the alert is for.
    std::shared_ptr<PAQILoginModel> fillNameLogin_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> regButton_;
    std::shared_ptr<ui::Button> profileButton_;
    std::shared_ptr<ui::View> redBadge2ProfileBTN_;
    std::shared_ptr<ui::Button> gameButton_;
    std::shared_ptr<ui::View> redBadge2GameBTN_;
    std::shared_ptr<ui::Button> notifiButton_;
    std::shared_ptr<ui::ImageView> redBadge2NotifiBTN_;
    std::shared_ptr<ui::Label> notifiNumLabel_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> signButton_;
    std::shared_ptr<ZQCImageView> profileImageView_;
    std::string porfileRedBadgeUniqueStr_;
};
