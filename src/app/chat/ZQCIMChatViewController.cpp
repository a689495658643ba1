/*
 * Drives a chat screen's life cycle and supplies its table with rows from the shared model
 * manager. viewDidLoad() wires delegates and the observers that last as long as the screen;
 * viewWillAppear() adds those for the visible time, asks for the unread count and schedules the
 * message load. viewWillDisappear() posts the input state and removes the visible-time observers,
 * and setInfomation() reads that state back on the next appearance. The manager hears of
 * appearing, disappearing and leaving through notifications built from chatInfo_. Rows are read
 * from the manager's list on each request, with no copy kept here.
 */
#include "app/chat/ZQCIMChatViewController.h"

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kChatTitleFontSize = 18;
// The room kept free beside the title is twice kChatTitleLeft, so a title cut to the greatest
// width still sits centred with 70 on each side.
constexpr double kChatTitleSideRoom = 140;
constexpr double kChatTitleLeft = 70;

} // namespace

// The id goes unused here, so this call alone does not bind the new screen to a chat.
std::shared_ptr<ZQCIMChatViewController>
ZQCIMChatViewController::initWithChatObjId(const std::optional<std::string>& /*chatObjId*/) {
    return std::shared_ptr<ZQCIMChatViewController>(new ZQCIMChatViewController());
}

ZQCIMChatViewController::ZQCIMChatViewController() : chatModelManager_(ZQCIMChatModelManager::sharedInstance()) {
}

ZQCIMChatViewController::~ZQCIMChatViewController() {
    // Posted first, while chatInfo_ can still describe the chat. A screen that was not given a
    // chat id has nothing to leave and stays silent.
    if (chatInfo_ && chatInfo_->chatObjId && !chatInfo_->chatObjId->empty())
        postChatNotification(ZQCIMChatModelManager::kLeaveNotification, nullptr);
    // The observers were registered with weak references to these tokens, so releasing them ends
    // the ownership the registrations rest on.
    appearanceObservers_.reset();
    lifetimeObservers_.reset();
    chatModelManager_.reset();
    if (refreshHeaderView_)
        refreshHeaderView_->setDelegate({});
    setDelegate({});
    setDataSource({});
    // Requests are matched by this object's address, so they have to be cancelled before the
    // memory can be reused by another object.
    ZQCMessageCenter::sharedInstance()->cancelMessages(static_cast<const void*>(this));
}

void ZQCIMChatViewController::viewDidLoad() {
    ZQCIMChatMessagesViewController::viewDidLoad();
    needLoadFromCache_ = false;
    auto weak = base::weakFrom(*this);
    setDelegate(std::weak_ptr<ZQCIMChatMessagesViewControllerDelegate>(weak));
    setDataSource(std::weak_ptr<ZQCIMChatMessagesViewControllerDataSource>(weak));
    isNeedForcedRefreshing_ = false;
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // The header lies directly above the first row: it starts at -460 and is 460 high, so its
    // lower edge is at 0 and it shows only when the table is pulled down.
    refreshHeaderView_ = ZQCIMRefreshTableHeaderView::create({0, -460, view()->bounds().width(), 460});
    refreshHeaderView_->setDelegate(std::weak_ptr<ZQCIMRefreshTableHeaderViewDelegate>(weak));
    tableView()->addSubview(refreshHeaderView_);
    reset();
    setupNavTitle(chatObjName_);

    auto& center = base::NotificationCenter::defaultCenter();
    // Created and deleted messages are tied to the lifetime token, not the appearance one, so the
    // list is kept up to date while another screen covers this one. The handlers hold the screen
    // weakly, as a strong reference would keep it from being destroyed.
    const std::weak_ptr<void> owner = lifetimeObservers_;
    MXPExtension::safeAddObserver(center, owner, ZQCIMChatModelManager::kDeleteMsgNotification, nullptr,
                                  [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->handleAfterDeleteMsgItem(n);
                                  });
    MXPExtension::safeAddObserver(center, owner, ZQCIMChatModelManager::kCreateMsgNotification, nullptr,
                                  [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->handleAfterCreateMsgItem(n);
                                  });
}

void ZQCIMChatViewController::reset() {
    scrollToPosition_ = 0;
    saveStartIndex_ = 0;
    count_ = 0;
    growingCount_ = 1;
    messageID_ = "0";
}

