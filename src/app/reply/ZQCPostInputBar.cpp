/*
 * Builds the strip that holds a growing text field with its buttons, and passes taps and edits on
 * to the owner behind delagate(). Text set by code goes through replaceText() and refreshHeight(),
 * so the field, its background and the bar grow together. curSelectedRange_ remembers, in UTF-16
 * units, where emoticons and mentions are to be inserted. Unwanted buttons have to be removed
 * before setStyleOptions(), which lays out the text frames and then freezes their place and width.
 * setInputEnable() locks the whole bar, for instance during a send.
 */
#include "app/reply/ZQCPostInputBar.h"

#include "app/reply/ZQCGrowingTextView.h"
#include "app/reply/ZQCPostInputBarDelegate.h"
#include "app/reply/ZQCReplyText.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>

namespace {

constexpr ui::Rect kBarMoreFrame{5, 23, 28, 28};
constexpr ui::Rect kBarEmoticonFrame{39, 23, 28, 28};
// Overlaps the upper right corner of the more button, which spans x 5 to 33 and y 23 to 51. The
// four dots share this frame, so several visible ones look like one.
constexpr ui::Rect kBarDotFrame{26, 21, 11, 12};
constexpr double kBarFontSize = 15;

// The result may be null; callers that cut a resizable image from it test for that first.
std::shared_ptr<const ui::Image> barSkin(const char* key) {
    return ZQCSkinImage::imageForKey(key);
}

std::shared_ptr<ui::ImageView> makeBarDot() {
    auto dot = ui::ImageView::create(barSkin("icon_maintab_prompt_new"));
    dot->setFrame(kBarDotFrame);
    dot->setHidden(true);
    return dot;
}

// The contents are laid out for the full screen width, not for the frame the bar was given.
double barLayoutWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

} // namespace

// The subviews are set up after the shared pointer exists, because that step hands out weak
// references to the bar, which its constructor could not do yet.
std::shared_ptr<ZQCPostInputBar> ZQCPostInputBar::initWithFrame(const ui::Rect& frame, uint64_t styleOptions) {
    std::shared_ptr<ZQCPostInputBar> bar(new ZQCPostInputBar(frame, styleOptions));
    bar->setupSubviews();
    auto weak = base::weakFrom(*bar);
    // Either notification refreshes the bubble dot. The handlers hold the bar weakly, so an
    // observer neither keeps it alive nor touches it after its end.
    for (const char* name : {kGetBubbleNotification, kSetBubbleNotification}) {
        bar->observers_.push_back(
            base::NotificationCenter::defaultCenter().addObserver(name, nullptr, [weak](const base::Notification&) {
                if (auto self = weak.lock())
                    self->updateDotForBubble();
            }));
    }
    return bar;
}

ZQCPostInputBar::ZQCPostInputBar(const ui::Rect& frame, uint64_t styleOptions)
    : ui::View(frame), styleOptions_(styleOptions) {
}

// The bar is the text field's delegate, so the link is cut in case the field outlives it through
// another reference.
ZQCPostInputBar::~ZQCPostInputBar() {
    if (growingTextView_)
        growingTextView_->setDelegate({});
}

