// The navigation-bar buttons the tab screens share: register and login for
// visitors; the portrait (side menu), game centre, search or sign-in and
// notifications for a logged-in user, with their red dots and number.

#include "app/shell/ZQCTabBarController.h"

#include "app/shell/ZQCBadgeDot.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/items/ZQCBarSquareItem.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kBarButtonSide = 34;
constexpr double kButtonGap = 18;
constexpr double kBarPortraitSide = 34;
constexpr double kPortraitBorderAlpha = 0.6;
constexpr double kProfileHideDuration = 0.3;
constexpr double kProfileFadeOnShow = 0.2;
// The number badge reaches past the notifications button by these: it sits
// on the bell's top right corner and leaves the bell itself in view.
constexpr double kNumberRightOverhang = 12;
constexpr double kNumberTopOverhang = 6;
constexpr double kNumberBadgeHeight = 18;
constexpr double kNumberBadgeWidth = 24;

void logBarStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, 2);
}

std::shared_ptr<ui::Button> barButton(const ui::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

// A red dot: a filled circle of the link colour "D".

std::shared_ptr<ui::Button> visitorButton(double width, const char* title) {
    auto button = barButton(ui::Rect(0, 0, width, 44));
    button->setTitle(std::string(title));
    button->titleLabel()->setFont(ZQCResFont::fontForKey("D"));
    button->setTitleColor(ZQCResColor::colorForKey("I", ZQCResColor::ColorType::LinkTip, 1));
    return button;
}

// Whether the game centre's door said there is a game centre.
bool hasGameCenter() {
    return ZQCGameCenterDoorCacheManager::sharedInstance()->hasGameCenter();
}

} // namespace

// Search layout: the search button takes the place that signButton_ has in
// layoutNavigationBarButtonsWithSignBtn().
void ZQCTabBarController::layoutNavigationBarButtons() {
    layoutNavigationBarButtons(true);
}

void ZQCTabBarController::layoutNavigationBarButtonsWithSignBtn() {
    layoutNavigationBarButtons(false);
}

// Chooses between two sets of bar items, each filling both the left and right slot, so calling
// this again after a login or logout swaps the whole set. Visitor mode outranks a stored login: a
// user who is logged in but browsing as a visitor still gets register and login. For visitors
// isSearch has no effect.
void ZQCTabBarController::layoutNavigationBarButtons(bool isSearch) {
    if (ZQCAccountSettings::checkLogin() && !ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        layoutNavigationBarProfileButton();
        layoutNavigationBarRightBarViewIsSearch(isSearch);
    } else {
        layoutNavigationBarLoginButtons();
    }
}

void ZQCTabBarController::layoutNavigationBarLoginButtons() {
    // The buttons are built on first use and kept, so later layouts only put them back into the
    // bar. Building them or adding their targets outside this check would repeat that work on
    // every layout.
    if (!regButton_) {
        regButton_ = visitorButton(40, "注册");
        // The handler captures a bare this, which is usable only while the controller lives, hence
        // the weak reference passed beside it. Capturing a shared pointer instead would make a
        // cycle, because the controller owns the button and the button its handler.
        regButton_->addTarget(
            base::weakFrom(*this), [this](auto&&...) { goToRegFromForce(); }, ui::ControlEvent::TouchUpInside);
    }
    if (!loginButton_) {
        loginButton_ = visitorButton(30, "登录");
        loginButton_->addTarget(
            base::weakFrom(*this), [this](auto&&...) { goToLoginFromForce(); }, ui::ControlEvent::TouchUpInside);
    }
    ZQCCategory::setLeftBarItem(*this, regButton_);
    ZQCCategory::setRightBarItem(*this, loginButton_);
}

