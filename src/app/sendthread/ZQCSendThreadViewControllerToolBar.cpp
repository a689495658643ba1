// The composer's tool bar: its five buttons with their badges and dots, how
// it follows the keyboard, how an input taking the focus brings the keyboard
// back in place of a panel, and the bubble-expiry tip over it.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/sendthread/ZQCSendThreadSeparateLinePrefixView.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

namespace {

// Gap between neighbouring buttons. Each button starts kToolButtonSize + 11 to the right of the
// one before, and the first starts at 10.
constexpr double kToolButtonGap = 11;
constexpr double kFirstButtonLeft = 10;
constexpr double kToolBarAnimation = 0.2;
constexpr double kToolBarDotSize = 8;
constexpr double kToolBarBadgeSize = 18;
constexpr double kComposerTipDelay = 1;
constexpr double kComposerTipFade = 0.5;
// setupBubbleTip lowers the tip by this distance and popupTipView raises it by the same, so both
// must use the one constant for the tip to come to rest where it was laid out.
constexpr double kComposerTipRise = 10;

// Skin image keys for one button, by control state. The table below is read by index in
// setupToolbar, so its order must match the arrays of actions and fields there.
struct ToolButtonLook {
    const char* normal;
    const char* highlighted;
    const char* selected;
};

// Photo, emoticon, @, privilege, attachments; the privilege button keeps its
// normal look while pressed.
constexpr ToolButtonLook kToolButtonLooks[] = {
    {"btn_pb_add_pic_n", "btn_pb_add_pic_s", "btn_pb_add_pic_s"},
    {"btn_pb_add_expression_n", "btn_pb_add_expression_s", "btn_pb_add_expression_s"},
    {"btn_pb_add_a_n", "btn_pb_add_a_s", "btn_pb_add_a_s"},
    {"btn_pb_add_vip_n", "btn_pb_add_vip_n", "btn_pb_add_vip_s"},
    {"btn_pb_add_add_n", "btn_pb_add_add_s", "btn_pb_add_add_s"},
};

// Makes a dot in the tool bar's coordinates. It starts hidden, so a dot shows only once some later
// code finds a reason for it.
std::shared_ptr<ui::ImageView> makeToolBarDot(const ui::Rect& frame) {
    auto dot = ui::ImageView::create(frame);
    dot->setImage(ZQCSkinImage::imageForKey("icon_maintab_prompt_new"));
    dot->setHidden(true);
    return dot;
}

// The label takes the bounds of its badge icon, not the frame, because it becomes a subview of
// that icon; centred text then sits in the middle of the badge.
std::shared_ptr<ui::Label> makeToolBarBadgeLabel(const ui::Rect& bounds) {
    auto label = ui::Label::create(bounds);
    label->setFont(ui::Font::boldSystemFont(10));
    label->setTextColor(ui::Color::hex(0xffffff));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

// Builds the bar and its buttons. It has to run before setUPOrangeView and setupBubbleTip, since
// both read the frames of buttons made here.
void ZQCSendThreadViewController::setupToolbar() {
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    const auto bounds = view()->bounds();
    toolbar_ = ui::View::create({0, bounds.height() - kToolBarHeight, bounds.width(), kToolBarHeight});
    toolbar_->setBackgroundColor(ui::Color::clear());
    toolbar_->setClipsToBounds(true);
    // Kept at its distance from the bottom when the view's height changes.
    toolbar_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth);
    // The line takes the last point of the bar's height, so it lies along the bottom edge, inside
    // the clipped bounds.
    auto line = ui::View::create({0, kToolBarHeight - 1, bounds.width(), 1});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    toolbar_->addSubview(line);

    using Action = void (ZQCSendThreadViewController::*)();
    // Runs parallel to fields and kToolButtonLooks: entry i of each describes the same button, so
    // a new button needs an entry in all three at the same place. The null entry means that no tap
    // handler is attached to the photo button here.
    const Action actions[] = {nullptr, &ZQCSendThreadViewController::selectEmoji,
                              &ZQCSendThreadViewController::selectAt, &ZQCSendThreadViewController::selectPrivilege,
                              &ZQCSendThreadViewController::selectRichMedia};
    std::shared_ptr<ui::Button>* fields[] = {&photoButton_, &emojiButton_, &aitaButton_, &privilegeButton_,
                                             &attButton_};
    double left = kFirstButtonLeft;
    for (size_t i = 0; i < std::size(fields); ++i) {
        auto button = ui::Button::create(
            ui::ButtonType::Custom, {left, (kToolBarHeight - kToolButtonSize) / 2, kToolButtonSize, kToolButtonSize});
        button->setImage(ZQCSkinImage::imageForKey(kToolButtonLooks[i].normal), ui::ControlState::Normal);
        button->setImage(ZQCSkinImage::imageForKey(kToolButtonLooks[i].highlighted), ui::ControlState::Highlighted);
        button->setImage(ZQCSkinImage::imageForKey(kToolButtonLooks[i].selected), ui::ControlState::Selected);
        // Buttons start disabled and ignore taps until setToolButtonsEnabled(true) runs, for
        // example through switchToKeyboard.
        button->setEnabled(false);
        if (actions[i]) {
            button->addTarget(
                self,
                [weak = std::weak_ptr(self), action = actions[i]](ui::Control&, const ui::Event&) {
                    // The handler holds the composer weakly, so the button's closure does not keep
                    // its own controller alive, and a tap that arrives after the controller is
                    // gone does nothing.
                    if (auto composer = weak.lock())
                        ((*composer).*action)();
                },
                ui::ControlEvent::TouchUpInside);
        }
        toolbar_->addSubview(button);
        *fields[i] = std::move(button);
        // The button at index 2, for example, starts at 10 + 2 * (kToolButtonSize + 11).
        left += kToolButtonSize + kToolButtonGap;
    }
    view()->addSubview(toolbar_);
}

void ZQCSendThreadViewController::setupContentArea() {
    const auto bounds = view()->bounds();
    contentBgScrollView_ = ZQCAutoLayoutScrollView::create({0, 0, bounds.width(), bounds.height() - 63});
    // The content is 12 points taller than the visible area: with bounds 600 high the frame is 537
    // and the content 549, so there is a little to scroll even when the area is otherwise empty.
    contentBgScrollView_->setContentSize({bounds.width(), contentBgScrollView_->frame().height() + 12});
    contentBgScrollView_->setAlwaysBounceVertical(true);
    contentBgScrollView_->setAlwaysBounceHorizontal(false);
    contentBgScrollView_->setShowsHorizontalScrollIndicator(false);
    contentBgScrollView_->setBackgroundColor(ui::Color::clear());
    contentBgScrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(contentBgScrollView_);
}

// Gives callers one place to add their content. Before setupContentArea has run it falls back to
// the controller's own view, so the result is usable in either case but differs between the two.
ui::View& ZQCSendThreadViewController::contentArea() {
    if (!contentBgScrollView_)
        return *view();
    return *contentBgScrollView_->customContentView();
}

// Adds the count badges and the dots on top of the buttons, then sets their first visibility. It
// needs toolbar_, attButton_ and privilegeButton_ from setupToolbar.
void ZQCSendThreadViewController::setUPOrangeView() {
    // 33 is the photo button's left edge, 10, plus 23; the badge on the attachments button uses
    // the same offset of 23 from its own button.
    photoCountIconView_ = ui::ImageView::create({33, 3, kToolBarBadgeSize, kToolBarBadgeSize});
    photoCountIconView_->setImage(ZQCSkinImage::imageForKey("news_remind_orange"));
    photoCountIconLabel_ = makeToolBarBadgeLabel(photoCountIconView_->bounds());
    photoCountIconView_->addSubview(photoCountIconLabel_);
    photoCountIconView_->setHidden(true);
    toolbar_->addSubview(photoCountIconView_);

    const auto att = attButton_->frame();
    roravaCountIconView_ = ui::ImageView::create({att.x() + 23, 3, kToolBarBadgeSize, kToolBarBadgeSize});
    roravaCountIconView_->setImage(ZQCSkinImage::imageForKey("news_remind_orange"));
    roravaCountIconLabel_ = makeToolBarBadgeLabel(roravaCountIconView_->bounds());
    // The text is fixed here, and the rest of this method only shows or hides the badge.
    roravaCountIconLabel_->setText("1");
    roravaCountIconView_->addSubview(roravaCountIconLabel_);
    roravaCountIconView_->setHidden(true);
    toolbar_->addSubview(roravaCountIconView_);

    // Each dot's right edge stands just past its button's.
    const auto privilege = privilegeButton_->frame();
    // Works back from the wanted right edge: for a button ending at 100 with 1 added, the dot's
    // left is 101 - 8 = 93 and it spans 93 to 101.
    auto dotEndingAt = [](double right) {
        return ui::Rect{right - kToolBarDotSize, 6, kToolBarDotSize, kToolBarDotSize};
    };
    // A dot that already exists is kept with its frame, and is only added to the bar again below.
    if (!dotImageViewForAudio_)
        dotImageViewForAudio_ = makeToolBarDot(dotEndingAt(att.maxX() + 6));
    if (!xiaoYingDotImageView_)
        xiaoYingDotImageView_ = makeToolBarDot(dotEndingAt(att.maxX() + 1));
    if (!dotImageViewForBubble_)
        dotImageViewForBubble_ = makeToolBarDot(dotEndingAt(privilege.maxX() + 1));
    if (!dotImageViewForTail_)
        dotImageViewForTail_ = makeToolBarDot(dotEndingAt(privilege.maxX() + 1));
    for (const auto& dot : {dotImageViewForAudio_, xiaoYingDotImageView_, dotImageViewForBubble_, dotImageViewForTail_})
        toolbar_->addSubview(dot);
    // The bubble and tail dots share one frame on the privilege button, so when both apply they
    // look like a single dot.
    dotImageViewForBubble_->setHidden(!ZQCBubbleListView::sharedInstance()->isUsingBubble());
    dotImageViewForTail_->setHidden(!isUsingTail_);

    // This comes after the two dots were set because a hug picture overrides them: its badge shows
    // and both privilege dots are hidden, whatever bubble or tail is in use.
    const bool hug = hasHugPicture();
    roravaCountIconView_->setHidden(!hug);
    if (richMediaPanel_ && richMediaPanel_->roravaPhotoCountIconView())
        richMediaPanel_->roravaPhotoCountIconView()->setHidden(!hug);
    if (hug) {
        dotImageViewForBubble_->setHidden(true);
        dotImageViewForTail_->setHidden(true);
    }
}

// Puts the bar height points above the view's bottom; 0 rests it on the bottom edge. The offset is
// stored negated in toolBarBottom_ and added to the view's height: with a view 600 high and a
// height of 216 it is -216, and the bar's bottom lands at 384. Without a bar the call does
// nothing.
void ZQCSendThreadViewController::adjustToolBarPositionWithKeyboardHeight(double height, bool animated) {
    if (!toolbar_)
        return;
    if (locationTip_)
        locationTip_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    toolBarBottom_ = -height;
    auto place = [this] {
        const double bottom = view()->bounds().height() + toolBarBottom_;
        FMExtension::setBottom(*toolbar_, bottom);
        // The rich-media panel hangs under the bar while it shows (a hidden
        // one is placed as it opens: moved with the bar it would still be
        // animating, and refusing touches, when it opens); the location line
        // sits on the bar.
        if (richMediaPanel_ && !richMediaPanel_->isHidden())
            FMExtension::setTop(*richMediaPanel_, bottom);
        // Reads the bar's frame, so it has to follow the line that moves the bar.
        if (locationTip_)
            FMExtension::setBottom(*locationTip_, toolbar_->frame().y());
    };
    if (animated)
        ui::ViewAnimation::animate(kToolBarAnimation, place);
    else
        place();
    // The scroll area ends on the location line at once: an animated area
    // would refuse the touches meant for the text while it moves.
    if (contentBgScrollView_ && locationTip_)
        FMExtension::setHeight(*contentBgScrollView_, locationTip_->frame().y());
}

// Lets go of the old observer tokens before anything else. A repeated call with true therefore
// leaves one set of handlers rather than two, and a call with false ends right after the clearing.
void ZQCSendThreadViewController::observeKeyboard(bool observe) {
    keyboardObservers_.clear();
    tailObserver_.reset();
    if (!observe)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    // The handlers outlive this call, so they capture the composer weakly and skip their work once
    // it is gone.
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    keyboardObservers_.push_back(
        center.addObserver(ui::Keyboard::kWillShowNotification, nullptr, [weak](const base::Notification& note) {
            if (auto composer = weak.lock())
                composer->keyboardWillShow(note);
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::Keyboard::kWillHideNotification, nullptr, [weak](const base::Notification& note) {
            if (auto composer = weak.lock())
                composer->keyboardWillHide(note);
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::Keyboard::kWillChangeFrameNotification, nullptr, [weak](const base::Notification& note) {
            if (auto composer = weak.lock())
                composer->keyboardWillChangeFrame(note);
        }));
    // Any change of the title enables the send button.
    keyboardObservers_.push_back(
        center.addObserver(ui::TextField::kTextDidChangeNotification, nullptr, [weak](const base::Notification& note) {
            auto composer = weak.lock();
            // The observer is registered without a sender, so text changes in other fields arrive
            // here too; the comparison lets only the composer's own title through.
            if (composer && composer->sendButton_ && note.objectAs<ui::TextField>() == composer->titleField_)
                composer->sendButton_->setEnabled(true);
        }));
    tailObserver_ =
        center.addObserver(ZQCTailPanel::kTailChangedNotification, nullptr, [weak](const base::Notification&) {
            if (auto composer = weak.lock())
                composer->tailChange();
        });
}

void ZQCSendThreadViewController::tailChange() {
    restoreTheKeyboardState();
}

// Uses the end frame, the one the keyboard will have once it has come up, and keeps its height in
// keyboardHeight_ before moving the bar to it.
void ZQCSendThreadViewController::keyboardWillShow(const base::Notification& notification) {
    keyboardHeight_ = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).height();
    toolbar_->setHidden(false);
    adjustToolBarPositionWithKeyboardHeight(keyboardHeight_, true);
    hidePrefixPicker();
    if (prefixView_)
        prefixView_->setBackgroundColor(ui::Color::clear());
    toolPanelType_ = kToolPanelKeyboard;
}

// Only the bar goes down, to the bottom edge. keyboardHeight_ and toolPanelType_ keep their
// values, so they still tell the last keyboard height and panel type.
void ZQCSendThreadViewController::keyboardWillHide(const base::Notification&) {
    adjustToolBarPositionWithKeyboardHeight(0, true);
}

// Moves no frame itself: it takes the focus away, and the bar then follows through
// keyboardWillHide while the keyboard is observed. The selection is read first, while the text
// still has the focus.
void ZQCSendThreadViewController::resetToolbarFrame() {
    contCurrRange_ = contentView_->selectedRange();
    if (contentView_->isFirstResponder())
        contentView_->resignFirstResponder();
    if (titleField_->isFirstResponder())
        titleField_->resignFirstResponder();
}

// Clears the selected look in both directions, so a caller that wants a button shown as selected
// must set that after this call. Buttons not made yet are skipped.
void ZQCSendThreadViewController::setToolButtonsEnabled(bool enabled) {
    for (const auto& button : {photoButton_, emojiButton_, aitaButton_, privilegeButton_, attButton_}) {
        if (!button)
            continue;
        button->setEnabled(enabled);
        button->setSelected(false);
    }
}

// Clears the way for the keyboard. Recorder, tail panel and prefix picker are closed in both
// cases; with forText true the emoticon panel, pictures and bubble list go as well, and the scroll
// area is laid out again at the end, after the panels have changed.
void ZQCSendThreadViewController::switchToKeyboard(bool forText) {
    if (richMediaPanel_ && richMediaPanel_->audioButton())
        richMediaPanel_->audioButton()->setEnabled(true);
    setToolButtonsEnabled(true);
    showAudioView(false);
    showTailPanel(false);
    if (forText) {
        removeEmojiPanel();
        if (multiImageView_ && !multiImageView_->isHidden())
            multiImageView_->setHidden(true);
        if (bubbleListView_ && !bubbleListView_->isHidden())
            bubbleListView_->setHidden(true);
        if (roravaView_ && !roravaView_->isHidden())
            roravaView_->setHidden(true);
    }
    hidePrefixPicker();
    if (forText)
        layoutScrollViewShouldSetContentOffset(true);
}

// Keeps the panel's own height and lines its bottom up with the view's: in a view 600 high, a
// panel of 216 gets its top at 384. The panel must already be a subview, because it is only
// brought to the front here, not added.
void ZQCSendThreadViewController::showPanelInKeyboardPlace(const std::shared_ptr<ui::View>& panel) {
    panel->setHidden(false);
    FMExtension::setTop(*panel, view()->bounds().height() - panel->frame().height());
    view()->bringSubviewToFront(panel);
}

// Prepares the tip out of sight and leaves showing it to popupTipView a second later. The
// privilege button must exist, since the triangle is placed by its frame.
void ZQCSendThreadViewController::setupBubbleTip() {
    const auto window = view()->bounds();
    bubbleTipView_ = ZQCBubbleTipView::create({0, 0, window.width(), window.height()});
    bubbleTipView_->setFatherController(std::static_pointer_cast<ui::ViewController>(base::sharedFrom(*this)));
    bubbleEndTime_ = base::UserDefaults::standard().string(ZQCBubbleTipView::kExpireDateKey);
    // When the tip declines to show, bubbleTipView_ stays set but is never added to the view;
    // fadeOutBubbleTip checks for a superview for this reason.
    if (!bubbleTipView_->showTipViewWithType(ZQCBubbleTipView::kThreadComposer, bubbleEndTime_))
        return;
    // Over the privilege button as it stands above an open panel; the view is
    // the window less the bars, and the tip keeps to the bottom as it resizes.
    auto& triangle = *bubbleTipView_->tipViewTriangle();
    FMExtension::setBottom(triangle, window.height() - kPanelHeight - kToolBarHeight);
    FMExtension::setLeft(triangle, privilegeButton_->frame().x() + 7);
    auto& body = *bubbleTipView_->tipViewBubble();
    FMExtension::setLeft(body, 15);
    // The body stands on the triangle's top edge, so the triangle has to be placed first.
    FMExtension::setBottom(body, triangle.frame().y());
    bubbleTipView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleWidth);
    triangle.setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    body.setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    bubbleTipView_->setAlpha(0);
    // Starts transparent and 10 points low: the top goes from 0 to 10 here, and back to 0 as
    // popupTipView fades it in.
    FMExtension::setTop(*bubbleTipView_, bubbleTipView_->frame().y() + kComposerTipRise);
    view()->addSubview(bubbleTipView_);
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    base::RunLoop::main().performAfter(kComposerTipDelay, [weak] {
        if (auto composer = weak.lock())
            composer->popupTipView();
    });
}

// The move is relative to the current frame, so it should run once for each setup; a second run
// would lift the tip from 0 to -10. The local copy keeps the view alive for the animation even if
// the member changes.
void ZQCSendThreadViewController::popupTipView() {
    auto tip = bubbleTipView_;
    if (!tip)
        return;
    ui::ViewAnimation::animate(kComposerTipFade, [tip] {
        tip->setAlpha(1);
        FMExtension::setTop(*tip, tip->frame().y() - kComposerTipRise);
    });
}

// The superview test covers a tip that was never added and one already removed, so repeated calls
// after the fade has ended do nothing. Removal waits for the completion block, since removing the
// view earlier would cut the fade short.
void ZQCSendThreadViewController::fadeOutBubbleTip() {
    auto tip = bubbleTipView_;
    if (!tip || !tip->superview() || tip->isHidden())
        return;
    ui::ViewAnimation::animate(
        kComposerTipFade, [tip] { tip->setAlpha(0); }, [tip](bool) { tip->removeFromSuperview(); });
}