void ZQCPostInputBar::setupSubviews() {
    const double width = barLayoutWidth();
    const auto bounds = this->bounds();
    backgroundViewNotIncludeTopMargin_ = ui::View::create({0, kTopMargin, bounds.width(), bounds.height()});
    backgroundViewNotIncludeTopMargin_->setBackgroundColor(
        ZQCResColor::colorForKey("I", ZQCResColor::ColorType::BackgroundLine, 0.95));
    addSubview(backgroundViewNotIncludeTopMargin_);
    // The line is one device pixel thick: at scale 3 it is a third of a point. The lower bound of
    // 1 avoids a division by zero.
    topLine_ = ui::View::create({0, kTopMargin, width, 1 / std::max(1.0, ui::Screen::main().scale())});
    topLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    addSubview(topLine_);

    auto weak = base::weakFrom(*this);
    moreButton_ = ui::Button::create(ui::ButtonType::Custom, kBarMoreFrame);
    moreButton_->setBackgroundImage(barSkin("btn_pb_add_n"));
    moreButton_->setBackgroundImage(barSkin("btn_pb_add_s"), ui::ControlState::Highlighted);
    moreButton_->setBackgroundImage(barSkin("btn_pb_add_n"), ui::ControlState::Disabled);
    moreButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { moreButtonTapped(); }, ui::ControlEvent::TouchUpInside);
    addSubview(moreButton_);
    emoticonButton_ = ui::Button::create(ui::ButtonType::Custom, kBarEmoticonFrame);
    emoticonButton_->setBackgroundImage(barSkin("btn_pb_expression_n"));
    emoticonButton_->setBackgroundImage(barSkin("btn_pb_expression_s"), ui::ControlState::Highlighted);
    emoticonButton_->setBackgroundImage(barSkin("btn_pb_expression_n"), ui::ControlState::Disabled);
    emoticonButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { emoticonButtonTapped(); }, ui::ControlEvent::TouchUpInside);
    addSubview(emoticonButton_);

    dotImageForAudio_ = makeBarDot();
    dotImageForBubble_ = makeBarDot();
    dotImageForTail_ = makeBarDot();
    dotImageForXiaoYing_ = makeBarDot();
    for (const auto& dot : {dotImageForAudio_, dotImageForBubble_, dotImageForTail_, dotImageForXiaoYing_})
        addSubview(dot);

    auto background = barSkin("foot_bar_input");
    // The caps keep the rounded edges of the image unstretched while the field grows.
    growingTextBgImageView_ =
        ui::ImageView::create(background ? background->resizableImage({10, 4, 10, 4}) : background);
    addSubview(growingTextBgImageView_);
    growingTextView_ = ZQCGrowingTextView::create({});
    growingTextView_->setFont(ui::Font::systemFont(kBarFontSize));
    growingTextView_->setPlaceholder(kPlaceholder);
    growingTextView_->setBackgroundColor(ui::Color::clear());
    growingTextView_->setTextColor(ZQCResColor::contColorForKey("B"));
    growingTextView_->setShowsVerticalScrollIndicator(false);
    growingTextView_->setContentInset({});
    // One line of the font fills the field's 31 points.
    const double inset = std::max(0.0, (kTextHeight - growingTextView_->font().lineHeight()) / 2);
    // With a line height of 18 the inset is (31 - 18) / 2 = 6.5 above and below. A font taller
    // than the field gets 0 instead of a negative inset.
    growingTextView_->setTextContainerInset({inset, 0, inset, 0});
    growingTextView_->setDelegate(base::weakFrom(*this));
    addSubview(growingTextView_);
    // Must come before the next step, which reads the right edge of the text background to place
    // the larger touch area.
    layoutTextFrames();

    const double bgRight = growingTextBgImageView_->frame().maxX();
    sendButtonExtendButton_ =
        ui::Button::create(ui::ButtonType::Custom, {bgRight, 0, width - bgRight, bounds.height()});
    // The larger touch area lights the send button and sends through it.
    sendButtonExtendButton_->addTarget(
        weak,
        [this](ui::Control&, const ui::Event&) {
            if (sendButton_)
                sendButton_->setHighlighted(true);
        },
        ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragEnter);
    sendButtonExtendButton_->addTarget(
        weak,
        [this](ui::Control&, const ui::Event&) {
            if (sendButton_)
                sendButton_->setHighlighted(false);
        },
        ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchDragExit | ui::ControlEvent::TouchCancel);
    // The tap is forwarded as an event of the send button itself, so both areas end in
    // sendButtonTapped() and its checks.
    sendButtonExtendButton_->addTarget(
        weak,
        [this](ui::Control&, const ui::Event&) {
            sendButton_->setHighlighted(false);
            sendButton_->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(sendButtonExtendButton_);
    // Added after the larger touch area, so it lies on top of it and takes the taps on its own
    // surface.
    sendButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 48, 22, 44, 30});
    sendButton_->setTitle(std::string("发送"));
    sendButton_->setTitleColor(ZQCResColor::contColorForKey("F"));
    sendButton_->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    sendButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { sendButtonTapped(); }, ui::ControlEvent::TouchUpInside);
    addSubview(sendButton_);
    styleSendButton();
}

