/*
 * Runs the waiting room's screen from opening to leaving: each appearance asks the model for a
 * room, the model's answer seats the members and starts the tips, and the two alerts lead to a
 * change of room or to the way out. Answers arrive through the delegate methods, which restart the
 * tip clock and refresh the topic from the model's current room. Flags set along the way decide
 * whether an alert may still open and whether a failed request closes the screen. The portraits
 * must be updated before the topic, because the portrait controller knows whether the user owns
 * it.
 */
#include "app/groups/ZQCRandomChatWaitingViewController.h"

#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCWaitRoomProtraitController.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"

namespace {

constexpr int32_t kWaitStatType = 2;
constexpr double kCircleSide = 250;
constexpr double kTipBarHeight = 62;
constexpr const ui::Color kEnabledTitle = ui::Color::rgba(0.89, 0.89, 0.89);

void logWaitStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kWaitStatType);
}

} // namespace

std::shared_ptr<ZQCRandomChatWaitingViewController> ZQCRandomChatWaitingViewController::create() {
    auto screen = std::shared_ptr<ZQCRandomChatWaitingViewController>(new ZQCRandomChatWaitingViewController());
    // Set here and not in the constructor, since a weak pointer to the screen needs the shared
    // pointer that owns it.
    screen->chatRoomWaitModel_->setDelegate(base::weakFrom(*screen));
    return screen;
}

ZQCRandomChatWaitingViewController::ZQCRandomChatWaitingViewController()
    : chatRoomWaitModel_(ZQCChatRoomWaitModel::create()),
      waitPortraitController_(std::make_shared<ZQCWaitRoomProtraitController>()) {
    setSlideBackEnabled(false);
}

// Detaches everything that could still call back: the model's requests, both alerts, the timers
// and the topic view. The alerts and the topic view may never have been made, hence the null
// checks.
ZQCRandomChatWaitingViewController::~ZQCRandomChatWaitingViewController() {
    chatRoomWaitModel_->cancleMessageAndSetDelegateNil();
    for (const auto& alert : {returnAlertview_, changeAlertview_}) {
        if (alert)
            alert->setDelegate(nullptr);
    }
    stopTimer();
    if (topicView_)
        topicView_->setDelegate({});
}

void ZQCRandomChatWaitingViewController::pushViewControllerWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    logWaitStat("kEnterRandomChatRommWait");
    if (navigation)
        navigation->pushViewController(create(), true);
}

void ZQCRandomChatWaitingViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    setTitle("来一发");
    // The swipe back would leave without the question that popToLastViewController asks and
    // without telling the model about the exit.
    if (auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    // The button handlers hold the screen weakly, so the views it owns don't keep it alive in a
    // cycle.
    std::weak_ptr<ZQCRandomChatWaitingViewController> weak = base::weakFrom(*this);
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto self = weak.lock())
            self->popToLastViewController();
    });
    auto item = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "换一换", 3);
    changeGroupBtn_ = item->contentBarItem();
    changeGroupBtn_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->changeChatRoom();
        },
        ui::ControlEvent::TouchUpInside);

    auto root = view();
    const auto bounds = root->bounds();
    auto background = ui::ImageView::create({0, 0, bounds.size.width, bounds.size.height - 44});
    background->setImage(ZQCSkinImage::imageForKey("pic_bg_choice"));
    root->addSubview(background);
    const double width = static_cast<double>(getZQCWindowWidth());
    // The bar reaches one point below the view: with a height of 504 it starts at 443 and ends at
    // 505. The flexible top margin keeps it at the bottom when the view is resized.
    chatWaitBottomTipView_ =
        ZQCChatRoomWaitBottomTipView::create({0, bounds.size.height + 1 - kTipBarHeight, width, kTipBarHeight});
    chatWaitBottomTipView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    chatWaitBottomTipView_->setTipViewDelegate(base::weakFrom(*this));
    root->addSubview(chatWaitBottomTipView_);
    circleCenter_ = {bounds.size.width / 2, (chatWaitBottomTipView_->frame().origin.y - 64) / 2};
    auto circle = ui::ImageView::create({0, 0, kCircleSide, kCircleSide});
    circle->setImage(ZQCSkinImage::imageForKey("bg_circle"));
    circle->setCenter(circleCenter_);
    root->addSubview(circle);
    topicView_ = ZQCChatRoomWaitTopicView::create({0, 0, kCircleSide, kCircleSide});
    topicView_->setCenter(circleCenter_);
    topicView_->setDelegate(base::weakFrom(*this));
    root->addSubview(topicView_);
}

