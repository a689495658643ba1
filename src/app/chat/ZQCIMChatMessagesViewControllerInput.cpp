// The input bar's modes, the keyboard, the emoticon panel and the text input
// of the chat base screen.
#include "app/chat/ZQCIMChatMessagesViewController.h"

#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/themes/ZQCResColor.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/FMExtensionAnimation.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Utf16.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>

namespace {

// Touches keep working while the panel slides, so a quick second press is not swallowed.
constexpr ui::AnimationOptions kChatPanelAnimationOptions = ui::AnimationOption::AllowUserInteraction;

// Works byte by byte and is true for empty text. The unsigned char parameter matters: UTF-8 bytes
// above 127 would be negative as plain char, which std::isspace does not accept.
bool isBlankText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

// Insets and scrolling.

void ZQCIMChatMessagesViewController::setTableViewContentInset(ui::Size size) {
    // The size is only a carrier: its width becomes the bottom inset and its height the right one.
    // Callers here pass {bottom, 0}.
    const ui::EdgeInsets insets{adjustedOffset_, 0, size.width, size.height};
    tableView_->setContentInset(insets);
    tableView_->setScrollIndicatorInsets(insets);
}

void ZQCIMChatMessagesViewController::scrollToBottomAnimated(bool animated) {
    const long rows = tableView_->numberOfRows(0);
    // An empty table has no last row; going on would ask for row -1.
    if (rows <= 0)
        return;
    // Raised only for an animated scroll, since didEndScrollingAnimation is what lowers it again.
    // An unanimated jump leaves it false.
    isScrollToBottomming_ = animated;
    tableView_->scrollToRow(ui::IndexPath(0, rows - 1), ui::TableViewScrollPosition::Bottom, animated);
}

void ZQCIMChatMessagesViewController::finishLocalSend() {
    textView_->deleteBackward();
    textView_->setText("");
    tableView_->reloadData();
    scrollToBottomAnimated(true);
    isSending_ = false;
}

// Unlike finishLocalSend, this keeps whatever is typed in the input. The gray lasts until
// growingTextViewDidBeginEditing sets the normal colour again.
void ZQCIMChatMessagesViewController::finishLocalSendBigEmoji() {
    textView_->setTextColor(ui::Color::gray());
    tableView_->reloadData();
    scrollToBottomAnimated(true);
    isSending_ = false;
}

// Only refreshes and scrolls: the input text and isSending_ stay as they are, unlike in the
// overload without arguments.
void ZQCIMChatMessagesViewController::finishLocalSend(bool animated) {
    tableView_->reloadData();
    scrollToBottomAnimated(animated);
}

// Moves bar, table inset and panel together so they cannot drift apart. The inset is what lies
// below the bar's top, less one standard bar height. With a view of 800, a standard bar of 50 and
// barY 550, it is 800 - 550 - 50 = 200; a bar grown by 20 adds 20 more.
void ZQCIMChatMessagesViewController::placeBar(double barY, double panelTop) {
    auto bar = containerView_->frame();
    bar.origin.y = barY;
    containerView_->setFrame(bar);
    setTableViewContentInset({viewHeight() - barY - kInputBarHeight, 0});
    if (emojiKeyboardView_)
        emojiKeyboardView_->setFrame({0, panelTop, screenWidth(), kPanelHeight});
}

// Modes.

void ZQCIMChatMessagesViewController::restoreParkedText() {
    // Puts back the draft that showVoiceView parked. An empty or missing draft leaves the input
    // alone, and the reset afterwards keeps a later call from overwriting newer typing.
    if (inputText_ && !inputText_->empty())
        textView_->setText(*inputText_);
    inputText_.reset();
}

void ZQCIMChatMessagesViewController::showVoiceView(const std::shared_ptr<ui::View>& sender) {
    if (!checkCanSend())
        return;
    hideEmotionView();
    // Without a sender the input keeps its focus; only a real button press sends the keyboard
    // away.
    if (textView_->isFirstResponder() && sender)
        textView_->resignFirstResponder();
    // The draft is parked before the input is emptied. restoreParkedText brings it back when the
    // keyboard or the emoticon panel is chosen.
    inputText_ = textView_->text();
    textView_->setText("");
    keyBoardButton_->setHidden(true);
    textView_->setHidden(true);
    inputBackgroundView_->setHidden(true);
    voiceButton_->setHidden(false);
    recoderButton_->setHidden(false);
    styleRecoderButton();
    setupVoice();
}

void ZQCIMChatMessagesViewController::showKeyBoardView(const std::shared_ptr<ui::View>&) {
    resetSatatus();
    restoreParkedText();
    voiceButton_->setHidden(true);
    recoderButton_->setHidden(true);
    keyBoardButton_->setHidden(false);
    textView_->setHidden(false);
    inputBackgroundView_->setHidden(false);
    textView_->becomeFirstResponder();
}

// Differs from showKeyBoardView in two ways: a parked draft stays parked, and the input takes
// focus only while the bar is visible.
void ZQCIMChatMessagesViewController::showKeyBoardViewAfterLongPressingProfile() {
    resetSatatus();
    voiceButton_->setHidden(true);
    recoderButton_->setHidden(true);
    keyBoardButton_->setHidden(false);
    textView_->setHidden(false);
    inputBackgroundView_->setHidden(false);
    if (!containerView_->isHidden())
        textView_->becomeFirstResponder();
}

void ZQCIMChatMessagesViewController::createEmoticonPanel() {
    // Starts just below the visible area. showEmotionView reads that position as closed, so the
    // first press goes on to slide the panel in.
    emojiKeyboardView_ = ZQCEmoticonPanel::create({0, viewHeight(), screenWidth(), kPanelHeight});
    emojiKeyboardView_->setEmoticonPanelType(ZQCEmoticonPanel::kChat);
    emojiKeyboardView_->setupUI();
    emojiKeyboardView_->showSendButton();
    emojiKeyboardView_->sendButtonEnable(false);
    emojiKeyboardView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    emojiKeyboardView_->emoticonScrollView()->setDelegate(delegate_);
    // The screen holds the panel and the panel holds these blocks, so a strong capture would form
    // a cycle and keep the screen alive.
    auto weak = base::weakFrom(*this);
    emojiKeyboardView_->setEmoticonStoreTapBlock([weak] {
        if (auto self = weak.lock())
            self->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                ZQCEmoticonShopMessageDataConfig::kOpenCommand,
                base::Value(
                    ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(self->navigationController(), 0))));
    });
    emojiKeyboardView_->setEmoticonDetailBlock([weak](const std::string& packId) {
        if (auto self = weak.lock())
            ZQCEmojiDetailViewController::pushEmojiDetailViewController(self->navigationController(), packId);
    });
    view()->addSubview(emojiKeyboardView_);
}

