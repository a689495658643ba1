// The chat row's long-press menu and what its items post.

#include "app/chat/ZQCGroupMessagesCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQNetImageView.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Touch.h"

namespace {

// Tested twice for the earpiece item: handleLongPress leaves it out of the menu on other devices,
// and canPerformMenuAction refuses its action there.
bool cellMenuOnPhone() {
    return Hardware::deviceFamily() == Hardware::kDeviceFamilyPhone;
}

// Kinds whose menu opens wherever the press lands.
bool cellMenuPressAnywhere(int32_t type) {
    // For kinds not listed here, handleLongPress wants the press inside the rich text's frame.
    return type == ZQCIMMsgItem::kMediaPicture || type == ZQCIMMsgItem::kMediaBigEmoticon ||
           type == ZQCIMMsgItem::kMediaOfficialForumCard || type == ZQCIMMsgItem::kMediaShare;
}

} // namespace

bool ZQCGroupMessagesCell::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Climbs from the touched view through its parents, so a touch on something nested in a
    // ZQCImageView is refused too. The walk ends when there is no parent left.
    for (auto view = touch.view(); view; view = view->superview())
        if (std::dynamic_pointer_cast<ZQCImageView>(view))
            return false;
    return true;
}

void ZQCGroupMessagesCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A long press reports further states as the finger moves and lifts; acting only on the first
    // keeps the menu from being built again.
    if (recognizer.state() != ui::GestureRecognizerState::Began || !bubbleView_)
        return;
    const auto& text = bubbleView_->richTextView();
    // The press is taken in the bubble view's coordinates so that it can be compared with the text
    // view's frame.
    const bool onText = text && text->frame().contains(recognizer.locationInView(bubbleView_.get()));
    if (!onText && !cellMenuPressAnywhere(type_))
        return;

    const std::weak_ptr<ZQCGroupMessagesCell> weak = self();
    // Registered before the menu is made visible, so this very showing is caught. The menu is
    // shared by the whole app; listening only from a press onwards keeps other rows from reacting.
    // Storing the token replaces one left from an earlier press.
    menuShowToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillShowMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillShow();
        });
    // The menu puts its actions to the first responder, so the cell has to take that role before
    // the menu appears.
    becomeFirstResponder();

    const auto frameView = bubbleView_->getFrameView();
    ui::Rect target = frameView ? frameView->frame() : ui::Rect{};
    std::vector<ui::MenuItem> items;
    if (type_ == ZQCIMMsgItem::kMediaVoice && cellMenuOnPhone()) {
        // The title names the mode the tap will switch to, not the one in use.
        const bool earPhone = ZQCIMSettings::sharedInstance()->isEarPhoneMode();
        items.push_back({earPhone ? "切换至扬声器模式" : "切换至听筒模式", kSwitchEarPhoneAction});
        target = target.offsetBy(0, 10);
    }
    // This is where the length limit is applied: a clip of 55 gets the item, one of 56 doesn't.
    // canPerformMenuAction checks only that the row is a voice message.
    if (type_ == ZQCIMMsgItem::kMediaVoice && cellData_ &&
        ZQCGroupBubbleView::voiceSeconds(cellData_->duration) <= kLongestTranslatedVoice)
        items.push_back({"转文字", kTranslateAction});
    // Added for every message; canPerformMenuAction asks canAt and so keeps it from showing where
    // mentioning the sender isn't allowed.
    items.push_back({"@TA", kAtAction});
    items.push_back({"删除", kDeleteAction});

    const auto& bubble = bubbleView_->bubbleImageView();
    // Other kinds keep the frame view's rectangle chosen above; these point the menu at the view
    // that fills their bubble or adjust that rectangle.
    switch (type_) {
    case ZQCIMMsgItem::kMediaPicture:
        if (bubble)
            target = bubble->frame().offsetBy(0, 10);
        break;
    case ZQCIMMsgItem::kMediaShare:
        if (bubble)
            target = bubble->frame();
        break;
    case ZQCIMMsgItem::kMediaBigEmoticon:
        if (const auto& emoji = bubbleView_->bigEmojiView())
            target = emoji->frame().offsetBy(0, 10);
        break;
    case ZQCIMMsgItem::kMediaOfficialForumCard:
        // Moving down by 5 and losing 5 in height leaves the bottom edge where it was.
        target = {target.x() + 10, target.y() + 5, target.width(), target.height() - 5};
        break;
    default:
        break;
    }
    // The standard Copy comes first on a text bubble.
    if (type_ == ZQCIMMsgItem::kMediaText)
        items.insert(items.begin(), {"拷贝", kCopyAction});

    auto& menu = ui::MenuController::shared();
    menu.setMenuItems(std::move(items));
    // The target is read in bubbleView_'s coordinates, so the frames used for it must be relative
    // to that view.
    menu.setTargetRect(target, bubbleView_);
    menu.setMenuVisible(true, true);
}

