/*
 * Runs the chat screen of a random room on top of the general chat screen. Entering data arrives
 * through the installed callbacks, which hand the same object to the screen and to the room
 * manager; appearing then asks the manager to merge its cached messages. The manager's
 * notifications drive the rest: the room info supplies the members and the total time for the
 * banner, and system messages take members off again. Scrolling and the keyboard hide or show the
 * banner, and the table's top inset follows through the adjusted offset.
 */
#include "app/groups/ZQCIMRoomChatViewController.h"

#include "app/chat/ZQCIMRoomChatScreens.h"
#include "app/groups/ZQCIMChangeRoomManager.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCNavigationBarItemView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Keyboard.h"

#include <algorithm>
#include <limits>

namespace {

// The room's time as the server tells it: a negative one counts as none.
int32_t roomChatSeconds(const std::optional<std::string>& text) {
    // Missing text gives 0, and a value too large for the result is capped, so "4000000000"
    // becomes 2147483647. As the result is never negative, it can't be mistaken for the -1 that
    // handleInfoReady takes as not yet set.
    const int64_t seconds = text ? base::longLongValue(*text) : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

std::shared_ptr<ZQCIMRoomChatViewController>
ZQCIMRoomChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId) {
    // Observing can't move into the constructor: observeRoom takes a weak pointer to the screen,
    // which needs the shared pointer to exist. The chat info is set first because the system
    // message handler compares against it.
    std::shared_ptr<ZQCIMRoomChatViewController> screen(new ZQCIMRoomChatViewController());
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, ZQCIMChatInfo::kChatRoom));
    screen->observeRoom();
    return screen;
}

ZQCIMRoomChatViewController::ZQCIMRoomChatViewController()
    : roomManager_(ZQCIMRandomChatRoomManager::sharedInstance()) {
    // Leaving is the back button's alone: it may lock random chat.
    setSlideBackEnabled(false);
    setScreenGestureForbidden(true);
}

// Both observer owners and the timer are let go before the banner's delegate is cleared, so the
// banner has no screen to report taps to if something else still holds it.
ZQCIMRoomChatViewController::~ZQCIMRoomChatViewController() {
    roomObservers_.reset();
    keyboardObservers_.reset();
    stopWarningTimer();
    if (banner_)
        banner_->setDelegate({});
}

// Registers three callbacks: one makes a room screen, one recognises it, and one passes it the
// entering data. This lets the chat opener work with room screens through the base type alone.
void ZQCIMRoomChatViewController::installAsRoomScreens() {
    ZQCIMRoomChatScreens::install({
        [](const std::string& roomId) -> std::shared_ptr<ZQCIMChatViewController> { return initWithChatObjId(roomId); },
        [](const ZQCIMChatViewController& screen) {
            return dynamic_cast<const ZQCIMRoomChatViewController*>(&screen) != nullptr;
        },
        [](ZQCIMChatViewController& screen, const base::Value& extraInfo, const std::string& roomId) {
            auto* room = dynamic_cast<ZQCIMRoomChatViewController*>(&screen);
            auto info = room ? ZQCIMEnterRoomInfo::fromValue(extraInfo) : nullptr;
            // Another kind of screen, or extra info that can't be read as entering data, ends
            // here, and the manager isn't told of any room.
            if (!info)
                return;
            // The room id must be in place before the object is shared, since the screen and the
            // manager both receive this same instance.
            info->groupId = roomId;
            room->setEnterInfo(info);
            ZQCIMRandomChatRoomManager::sharedInstance()->enterRoom(info);
        },
    });
}

void ZQCIMRoomChatViewController::observeRoom() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The handlers hold the screen weakly, so the notification centre doesn't keep it alive, and a
    // notification after its end does nothing.
    auto weak = base::weakFrom(*this);
    using Handler = void (ZQCIMRoomChatViewController::*)(const base::Notification&);
    auto on = [&](const char* name, Handler handler) {
        // Registered under roomObservers_, apart from the keyboard's owner, so observeKeyboard can
        // remove its own observer without touching these.
        MXPExtension::safeAddObserver(center, std::weak_ptr<void>(roomObservers_), name, nullptr,
                                      [weak, handler](const base::Notification& n) {
                                          if (auto self = weak.lock())
                                              ((*self).*handler)(n);
                                      });
    };
    on(ZQCIMRandomChatRoomManager::kSilenceWarningNotification, &ZQCIMRoomChatViewController::handleSilenceWarning);
    on(ZQCIMRandomChatRoomManager::kKickoutNotification, &ZQCIMRoomChatViewController::handleKickout);
    on(ZQCIMRandomChatRoomManager::kRoomOffNotification, &ZQCIMRoomChatViewController::handleChatRoomOff);
    on(ZQCIMRandomChatRoomManager::kInfoReadyNotification, &ZQCIMRoomChatViewController::handleInfoReady);
    on(ZQCIMChatModelManager::kInterestSystemMsgNotification, &ZQCIMRoomChatViewController::handleInterestSystemMsg);
}