// Chooses the text frames by the number of buttons left. On a width of 320 with both buttons, the
// text starts at 73 and is 198 wide, and its background ends at 266, just left of the send button
// at 272.
void ZQCPostInputBar::layoutTextFrames() {
    const double width = barLayoutWidth();
    const int buttons = (moreButton_ ? 1 : 0) + (emoticonButton_ ? 1 : 0);
    double textX = 5, textWidth = width - 88, bgX = 8, bgWidth = width - 61;
    if (buttons == 2) {
        textX = 73, textWidth = width - 122, bgX = 73, bgWidth = width - 127;
    } else if (buttons == 1) {
        textX = 39, textWidth = width - 118, bgX = 39, bgWidth = width - 93;
    }
    // A height that has already grown is kept; kTextHeight is used only while the field has none.
    if (!flagOfTextFrame_) {
        const double height = growingTextView_->frame().height() > 0 ? growingTextView_->frame().height() : kTextHeight;
        growingTextView_->setFrame({textX, kTextTop, textWidth, height});
    }
    if (!flagOfBgFrame_) {
        const double height =
            growingTextBgImageView_->frame().height() > 0 ? growingTextBgImageView_->frame().height() : kTextHeight;
        growingTextBgImageView_->setFrame({bgX, kTextTop, bgWidth, height});
    }
}

// Call this after removing buttons: the removals do not lay out anything themselves, and it is
// this call that gives the freed space to the text.
void ZQCPostInputBar::setStyleOptions(uint64_t options, std::optional<std::string> disableSendVoiceTip) {
    styleOptions_ = options;
    disableSendVoiceTip_ = std::move(disableSendVoiceTip);
    if (moreButton_)
        moreButton_->setFrame(kBarMoreFrame);
    layoutTextFrames();
    // From now on layoutTextFrames() changes neither frame. Only the height still moves, through
    // growingTextViewWillChangeHeight().
    flagOfTextFrame_ = true;
    flagOfBgFrame_ = true;
}

void ZQCPostInputBar::removeMoreButton() {
    if (moreButton_)
        moreButton_->removeFromSuperview();
    moreButton_.reset();
}

void ZQCPostInputBar::removeEmoticonButton() {
    if (emoticonButton_)
        emoticonButton_->removeFromSuperview();
    emoticonButton_.reset();
}

// Active means that a tap may send: sendButtonTapped() turns the tap away otherwise. The button is
// not disabled for it, so the user still gets a hint.
void ZQCPostInputBar::setActive(bool active) {
    if (active == isActived_)
        return;
    isActived_ = active;
    styleSendButton();
}

void ZQCPostInputBar::styleSendButton() {
    const ui::EdgeInsets caps{16, 5, 16, 5};
    auto normal = barSkin("btn_pb_send_n");
    auto pressed = barSkin("btn_pb_send_s");
    sendButton_->setBackgroundImage(normal ? normal->resizableImage(caps) : normal);
    // An inactive bar has its pressed image removed, so the button does not react visibly to a
    // touch that will not send.
    sendButton_->setBackgroundImage(isActived_ && pressed ? pressed->resizableImage(caps) : nullptr,
                                    ui::ControlState::Highlighted);
    sendButton_->setTitleColor(ZQCResColor::contColorForKey("F"));
}

// Both send areas are switched together, since a tap on either one would start a second send
// during the first. The active state is left as it is.
void ZQCPostInputBar::setInputEnable(bool enable) {
    inputEnabled_ = enable;
    sendButton_->setEnabled(enable);
    sendButtonExtendButton_->setEnabled(enable);
    growingTextView_->setEditable(enable);
    if (moreButton_)
        moreButton_->setEnabled(enable);
    if (emoticonButton_)
        emoticonButton_->setEnabled(enable);
}

// Sets the text and fits the height, but does not tell the owner of the new text. Callers that
// need that, such as addExpressionFlag(), do it afterwards.
void ZQCPostInputBar::replaceText(const std::string& text) {
    growingTextView_->setText(text);
    refreshHeight();
}

void ZQCPostInputBar::setContent(const std::string& text) {
    replaceText(text);
}

void ZQCPostInputBar::setContent(const std::string& text, bool beginEditing) {
    replaceText(text);
    if (beginEditing)
        beginEditting();
}

void ZQCPostInputBar::beginEditting() {
    growingTextView_->becomeFirstResponder();
}

void ZQCPostInputBar::cancelEditting() {
    growingTextView_->resignFirstResponder();
}

std::string ZQCPostInputBar::contentString() const {
    return growingTextView_->text();
}

// The height follows the content between one line and the maximum. If kMaxLines were 4 more than
// kMinLines, a line height of 18 would give 31 to 103 points; longer text scrolls inside the
// field.
void ZQCPostInputBar::refreshHeight() {
    const double line = growingTextView_->font().lineHeight();
    const double content = growingTextView_->contentSize().height;
    const double height = std::clamp(content, kTextHeight, kTextHeight + (kMaxLines - kMinLines) * line);
    // The first call goes through even if the height is unchanged, so the owner learns the
    // starting height, with a difference of 0.
    if (height != growingTextView_->frame().height() || growingTextLastHeight_ == 0)
        growingTextViewWillChangeHeight(height);
}