// The item must carry its sender's user id. The test for one's own message applies only when both
// ids are known; after that msgUserType decides, with 1, 3 and 4 refused. A message of type 2 from
// somebody else passes.
bool ZQCGroupMessagesCell::canAt() const {
    if (!cellData_ || !cellData_->userInfo || !cellData_->userInfo->userId)
        return false;
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (cellData_->userId && me && *cellData_->userId == *me)
        return false;
    const int32_t type = cellData_->msgUserType;
    return type != 1 && type != 3 && type != 4;
}

// Anything but the five actions of this cell gets false, which keeps the system's standard items
// out of the menu.
bool ZQCGroupMessagesCell::canPerformMenuAction(std::string_view action) const {
    if (action == kCopyAction)
        return type_ == ZQCIMMsgItem::kMediaText;
    if (action == kAtAction)
        return canAt();
    if (action == kSwitchEarPhoneAction)
        return cellMenuOnPhone();
    if (action == kDeleteAction)
        return true;
    if (action == kTranslateAction)
        return type_ == ZQCIMMsgItem::kMediaVoice;
    return false;
}

void ZQCGroupMessagesCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction)
        copy();
    else if (action == kAtAction)
        at();
    else if (action == kTranslateAction)
        translateToText();
    else if (action == kDeleteAction)
        deleteIt();
    else if (action == kSwitchEarPhoneAction)
        doSwitchEarPhone();
}

void ZQCGroupMessagesCell::postWithItem(const char* name) const {
    // The bubble's own item comes first; cellData_ serves only a cell without a bubble. It travels
    // as the notification's object, so observers know which message is meant.
    base::NotificationCenter::defaultCenter().post(name, bubbleView_ ? bubbleView_->contentItem() : cellData_);
}

void ZQCGroupMessagesCell::copy() {
    const std::string text = bubbleView_ ? bubbleView_->getSendText() : std::string();
    // An empty text returns early and leaves what the pasteboard already held.
    if (text.empty())
        return;
    ui::Pasteboard::general().setString(text);
    resignFirstResponder();
}

void ZQCGroupMessagesCell::at() {
    postWithItem(ZQCIMChatNotifications::kPhotoViewLongPress);
    resignFirstResponder();
}

void ZQCGroupMessagesCell::translateToText() {
    resignFirstResponder();
    postWithItem(ZQCIMChatNotifications::kTranslateOrShowBigView);
}

void ZQCGroupMessagesCell::deleteIt() {
    resignFirstResponder();
    postWithItem(ZQCIMChatNotifications::kDeleteItem);
}

void ZQCGroupMessagesCell::doSwitchEarPhone() {
    resignFirstResponder();
    auto settings = ZQCIMSettings::sharedInstance();
    // Flips the mode as it stands at the tap, not as it was when the menu's title was chosen.
    settings->setEarPhone(!settings->isEarPhoneMode());
}

void ZQCGroupMessagesCell::menuWillShow() {
    if (bubbleView_) {
        // Only text and official forum cards are highlighted while the menu is up, each through
        // its own method.
        if (type_ == ZQCIMMsgItem::kMediaText)
            bubbleView_->highlightedBubbleView(true);
        else if (type_ == ZQCIMMsgItem::kMediaOfficialForumCard)
            bubbleView_->highlightedBubbleViewForOfficialForumCell(true);
    }
    // The observer has done its work once the menu shows. Dropping it stops this cell from
    // answering when another row opens the shared menu; the hide observer takes its place.
    menuShowToken_.reset();
    const std::weak_ptr<ZQCGroupMessagesCell> weak = self();
    menuHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillHide();
        });
}

void ZQCGroupMessagesCell::menuWillHide() {
    resignFirstResponder();
    if (bubbleView_) {
        // The forum card must be reset by the counterpart of the call that highlighted it. Other
        // kinds take the plain reset, even those menuWillShow never highlighted.
        if (type_ == ZQCIMMsgItem::kMediaOfficialForumCard)
            bubbleView_->highlightedBubbleViewForOfficialForumCell(false);
        else
            bubbleView_->highlightedBubbleView(false);
    }
    // Ends the cycle: the cell listens to the menu again only after the next long press.
    menuHideToken_.reset();
}
