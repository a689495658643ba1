/*
 * Builds the group list screen, wires it to its model and decides when the cached list is enough
 * and when the server is asked. Every entry point ends in create, which attaches the model and the
 * notification observers before the screen is pushed; the views follow in viewDidLoad. Each
 * appearance and each online notification runs displayCacheAndRefreshData, which draws the cache
 * and may start the refresh header. The header calls back for the request, and the model answers
 * through dataReturnSucess or dataReturnFailtureWithError. A stored mark, "1" or "0", carries the
 * need for a reload from one appearance of the own list to the next.
 */
#include "app/groups/ZQCUserGroupListViewController.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/messageconfig/ZQCUserGroupListMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPStorageQueues.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr const char* kUserListLoginSucceedNotification = "kLoginSucceedNotification";
constexpr const char* kUserListGroupsChangedNotification = "kZQCIMGroupListChangedNotification";
// The one error code that leads to the login request instead of an error text.
constexpr int64_t kUserListLoginError = 110000;
constexpr double kUserListTipBarHeight = 45;
constexpr double kUserListHintWidth = 189;
constexpr double kUserListHintHeight = 180;

} // namespace

void ZQCUserGroupListViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCUserGroupListMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // A message whose data config has another type is ignored. The config holds the
            // navigation controller weakly, so lock gives null once that controller is gone, and
            // the push then returns at its first check.
            if (auto config = message->dataConfig.objectAs<ZQCUserGroupListMessageDataConfig>())
                pushUserGroupListViewController(config->navigationController.lock(), config->userID, config->userSex,
                                                config->showCommonTab, config->isContactAccess);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

void ZQCUserGroupListViewController::pushUserGroupListViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& userID,
    const std::optional<std::string>& userSex, bool showCommonTab) {
    pushUserGroupListViewController(navigation, userID, userSex, showCommonTab, false);
}

void ZQCUserGroupListViewController::pushUserGroupListViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& userID,
    const std::optional<std::string>& userSex, bool showCommonTab, bool isContactAccess) {
    if (!navigation)
        return;
    // The id arrives from links and other screens and goes out as the
    // service's 64-bit friend id: only a decimal that fits names a user.
    if (!userID || !ZQCGroupSafeValues::fitsInt64(*userID)) {
        MXP_INFO("a group list for a user id that is not a decimal of 64 bits opens nothing");
        return;
    }
    navigation->pushViewController(create(userID, userSex, showCommonTab, isContactAccess), true);
}

// The steps after construction can't move into the constructor: the model's delegate and the
// observers need weak pointers to the screen, and these exist only once a shared pointer owns it.
// The model must be in place before the observers, because their handlers write the stale mark
// through it.
std::shared_ptr<ZQCUserGroupListViewController>
ZQCUserGroupListViewController::create(const std::optional<std::string>& userID,
                                       const std::optional<std::string>& userSex, bool showCommonTab,
                                       bool isContactAccess) {
    std::shared_ptr<ZQCUserGroupListViewController> screen(new ZQCUserGroupListViewController());
    screen->userID_ = userID;
    screen->userSex_ = userSex;
    screen->showCommonTab_ = showCommonTab;
    screen->isContactAccess_ = isContactAccess;
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Both ids must be present and equal as text. With nobody signed in, getUserUID gives nothing
    // and the list counts as another user's. The flag is set once here, so a later change of
    // account doesn't turn an open screen into an own list.
    screen->isOwner_ = userID && me && *userID == *me;
    screen->userGroupListModel_ = ZQCUserGroupListModel::create(userID);
    screen->userGroupListModel_->setDelegate(std::weak_ptr<ZQCUserGroupListModelDelegate>(screen));
    screen->observeNotifications();
    return screen;
}

// A screen can be destroyed before viewDidLoad has run, so each view is tested first. The table,
// header, tabs and tip may outlive the screen if something else holds them; clearing their
// delegates stops them from calling back into it.
ZQCUserGroupListViewController::~ZQCUserGroupListViewController() {
    if (groupListTable_) {
        groupListTable_->setDataSource({});
        groupListTable_->setDelegate({});
    }
    if (refreshHeaderView_)
        refreshHeaderView_->setDelegate({});
    if (segmentController_)
        segmentController_->setDelegate({});
    if (internetTip_) {
        internetTip_->setDelegate({});
        internetTip_->dismiss(false);
    }
}