void ZQCTabBarController::layoutNavigationBarProfileButton() {
    if (!profileButton_) {
        profileButton_ = barButton(ui::Rect(0, 0, 44, 34));
        // The portrait spans x 5 to 39 in a button 44 wide, which leaves 5 points free on either
        // side.
        profileImageView_ = ZQCImageView::create(ui::Rect(5, 0, kBarPortraitSide, kBarPortraitSide), 5);
        profileImageView_->setBackgroundColor(ui::Color::clear());
        // Half of the side, 17 of 34, turns the square into a circle; masking to bounds is what
        // cuts the photo itself to that shape.
        profileImageView_->layer().setCornerRadius(kBarPortraitSide / 2);
        profileImageView_->layer().setMasksToBounds(true);
        profileImageView_->layer().setBorderWidth(1);
        profileImageView_->layer().setBorderColor(
            ZQCResColor::colorForKey("A", ZQCResColor::ColorType::Content, kPortraitBorderAlpha));
        // The portrait covers most of the button, so it must not take touches itself; the tap has
        // to reach the button underneath.
        profileImageView_->setUserInteractionEnabled(false);
        profileButton_->addSubview(profileImageView_);
        redBadge2ProfileBTN_ = ZQCBadgeDot::create(30, 0);
        // Added after the portrait so that the dot is drawn on top of it.
        profileButton_->addSubview(redBadge2ProfileBTN_);
        profileButton_->addTarget(
            base::weakFrom(*this), [this](auto&&...) { openSideMenuPanel(); }, ui::ControlEvent::TouchUpInside);
        // updateProfileRedBadge() stores its key even while no dot exists, so an earlier call may
        // already have recorded the current counters. Clearing the key makes the next line work
        // out the new dot's state; otherwise it could return early and leave the dot as it was
        // created.
        porfileRedBadgeUniqueStr_.clear();
        updateProfileRedBadge();
    }
    // Outside the creation check on purpose of its effect: every layout asks for the photo again,
    // so a kept button does not go on showing the photo of a previous account.
    ZQCPersonalInfoManager::sharedInstance()->fillMyBigPhoto(profileImageView_);
    ZQCCategory::setLeftBarItem(*this, profileButton_);
}

void ZQCTabBarController::layoutNavigationBarRightBarViewIsSearch(bool isSearch) {
    // Built even when there is no game centre, because its frame gives the second slot below;
    // updateGameCenterRedBadge() hides it in that case.
    if (!gameButton_) {
        gameButton_ = barButton(ui::Rect(0, 0, kBarButtonSide, kBarButtonSide));
        gameButton_->setImage(ZQCSkinImage::imageForKey("icon_nav_game"));
        redBadge2GameBTN_ = ZQCBadgeDot::create(25, 5);
        gameButton_->addSubview(redBadge2GameBTN_);
        gameButton_->addTarget(
            base::weakFrom(*this), [this](auto&&...) { goToGameCenter(); }, ui::ControlEvent::TouchUpInside);
    }
    // 0 + 34 + 18 puts the second slot at x = 52.
    const double secondSlot = gameButton_->frame().maxX() + kButtonGap;
    // A reference to the member, not a copy: the assignment below fills searchButton_ or
    // signButton_ itself. Both can exist after layouts of both kinds, or just one, which is why
    // each is checked for null before its visibility is set.
    auto& third = isSearch ? searchButton_ : signButton_;
    if (!third) {
        third = barButton(ui::Rect(secondSlot, 0, kBarButtonSide, kBarButtonSide));
        third->setImage(ZQCSkinImage::imageForKey(isSearch ? "icon_nav_search" : "icon_nav_edit"));
        if (isSearch)
            third->addTarget(
                base::weakFrom(*this), [this](auto&&...) { goToSearch(); }, ui::ControlEvent::TouchUpInside);
        else
            third->addTarget(
                base::weakFrom(*this), [this](auto&&...) { goToSignIn(); }, ui::ControlEvent::TouchUpInside);
    }
    if (!notifiButton_) {
        notifiButton_ = barButton(ui::Rect(0, 0, kBarButtonSide, kBarButtonSide));
        notifiButton_->setImage(ZQCSkinImage::imageForKey("icon_nav_remind"));
        notifiButton_->addTarget(
            base::weakFrom(*this), [this](auto&&...) { goToNotification(); }, ui::ControlEvent::TouchUpInside);
        const auto badgeImage = ZQCSkinImage::imageForKey("news_remind_orange");
        // x = 34 + 12 - 24 = 22, so the badge runs from 22 to 46 and its right edge passes the
        // button's by 12. It starts 6 above the button and, being 18 high, covers the button's top
        // 12 points.
        redBadge2NotifiBTN_ =
            ui::ImageView::create(ui::Rect(kBarButtonSide + kNumberRightOverhang - kNumberBadgeWidth,
                                           -kNumberTopOverhang, kNumberBadgeWidth, kNumberBadgeHeight));
        // The 9 points at the left and right ends keep their shape and only the part between them
        // stretches. If the skin has no such image, the badge view and its number label still
        // exist.
        if (badgeImage)
            redBadge2NotifiBTN_->setImage(badgeImage->resizableImage(ui::EdgeInsets{0, 9, 0, 9}));
        redBadge2NotifiBTN_->setHidden(true);
        notifiNumLabel_ = ui::Label::create(ui::Rect(0, 0, kNumberBadgeWidth, kNumberBadgeHeight));
        notifiNumLabel_->setFont(ZQCResFont::boldFontForKey("F"));
        notifiNumLabel_->setTextColor(ui::Color::white(1));
        notifiNumLabel_->setTextAlignment(ui::TextAlignment::Center);
        notifiNumLabel_->setBackgroundColor(ui::Color::clear());
        redBadge2NotifiBTN_->addSubview(notifiNumLabel_);
        notifiButton_->addSubview(redBadge2NotifiBTN_);
    }
    // With a game centre the notifications take the second slot and the
    // search goes; without one they sit in the first.
    const bool game = hasGameCenter();
    notifiButton_->setFrame(ui::Rect(game ? secondSlot : 0, 0, kBarButtonSide, kBarButtonSide));
    if (searchButton_)
        searchButton_->setHidden(game || !isSearch);
    if (signButton_)
        signButton_->setHidden(isSearch);
    auto container = ui::View::create(ui::Rect(0, 0, 85, kBarButtonSide));
    container->addSubview(gameButton_);
    container->addSubview(third);
    container->addSubview(notifiButton_);
    updateGameCenterRedBadge();
    updateNotificationRedBadge();
    ZQCCategory::setRightBarItem(*this, container);
}

