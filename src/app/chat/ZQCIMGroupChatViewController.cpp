// The group chat's life cycle, its navigation bar, the group page and the
// group's events.
#include "app/chat/ZQCIMGroupChatViewController.h"

#include "app/chat/ZQCIMChatNavigationItems.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/core/MXPExtensionNotification.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"

// Runs a group's chat screen on top of the common chat screen: it builds the right side of the
// navigation bar, opens the group's page and reacts to notifications about the group. Renames,
// leaving and joining are heard from creation until the back button or destruction, under one
// shared observer token. The group's deletion has a token of its own and is heard only between
// appearing and disappearing. Handlers hold the screen weakly, and those for leaving, joining and
// deletion first check that the notification is about this chat's group.
std::shared_ptr<ZQCIMGroupChatViewController>
ZQCIMGroupChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId) {
    std::shared_ptr<ZQCIMGroupChatViewController> screen(new ZQCIMGroupChatViewController());
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, ZQCIMChatInfo::kChatGroup));
    // Registered once a shared pointer owns the screen, because the handlers take their weak
    // reference from that ownership.
    screen->observeGroupChanges();
    return screen;
}

// Covers the ways out that skip popButtonClick or viewWillDisappear, so both tokens are removed
// here again. Pending messages are cancelled by the screen's address, which has to happen while
// that address still belongs to it.
ZQCIMGroupChatViewController::~ZQCIMGroupChatViewController() {
    auto& center = base::NotificationCenter::defaultCenter();
    MXPExtension::safeRemoveObserver(center, groupObservers_);
    MXPExtension::safeRemoveObserver(center, dismissObserver_);
    ZQCMessageCenter::sharedInstance()->cancelMessages(static_cast<const void*>(this));
    if (animatingTimer_)
        animatingTimer_->invalidate();
}

void ZQCIMGroupChatViewController::observeGroupChanges() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    using Handler = void (ZQCIMGroupChatViewController::*)(const base::Notification&);
    // This helper captures by reference because it is used only within this function. The handler
    // it registers outlives the call, so that one copies the weak reference and the member
    // pointer.
    auto on = [&](const char* name, Handler handler) {
        MXPExtension::safeAddObserver(center, std::weak_ptr<void>(groupObservers_), name, nullptr,
                                      [weak, handler](const base::Notification& n) {
                                          if (auto self = weak.lock())
                                              ((*self).*handler)(n);
                                      });
    };
    on(kGroupNameNotification, &ZQCIMGroupChatViewController::groupNameChanged);
    on(kGroupLeaveNotification, &ZQCIMGroupChatViewController::userDidLeaveGroup);
    on(kGroupJoinNotification, &ZQCIMGroupChatViewController::userDidJoinGroup);
}

void ZQCIMGroupChatViewController::viewDidLoad() {
    ZQCIMChatViewController::viewDidLoad();
    setupBackgroundView();
    if (ZQCIMSettings::sharedInstance()->allowEggs())
        setupEgg();
}

void ZQCIMGroupChatViewController::viewWillAppear(bool animated) {
    ZQCIMChatViewController::viewWillAppear(animated);
    auto weak = base::weakFrom(*this);
    // The alert about a deleted group is tied to the visible screen: the registration made here is
    // dropped in viewWillDisappear and made again on the next appearance.
    MXPExtension::safeAddObserver(base::NotificationCenter::defaultCenter(), std::weak_ptr<void>(dismissObserver_),
                                  kGroupDeletedNotification, nullptr, [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->groupDidDidmiss(n);
                                  });
    // An interrupted breaking goes on from the frame it reached.
    if (eggClicked_)
        startEggTimer();
}

void ZQCIMGroupChatViewController::viewWillDisappear(bool animated) {
    MXPExtension::safeRemoveObserver(base::NotificationCenter::defaultCenter(), dismissObserver_);
    // Only the timer is stopped here; eggClicked_ is what tells viewWillAppear to start it again.
    stopEggTimer();
    ZQCIMChatViewController::viewWillDisappear(animated);
}

void ZQCIMGroupChatViewController::popButtonClick(const std::shared_ptr<ui::View>& sender) {
    // Dropped before the base class leaves, so a rename, leave or join posted from then on no
    // longer touches a screen that is going away.
    MXPExtension::safeRemoveObserver(base::NotificationCenter::defaultCenter(), groupObservers_);
    ZQCIMChatViewController::popButtonClick(sender);
}

// The navigation bar and the group page.