// Acts as a toggle between panel and keyboard. The panel is built on first use, and the input is
// made visible again in case voice mode had hidden it.
void ZQCIMChatMessagesViewController::showEmotionView(const std::shared_ptr<ui::View>&) {
    if (!emojiKeyboardView_)
        createEmoticonPanel();
    keyBoardButton_->setHidden(false);
    textView_->setHidden(false);
    inputBackgroundView_->setHidden(false);
    voiceButton_->setHidden(true);
    recoderButton_->setHidden(true);
    // The panel's position is its open state; there is no separate flag. placeBar puts its top at
    // viewHeight() when closed and kPanelHeight higher when open.
    if (emojiKeyboardView_->frame().y() < viewHeight()) {
        // A second press brings the keyboard, which sends the panel away.
        textView_->becomeFirstResponder();
        return;
    }
    restoreParkedText();
    // Must come before the focus is given up. Otherwise keyboardWillHide would drop the bar to the
    // bottom and clear keyboardActivate_ while the panel is coming up.
    // growingTextViewDidBeginEditing turns the observing on again.
    observeKeyboardHide(false);
    if (textView_->isFirstResponder())
        textView_->resignFirstResponder();
    keyboardActivate_ = true;
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        kPanelAnimationDuration, 0, kChatPanelAnimationOptions,
        [this] {
            // The bar's lower edge meets the panel's top. With a view of 800, a bar of 50 and a
            // panel of 200, the bar goes to 550 and the panel to 600.
            const double barY = view()->bounds().height() - (containerView_->frame().height() + kPanelHeight);
            placeBar(barY, viewHeight() - kPanelHeight);
        },
        [weak](bool) {
            // The completion runs later, when the screen may already be gone, hence the weak
            // reference.
            if (auto self = weak.lock())
                self->scrollToBottomAnimated(true);
        });
}