void ZQCTabBarController::updateGameCenterRedBadge() {
    const bool has = hasGameCenter();
    if (gameButton_)
        gameButton_->setHidden(!has);
    if (notifiButton_ && has)
        notifiButton_->setHidden(true);
    if (redBadge2GameBTN_)
        redBadge2GameBTN_->setHidden(true);
}

// Joins four counters into a key such as "fan:2,bookmark:0,gift:0,newFriend:1" and touches the dot
// only when that key differs from the last one. As a result, a dot hidden by
// hiddenPortailRedBadge() stays hidden through repeated updates until a counter changes.
void ZQCTabBarController::updateProfileRedBadge() {
    const auto& counters = ZQCNewMessageManager::getInstance();
    const std::string key =
        base::format("fan:%ld,bookmark:%ld,gift:%ld,newFriend:%ld", static_cast<long>(counters->fansNum()),
                     static_cast<long>(counters->bookmarkNum()), static_cast<long>(counters->giftNum()),
                     static_cast<long>(counters->myNewFriendNum()));
    if (key == porfileRedBadgeUniqueStr_)
        return;
    porfileRedBadgeUniqueStr_ = key;
    if (!redBadge2ProfileBTN_)
        return;
    redBadge2ProfileBTN_->setHidden(!(counters->checkNewFriendRedPoint() || counters->checkPersonalCellRedPoint() ||
                                      ZQCNewMessageManager::checkBookMarkNumAndShowRedPoint()));
}

// Leaves the stored key alone, so an update with unchanged counters does not bring the dot back.
void ZQCTabBarController::hiddenPortailRedBadge() {
    if (redBadge2ProfileBTN_)
        redBadge2ProfileBTN_->setHidden(true);
}

void ZQCTabBarController::updateNotificationRedBadge() {
    // The badge and its number label are created together, so this one check covers both.
    if (!redBadge2NotifiBTN_)
        return;
    const int64_t unread = ZQCNewMessageManager::getInstance()->checkNotifiUnreadNum();
    // Zero or a negative count hides the badge; the label then keeps its old text, which is
    // replaced before the badge is next shown by this method.
    redBadge2NotifiBTN_->setHidden(unread < 1);
    if (unread >= 1)
        notifiNumLabel_->setText(base::format("%ld", static_cast<long>(unread)));
}

void ZQCTabBarController::validateProfileImageView() {
    if (profileImageView_)
        ZQCPersonalInfoManager::sharedInstance()->fillMyBigPhoto(profileImageView_);
}

void ZQCTabBarController::resetProfileImageView() {
    if (!profileImageView_)
        return;
    // The running load is stopped before the new one is requested, so that a late answer for the
    // earlier photo cannot replace the newer one.
    profileImageView_->cancelCurrentImageLoad();
    validateProfileImageView();
}

