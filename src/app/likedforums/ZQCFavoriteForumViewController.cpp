#include "app/likedforums/ZQCFavoriteForumViewController.h"

#include "app/likedforums/ZQCDesktopJumps.h"

#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"

#include <optional>
#include <string>

namespace {

std::optional<std::string> jumpText(const base::Notification& notification) {
    if (auto text = notification.objectAs<std::string>())
        return *text;
    return std::nullopt;
}

std::optional<std::string> textAt(const base::Dictionary& dictionary, const char* key) {
    const base::Value value = dictionary.get(key);
    if (auto text = value.string())
        return *text;
    return std::nullopt;
}

} // namespace

std::shared_ptr<ZQCFavoriteForumViewController> ZQCFavoriteForumViewController::create() {
    auto screen = std::shared_ptr<ZQCFavoriteForumViewController>(new ZQCFavoriteForumViewController());
    screen->observeJumps();
    return screen;
}

void ZQCFavoriteForumViewController::observeJumps() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, ZQCDesktopJumps::kJumpBarFromDesktopNotice, nullptr,
                             [this](const base::Notification& n) { forumJumpFromDesktopNotice(n); });
    center.addObserverSafely(owner, ZQCDesktopJumps::kJumpPbFromDesktopNotice, nullptr,
                             [this](const base::Notification& n) { pbJumpFromDesktopNotice(n); });
    center.addObserverSafely(owner, ZQCDesktopJumps::kJumpGroupDetailFromDesktopNotice, nullptr,
                             [this](const base::Notification& n) { groupDetailJumpFromDesktopNotice(n); });
    center.addObserverSafely(owner, ZQCDesktopJumps::kJumpPersonalCenterNotice, nullptr,
                             [this](const base::Notification& n) { jumpPersonalCenterDesktopNotice(n); });
}

void ZQCFavoriteForumViewController::forumJumpFromDesktopNotice(const base::Notification& notification) {
    auto forum = jumpText(notification);
    if (!forum)
        return;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCFrsMessageDataConfig::kOpenCommand, base::Value(ZQCFrsMessageDataConfig::buildWithNavigationController(
                                                   navigationController(), *forum, std::nullopt, true))));
}

void ZQCFavoriteForumViewController::pbJumpFromDesktopNotice(const base::Notification& notification) {
    auto thread = jumpText(notification);
    if (!thread)
        return;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPbMessageDataConfig::kOpenCommand, base::Value(ZQCPbMessageDataConfig::buildWithNavigationController(
                                                  navigationController(), *thread, std::nullopt))));
}

void ZQCFavoriteForumViewController::groupDetailJumpFromDesktopNotice(const base::Notification& notification) {
    auto group = notification.objectAs<base::Dictionary>();
    if (!group)
        return;
    auto id = textAt(*group, "groupId");
    auto name = textAt(*group, "groupName");
    base::DispatchQueue::main()->after(kGroupJumpDelay, [weak = base::weakFrom(*this), id, name] {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCGroupDetailMessageDataConfig::kOpenCommand,
            base::Value(ZQCGroupDetailMessageDataConfig::buildWithNavigationController(screen->navigationController(),
                                                                                       3, id, name, 0))));
    });
}

void ZQCFavoriteForumViewController::jumpPersonalCenterDesktopNotice(const base::Notification& notification) {
    auto user = notification.objectAs<std::string>();
    if (!user || user->empty())
        return;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPersonalMessageDataConfig::kOpenCommand,
        base::Value(ZQCPersonalMessageDataConfig::buildWithNavigationController(
            navigationController(), *user, 0, std::nullopt, nullptr, nullptr, true))));
}

void ZQCFavoriteForumViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // The screen's content is still to come.
    showContentBackground();
}

void ZQCFavoriteForumViewController::tabBarButtonClick(ui::TabBarController& tabBar) {
    ZQCNewStatisticLogService::sharedInstance()->logStat("rankTapClick", 2);
    // Nothing of this screen hides the shared bar yet.
    if (auto navigation = tabBar.navigationController())
        navigation->setNavigationBarHidden(false);
}
