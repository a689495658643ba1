/*
 * Runs the one-to-one chat on top of the shared chat screen. The entry type decides its shape: a
 * stranger gets the friend bar and no button on the right, an official account gets the button but
 * no input bar, and the others get the button with status icons. The friend bar's hidden flag is
 * also the permission to send, so showing or hiding it changes both layout and behaviour. The chat
 * info must be set before the view loads, since the peer's id is taken from it throughout.
 */
#include "app/chat/ZQCIMUserChatViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCFriendStatusView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatNavigationItems.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/imchat/ZQCChatReadMsgReportManager.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCLBSInfoIDL.h"
#include "app/items/ZQCReplyItem.h"
#include "app/messageconfig/ZQCFriendApplyMessageDataConfig.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"

namespace {

constexpr double kLoneMoreFrameWidth = 45;
constexpr double kLoneMoreFrameHeight = 44;

} // namespace

std::shared_ptr<ZQCIMUserChatViewController>
ZQCIMUserChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId) {
    std::shared_ptr<ZQCIMUserChatViewController> screen(new ZQCIMUserChatViewController());
    // The chat info comes first because the read reporter is created from it. The reporter may be
    // null, so each use tests it.
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, ZQCIMChatInfo::kChatPrivate));
    screen->readMsgReport_ = ZQCChatReadMsgReportManager::initWithChatInfo(screen->chatInfo());
    if (screen->readMsgReport_) {
        screen->readMsgReport_->loadLastReadMsgID();
        screen->readMsgReport_->setUploadNameSpaceId(screen->getUploadNameSpaceId());
    }
    return screen;
}

ZQCIMUserChatViewController::~ZQCIMUserChatViewController() {
    stopObservingLocator();
    // Requests are cancelled under this object's address, which has to happen while that address
    // still belongs to the screen.
    ZQCMessageCenter::sharedInstance()->cancelMessages(static_cast<const void*>(this));
    if (friendControl_)
        friendControl_->setDelegate({});
}

bool ZQCIMUserChatViewController::showsLocation() const {
    return enterIMChatType() == kEnterOrdinary || enterIMChatType() == kEnterStranger;
}

void ZQCIMUserChatViewController::viewDidLoad() {
    lookUpPrivateMsgGroupId();
    ZQCIMChatViewController::viewDidLoad();
    // Without chat info or an id the friend control is still made, with an empty peer id.
    const std::string peer = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    friendControl_ = ZQCFriendStatusControl::initWithFriendId(peer);
    friendControl_->setDelegate(std::weak_ptr<ZQCFriendStatusControlDelegate>(base::weakFrom(*this)));
    view()->addSubview(friendControl_->friendStatusView());
    // Both branches set the table's frame and do nothing without a table, so they come after the
    // base class has loaded the view.
    if (enterIMChatType() == kEnterStranger)
        displayFriendStatusView();
    else
        hideFriendStatusView();
}

void ZQCIMUserChatViewController::viewWillAppear(bool animated) {
    lookUpPrivateMsgGroupId();
    // The location is asked for on each appearance and not only on loading, because
    // viewWillDisappear stops observing the locator.
    if (showsLocation())
        requestPeerLocation();
    ZQCIMChatViewController::viewWillAppear(animated);
}

void ZQCIMUserChatViewController::viewWillDisappear(bool animated) {
    ZQCIMChatViewController::viewWillDisappear(animated);
    if (readMsgReport_)
        readMsgReport_->updateLastReadMsgID();
    // The destructor stops observing too, which covers a screen that is released without having
    // disappeared.
    stopObservingLocator();
}

// The navigation bar.

void ZQCIMUserChatViewController::layoutView() {
    // A stranger's chat leaves the bar's right side untouched and so offers no way to the detail
    // page from here.
    if (enterIMChatType() == kEnterStranger)
        return;
    auto button = iOS7Style::navigationButtonWith7Style();
    button->setTitle(std::string(kMoreTitle));
    button->addTarget(
        [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->moreButtonClick();
        },
        ui::ControlEvent::TouchUpInside);
    // An official account uses this frame directly. For the others it is handed to rightBarView
    // together with the two icon flags.
    const ui::Rect lone{0, 0, kLoneMoreFrameWidth, kLoneMoreFrameHeight};
    if (enterIMChatType() == kEnterOfficialAccount) {
        button->setFrame(lone);
        ZQCCategory::setRightBarItem(*this, button);
        hideInputBar();
        return;
    }
    const std::string peer = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    // The manager answers whether the reminder is on, while the bar needs to know whether it is
    // off, hence the negation.
    const bool reminderOff = !ZQCNewMessageManager::getInstance()->isPrivateLetterReminderOpen(peer);
    const bool earpiece = ZQCIMSettings::sharedInstance()->isEarPhoneMode();
    ZQCCategory::setRightBarItem(*this, ZQCIMChatNavigationItems::rightBarView(button, reminderOff, earpiece, lone));
    updateTitlePosition();
}