void ZQCTabBarController::setProfileImage(const std::string& url) {
    // An empty address keeps the picture that is already shown.
    if (profileImageView_ && !url.empty())
        profileImageView_->setImageWithURL(url);
}

void ZQCTabBarController::hideProfileButton(bool hide) {
    if (!profileButton_)
        return;
    // The animation block holds its own reference to the button, so it needs neither the
    // controller nor the member to outlive the call.
    auto button = profileButton_;
    ui::ViewAnimation::animate(kProfileHideDuration, [button, hide] { button->setAlpha(hide ? 0 : 1); });
}

void ZQCTabBarController::openSideMenuPanel() {
    // When the controller is not inside a side menu container the cast gives null and the tap does
    // nothing.
    if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuContainer>(sideMenuViewController(*this)))
        menu->presentLeftMenuViewController();
}

void ZQCTabBarController::goToGameCenter() {
    logBarStat("zq_gamecenter");
    ZQCScreenOpening::logNotBuilt("the game centre");
}

void ZQCTabBarController::goToSearch() {
    // Without the search page nothing would end the search, so the bar and
    // the tabs stay as they are.
    ZQCScreenOpening::logNotBuilt("the search page");
}

void ZQCTabBarController::goToNotification() {
    logBarStat("titlebar_bell");
    // The badge goes at the tap, without waiting for the count to drop. The next
    // updateNotificationRedBadge() shows it again if unread messages remain.
    if (redBadge2NotifiBTN_)
        redBadge2NotifiBTN_->setHidden(true);
    ZQCScreenOpening::send(ZQCNewNotifyMessageDataConfig::kOpenCommand,
                           ZQCNewNotifyMessageDataConfig::buildWithNavigationController(navigationController(), 0));
}

void ZQCTabBarController::goToSignIn() {
    // The liked-forums screen answers its forum-square item once its content
    // exists; until then there is no item to go by.
    signButtonClicked(nullptr);
}

void ZQCTabBarController::goToSignInFromFavoriteForum() {
    // goToSignIn() passes no item, so signButtonClicked() returns before its own log of this same
    // key and the tap is counted once.
    logBarStat("signall_enter_click");
    goToSignIn();
}

void ZQCTabBarController::jumpSignIn() {
    goToSignIn();
}

// The entry is logged first, so taps by users who are not logged in count too. The login check
// comes before the item check, which means the login prompt appears even without an item.
void ZQCTabBarController::signButtonClicked(const std::shared_ptr<ZQCBarSquareItem>& item) {
    logBarStat("SignTogetherEntry");
    if (!ZQCAccountSettings::checkLogin()) {
        showForceLogin();
        return;
    }
    if (!item)
        return;
    // A missing value counts as "0", not allowed, and leads to the toast; "1" leads to the sign-in
    // page.
    if (base::integerValue(item->signTogetherIsValidate.value_or("0")) != 0) {
        if (selectedIndex() == kLikedForumsTab)
            logBarStat("signall_enter_click");
        ZQCScreenOpening::logNotBuilt("the one-key sign-in page");
        return;
    }
    // Trimming makes a text of blanks count as empty, so no blank toast appears.
    const auto toast = base::trim(item->signTogetherUnvalidateToast.value_or(""));
    if (!toast.empty())
        ZQCProgressHUD::showAttentionWithStatus(toast);
}

void ZQCTabBarController::sideMenuMenuViewControllerDidTransit(ZQCSideMenuContainer& /*sideMenu*/, double progress) {
    // The button fades as the menu opens: progress 0.25 gives alpha 0.75 and 1 gives 0. Negative
    // progress is held at 1, since -0.2 would otherwise give 1.2.
    if (profileButton_)
        profileButton_->setAlpha(progress < 0 ? 1 : 1 - progress);
}

void ZQCTabBarController::fadeProfileButtonOnMenuShow() {
    if (!profileButton_)
        return;
    auto button = profileButton_;
    ui::ViewAnimation::animate(kProfileFadeOnShow, [button] { button->setAlpha(0); });
}

// Undoes fadeProfileButtonOnMenuShow() at once, without animation. The alpha is also set by
// hideProfileButton() and by the transition callback, so whichever ran last decides; without this
// call the kept button would stay invisible after a fade, even through new layouts.
void ZQCTabBarController::restoreProfileButtonOnMenuHide() {
    if (profileButton_)
        profileButton_->setAlpha(1);
}