// Goes through the ViewController base to name one base for the shared pointer lookup. It works
// only while a shared pointer owns the screen, so not in the constructor or the destructor.
std::shared_ptr<ZQCUserGroupListViewController> ZQCUserGroupListViewController::self() {
    return std::static_pointer_cast<ZQCUserGroupListViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

// The handlers capture the screen weakly, so an observer doesn't keep a popped screen alive. They
// can run before viewDidLoad, which is why each path that touches the table checks for it.
void ZQCUserGroupListViewController::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ZQCUserGroupListViewController> weak = self();
    center.addObserverSafely(weak, kUserListLoginSucceedNotification, nullptr, [weak](const base::Notification&) {
        auto screen = weak.lock();
        if (!screen || !screen->groupListTable_)
            return;
        // A login marks the list stale instead of loading it at once; the mark is read by the next
        // displayCacheAndRefreshData. Without a login the list is locked at its top.
        if (ZQCAccountSettings::checkLogin()) {
            screen->groupListTable_->setScrollEnabled(true);
            screen->setStaleMark("1");
        } else {
            screen->groupListTable_->setScrollEnabled(false);
            screen->groupListTable_->setContentOffset({0, 0});
        }
    });
    center.addObserverSafely(weak, kUserListGroupsChangedNotification, nullptr, [weak](const base::Notification&) {
        if (auto screen = weak.lock())
            screen->setStaleMark("1");
    });
    // A refresh tried while the message connection is down ends without a request and leaves
    // isFirstLoadData_ set. Coming online runs the same routine again, so the first load then gets
    // its second chance without a new appearance.
    center.addObserverSafely(weak, ZQCIMMessageManager::kOnlineNotificationName, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto screen = weak.lock())
                                     screen->displayCacheAndRefreshData();
                             });
}

std::string ZQCUserGroupListViewController::pronoun() const {
    if (userSex_ == "1")
        return "他";
    if (userSex_ == "2")
        return "她";
    return "Ta";
}

// The key carries the signed-in account, not the user whose list is shown: account 42 gives
// "usergrouplistisneedupdate_42". After a change of account another mark is read.
std::string ZQCUserGroupListViewController::staleMarkKey() const {
    return std::string(kStaleMarkKey) + "_" + ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

// The empty block makes the caller wait for the work queued before it, so this can block the
// calling thread. A cached value that isn't a string counts as no mark.
std::optional<std::string> ZQCUserGroupListViewController::staleMark() {
    // The cache writes in the background: a mark set a moment ago is read
    // back only after that write.
    MXPStorageQueues::asyncQueue()->sync([] {});
    const base::Value mark = userGroupListModel_->getItemsFromCache(staleMarkKey());
    return mark.isString() ? std::optional<std::string>(mark.stringOr()) : std::nullopt;
}

void ZQCUserGroupListViewController::setStaleMark(const std::string& mark) {
    userGroupListModel_->setCacheItems(base::Value(mark), staleMarkKey());
}

void ZQCUserGroupListViewController::viewDidLoad() {
    ZQCPersonalPermissionViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    if (isOwner_)
        setTitle("群组");
    else
        setTitle(pronoun() + "的群组");
    // The lock button appears only on the own list, and not when the screen was opened with
    // isContactAccess set.
    if (isOwner_ && !isContactAccess_)
        ZQCCategory::setRightBarItem(*this, permissionButton());

    groupListTable_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    groupListTable_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    ZQCCategory::layoutTableView7Style(*groupListTable_);
    // The list's background view, which stands in front of the plain
    // style's colour.
    groupListTable_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    auto me = self();
    groupListTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    groupListTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(groupListTable_);
    refreshHeaderView_ = ZQRefreshTableHeaderView::create(groupListTable_);
    refreshHeaderView_->setDelegate(std::static_pointer_cast<ZQRefreshTableHeaderDelegate>(me));
    // The hint views become subviews of the table, so the table has to exist by now. The tabs come
    // after the hint because a tab change sets its text. The own list gets neither, and showHint
    // and setTabTitles return early for it.
    if (!isOwner_) {
        buildHint();
        createSegmentController();
    }
}

// The work waits 0.2 seconds after each appearance, including a return from a pushed screen. If
// the screen is released in the meantime, the weak pointer is empty and nothing happens.
void ZQCUserGroupListViewController::viewDidAppear(bool animated) {
    ZQCPersonalPermissionViewController::viewDidAppear(animated);
    std::weak_ptr<ZQCUserGroupListViewController> weak = self();
    base::RunLoop::main().performAfter(kDisplayDelay, [weak] {
        if (auto screen = weak.lock())
            screen->displayCacheAndRefreshData();
    });
}

void ZQCUserGroupListViewController::showForceLogin() {
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kShowLoginNotification, navigationController());
}

// The online notification can arrive before the view is loaded, hence the table check. Login is
// tested before the cache is read, so a signed-out user gets the login request and no cached rows.
void ZQCUserGroupListViewController::displayCacheAndRefreshData() {
    if (!groupListTable_)
        return;
    if (!ZQCAccountSettings::checkLogin() || !ZQCAccountSettings::sharedSettings()->isCurrentAccountVaild()) {
        showForceLogin();
        return;
    }
    // Titles drawn from the cache show zero counts too; after a server load the zeros are dropped.
    if (userGroupListModel_->getUserGroupListFromCache()) {
        groupListTable_->reloadData();
        setTabTitles(true);
    }
    // The first-load flag is cleared only by a successful load, so a failed one is tried again at
    // the next appearance. The mark is tested last, so the wait inside staleMark happens only for
    // the own list after its first load.
    if (isFirstLoadData_ || (isOwner_ && staleMark() == "1"))
        refreshHeaderView_->zqRefreshScrollViewTriggerRefresh();
}