// Runs on the first showing and again on return from the room chat, so it clears what the last
// countdown left behind before it asks for a new room. Without the reset, startChatWithDic and
// gotoChatViewController would ignore the next start.
void ZQCRandomChatWaitingViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    hasGoToNextView_ = false;
    isChangeGroup_ = false;
    isDealStartChatMessage_ = false;
    if (readyLabel_)
        readyLabel_->removeFromSuperview();
    readyLabel_.reset();
    setLoadingStatus();
    chatRoomWaitModel_->requestAddChatRoom();
    chatRoomWaitModel_->addObserver();
    setupPlayTimer();
}

// Undoes the observer and the request of viewWillAppear, so a covered screen takes no room events
// and no late answer.
void ZQCRandomChatWaitingViewController::viewDidDisappear(bool animated) {
    ZQCBaseViewController::viewDidDisappear(animated);
    chatRoomWaitModel_->removeObserver();
    chatRoomWaitModel_->cancelRequestMessage();
}

// Sets the title colour along with the state. Does nothing until viewDidLoad has made the button.
void ZQCRandomChatWaitingViewController::enableChangeButton(bool enabled) {
    if (!changeGroupBtn_)
        return;
    changeGroupBtn_->setEnabled(enabled);
    changeGroupBtn_->setTitleColor(enabled ? kEnabledTitle : ZQCResColor::contColorForKey("F"));
}

// Only stores the tip; displayTipView takes one from the front per tick. Name and portrait are
// kept just for the joined and left tips.
void ZQCRandomChatWaitingViewController::queueTip(int32_t type, const std::string& name, const std::string& portrait) {
    auto tip = base::Dictionary::create({{"Type", base::Value(static_cast<int64_t>(type))}});
    if (type == ZQCChatRoomWaitBottomTipView::kJoined || type == ZQCChatRoomWaitBottomTipView::kLeft) {
        tip->set("username", name);
        tip->set("userportrait", portrait);
    }
    shouldDisPlayTipArr_.push_back(tip);
}

// Shows whatever the model's room holds now, so callers change the room or the portraits first.
// Without a room, title and content are unset.
void ZQCRandomChatWaitingViewController::setupTopicViewContent() {
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    topicView_->setupWaitTopicViewWithTopic(room ? room->title : std::nullopt, room ? room->content : std::nullopt,
                                            waitPortraitController_->selfIsChatRoomGroupOwner());
}

void ZQCRandomChatWaitingViewController::setLoadingStatus() {
    if (topicView_)
        topicView_->setupWaitTopicViewWithTopic(std::nullopt, std::nullopt, false);
}

// Builds the room in a fixed order: seats are laid out before members are placed on them, and the
// topic comes last because ownership is read from the placed members.
void ZQCRandomChatWaitingViewController::dataReturnSucessWithMessageType(int64_t messageType) {
    if (messageType != ZQCChatRoomWaitModel::kEnterCommand)
        return;
    enableChangeButton(true);
    // The wait starts anew with the room. setupPlayTimer ticks at once, before the new tips are
    // queued.
    haveWaitedTime_ = 0;
    setupPlayTimer();
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    long seats = room && room->maxUserNum ? static_cast<long>(base::longLongValue(*room->maxUserNum)) : 0;
    // A missing, zero or negative size falls back to kDefaultSeats.
    if (seats <= 0)
        seats = kDefaultSeats;
    // 125 is half of kCircleSide; change both together.
    waitPortraitController_->layoutAllWaitPortraitWithCircleCenter(circleCenter_, 125, seats, view());
    queueTip(ZQCChatRoomWaitBottomTipView::kEntered);
    queueTip(ZQCChatRoomWaitBottomTipView::kEstimate);
    if (playTipTimer_)
        playTipTimer_->fire();
    waitPortraitController_->disPlayHaveEnterPeopleWithArr(room ? room->userList : nullptr);
    setupTopicViewContent();
}

