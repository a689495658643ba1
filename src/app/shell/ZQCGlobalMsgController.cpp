/*
 * Two paths meet here: push payloads and taps on status-bar messages. A payload is either handed
 * to the push manager or reduced to link, id and statistics tag, then logged, checked against the
 * accepted link forms and kept as the pending link. That link is posted to observers only when
 * `active` and `firstLaunch` are both false; otherwise it waits in `pushUrl_`. A tap looks at the
 * unread counters, the presented screen and the top of the navigation stack to choose between
 * reusing an open screen and pushing a new one.
 */
#include "app/shell/ZQCGlobalMsgController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/friends/ZQCMessageViewController.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/shell/ZQCLinkText.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCMessageRouteScreens.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"

namespace {

// A value of the payload as text: numbers as their whole-number text.
std::string pushValueText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    // An id may come as text or as a number: 42 and "42" both give "42".
    if (value.isNumber())
        return std::to_string(value.int64Value());
    // Anything else becomes empty text; for an id this means that no arrival is reported later.
    return {};
}

void logStatusBarStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, 2);
}

// The reply and mention notices, on list 0 (replies) or 1 (mentions).
void openNotices(const std::shared_ptr<ui::NavigationController>& navigation, int64_t list) {
    ZQCScreenOpening::send(ZQCNewNotifyMessageDataConfig::kOpenCommand,
                           ZQCNewNotifyMessageDataConfig::buildWithNavigationController(navigation, list));
}

} // namespace

void ZQCGlobalMsgController::parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool active,
                                           bool firstLaunch) {
    auto ext = payload ? payload->lookup("ext").dictionary() : nullptr;
    if (!ext)
        return;
    // The mere presence of "tp" decides, whatever its value; the pending link and id stay as they
    // were.
    if (ext->contains("tp")) {
        ZQCApnsPushManager::sharedZQCApnsPushManager()->parserApnsPushDic(ext, active);
        return;
    }
    const auto url = MXPExtension::stringAtPath(ext, "url");
    parserPushMsgWithURL(url, pushValueText(ext->get("id")), pushValueText(ext->get("stat")), payload, active,
                         firstLaunch);
}

void ZQCGlobalMsgController::parserPushMsgWithURL(const std::optional<std::string>& url, const std::string& msgId,
                                                  const std::string& stat,
                                                  const std::shared_ptr<base::Dictionary>& userInfo, bool active,
                                                  bool firstLaunch) {
    // Both logs come before the link check, so a push whose link is refused is counted too.
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("cl_push_noti:" + stat, 100, {{"msgID", msgId}});
    ZQCMonitorManager::sharedInstance()->sendApnsLog(msgId, 2, stat, url);
    // A refused link also drops an older pending one, and returns before the arrival report below.
    if (url && !isAcceptedLink(*url)) {
        pushUrl_.reset();
        return;
    }
    // The server hears that a push the user opened arrived.
    if (!msgId.empty() && !active)
        ZQCStatiLogSenger::sharedInstance()->sendCMCheck(msgId);
    // Link and id are replaced together, so the id kept belongs to the link kept; a push without a
    // link clears both.
    if (url) {
        pushUrl_ = url;
        msgID_ = msgId;
    } else {
        pushUrl_.reset();
        msgID_.reset();
    }
    // In the first two cases the link, if there is one, stays pending without a notification, to
    // be read through `pushUrl()`.
    if (active || firstLaunch || !pushUrl_)
        return;
    if (!ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin()) {
        postPendingLink(userInfo);
        return;
    }
    // A member sees the member picture first; the link is the one pending then.
    base::DispatchQueue::main()->after(2, [userInfo] { sharedInstance()->postPendingLink(userInfo); });
}

// Checks the link again because the delayed call may run after it was cleared, and then posts
// nothing. Observers get a copy of the text, and the link stays pending after the post.
void ZQCGlobalMsgController::postPendingLink(const std::shared_ptr<base::Dictionary>& userInfo) {
    if (pushUrl_)
        base::NotificationCenter::defaultCenter().post(kPushMsgNoticeNotification,
                                                       std::make_shared<std::string>(*pushUrl_), userInfo);
}

bool ZQCGlobalMsgController::isAcceptedLink(const std::string& url) {
    if (base::hasPrefix(url, "http://"))
        return handleHTTPSchemeApnsNotification(url);
    for (const char* prefix : {"tab://", "frs", "gamecenter", "game:detail", "web"}) {
        if (base::hasPrefix(url, prefix))
            return true;
    }
    return false;
}

bool ZQCGlobalMsgController::handleHTTPSchemeApnsNotification(const std::string& link) {
    const auto parts = ZQCLinkText::split(std::string_view(link).substr(std::string_view("http://").size()), "/");
    // `split` gives at least one piece even for empty text, so `back()` has something to return.
    const std::optional<std::string> last = parts.back();
    const std::optional<std::string> previous =
        parts.size() >= 2 ? std::optional(parts[parts.size() - 2]) : std::nullopt;
    return isOperations(last) || isPBURLWithTag(previous);
}

// The piece is lowercased first, so "opFeature12" matches; a query behind it does no harm, as only
// the beginning counts.
bool ZQCGlobalMsgController::isOperations(const std::optional<std::string>& lastPart) {
    return lastPart && base::hasPrefix(base::lowercase(*lastPart), "opfeature");
}