void ZQCIMRoomChatViewController::logStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kStatType);
}

// Life cycle.

void ZQCIMRoomChatViewController::viewDidLoad() {
    ZQCIMChatViewController::viewDidLoad();
    setupNavTitle(std::string(kTitle));
    // The room's first messages wait in the room manager's cache.
    setNeedLoadFromCache(true);
    logStat("random_chat_room_enter_room");
}

// Runs on each appearance, not just the first. The merge empties the manager's cache, so coming
// back merges only what was saved since. Without chat info the manager gets no room id and leaves
// its cache alone; without entering data the messages are merged with no topic card.
void ZQCIMRoomChatViewController::viewWillAppear(bool animated) {
    ZQCIMChatViewController::viewWillAppear(animated);
    displaying_ = true;
    enableScreenGestureRecognizer(false);
    observeKeyboard(true);
    if (auto manager = roomManager_.lock())
        manager->mergeMsgChatMsgDataSource(chatInfo_ ? chatInfo_->chatObjId : std::nullopt,
                                           enterInfo_ ? enterInfo_->topicTitle : std::nullopt,
                                           enterInfo_ ? enterInfo_->topicContent : std::nullopt);
}

// Keyboard observing lasts only while the screen is up, so a keyboard raised by another screen
// doesn't move this one's banner.
void ZQCIMRoomChatViewController::viewWillDisappear(bool animated) {
    displaying_ = false;
    observeKeyboard(false);
    ZQCIMChatViewController::viewWillDisappear(animated);
}

void ZQCIMRoomChatViewController::viewDidAppear(bool animated) {
    ZQCIMChatViewController::viewDidAppear(animated);
    // The first appearance may come before the room info. The banner is then bound with no
    // members, and handleInfoReady binds it again once they are known.
    setupBanner();
}

bool ZQCIMRoomChatViewController::canSwitch() const {
    return ZQCIMChangeRoomManager::canChangeRoom() && !ended();
}

void ZQCIMRoomChatViewController::layoutView() {
    ZQCIMChatViewController::layoutView();
    auto weak = base::weakFrom(*this);
    auto onChange = [weak](ui::Control&, const ui::Event&) {
        if (auto self = weak.lock())
            self->moreButtonClick();
    };
    auto& item = *navigationItem();
    // Earphone mode needs room for the receiver icon beside the change button, so a two-part item
    // replaces the plain titled one. Both branches leave the change button in rightBtn_, and the
    // code after them treats it alike.
    if (ZQCIMSettings::sharedInstance()->isEarPhoneMode()) {
        auto pair = ZQCNavigationBarItemView::initWithType(2);
        pair->firstImage()->setImage(ZQCSkinImage::imageForKey("icon_chat_tab_receiver"));
        rightBtn_ = pair->secondRightBtn();
        rightBtn_->setTitle(std::string(kChangeTitle));
        rightBtn_->titleLabel()->setFont(ui::Font::systemFont(15));
        ZQCNavigationCustomItem::setItemWithCustomView(item, pair, ZQCNavigationItemTypeRight);
    } else {
        rightBtn_ =
            ZQCNavigationCustomItem::setItemWithTitle(item, kChangeTitle, ZQCNavigationItemTypeRight)->contentBarItem();
    }
    if (!rightBtn_)
        return;
    rightBtn_->addTarget(weak, onChange, ui::ControlEvent::TouchUpInside);
    // Only the colour tells that switching isn't possible; the button stays enabled and a tap
    // still reaches moreButtonClick.
    if (!canSwitch())
        rightBtn_->setTitleColor(ZQCResColor::contColorForKey("F"));
}

// Banner.

void ZQCIMRoomChatViewController::setupBanner() {
    // The banner is made once and kept; later calls only bind the current members and total to it.
    // This makes the method the one to call after any change to userInfoList_.
    if (!banner_) {
        banner_ = ZQCIMRoomBanner::create({0, 0, static_cast<double>(getZQCWindowWidth()), kBannerHeight});
        banner_->setBackgroundColor(ui::Color::hex(0xECEEF0));
        banner_->setDelegate(std::weak_ptr<ZQCIMRoomBannerDelegate>(base::weakFrom(*this)));
        view()->addSubview(banner_);
    }
    banner_->bindUserData(userInfoList_, totalTime_);
}

void ZQCIMRoomChatViewController::handleInfoReady(const base::Notification&) {
    auto manager = roomManager_.lock();
    const auto& info = manager ? manager->currentChatRoomInfoIDL() : nullptr;
    // The list is taken once and copied, because handleInterestSystemMsg removes members from it
    // and the manager's room info must not change with it. Later notifications keep this list, so
    // a member already removed doesn't return.
    if (!userInfoList_ && info && info->userList)
        userInfoList_ = info->userList->copy();
    // -1 means no total has been taken yet. A leftTime of "600" sets 600, and further
    // notifications leave it, so the total stays that of the first answer.
    if (totalTime_ == -1)
        totalTime_ = roomChatSeconds(info ? info->leftTime : std::nullopt);
    setupBanner();
    // The offset comes first, since adjustContentInset reads it to set the table's top inset.
    setAdjustedOffset(kBannerShownOffset);
    adjustContentInset();
    tableView()->reloadData();
}