// A failed first entry closes the screen, as there is no room to wait in; a failed change only
// shows the error and gives the button back.
void ZQCRandomChatWaitingViewController::dataReturnFailtureWithError(const base::Error& error, int64_t messageType) {
    ZQCProgressHUD::showErrorWithStatus(error.userInfoValue("usermsg").stringOr(""));
    enableChangeButton(true);
    if (messageType != ZQCChatRoomWaitModel::kEnterCommand || isChangeGroup_)
        return;
    // Keeps the back button from opening the leave alert during the second in which the error is
    // read.
    isPoping_ = true;
    stopTimer();
    std::weak_ptr<ZQCRandomChatWaitingViewController> weak = base::weakFrom(*this);
    // The screen may be gone when the delay ends, so it is held weakly.
    base::RunLoop::main().performAfter(1.0, [weak] {
        if (auto self = weak.lock())
            self->close();
    });
}

void ZQCRandomChatWaitingViewController::close() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCRandomChatWaitingViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Index 1 is the confirming button of both alerts; the tag tells which of them was answered.
    if (buttonIndex != 1)
        return;
    if (alert.tag() == kChangeAlertTag) {
        logWaitStat("kRandomChatRommWaitChangeRoom");
        // Set before the request, so that a failure is taken as a failed change and leaves the
        // screen open.
        isChangeGroup_ = true;
        // Tips still queued speak of the old room.
        shouldDisPlayTipArr_.clear();
        setLoadingStatus();
        chatRoomWaitModel_->requestAddChatRoom();
        // Stays off until the answer, success or failure, turns it on again, so two changes can't
        // overlap.
        enableChangeButton(false);
        return;
    }
    if (alert.tag() == kLeaveAlertTag) {
        logWaitStat("kRandomChatRommWaitReturnClick");
        stopTimer();
        chatRoomWaitModel_->exitRoomChatRoom(false);
        close();
    }
}

// Asks before leaving. Once the countdown runs or the screen is already closing, the back button
// does nothing.
void ZQCRandomChatWaitingViewController::popToLastViewController() {
    if (isDealStartChatMessage_ || isPoping_)
        return;
    returnAlertview_ = MXPAlertView::create("小伙伴到齐后立即能开聊了,确认现在离开吗？", "", base::sharedFrom(*this),
                                            "再等等", {base::Value("离开")});
    returnAlertview_->setTag(kLeaveAlertTag);
    returnAlertview_->show();
}

void ZQCRandomChatWaitingViewController::changeChatRoom() {
    if (isDealStartChatMessage_)
        return;
    // Restarts the wait as soon as the question is asked, whatever the answer, so the time-out tip
    // is put off by a full period.
    haveWaitedTime_ = 0;
    changeAlertview_ =
        MXPAlertView::create("是否要切换一组聊天", "", base::sharedFrom(*this), "否", {base::Value("是")});
    changeAlertview_->setTag(kChangeAlertTag);
    changeAlertview_->show();
}

// Answers the time-out tip. The estimate is queued before the clock restarts, because the restart
// ticks at once and can show it straight away.
void ZQCRandomChatWaitingViewController::continueWaitInChatRoom() {
    queueTip(ZQCChatRoomWaitBottomTipView::kEstimate);
    haveWaitedTime_ = 0;
    setupPlayTimer();
}

// The same way out as the leave alert, without a further question.
void ZQCRandomChatWaitingViewController::immediatelyExitChatRoom() {
    stopTimer();
    chatRoomWaitModel_->exitRoomChatRoom(false);
    close();
}

void ZQCRandomChatWaitingViewController::setChatRoomTopic() {
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    ZQCIMChatChooseTopicView::addChooseViewToSuperView(view(), room ? room->topicList : nullptr, base::weakFrom(*this));
}

// The model is told first, then the choice is applied here through the same updateTopic that the
// model calls as its delegate.
void ZQCRandomChatWaitingViewController::topicChoosenByUser(const std::string& title, const std::string& content) {
    chatRoomWaitModel_->updateTopicWithContent(title, content);
    updateTopic(title, content);
}

// The room is written before the view is refreshed, since setupTopicViewContent reads the texts
// back from it.
void ZQCRandomChatWaitingViewController::updateTopic(const std::string& title, const std::string& content) {
    if (const auto& room = chatRoomWaitModel_->enterChatRoomIDL()) {
        room->title = title;
        room->content = content;
    }
    setupTopicViewContent();
}