bool ZQCGlobalMsgController::isPBURLWithTag(const std::optional<std::string>& previousPart) {
    // An empty optional never equals "p", so a link with a single piece fails here without a check
    // of its own.
    return previousPart == "p";
}

void ZQCGlobalMsgController::redirectMsgWithType(int kind) {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    auto sideMenu = ZQCSideMenuManager::applicationSideMenu();
    if (!sideMenu)
        return;
    if (sideMenu->isLeftMenuShowing())
        sideMenu->hideMenuViewController();
    // Over a presented screen the message opens only inside its navigation.
    auto presented = sideMenu->presentedViewController();
    // Null when the presented screen is not a navigation controller; the cases below then open
    // nothing.
    auto presentedNavigation = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    auto navigation = sideMenu->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    auto tabBar = sideMenu->tabBarController();
    const auto& counters = ZQCNewMessageManager::getInstance();
    switch (kind) {
    case kChats:
        // The count is checked before the statistic, so a tap with no new chats leaves no trace.
        if (counters->chatNumWithoutNews() < 1)
            return;
        logStatusBarStat("Status_click_into_cahtList");
        if (presented) {
            if (presentedNavigation)
                jumpToChatContactViewController(presentedNavigation);
            return;
        }
        routeChatMessage(navigation, top, tabBar);
        return;
    case kReplies:
    case kMentions: {
        const bool replies = kind == kReplies;
        const bool unread = replies ? counters->replymeNum() > 0 : counters->atmeNum() > 0;
        const bool reminderOn = replies ? counters->isReplyMeReminderOpen() : counters->isAtMeReminderOpen();
        // Stops only when nothing is unread while the reminder is on. With the reminder off, the
        // notices open even at 0 unread.
        if (!unread && reminderOn)
            return;
        const int64_t list = replies ? 0 : 1;
        if (presented) {
            if (presentedNavigation)
                openNotices(presentedNavigation, list);
        } else if (auto notices = dynamic_cast<ZQCNewNotifyScreen*>(top.get())) {
            // Notices already on top switch their list in place, which avoids a second copy on the
            // stack.
            notices->changeType(list, true);
        } else {
            jumpToNotifiViewController(navigation);
        }
        return;
    }
    case kSignIn:
        // The kind does not tell how the sign-in ended, so the strip's last text does: exactly
        // this failure text logs a failure, any other text a success.
        logStatusBarStat(ZQCStatusBarOverlay::sharedInstance().lastPostedMessage() == "一键签到失败"
                             ? "SignTogetherBKSignFail"
                             : "SignTogetherBKSignSuccess");
        if (!presented || presentedNavigation)
            ZQCScreenOpening::logNotBuilt("the one-key sign-in page");
        return;
    default:
        return;
    }
}

// Tries the cheapest way first: going back, then refreshing what is on top, then switching the
// tab. A new message screen is pushed only when none of these applies.
void ZQCGlobalMsgController::routeChatMessage(const std::shared_ptr<ui::NavigationController>& navigation,
                                              const std::shared_ptr<ui::ViewController>& top,
                                              const std::shared_ptr<ZQCTabBarController>& tabBar) {
    // The conditional makes a temporary vector whose life the reference extends, so `stack` is a
    // snapshot that stays valid here, and is empty without a navigation.
    const auto& stack = navigation ? navigation->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{};
    // Back from a chat to the list it was opened from.
    if (dynamic_cast<ZQCIMUserChatScreen*>(top.get()) && stack.size() >= 2 &&
        dynamic_cast<ZQCChatMessageListScreen*>(stack[stack.size() - 2].get())) {
        navigation->popViewController(true);
        return;
    }
    if (auto list = dynamic_cast<ZQCChatMessageListScreen*>(top.get())) {
        list->refreshData();
        return;
    }
    // The test of `top` matters: two null pointers would compare equal, and the tab bar is used
    // next.
    if (top && top == tabBar) {
        // The tab must be selected first, since the next line asks for the selected screen. If
        // that is no message screen, control falls through to the push at the end.
        tabBar->selectTab(ZQCTabBarController::kMessagesTab);
        if (auto messages = std::dynamic_pointer_cast<ZQCMessageViewController>(tabBar->selectedViewController())) {
            messages->changeType(0, true);
            return;
        }
    } else if (auto messages = std::dynamic_pointer_cast<ZQCMessageViewController>(top)) {
        messages->changeType(0, true);
        return;
    }
    jumpToChatContactViewController(navigation);
}

void ZQCGlobalMsgController::jumpToNotifiViewController(const std::shared_ptr<ui::NavigationController>& navigation) {
    if (!navigation)
        return;
    // Unread replies win over unread mentions. With 0 unread replies list 1 opens, whether or not
    // there are mentions.
    openNotices(navigation, ZQCNewMessageManager::getInstance()->replymeNum() > 0 ? 0 : 1);
}

void ZQCGlobalMsgController::jumpToChatContactViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    // The badge is cleared even when `navigation` is null and no screen follows.
    if (auto sideMenu = ZQCSideMenuManager::applicationSideMenu())
        sideMenu->tabBarController()->setBadgeNum(ZQCTabBarController::kMessagesTab, std::nullopt);
    if (navigation)
        navigation->pushViewController(ZQCMessageViewController::create(), true);
}

void ZQCGlobalMsgController::resetForTesting() {
    pushUrl_.reset();
    msgID_.reset();
}