// Also drops a pending forced reload, which reset() alone leaves standing.
void ZQCIMChatViewController::resetAllStatus() {
    isNeedForcedRefreshing_ = false;
    reset();
}

// Without a title the bar keeps the one it has.
void ZQCIMChatViewController::setupNavTitle(const std::optional<std::string>& title) {
    if (!title)
        return;
    auto label = ui::Label::create();
    label->setFont(ui::Font::boldSystemFont(kChatTitleFontSize));
    label->setText(*title);
    const double screen = screenWidth();
    // Measured with practically unlimited width to get the natural length, which is then capped.
    // On a screen 320 wide, a title of 100 keeps its width and starts at 110; one of 300 is cut to
    // 180 and starts at 70.
    const double textWidth = label->sizeThatFits({1e6, 30}).width;
    const double width = std::floor(std::min(textWidth, screen - kChatTitleSideRoom));
    const double x = screen - width < kChatTitleSideRoom ? kChatTitleLeft : (screen - width) / 2;
    label->setFrame({x, 7, width, 30});
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setTextColor(ui::Color::white(1));
    label->setBackgroundColor(ui::Color::clear());
    ZQCCategory::setTitleView(*this, label);
}

// False as long as the screen has no chat info, whatever id is asked for.
bool ZQCIMChatViewController::isSameAsChatObj(const std::optional<std::string>& chatObjId, int32_t chatMsgType) const {
    return chatInfo_ && chatInfo_->isEqualTo(chatObjId, chatMsgType);
}

void ZQCIMChatViewController::updateStatusBarHidden(bool hidden) {
    if (hidden)
        ZQCStatusBarOverlay::sharedInstance().hideTemporary();
    else
        ZQCStatusBarOverlay::sharedInstance().show();
    auto& application = ui::Application::shared();
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    application.setStatusBarHidden(hidden, hidden ? ui::StatusBarAnimation::Fade : ui::StatusBarAnimation::None);
}

// Observers get the chat's own description as the object, with `extra` merged in; on an equal key
// the extra value wins because it is set last. Without chat info nothing is posted.
void ZQCIMChatViewController::postChatNotification(const char* name, std::shared_ptr<base::Dictionary> extra) const {
    auto object = chatInfo_ ? chatInfo_->formatToDictionary() : nullptr;
    if (!object)
        return;
    if (extra) {
        for (const auto& [key, value] : extra->entries())
            object->set(key, value);
    }
    base::NotificationCenter::defaultCenter().post(name, object);
}

// Appearance.

void ZQCIMChatViewController::observeAppearance() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    using Handler = void (ZQCIMChatViewController::*)(const base::Notification&);
    // Registers a member function under the given token, and the token decides how long it is
    // heard: appearanceObservers_ until the screen disappears, lifetimeObservers_ beyond that. The
    // weak capture turns a notification that arrives after destruction into a no-op.
    auto on = [&](const std::shared_ptr<int>& token, const char* name, Handler handler) {
        MXPExtension::safeAddObserver(center, std::weak_ptr<void>(token), name, nullptr,
                                      [weak, handler](const base::Notification& n) {
                                          if (auto self = weak.lock())
                                              ((*self).*handler)(n);
                                      });
    };
    const auto& token = appearanceObservers_;
    on(token, kTranslateOrShowBigViewNotification, &ZQCIMChatViewController::handleTranslateOrBigView);
    on(token, kPhotoViewTapNotification, &ZQCIMChatViewController::photoViewTap);
    on(token, kEnterOfficialForumMsgNotification, &ZQCIMChatViewController::enterOfficialForumMsg);
    on(token, kPhotoViewLongPressNotification, &ZQCIMChatViewController::profileLongPressed);
    on(token, kDeleteItemNotification, &ZQCIMChatViewController::handleDeleteMsgItemNotification);
    on(token, kEnterPhotoViewNotification, &ZQCIMChatViewController::enterIMPhotoView);
    on(token, kVoiceViewTapNotification, &ZQCIMChatViewController::voiceViewDidTouched);
    on(token, kWebUrlTapNotification, &ZQCIMChatViewController::webUrlDidTouched);
    // Registered without `on`, which takes only handlers with a notification parameter;
    // didKeyBoardHideCompletion() has none.
    MXPExtension::safeAddObserver(center, std::weak_ptr<void>(token), kKeyBoardHideCompleteNotification, nullptr,
                                  [weak](const base::Notification&) {
                                      if (auto self = weak.lock())
                                          self->didKeyBoardHideCompletion();
                                  });
    // The ear mode and the item updates stay heard until destruction.
    MXPExtension::safeAddObserver(center, std::weak_ptr<void>(lifetimeObservers_), kEarModelNotification, nullptr,
                                  [weak](const base::Notification&) {
                                      if (auto self = weak.lock())
                                          self->layoutView();
                                  });
    on(token, kResendButtonClickNotification, &ZQCIMChatViewController::resendItem);
    on(token, ZQCIMChatModelManager::kMsgChangedNotification, &ZQCIMChatViewController::handleMsgChangedNotification);
    on(token, kForumSharePressNotification, &ZQCIMChatViewController::forumShareTap);
    on(lifetimeObservers_, kMsgItemUpdateNotification, &ZQCIMChatViewController::updateDBFunEmojiNotification);
}