void ZQCIMUserChatViewController::moreButtonClick() {
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    // The detail page needs both ids, so the tap does nothing when no user is signed in or the
    // peer is unknown.
    if (!me || me->empty() || !chatInfo_ || !chatInfo_->chatObjId)
        return;
    ZQCIMChatOpeners::ChatDetail detail;
    detail.officialAccount = enterIMChatType() == kEnterOfficialAccount;
    detail.myId = *me;
    detail.peerId = *chatInfo_->chatObjId;
    detail.peerName = chatObjName();
    detail.peerPortrait = chatObjPortraitUrl();
    ZQCIMChatOpeners::openChatDetail(navigationController(), detail);
}

void ZQCIMUserChatViewController::showEmotionView(const std::shared_ptr<ui::View>& sender) {
    ZQCIMChatViewController::showEmotionView(sender);
    ZQCIMChatNavigationItems::linkEmoticonPanel(*this, kEmoticonShopSource);
}

// Send-state marks: delivered and read on the account's own messages.

void ZQCIMUserChatViewController::update(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCGroupMessagesCell& cell) {
    // Only the read and delivered states are handled here. A null item and every other state, such
    // as sending or failed, go to the base class. In the code below, read being false therefore
    // means delivered.
    const bool read = item && item->sendingStatus == ZQCIMMsgItem::kStatusRead;
    if (!read && (!item || item->sendingStatus != ZQCIMMsgItem::kStatusDelivered)) {
        ZQCIMChatViewController::update(item, cell);
        return;
    }
    // The cell may still show the spinner or the resend button from an earlier state, so both are
    // hidden before the mark appears.
    cell.hiddenIndicatorView();
    cell.hiddenResendButton();
    if (read)
        cell.showRead();
    else
        cell.showDelivery();
}

// The friend bar.

bool ZQCIMUserChatViewController::checkCanSend() {
    // A missing control or bar does not block sending; only a visible bar does, and then the toast
    // asks to add the friend first. The conditional makes a temporary that the reference keeps
    // alive.
    const auto& bar = friendControl_ ? friendControl_->friendStatusView() : nullptr;
    if (!bar || bar->isHidden())
        return true;
    ZQCProgressHUD::showAttentionWithStatus(kAddFriendToast);
    return false;
}

void ZQCIMUserChatViewController::displayFriendStatusView() {
    const auto& bar = friendControl_ ? friendControl_->friendStatusView() : nullptr;
    if (!bar || !tableView())
        return;
    bar->setHidden(false);
    // The bar was added before other views may have been, so it is raised to stay visible above
    // them.
    view()->bringSubviewToFront(bar);
    const auto bounds = view()->bounds();
    auto frame = tableView()->frame();
    // The table starts at the bar's lower edge and loses the bar's height as well as the input
    // bar's. With a bar 40 high at the top, it starts at 40 and is 40 shorter, so its bottom stays
    // where hideFriendStatusView puts it.
    frame.origin.y = bar->frame().maxY();
    frame.size.height = bounds.height() - kInputBarHeight - bar->frame().height();
    tableView()->setFrame(frame);
}

void ZQCIMUserChatViewController::hideFriendStatusView() {
    const auto& bar = friendControl_ ? friendControl_->friendStatusView() : nullptr;
    if (!bar || !tableView())
        return;
    // checkCanSend reads this flag, so hiding the bar also allows sending again. The table then
    // takes back the bar's space, from 0 down to the input bar.
    bar->setHidden(true);
    auto frame = tableView()->frame();
    frame.origin.y = 0;
    frame.size.height = view()->bounds().height() - kInputBarHeight;
    tableView()->setFrame(frame);
}

void ZQCIMUserChatViewController::gotoFriendApply() {
    // Logged before the id is tested, so a tap counts even when no request screen can open.
    ZQCNewStatisticLogService::sharedInstance()->logStat("add_fri_aio", 2);
    if (!chatInfo_ || !chatInfo_->chatObjId)
        return;
    // The friend request screen answers its own screen command.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCFriendApplyMessageDataConfig::kOpenCommand,
        base::Value(ZQCFriendApplyMessageDataConfig::buildWithNavigationController(
            navigationController(), chatInfo_->chatObjId, kFriendApplySource, std::nullopt, true, std::nullopt))));
}