// Slides bar and panel down, or places them at once, and posts the hide notification only after
// they have reached their end position.
void ZQCIMChatMessagesViewController::hideEmotionViewIsAnimate(bool animated) {
    keyboardActivate_ = false;
    auto apply = [this] {
        placeBar(view()->bounds().height() - containerView_->frame().height(), viewHeight());
    };
    if (!animated) {
        apply();
        postKeyboardHideComplete();
        return;
    }
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(kPanelAnimationDuration, 0, kChatPanelAnimationOptions, apply, [weak](bool) {
        if (auto self = weak.lock())
            self->postKeyboardHideComplete();
    });
}

void ZQCIMChatMessagesViewController::hideKeyBoardView() {
    // With the keyboard up, giving up focus is enough: keyboardWillHide then lowers the bar, and
    // the panel is already off screen.
    if (textView_->isFirstResponder())
        textView_->resignFirstResponder();
    else
        hideEmotionView();
}

void ZQCIMChatMessagesViewController::restoreEmotionShopMode() {
    // Puts the open panel back without animation after a visit to the shop. The flag is cleared in
    // any case, so this happens once per visit.
    if (gotoEmoticonShop_ && emojiKeyboardView_) {
        const double barY = view()->bounds().height() - (containerView_->frame().height() + kPanelHeight);
        placeBar(barY, viewHeight() - kPanelHeight);
        scrollToBottomAnimated(false);
    }
    gotoEmoticonShop_ = false;
}

// Shared by the panel and the system keyboard, so listeners get the same notification whichever of
// them went away.
void ZQCIMChatMessagesViewController::postKeyboardHideComplete() {
    base::NotificationCenter::defaultCenter().post(kKeyBoardHideCompleteNotification);
}

// Keyboard.

void ZQCIMChatMessagesViewController::keyboardWillShow(const base::Notification& notification) {
    if (!isInChat_)
        return;
    keyboardActivate_ = true;
    repositionForKeyboard(notification);
}

// Follows a keyboard that changes height while it is up; keyboardActivate_ is left as it is.
void ZQCIMChatMessagesViewController::keyboardWillChangeFrame(const base::Notification& notification) {
    repositionForKeyboard(notification);
}

namespace {

struct ChatKeyboardMotion {
    double duration = ui::Keyboard::kAnimationDuration;
    ui::AnimationOptions options = 0;
};

// Takes timing and curve from the notification so that the bar moves in step with the keyboard.
// Without a duration the platform's default stays.
ChatKeyboardMotion chatKeyboardMotion(const base::Notification& notification) {
    ChatKeyboardMotion motion;
    if (auto duration = notification.userInfoValue(ui::Keyboard::kAnimationDurationUserInfoKey); duration.hasValue())
        motion.duration = duration.doubleValue();
    const auto curve = notification.userInfoValue(ui::Keyboard::kAnimationCurveUserInfoKey);
    motion.options = FMExtension::animationOptionsForCurve(static_cast<int>(curve.int64Value()));
    return motion;
}

} // namespace

void ZQCIMChatMessagesViewController::repositionForKeyboard(const base::Notification& notification) {
    // The end frame is used because the bar must aim for where the keyboard will stop, not where
    // it starts.
    const double keyboardHeight = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).height();
    const auto motion = chatKeyboardMotion(notification);
    ui::ViewAnimation::animate(motion.duration, 0, motion.options, [this, keyboardHeight] {
        const double barY = view()->bounds().height() - (containerView_->frame().height() + keyboardHeight);
        // Passing viewHeight() as the panel's top also sends an open emoticon panel off screen,
        // which completes the switch from panel to keyboard.
        placeBar(barY, viewHeight());
        scrollToBottomAnimated(true);
    });
}

void ZQCIMChatMessagesViewController::keyboardWillHide(const base::Notification& notification) {
    if (!isInChat_)
        return;
    keyboardActivate_ = false;
    const auto motion = chatKeyboardMotion(notification);
    ui::ViewAnimation::animate(motion.duration, 0, motion.options, [this] {
        auto bar = containerView_->frame();
        bar.origin.y = view()->bounds().height() - bar.height();
        containerView_->setFrame(bar);
        // For a bar of standard height this comes to 0; a bar grown to several lines keeps its
        // extra height as inset, so the last row stays clear of it.
        setTableViewContentInset({viewHeight() - bar.y() - kInputBarHeight, 0});
    });
}

