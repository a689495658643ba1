// The tab bar's pushes and jumps: the screen of a tapped typed push, the
// pending push link, and the jumps URL routing asks for.

#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/friends/ZQCMessageViewController.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonAttentionMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalGiftListMessageDataConfig.h"
#include "app/reply/ZQCTailListViewController.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCLinkText.h"
#include "app/shell/ZQCRedirector.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/NavigationController.h"

namespace {

// The pending push link is asked to open this long after the tab bar
// appeared.
constexpr double kPendingPushDelay = 1;

// "msgType" of a typed push.
enum PushScreen : int64_t {
    // These values are matched against the number in the push itself, so they must not be
    // renumbered.
    kMentionNotices = 2,
    kFollowsAndFans = 3,
    kReplyNotices = 4,
    kMessageScreen = 5,
    // Reached directly, or from kMessageScreen when the push also carries "subtp".
    kMessageTab = 7,
    kReceivedGifts = 9,
    kOfficialForums = 11,
    kNewFriends = 12,
};

// Gives false for a missing navigation controller as well as for another screen on top, so a
// caller that needs the navigation must test it separately.
bool topIsMessageScreen(const std::shared_ptr<ui::NavigationController>& navigation) {
    return navigation && std::dynamic_pointer_cast<ZQCMessageViewController>(navigation->topViewController());
}

} // namespace

// Each callback captures a bare this, with the weak owner passed beside it. The tail list jump
// needs nothing from its notification, so its callback drops it.
void ZQCTabBarController::observePushes() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, kPushNotification, nullptr,
                             [this](const base::Notification& n) { pushNotification(n); });
    center.addObserverSafely(owner, ZQCGlobalMsgController::kPushMsgNoticeNotification, nullptr,
                             [this](const base::Notification& n) { pushMsgNotice(n); });
    center.addObserverSafely(owner, ZQCRedirector::kJumpMembershipPurchaseFromDesktopNotice, nullptr,
                             [this](const base::Notification& n) { jumpToMebmbershipPurchase(n); });
    center.addObserverSafely(owner, ZQCRedirector::kJumpNewPBNotice, nullptr,
                             [this](const base::Notification& n) { jumpToNewPBVC(n); });
    center.addObserverSafely(owner, ZQCRedirector::kJumpChoicenessNotice, nullptr,
                             [this](const base::Notification& n) { jumpToChoiceness(n); });
    center.addObserverSafely(owner, ZQCRedirector::kJumpTailList, nullptr,
                             [this](const base::Notification&) { jumpToTailList(); });
}

void ZQCTabBarController::viewDidAppear(bool animated) {
    TabBarController::viewDidAppear(animated);
    restoreProfileButtonOnMenuHide();
    // This is scheduled at every appearance, not just the first. The link is read when the delay
    // ends, so one that arrives in between is still found, and one already opened has been cleared
    // by pushMsgNotice(). The callback captures nothing and reaches the controller through the
    // notification centre.
    base::DispatchQueue::main()->after(kPendingPushDelay, [] {
        if (const auto& url = ZQCGlobalMsgController::sharedInstance()->pushUrl())
            base::NotificationCenter::defaultCenter().post(ZQCGlobalMsgController::kPushMsgNoticeNotification,
                                                           std::make_shared<std::string>(*url));
    });
}

// The navigation controller can be missing, for instance when the tab bar is not inside one, so
// handlers that call methods on it test it first.
std::shared_ptr<ui::NavigationController> ZQCTabBarController::shellNavigation() const {
    return navigationController();
}