// The difference is taken before anything is resized and then added to four frames: from 31 to 49
// each grows by 18. Their origins stay, so moving the bar up is left to the owner.
void ZQCPostInputBar::growingTextViewWillChangeHeight(double height) {
    const double difference = height - growingTextView_->frame().height();
    auto grow = [difference](ui::View& view) {
        auto frame = view.frame();
        frame.size.height += difference;
        view.setFrame(frame);
    };
    grow(*growingTextView_);
    grow(*growingTextBgImageView_);
    grow(*backgroundViewNotIncludeTopMargin_);
    grow(*this);
    if (height != growingTextLastHeight_) {
        // Stored before the owner is called, so a nested call with the same height does not report
        // it again.
        growingTextLastHeight_ = height;
        if (auto owner = delagate())
            owner->zqcPostInputBarWillChangeHeight(*this, static_cast<float>(difference));
    }
}

// Called before the edit is applied, so the text is still the old one. False means that the edit
// has been dealt with here.
bool ZQCPostInputBar::shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) {
    curSelectedRange_ = range;
    const std::string text = view.text();
    if (const auto start = ZQCReplyText::emoticonUnitStart(text, range, replacement)) {
        // Removes the whole emoticon instead of its last part. With a start of 3 and a range
        // ending at 7, units 3 to 6 go and the caret lands on 3. Letting the field apply its own
        // edit as well would delete more.
        replaceText(ZQCReplyText::removeRange(text, *start, range.end()));
        view.setSelectedRange({*start, 0});
        curSelectedRange_ = {*start, 0};
        if (auto owner = delagate())
            owner->zqcPostInputBarTextViewDidChange(*this);
        return false;
    }
    // After an ASCII letter or digit an "@" is plain text, as in a mail address, and opens no
    // picker. The end of the whole text is tested, not the place of the caret.
    if (replacement == "@" && !ZQCReplyText::endsWithAsciiAlnum(text)) {
        // Kept without the "@", which the field is about to insert. fitNuvexInput() goes back to
        // this text when friends are picked.
        beforeAtText_ = text;
        if (auto owner = delagate())
            owner->zqcPostInputBarShouldShowAtViewController(*this, true);
    }
    return true;
}

void ZQCPostInputBar::didBeginEditing(ui::TextView&) {
    if (auto owner = delagate())
        owner->zqcPostInputBarDidBeginEditing(*this);
}

void ZQCPostInputBar::didEndEditing(ui::TextView&) {
    if (auto owner = delagate())
        owner->zqcPostInputBarDidEndEditing(*this);
}

void ZQCPostInputBar::didChange(ui::TextView&) {
    growingTextView_->textChanged();
    // The height is settled before the owner hears of the change, so it sees the final layout.
    refreshHeight();
    if (auto owner = delagate())
        owner->zqcPostInputBarTextViewDidChange(*this);
}

void ZQCPostInputBar::addExpressionFlag(const std::optional<std::string>& flag) {
    if (!flag || curSelectedRange_.location == kNotFound)
        return;
    const std::string text = growingTextView_->text();
    // Counted afresh from the text on each tap, so emoticons that were deleted by hand no longer
    // count.
    emojiCount_ = ZQCReplyText::emoticonPieceCount(text);
    if (emojiCount_ > ZQCReplyText::kMaxEmoticons) {
        ZQCProgressHUD::showAttentionWithStatus(kTooManyEmoticonsText);
        return;
    }
    const size_t length = base::utf16Length(text);
    const size_t at = curSelectedRange_.location;
    // A remembered point past the text (it changed since) appends, so the tap is never lost.
    if (at == 0 || at >= length) {
        replaceText(text + *flag);
        growingTextView_->setSelectedRange({base::utf16Length(growingTextView_->text()), 0});
        curSelectedRange_ = growingTextView_->selectedRange();
        growingTextView_->scrollRangeToVisible(curSelectedRange_);
    } else {
        replaceText(ZQCReplyText::insertAt(text, at, *flag));
        // The remembered point moves behind the new emoticon: a flag of 4 units inserted at 5
        // gives 9, so the next one follows it and keeps the order of the taps.
        curSelectedRange_.location = at + base::utf16Length(*flag);
        growingTextView_->scrollRangeToVisible(curSelectedRange_);
    }
    if (auto owner = delagate())
        owner->zqcPostInputBarTextViewDidChange(*this);
}