// Removes the appearance token's observers only, so those under lifetimeObservers_ go on working
// while the screen is hidden. observeAppearance() registers the removed ones again at the next
// appearance.
void ZQCIMChatViewController::stopObservingAppearance() {
    MXPExtension::safeRemoveObserver(base::NotificationCenter::defaultCenter(), appearanceObservers_);
}

void ZQCIMChatViewController::viewWillAppear(bool animated) {
    ZQCIMChatMessagesViewController::viewWillAppear(animated);
    updateStatusBarHidden(false);
    removeBubbleImageView();
    // The method name travels with the query and comes back in handleIMDBResult(), which uses it
    // to recognise the answer.
    auto info = base::Dictionary::create();
    info->set("method", std::string(kGetUnreadCountMethod));
    chatModelManager_->getUnreadCount(chatInfo_, std::weak_ptr<ZQCIMServiceDelegate>(base::weakFrom(*this)), info);
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, true);
        // The chat's title and bar buttons are white: they stand on the skin's dark top.
        if (navigation->navigationBar())
            ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    }
    reloading_ = false;
    clickedUrl_.reset();
    postChatNotification(ZQCIMChatModelManager::kAppearNotification, nullptr);
    observeAppearance();
    layoutView();
    if (!reloading_) {
        // The top inset keeps the first rows clear of what covers the table's upper edge; the
        // scroll indicator gets the same inset so that it matches the content.
        const ui::EdgeInsets insets{adjustedOffset(), 0, 0, 0};
        tableView()->setContentInset(insets);
        tableView()->setScrollIndicatorInsets(insets);
    }
    // Loading waits for kLoadDelay instead of running inside the transition. The key names this
    // screen and the task, and the weak capture lets the timer fire harmlessly if the screen is
    // gone by then.
    base::RunLoop::main().performAfter(base::PerformKey(this, "loadChatMsgs"), kLoadDelay,
                                       [weak = base::weakFrom(*this)] {
                                           if (auto self = weak.lock())
                                               self->loadChatMsgs();
                                       });
    base::NotificationCenter::defaultCenter().post(kGroupChatUnReadChangedNotification);
    showEggs(false);
    restoreEmotionShopMode();
    if (textView()->isFirstResponder())
        textView()->resignFirstResponder();
}

void ZQCIMChatViewController::viewDidAppear(bool animated) {
    ZQCIMChatMessagesViewController::viewDidAppear(animated);
    // A reload asked for while the screen was hidden is done here, once the table is visible, and
    // the flag is cleared so that it happens only once.
    if (isNeedForcedRefreshing_) {
        tableView()->reloadData();
        scrollToBottomAnimated(false);
    }
    isNeedForcedRefreshing_ = false;
    setInfomation();
}

void ZQCIMChatViewController::setInfomation() {
    const base::Value voice = chatModelManager_->getInformation(chatInfo_, kVoiceButtonStatus);
    // The stored value is whether the record button was hidden, so false means voice input was in
    // use and is brought back. With nothing stored the input stays as it is; the hasValue() test
    // keeps a missing value from being read as false.
    if (voice.hasValue() && !voice.boolValue())
        showVoiceView(nullptr);
    const base::Value text = chatModelManager_->getInformation(chatInfo_, kInputTextFieldStatus);
    // Restores the unsent text. Without a stored string the field is left alone, not emptied.
    if (const std::string* typed = text.string())
        textView()->setText(*typed);
}