// The network test runs first and shows the tip bar when it fails. With a network but no message
// connection there is no tip; in both cases the header is closed after 0.3 seconds, since no model
// callback will come to do it.
void ZQCUserGroupListViewController::zqRefreshTableHeaderDidTriggerRefresh(ZQRefreshTableHeaderView&) {
    if (checkInternetAccess() && ZQCIMMessageManager::sharedInstance()->isOnline())
        userGroupListModel_->getUserGroupListData();
    else
        endLoadingLater(kOfflineEndDelay);
}

bool ZQCUserGroupListViewController::checkInternetAccess() {
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return true;
    if (!internetTip_) {
        internetTip_ = ZQCCannotAccessInternetTip::create();
        internetTip_->setDelegate(std::static_pointer_cast<ZQCCannotAccessInternetTipDelegate>(self()));
    }
    // The tip is created once and reused, so its frame is set again at each showing to follow the
    // current width of the view.
    internetTip_->setOffsetY(0);
    internetTip_->setFrame({0, 0, view()->bounds().width(), kUserListTipBarHeight});
    internetTip_->showInView(view());
    return false;
}

void ZQCUserGroupListViewController::endLoadingLater(double delay) {
    std::weak_ptr<ZQCUserGroupListViewController> weak = self();
    base::RunLoop::main().performAfter(delay, [weak] {
        if (auto screen = weak.lock(); screen && screen->refreshHeaderView_)
            screen->refreshHeaderView_->zqRefreshScrollViewDataSourceDidFinishedLoading();
    });
}

// The flag and the mark are reset before anything is drawn. The hint is decided by the tab being
// shown, and a missing list counts as empty. No text is passed, so the label keeps the wording set
// by buildHint or by the last tab change.
void ZQCUserGroupListViewController::dataReturnSucess() {
    if (internetTip_)
        internetTip_->dismiss(true);
    isFirstLoadData_ = false;
    setStaleMark("0");
    if (!isOwner_) {
        const auto groups = shownGroups();
        showHint(!groups || groups->empty());
    }
    groupListTable_->reloadData();
    setTabTitles(false);
    endLoadingLater(kDisplayDelay);
}

// A failure leaves the first-load flag and the stale mark as they were, so the next appearance
// asks the server again. An error without a "usermsg" text shows no message and only closes the
// header.
void ZQCUserGroupListViewController::dataReturnFailtureWithError(const std::optional<base::Error>& error) {
    if (error && error->code() == kUserListLoginError) {
        showForceLogin();
        return;
    }
    const std::string text = error && error->userInfo() ? error->userInfoValue("usermsg").stringOr("") : "";
    if (!text.empty())
        ZQCProgressHUD::showErrorWithStatus(text);
    endLoadingLater(kDisplayDelay);
}

// With a window 375 wide the image starts at x = (375 - 189) / 2 = 93. With top at 34 it ends at
// 34 + 180 = 214, and the label starts at 224. Both views scroll with the table and stay hidden
// until showHint reveals them.
void ZQCUserGroupListViewController::buildHint() {
    const double width = static_cast<double>(getZQCWindowWidth());
    const double top = Hardware::isIphone6PlusNormal() ? 50 : 34;
    hintImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("pic_emotion02"));
    hintImageView_->setFrame({(width - kUserListHintWidth) / 2, top, kUserListHintWidth, kUserListHintHeight});
    hintLabel_ = ui::Label::create({0, hintImageView_->frame().maxY() + 10, width, 16});
    hintLabel_->setFont(ui::Font::systemFont(16));
    hintLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    hintLabel_->setTextAlignment(ui::TextAlignment::Center);
    hintLabel_->setBackgroundColor(ui::Color::clear());
    hintLabel_->setText(pronoun() + "还没有加入的群组");
    hintImageView_->setHidden(true);
    hintLabel_->setHidden(true);
    groupListTable_->addSubview(hintImageView_);
    groupListTable_->addSubview(hintLabel_);
}

// Without a text the label keeps its former one. For the own list the views were never built, so
// the call does nothing.
void ZQCUserGroupListViewController::showHint(bool show, const std::optional<std::string>& text) {
    if (!hintImageView_ || !hintLabel_)
        return;
    if (text)
        hintLabel_->setText(*text);
    hintImageView_->setHidden(!show);
    hintLabel_->setHidden(!show);
}
