/*
 * Holds a share until it can be shown, and tidies up after it. A page either goes straight to
 * present(), or waits in manualVC_ until manualNav_ is known and startPush() brings the two
 * together. Notifications drive the rest: an account update or the end of the launch image starts
 * the waiting page, while a successful share or a move to the background closes the one on
 * display. currentNav_ is the link between showing and closing, and is empty when no share page is
 * up.
 */
#include "app/shell/ZQCShareModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/shareforum/ZQCShareToForumEditViewController.h"
#include "app/shareforum/ZQCShareToFourmViewController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/ApplicationNotifications.h"

// The shared integer is only an identity under which all four observers are registered; its value
// is never read.
ZQCShareModel::ZQCShareModel() : observerOwner_(std::make_shared<int>(0)) {
    auto& center = base::NotificationCenter::defaultCenter();
    // The instance lives for the process.
    center.addObserver(observerOwner_, ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
                       [this](const auto&) { startPush(); });
    center.addObserver(observerOwner_, ZQClientAppDelegate::kLaunchImageDismissNotification, nullptr,
                       [this](const base::Notification& note) {
                           // The launch notification may bring the navigation controller that
                           // setSchemeDirect() had no way to know. Without one, a controller kept
                           // earlier by pushShareVCManual() stays in place.
                           if (auto navigation = note.objectAs<ui::NavigationController>())
                               manualNav_ = std::move(navigation);
                           startPush();
                       });
    center.addObserver(observerOwner_, ZQCShareToForumEditViewController::kShareSuccessNotification, nullptr,
                       [this](const base::Notification& note) { handleShareSuccess(note.objectAs<std::string>()); });
    center.addObserver(observerOwner_, ui::kApplicationDidEnterBackgroundNotification, nullptr,
                       [this](const auto&) { dismissCurrentNav(); });
}

std::shared_ptr<ui::ViewController> ZQCShareModel::creatShareVC(int direction,
                                                                const std::shared_ptr<base::Dictionary>& param) {
    if (direction != kShareToForum)
        return nullptr;
    // No parameters, no "fname" or an empty one all lead to the chooser, where the forum is still
    // to be picked.
    const std::string* forum = param ? param->lookup("fname").string() : nullptr;
    if (forum && !forum->empty()) {
        auto edit = ZQCShareToForumEditViewController::create();
        edit->param = param;
        return edit;
    }
    auto chooser = ZQCShareToFourmViewController::create();
    chooser->param = param;
    return chooser;
}

void ZQCShareModel::present(const std::shared_ptr<ui::NavigationController>& over,
                            const std::shared_ptr<ui::ViewController>& page) {
    auto navigation = ZQCNavigationController::create(page);
    over->presentViewController(navigation, false);
    currentNav_ = navigation;
}

void ZQCShareModel::pushShareVC(const std::shared_ptr<ui::NavigationController>& navigation, int direction,
                                const std::shared_ptr<base::Dictionary>& param) {
    auto page = creatShareVC(direction, param);
    if (page && navigation)
        present(navigation, page);
}

// A later call replaces the waiting pair. A direction that gives no page empties manualVC_, so
// canPushShare() turns false.
void ZQCShareModel::pushShareVCManual(const std::shared_ptr<ui::NavigationController>& navigation, int direction,
                                      const std::shared_ptr<base::Dictionary>& param) {
    manualNav_ = navigation;
    manualVC_ = creatShareVC(direction, param);
}

// Leaves manualNav_ as it is: the page waits for a controller that is already kept or that comes
// with the launch notification.
void ZQCShareModel::setSchemeDirect(int direction, const std::shared_ptr<base::Dictionary>& param) {
    manualVC_ = creatShareVC(direction, param);
}

void ZQCShareModel::startPush() {
    // The pair is read when the delay ends, not when it starts: a page set half a second after the
    // call is still shown. If two calls overlap, the first to fire shows the page and the second
    // finds nothing.
    base::RunLoop::main().performAfter(kPushDelay, [this] {
        if (manualNav_ && manualVC_)
            present(manualNav_, manualVC_);
        // Cleared even when one half was missing, so a stale page can't come up at some later
        // account update.
        manualNav_.reset();
        manualVC_.reset();
    });
}

void ZQCShareModel::dismissCurrentNav() {
    if (!currentNav_)
        return;
    currentNav_->dismissViewController(false);
    // Forgetting the controller makes a second call harmless, as when the background follows a
    // finished share.
    currentNav_.reset();
}

void ZQCShareModel::handleShareSuccess(const std::shared_ptr<std::string>& forum) {
    // The share page lies over the main navigation controller, so it goes first; then the stack is
    // popped to its root and the first tab chosen, and the forum opens on top of that.
    dismissCurrentNav();
    auto delegate = ZQClientAppDelegate::getAppDelegate();
    if (!delegate)
        return;
    const auto& navigation = delegate->getNavigationController();
    if (navigation)
        navigation->popToRootViewController(false);
    if (const auto& tabBar = delegate->getTabBarController()) {
        tabBar->setSelectedIndex(0);
        tabBar->tabBarSelectedAtIndex(0);
    }
    // Without a forum name the user is left on the first tab.
    if (!forum || !navigation)
        return;
    auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, *forum, std::nullopt, false);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCShareModel::resetForTesting() {
    dismissCurrentNav();
    manualNav_.reset();
    manualVC_.reset();
}