void ZQCIMChatViewController::viewWillDisappear(bool animated) {
    // Taken before the base class handles the disappearance, while the controls still show what
    // the user left. setInfomation() reads the same two keys.
    auto states = base::Dictionary::create();
    states->set(kVoiceButtonStatus, base::Value(recoderButton()->isHidden()));
    states->set(kInputTextFieldStatus, textView()->text());
    postChatNotification(ZQCIMChatModelManager::kDisappearNotification, states);
    ZQCVoicePlayer::stop();
    clickedUrl_.reset();
    stopObservingAppearance();
    base::NotificationCenter::defaultCenter().post(kGroupChatUnReadChangedNotification);
    ZQCIMChatMessagesViewController::viewWillDisappear(animated);
}

void ZQCIMChatViewController::viewDidDisappear(bool animated) {
    ZQCIMChatMessagesViewController::viewDidDisappear(animated);
    auto navigation = navigationController();
    // Being covered by a pushed screen also ends here, but then this screen is still in the stack
    // and must keep its state. Only when it has been removed, or has no navigation controller at
    // all, is it cleaned up.
    const bool inStack =
        navigation && std::any_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                                  [this](const auto& screen) { return screen.get() == this; });
    if (!inStack)
        cleanBeforeReturn();
}

void ZQCIMChatViewController::cleanBeforeReturn() {
    popButtonClick(nullptr);
    ZQCIMChatMessagesViewController::cleanBeforeReturn();
}

// The button index is not looked at: whichever button closes the alert, the screen takes the
// popButtonClick() path.
void ZQCIMChatViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) {
    popButtonClick(view());
}

void ZQCIMChatViewController::handleIMDBResult(const base::Value& result,
                                               const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string* method = userInfo ? userInfo->lookup("method").string() : nullptr;
    // Answers to other queries, and answers that are not a number, are ignored, so unReadCount_
    // keeps its last value.
    if (!method || *method != kGetUnreadCountMethod || !result.isNumber())
        return;
    unReadCount_ = result.int64Value();
}

void ZQCIMChatViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // The manager is null once the destructor has released it; the same test in messageList()
    // makes the table empty then.
    if (chatModelManager_)
        chatModelManager_->handleMessage(message);
}

// Rows.

std::shared_ptr<ZQCIMMsgList> ZQCIMChatViewController::messageList() const {
    return chatModelManager_ ? chatModelManager_->messageDataSource() : nullptr;
}

size_t ZQCIMChatViewController::messageListCount() const {
    auto list = messageList();
    return list ? list->size() : 0;
}

// The bounds check behind the row methods below: with three messages, rows 0 to 2 give an item,
// while -1 and 3 give null. The list belongs to the manager and may shrink between the table's
// count and its request for a row, so callers must handle null.
std::shared_ptr<ZQCIMMsgItem> ZQCIMChatViewController::itemAt(long row) const {
    auto list = messageList();
    if (!list || row < 0 || static_cast<size_t>(row) >= list->size())
        return nullptr;
    return (*list)[static_cast<size_t>(row)];
}

long ZQCIMChatViewController::numberOfRows(ui::TableView&, long) {
    return static_cast<long>(messageListCount());
}

std::shared_ptr<ZQCIMMsgItem> ZQCIMChatViewController::bubbleDataForRowAtIndexPath(const ui::IndexPath& indexPath) {
    return itemAt(indexPath.row());
}

std::optional<std::string> ZQCIMChatViewController::timestampForRowAtIndexPath(const ui::IndexPath& indexPath) {
    auto item = itemAt(indexPath.row());
    return item ? item->timeStr : std::nullopt;
}

// A row without an item reports style 0, so the table gets a usable value instead of reading a
// null item.
int32_t ZQCIMChatViewController::messageStyleForRowAtIndexPath(const ui::IndexPath& indexPath) {
    auto item = itemAt(indexPath.row());
    return item ? item->style : 0;
}

// Uploads are filed under the chat's own id; without chat info there is no id to give.
std::optional<std::string> ZQCIMChatViewController::getUploadNameSpaceId() {
    return chatInfo_ ? chatInfo_->chatObjId : std::nullopt;
}