void ZQCIMGroupChatViewController::layoutView() {
    // Each layout makes a new button, so the red dot has to be made again with it and the icons
    // follow the settings as they are now.
    moreButton_ = iOS7Style::navigationButtonWith7Style();
    moreButton_->setTitle(std::string(kMoreTitle));
    moreButton_->addTarget(
        [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->moreButtonClick();
        },
        ui::ControlEvent::TouchUpInside);
    // Cleared first because the old dot belongs to the previous button. A null pointer also tells
    // moreButtonClick that there is no hint to dismiss.
    redPointImageView_.reset();
    // A key that was not stored reads as false, so the dot shows until the first tap on the button
    // stores it.
    if (!base::UserDefaults::standard().boolean(kActivitiesHintKey)) {
        redPointImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey(kHintDotPicture));
        // In the button's own coordinates: the dot spans 44 to 55 across and 1 to 13 down.
        redPointImageView_->setFrame({44, 1, 11, 12});
        moreButton_->addSubview(redPointImageView_);
    }
    const std::string groupId = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    const bool reminderOff = !ZQCNewMessageManager::getInstance()->isGroupReminderOpen(groupId);
    const bool earpiece = ZQCIMSettings::sharedInstance()->isEarPhoneMode();
    ZQCCategory::setRightBarItem(
        *this, ZQCIMChatNavigationItems::rightBarView(
                   moreButton_, reminderOff, earpiece,
                   {0, 0, ZQCIMChatNavigationItems::kButtonWidth, ZQCIMChatNavigationItems::kButtonHeight}));
}

// The hint is settled before the chat info is checked, so the tap uses up the dot even when there
// is no group id to open a page for.
void ZQCIMGroupChatViewController::moreButtonClick() {
    if (redPointImageView_) {
        // The string "1" reads back as true in layoutView, which then leaves the dot out. The key
        // does not include the group id, so one tap settles the hint for the other group chats
        // too.
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kActivitiesHintKey, base::Value("1"));
        defaults.synchronize();
        redPointImageView_->removeFromSuperview();
        redPointImageView_.reset();
    }
    if (!chatInfo_ || !chatInfo_->chatObjId)
        return;
    // The page is opened by a command message that carries the navigation controller, the group id
    // and the current name, not by pushing a screen from here.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCGroupDetailMessageDataConfig::kOpenCommand,
        base::Value(ZQCGroupDetailMessageDataConfig::buildWithNavigationController(
            navigationController(), kGroupPageType, chatInfo_->chatObjId, chatObjName(), kGroupPageSource))));
}

void ZQCIMGroupChatViewController::showEmotionView(const std::shared_ptr<ui::View>& sender) {
    ZQCIMChatViewController::showEmotionView(sender);
    ZQCIMChatNavigationItems::linkEmoticonPanel(*this, kEmoticonShopSource);
}

// Group events.

bool ZQCIMGroupChatViewController::isOwnGroup(const base::Notification& notification) const {
    // Yields null when the notification carries something other than a string, and the test below
    // then fails. An empty id is refused as well, and a chat without an id matches nothing.
    auto groupId = notification.objectAs<std::string>();
    return chatInfo_ && chatInfo_->isValid() && groupId && !groupId->empty() &&
           *groupId == chatInfo_->chatObjId;
}

void ZQCIMGroupChatViewController::groupDidDidmiss(const base::Notification& notification) {
    if (!isOwnGroup(notification))
        return;
    // Its one button leaves the screen (the chat screen's alert handling).
    MXPAlertView::create(kDismissedTitle, "", base::sharedFrom(*this), "确定")->show();
}

void ZQCIMGroupChatViewController::userDidLeaveGroup(const base::Notification& notification) {
    // Group notifications can arrive from creation on, before there is a table to work with; they
    // are then ignored.
    if (!isOwnGroup(notification) || !tableView())
        return;
    hideInputBar();
}

void ZQCIMGroupChatViewController::userDidJoinGroup(const base::Notification& notification) {
    if (!isOwnGroup(notification) || !tableView())
        return;
    // Undoes the hiding done when the user left, then makes room for the bar again.
    containerView()->setHidden(false);
    auto frame = tableView()->frame();
    // Only the height changes; the table keeps its origin and width. For example, a view 568 high
    // with a bar 50 high leaves the table 518.
    frame.size.height = view()->frame().height() - containerView()->frame().height();
    tableView()->setFrame(frame);
}

void ZQCIMGroupChatViewController::groupNameChanged(const base::Notification& notification) {
    // The rename screen names only the new name.
    auto name = notification.objectAs<std::string>();
    // A notification without a string leaves both the stored name and the title as they were.
    if (!name)
        return;
    // The name is stored as well as shown, because moreButtonClick passes the stored one to the
    // group page. Unlike a forum's title, it is shown uncut and without a suffix.
    setChatObjName(*name);
    setupNavTitle(*name);
}