// Takes members off the banner when a system message about this room names them. Messages of other
// chats are ignored, and so are those that arrive before there is a member list.
void ZQCIMRoomChatViewController::handleInterestSystemMsg(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    if (!object || !chatInfo_ || !chatInfo_->isEqualToChatInfo(ZQCIMChatInfo::chatInfo(object.get())))
        return;
    auto events = object->lookup(ZQCIMGroupMsgModel::kInterestSysEventKey).array();
    if (!events || !userInfoList_)
        return;
    bool changed = false;
    for (const auto& value : *events) {
        auto item = value.objectAs<ZQCIMMsgItem>();
        const auto& event = item ? item->interestEventItem : nullptr;
        // Requiring a user id matters for the comparison below, where an event without one could
        // otherwise match a member without one.
        if (!event || !event->isInterestEvent || event->interestEventId != 202 || !event->interestUserId)
            continue;
        for (size_t i = 0; i < userInfoList_->count(); ++i) {
            auto user = (*userInfoList_)[i].objectAs<ZQCIMMsgUserItem>();
            if (user && user->userId == event->interestUserId) {
                // The break must follow, because the removal shifts the later indexes. With
                // members A, B and C and an event naming B, C moves from index 2 to 1.
                userInfoList_->removeAt(i);
                changed = true;
                break;
            }
        }
    }
    // One rebinding covers all events of the message. It also renews the portrait tags, which have
    // to match the shortened list for taps to give the right index.
    if (changed)
        setupBanner();
}

// Scrolling and the keyboard.

void ZQCIMRoomChatViewController::adjustContentInset() {
    auto& table = *tableView();
    auto insets = table.contentInset();
    insets.top = adjustedOffset();
    table.setContentInset(insets);
    auto indicators = table.scrollIndicatorInsets();
    indicators.top = adjustedOffset();
    table.setScrollIndicatorInsets(indicators);
}

void ZQCIMRoomChatViewController::didScroll(ui::ScrollView& scrollView) {
    ZQCIMChatViewController::didScroll(scrollView);
}

void ZQCIMRoomChatViewController::didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    ZQCIMChatViewController::didEndDragging(scrollView, willDecelerate);
    // Compares with where the list last came to rest: from 300, ending at 420 hides the banner and
    // ending at 250 shows it. An unchanged position counts as not newer and shows it too.
    const bool towardsNewer = scrollView.contentOffset().y > lastOffset_.y;
    if (banner_) {
        if (towardsNewer)
            banner_->hide();
        else
            banner_->show();
    }
    // Only the value is stored here; willBeginDecelerating applies it to the table once the finger
    // is off.
    setAdjustedOffset(towardsNewer ? kBannerHiddenOffset : kBannerShownOffset);
    lastOffset_ = scrollView.contentOffset();
}

void ZQCIMRoomChatViewController::willBeginDecelerating(ui::ScrollView& scrollView) {
    adjustContentInset();
    // Read after the insets change, as a new top inset may move the content.
    lastOffset_ = scrollView.contentOffset();
}

void ZQCIMRoomChatViewController::didEndDecelerating(ui::ScrollView& scrollView) {
    ZQCIMChatViewController::didEndDecelerating(scrollView);
    // The list has moved on since the finger lifted, so the resting place is stored for the next
    // drag to be compared with.
    lastOffset_ = scrollView.contentOffset();
}

void ZQCIMRoomChatViewController::observeKeyboard(bool observe) {
    auto& center = base::NotificationCenter::defaultCenter();
    const std::weak_ptr<void> owner = keyboardObservers_;
    // Removing first means that appearing twice in a row leaves one observer, not two. It is also
    // all that is needed to stop observing.
    MXPExtension::safeRemoveObserver(center, owner);
    if (!observe)
        return;
    // The base moves the input bar; the room makes room for it at the top.
    MXPExtension::safeAddObserver(center, owner, ui::Keyboard::kWillShowNotification, nullptr,
                                  [weak = base::weakFrom(*this)](const base::Notification&) {
                                      if (auto self = weak.lock())
                                          self->keyboardWillShow();
                                  });
}

void ZQCIMRoomChatViewController::keyboardWillShow() {
    if (!isInChat())
        return;
    // Here the smaller inset is applied at once, because no drag follows that would do it. If the
    // banner is already hidden, hide() does nothing.
    setAdjustedOffset(kBannerHiddenOffset);
    adjustContentInset();
    if (banner_)
        banner_->hide();
}