// Makes the mentions match the picker: chosen names are added and names that were listed but not
// chosen are taken out. With A and B listed and A chosen, only B is removed.
void ZQCPostInputBar::atFriends(const std::vector<std::string>& chosen, const std::vector<std::string>& listed) {
    std::vector<std::string> unchosen;
    for (const auto& name : listed) {
        if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            unchosen.push_back(name);
    }
    // Must come first, because the mentions to add are worked out from the text. The same call
    // inside addAtInfo() then finds nothing left to restore.
    fitNuvexInput();
    addAtInfo(ZQCReplyText::mentionsToAdd(growingTextView_->text(), chosen));
    replaceText(ZQCReplyText::removeMentions(growingTextView_->text(), unchosen));
}

void ZQCPostInputBar::addAtInfo(const std::optional<std::string>& info) {
    // Done before the null test, so the typed "@" is dropped even when there is nothing to add.
    fitNuvexInput();
    if (!info)
        return;
    const std::string text = growingTextView_->text();
    const size_t at = curSelectedRange_.location;
    // Without a usable point inside the text the mention goes to the end, and the remembered point
    // is left alone.
    if (at == kNotFound || at == 0 || at >= base::utf16Length(text)) {
        replaceText(text + *info);
        return;
    }
    replaceText(ZQCReplyText::insertAt(text, at, *info));
    curSelectedRange_.location = at + base::utf16Length(*info);
}

// Works once for each "@" typed: the kept text is put back and then forgotten, so a second call
// cannot undo later edits.
void ZQCPostInputBar::fitNuvexInput() {
    if (!beforeAtText_)
        return;
    replaceText(*beforeAtText_);
    beforeAtText_.reset();
}

void ZQCPostInputBar::cancelAtFriend() {
    replaceText(growingTextView_->text() + "@");
}

// Swaps the image of the normal state alone; the pressed and disabled images from setup stay.
// After the button has been removed this does nothing.
void ZQCPostInputBar::setMoreButtonSelected(bool selected) {
    if (moreButton_)
        moreButton_->setBackgroundImage(barSkin(selected ? "btn_pb_add_s" : "btn_pb_add_n"));
}

void ZQCPostInputBar::setEmoticonButtonSelected(bool selected) {
    if (emoticonButton_)
        emoticonButton_->setBackgroundImage(barSkin(selected ? "btn_pb_expression_s" : "btn_pb_expression_n"));
}

void ZQCPostInputBar::setAllButtonsUnSelected() {
    setMoreButtonSelected(false);
    setEmoticonButtonSelected(false);
    currentSelectedBtn_.reset();
}

bool ZQCPostInputBar::isUsingBubble() {
    return ZQCBubbleListView::sharedInstance()->isUsingBubble();
}

void ZQCPostInputBar::updateDotForBubble() {
    // On a floor page the dot stays hidden even while a bubble is in use.
    dotImageForBubble_->setHidden(isPBFloor_ || !isUsingBubble());
}

void ZQCPostInputBar::updateDotImageForTail(bool usingTail) {
    dotImageForTail_->setHidden(isPBFloor_ || !usingTail);
}

void ZQCPostInputBar::moreButtonTapped() {
    if (auto owner = delagate())
        owner->zqcPostInputBarMoreBtnPressed();
    curSelectedRange_ = growingTextView_->selectedRange();
    currentSelectedBtn_ = moreButton_;
    setEmoticonButtonSelected(false);
}

void ZQCPostInputBar::emoticonButtonTapped() {
    // A second tap goes back to the keyboard. The null test matters once the button is removed, as
    // two null pointers would compare equal.
    if (currentSelectedBtn_ && currentSelectedBtn_ == emoticonButton_) {
        setAllButtonsUnSelected();
        beginEditting();
        return;
    }
    // Read before the owner is told, since opening its panel may take the focus and the caret from
    // the field.
    curSelectedRange_ = growingTextView_->selectedRange();
    if (auto owner = delagate())
        owner->zqcPostInputBarEmoticonBtnPressed();
    setEmoticonButtonSelected(true);
    setMoreButtonSelected(false);
    currentSelectedBtn_ = emoticonButton_;
}

void ZQCPostInputBar::sendButtonTapped() {
    // An inactive bar answers with a hint and the keyboard and does not ask the owner to send.
    if (!isActived_) {
        ZQCProgressHUD::showAttentionWithStatus(kWriteSomethingText);
        beginEditting();
        return;
    }
    if (auto owner = delagate())
        owner->zqcPostInputBarShouldSend(*this);
}