void ZQCIMChatMessagesViewController::keyboardDidHide(const base::Notification&) {
    postKeyboardHideComplete();
}

// Text input.

void ZQCIMChatMessagesViewController::growingTextViewWillChangeHeight(ZQCChatGrowingTextView& view, double height) {
    // Negative when the input grows. From 36 to 56 it is -20: the bar's top rises by 20, its
    // height and the table's bottom inset gain 20, and its lower edge stays put. The view must
    // still have its old height here.
    const double diff = view.frame().height() - height;
    auto bar = containerView_->frame();
    bar.origin.y += diff;
    bar.size.height -= diff;
    containerView_->setFrame(bar);
    const double bottom = tableView_->contentInset().bottom - diff;
    ui::ViewAnimation::animate(kPanelAnimationDuration, [this, bottom] {
        setTableViewContentInset({bottom, 0});
        scrollToBottomAnimated(false);
    });
}

bool ZQCIMChatMessagesViewController::growingTextViewShouldChangeText(ZQCChatGrowingTextView& view,
                                                                      base::Utf16Range range,
                                                                      const std::string& replacement) {
    curSelectedRange_ = range;
    // Deletions are let through even when the input is full.
    if (replacement.empty())
        return true;
    const std::string current = view.text();
    // Lengths are counted in UTF-16 units, the same units as the range, so an emoji outside the
    // basic plane counts as at least 2.
    const size_t length = base::utf16Length(current);
    if (length + base::utf16Length(replacement) < kMaxInputLength)
        return true;
    // What passes the limit is cut at a whole character and goes at the end.
    if (length < kMaxInputLength) {
        view.setText(current + base::cutAtComposedBoundary(replacement, kMaxInputLength - length));
        // Called by hand so that the panel's send button follows the text set here.
        growingTextViewDidChange(view);
    }
    // The part that fits has already been set, so accepting the change would insert it a second
    // time. When the input is already full, nothing changes.
    return false;
}

bool ZQCIMChatMessagesViewController::growingTextViewShouldReturn(ZQCChatGrowingTextView& view) {
    // Return sends instead of adding a line break, and text of spaces alone is not sent.
    if (!view.text().empty() && !isBlankText(view.text()))
        sendPressed(nullptr);
    return false;
}

void ZQCIMChatMessagesViewController::growingTextViewDidChange(ZQCChatGrowingTextView& view) {
    if (emojiKeyboardView_)
        emojiKeyboardView_->sendButtonEnable(!view.text().empty());
}

void ZQCIMChatMessagesViewController::growingTextViewDidBeginEditing(ZQCChatGrowingTextView& view) {
    // Switched off before on, so that repeated editing does not pile up registrations.
    observeKeyboardHide(false);
    observeKeyboardHide(true);
    view.setTextColor(ZQCResColor::contColorForKey("B"));
    scrollToBottomAnimated(true);
}

void ZQCIMChatMessagesViewController::growingTextViewDidEndEditing(ZQCChatGrowingTextView& view) {
    view.resignFirstResponder();
}

void ZQCIMChatMessagesViewController::sendPressed(const std::shared_ptr<ui::View>& sender) {
    // Drops any parked draft, so a later change of mode cannot bring old text back. The input
    // itself is emptied by finishLocalSend, not here.
    inputText_.reset();
    if (auto owner = delegate())
        owner->sendPressed(sender, textView_->internalTextView()->text());
}

// Dragging.

void ZQCIMChatMessagesViewController::willBeginDragging(ui::ScrollView&) {
    // A drag closes whichever is open, keyboard or panel, to give the rows the room.
    textView_->resignFirstResponder();
    hideEmotionView();
    clearAccessInternetTip();
}

void ZQCIMChatMessagesViewController::willEndDragging(ui::ScrollView&, ui::Point, ui::Point&) {
    networkProblem(nullptr);
    // A drag can cut an animated scroll short, so the flag is lowered here as well as in
    // didEndScrollingAnimation.
    isScrollToBottomming_ = false;
}

void ZQCIMChatMessagesViewController::didEndScrollingAnimation(ui::ScrollView&) {
    isScrollToBottomming_ = false;
}