void ZQCTabBarController::pushNotification(const base::Notification& notification) {
    const auto type = notification.userInfoValue("msgType");
    const auto appStatus = notification.userInfoValue("appStatus");
    // A push that came while the application was active opens nothing.
    if (!type.isNumber() || !appStatus.isNumber() || appStatus.int64Value() != 0)
        return;
    // Counted before the type is looked at, so a tapped push of an unknown type is counted
    // although it opens nothing.
    ZQCNewStatisticLogService::sharedInstance()->logStat("open_push", 2);
    int64_t screen = type.int64Value();
    // A message push with a "subtp" of any value is treated as the tab kind: type 5 becomes 7 and
    // goes to the messages tab instead of pushing a screen.
    if (screen == kMessageScreen && notification.userInfoValue("subtp").hasValue())
        screen = kMessageTab;
    auto navigation = shellNavigation();
    const auto& account = ZQCAccountSettings::sharedSettings();
    switch (screen) {
    case kMentionNotices:
    case kReplyNotices:
        // Both notices share one screen and differ in the last argument: type 2 passes 1 and type
        // 4 passes 0.
        ZQCScreenOpening::send(ZQCNewNotifyMessageDataConfig::kOpenCommand,
                               ZQCNewNotifyMessageDataConfig::buildWithNavigationController(
                                   navigation, screen == kMentionNotices ? 1 : 0));
        break;
    case kFollowsAndFans:
        ZQCScreenOpening::send(ZQCPersonAttentionMessageDataConfig::kOpenCommand,
                               ZQCPersonAttentionMessageDataConfig::buildWithNavigationController(
                                   navigation, account->getUserUID(), std::string("0"), 2));
        break;
    case kMessageScreen:
        // When the tab bar itself is on top, its messages tab is enough and nothing is pushed.
        // Without a navigation controller nothing happens.
        if (navigation && navigation->topViewController().get() == this) {
            selectTab(kMessagesTab);
        } else if (navigation) {
            // The message screen pushed on its own, over whatever is open.
            navigation->pushViewController(ZQCMessageViewController::create(), true);
        }
        break;
    case kMessageTab: {
        // A message screen already on top is left alone, so the user is not thrown out of it.
        if (!navigation || topIsMessageScreen(navigation))
            break;
        // The index is taken before the pop so that it shows the tab the user was on, and the tab
        // is selected afterwards only when it was another one.
        const int before = selectedIndex();
        navigation->popToRootViewController(false);
        if (before != kMessagesTab)
            selectTab(kMessagesTab);
        break;
    }
    case kReceivedGifts:
        ZQCScreenOpening::send(ZQCPersonalGiftListMessageDataConfig::kOpenCommand,
                               ZQCPersonalGiftListMessageDataConfig::buildWithNavigationController(
                                   navigation, account->getUserUID(), account->getUserName(), std::string("我")));
        break;
    case kOfficialForums:
        if (!topIsMessageScreen(navigation))
            ZQCScreenOpening::logNotBuilt("the official-forum list");
        break;
    case kNewFriends:
        ZQCScreenOpening::logNotBuilt("the contacts and new-friends screens");
        break;
    // Unknown types are ignored, so a newer server can send them without effect here.
    default:
        break;
    }
}

void ZQCTabBarController::pushMsgNotice(const base::Notification& /*notification*/) {
    auto controller = ZQCGlobalMsgController::sharedInstance();
    // The link comes from the shared controller and not from the notification. This is a copy, so
    // it stays valid after the stored link is cleared at the end.
    const auto url = controller->pushUrl();
    if (!url)
        return;
    auto navigation = shellNavigation();
    if (base::hasPrefix(*url, "http://")) {
        const auto parts = ZQCLinkText::split(std::string_view(*url).substr(std::string_view("http://").size()), "/");
        const std::string last = parts.empty() ? std::string() : parts.back();
        // The last part decides the screen. An operations link opens as a web page with the whole
        // address, and otherwise the last part alone is handed to the post screen.
        if (ZQCGlobalMsgController::isOperations(last)) {
            ZQCWebViewController::pushWebViewController(navigation, *url);
        } else {
            PBConfig zero;
            zero.pbViewMode = 0;
            ZQCScreenOpening::send(
                ZQCPbMessageDataConfig::kOpenCommand,
                ZQCPbMessageDataConfig::buildWithNavigationController(navigation, last, std::nullopt, &zero));
        }
    } else if (base::hasPrefix(*url, "tab://")) {
        selectTab(kLikedForumsTab);
    } else {
        ZQCRedirector::parsePushLink(base::sharedFrom(*this), *url);
    }
    // Every branch above ends here, so a link is opened once. If it stayed stored, the next
    // appearance of the tab bar would open it again.
    controller->setPushUrl(std::nullopt);
}

void ZQCTabBarController::jumpToMebmbershipPurchase(const base::Notification& /*notification*/) {
    ZQCScreenOpening::logNotBuilt("the membership purchase");
}

void ZQCTabBarController::jumpToNewPBVC(const base::Notification& notification) {
    // The notification must carry text, but only its presence matters here, because the text
    // itself is not used.
    if (!notification.objectAs<std::string>())
        return;
    // Cuts the stack down to its first screen without animation, so that no pushed screen stays
    // over the tab selected next.
    if (auto navigation = shellNavigation(); navigation && navigation->viewControllers().size() > 1)
        navigation->setViewControllers({navigation->viewControllers().front()}, false);
    selectTab(kFeaturedTab);
    ZQCScreenOpening::logNotBuilt("the featured-post detail");
}

void ZQCTabBarController::jumpToChoiceness(const base::Notification& notification) {
    if (!notification.objectAs<std::string>())
        return;
    selectTab(kFeaturedTab);
    // Pops to this controller and not to the root, so screens below the tab bar, if there are any,
    // stay in place.
    if (auto navigation = shellNavigation())
        navigation->popToViewController(base::sharedFrom(*this), false);
    // The featured columns choose their column once their content exists.
}

void ZQCTabBarController::jumpToTailList() {
    ZQCTailListViewController::pushTailListViewController(nullptr, true, shellNavigation());
}
