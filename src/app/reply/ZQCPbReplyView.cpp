/*
 * Runs a reply box that sits on whatever is open below it: the keyboard, the input panel or the
 * emoticon panel. setUp() makes the post model, the badges, the tap recognizer and the observers,
 * while the input bar and the panels are made on first use. Opening a panel ends editing and
 * places the box on that panel, with needLayoutWhenKeyboardHidden_ stopping the hiding keyboard
 * from taking the box down with it. cancelKeyBoard() closes it all: it settles the draft, moves
 * the open panels and the box down and tells the delegate.
 */
#include "app/reply/ZQCPbReplyView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCRichMediaTipView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/services/ZQCAntiStat.h"
#include "app/services/ZQCClassName.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Touch.h"

namespace {

constexpr double kReplyPanelHeight = 216;
// How far the location tip's top edge lies above the box's: a box at y 302 puts the tip at 287.
constexpr double kReplyTipGap = 15;
constexpr double kReplyAnimation = 0.25;

// Accepts null, since the panels and their sub-views may not have been made yet.
void hideShowing(const std::shared_ptr<ui::View>& view) {
    if (view && !view->isHidden())
        view->setHidden(true);
}

// Missing and empty ids both become "0", so a draft is looked up and removed under the same key in
// either case.
std::string replyPart(const std::optional<std::string>& value) {
    return value && !value->empty() ? *value : std::string("0");
}

} // namespace

std::shared_ptr<ZQCPbReplyView> ZQCPbReplyView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPbReplyView> view(new ZQCPbReplyView(frame));
    // Has to follow the line above: setUp() takes weak references to the view, which need an
    // owning shared pointer.
    view->setUp();
    return view;
}

ZQCPbReplyView::ZQCPbReplyView(const ui::Rect& frame) : ui::View(frame) {
}

// The panel and the recognizer are also handed to the superview, and the uploaders may be held
// elsewhere, so each is detached from the view before it goes. A post still running is cancelled.
ZQCPbReplyView::~ZQCPbReplyView() {
    if (imageUpload_)
        imageUpload_->setDelegate({});
    if (voiceUploader_)
        voiceUploader_->setDelegate({});
    if (inputPanel_) {
        inputPanel_->setDelegate({});
        inputPanel_->setMultiImageViewDelegate({});
        inputPanel_->setRoravaImageViewDelegate({});
        inputPanel_->setRoravaImageDisplayViewDelegate({});
        inputPanel_->setEventDelegate({});
    }
    if (tapGestureRecogizer_)
        tapGestureRecogizer_->setDelegate({});
    if (pbReplayModel_)
        pbReplayModel_->cancel();
}

void ZQCPbReplyView::setUp() {
    observe();
    setClipsToBounds(false);
    replayStyle_ = kReplyThread;
    pbReplayModel_ = ZQCPbReplayModel::create();
    pbReplayModel_->setShowToastOnError(false);
    auto weak = base::weakFrom(*this);
    // The view owns the model and the model keeps this block, so a strong capture would keep both
    // alive.
    pbReplayModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onCompletion(*self->pbReplayModel_);
    });

    photoCountIconView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("news_remind_orange"));
    photoCountIconView_->setFrame({22, 18, 18, 18});
    photoCountIconView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    // Alpha and the hidden flag work separately: layoutBadges() sets the flag from the style
    // options, and a badge is seen only when both allow it.
    photoCountIconView_->setAlpha(0);
    addSubview(photoCountIconView_);
    voiceReadyIconView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("news_remind_orange"));
    voiceReadyIconView_->setFrame({26, 22, 10, 10});
    voiceReadyIconView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    voiceReadyIconView_->setAlpha(0);
    addSubview(voiceReadyIconView_);
    photoCountIconLabel_ = ui::Label::create({0, 0, 18, 18});
    photoCountIconLabel_->setFont(ui::Font::boldSystemFont(10));
    photoCountIconLabel_->setTextColor(ui::Color::opaqueWhite());
    photoCountIconLabel_->setTextAlignment(ui::TextAlignment::Center);
    photoCountIconLabel_->setBackgroundColor(ui::Color::clear());
    // The label is a child of the badge, so it moves and fades with it.
    photoCountIconView_->addSubview(photoCountIconLabel_);

    // A tap on the page closes the box. The recognizer is put on the superview in
    // keyboardWillShow() and taken off in cancelKeyBoard().
    tapGestureRecogizer_ = ui::TapGestureRecognizer::create(weak, [this](ui::TapGestureRecognizer&) {
        if (isHidden())
            return;
        // Passing true keeps the draft, so a stray tap loses no text.
        cancelKeyBoard(true);
        setHidden(true);
    });
    tapGestureRecogizer_->setCancelsTouchesInView(true);
    tapGestureRecogizer_->setDelegate(weak);
    // While true, the next hiding of the keyboard slides the box out at the bottom. The panel
    // openers set it to false, and keyboardWillHide() sets it back.
    needLayoutWhenKeyboardHidden_ = true;
}

// Each callback locks a weak reference first, so a notification that comes after the view is gone
// does nothing.
void ZQCPbReplyView::observe() {
    auto weak = base::weakFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    // For member handlers that read the notification, such as the keyboard ones, which take the
    // frame or the duration from it.
    auto on = [&](const char* name, void (ZQCPbReplyView::*handler)(const base::Notification&)) {
        observers_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock())
                ((*self).*handler)(n);
        }));
    };
    on(ui::Keyboard::kWillShowNotification, &ZQCPbReplyView::keyboardWillShow);
    on(ui::Keyboard::kWillHideNotification, &ZQCPbReplyView::keyboardWillHide);
    on(ui::Keyboard::kWillChangeFrameNotification, &ZQCPbReplyView::keyboardWillChangeFrame);
    // For actions that need no more than the view itself.
    auto run = [&](const char* name, std::function<void(ZQCPbReplyView&)> action) {
        observers_.push_back(center.addObserver(name, nullptr, [weak, action](const base::Notification&) {
            if (auto self = weak.lock())
                action(*self);
        }));
    };
    run(kAppWillEnterBackgroundNotification, [](ZQCPbReplyView& self) { self.onAppWillEnterBackground(); });
    run(kReplyCacheNotification, [](ZQCPbReplyView& self) { self.onUpdateReplyCache(); });
    // The verification-code view covers the box: it closes and keeps its draft.
    run(kVcodeShowNotification, [](ZQCPbReplyView& self) { self.cancelKeyBoard(true); });
    // The location tip may not exist when locating ends, hence the check here and in the failure
    // case.
    run(ZQCRichMediaManager::kSuccessNotification, [](ZQCPbReplyView& self) {
        if (self.locationTipView_)
            self.locationTipView_->finishLocating();
    });
    run(ZQCRichMediaManager::kFailNotification, [](ZQCPbReplyView& self) {
        if (self.locationTipView_)
            self.locationTipView_->failLocating();
    });
}

void ZQCPbReplyView::addKeyboardObserver() {
    // Clears the old tokens first, so calling this twice does not pile up a second pair.
    removeKeyboardObserver();
    auto weak = base::weakFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    keyboardObservers_.push_back(
        center.addObserver(ui::Keyboard::kWillShowNotification, nullptr, [weak](const base::Notification& n) {
            if (auto self = weak.lock())
                self->keyboardWillShow(n);
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::Keyboard::kWillHideNotification, nullptr, [weak](const base::Notification& n) {
            if (auto self = weak.lock())
                self->keyboardWillHide(n);
        }));
}

void ZQCPbReplyView::removeKeyboardObserver() {
    keyboardObservers_.clear();
}

// The box's frame is in its superview's coordinates, so positions are worked out from that height;
// the screen height stands in while the box is not attached.
double ZQCPbReplyView::superHeight() const {
    auto parent = superview();
    return parent ? parent->bounds().height() : static_cast<double>(ZQCScreenHeight());
}

// Where closing panels and the box drop to. It is measured from the screen, not the superview: 568
// gives 504.
double ZQCPbReplyView::pageBottom() const {
    return static_cast<double>(ZQCScreenHeight()) - 64;
}

void ZQCPbReplyView::initInputBarWithStyleOptions(uint64_t options) {
    // The bar is made once. On a later call the options reach the badges but not the bar;
    // layoutInputBarWithStyleOptions() passes them to both.
    if (!inputBar_) {
        inputBar_ = ZQCPostInputBar::initWithFrame({0, 0, static_cast<double>(ZQCScreenWidth()), kHeight}, options);
        inputBar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        inputBar_->setDelagate(base::weakFrom(*this));
        // Goes below the picture badge, and the voice badge was added after that one, so both stay
        // in front of the bar.
        insertSubviewBelow(inputBar_, photoCountIconView_);
    }
    layoutBadges(options);
    inputBar_->setIsPBReply(isPBViewReplay_);
    setInputBarSendButtonState();
    setupLocationTip();
    setBackgroundColor(ui::Color::clear());
    // Lets keyboardWillShow() act again, as it returns early while this is set.
    isSendingThread_ = false;
}

void ZQCPbReplyView::layoutInputBarWithStyleOptions(uint64_t options, std::optional<std::string> voiceTip) {
    if (!inputBar_)
        initInputBarWithStyleOptions(options);
    auto father = fatherViewController();
    // The page is recognised by its class name, so this string has to change along with the class.
    // Its bar loses the emoticon and more buttons.
    if (father && ZQCClassName(*father) == "ZQCFriendTrendsViewController") {
        inputBar_->setFlagOfBgFrame(false);
        inputBar_->setFlagOfTextFrame(false);
        inputBar_->removeEmoticonButton();
        inputBar_->removeMoreButton();
    }
    inputBar_->setStyleOptions(options, std::move(voiceTip));
    layoutBadges(options);
    setInputBarSendButtonState();
    updateDotForBubble();
}

void ZQCPbReplyView::layoutBadges(uint64_t options) {
    photoCountIconView_->setFrame({22, 18, 18, 18});
    // A set bit hides its badge, so options of 0 hide neither.
    photoCountIconView_->setHidden((options & kHidePictureBadge) != 0);
    voiceReadyIconView_->setHidden((options & kHideVoiceBadge) != 0);
}

uint64_t ZQCPbReplyView::inputBarStyleOptions() const {
    return inputBar_ ? inputBar_->styleOptions() : 0;
}

// Null until the bar has been made, so callers have to check.
std::shared_ptr<ZQCPlaceHolderTextView> ZQCPbReplyView::growingTextView() const {
    return inputBar_ ? inputBar_->growingTextView() : nullptr;
}

bool ZQCPbReplyView::isEditing() const {
    return isEditing_;
}

void ZQCPbReplyView::beginEditting() {
    // Allows editing to start without a set-up call; the bar then gets options 0.
    if (!inputBar_)
        initInputBarWithStyleOptions(0);
    isEditing_ = true;
    inputBar_->beginEditting();
}

void ZQCPbReplyView::setReplyFrom(int32_t value) {
    replyFrom_ = value;
    // The model needs its own copy because it writes the value into the form as st_param. It
    // exists from setUp() on.
    pbReplayModel_->setReplyFrom(value);
}

ZQCAntiStat& ZQCPbReplyView::antiStat() {
    if (!antiStat_)
        antiStat_ = std::make_unique<ZQCAntiStat>();
    return *antiStat_;
}

bool ZQCPbReplyView::isLogined() {
    return ZQCAccountSettings::checkLogin();
}

// Shrinks a size to fit the target and keeps its proportions; a size that already fits is returned
// as it is, never enlarged. For example, 1000 x 500 into 400 x 400 takes the smaller ratio, 0.4,
// and gives 400 x 200.
ui::Size ZQCPbReplyView::targetSizeWithOriginSize(ui::Size origin, ui::Size target) {
    if (origin.width <= target.width && origin.height <= target.height)
        return origin;
    // Keeps the divisions below from dividing by zero.
    if (origin.width <= 0 || origin.height <= 0)
        return origin;
    const double ratio = std::min(target.width / origin.width, target.height / origin.height);
    return {origin.width * ratio, origin.height * ratio};
}

void ZQCPbReplyView::setReplyContent(const std::optional<std::string>& text, const std::optional<std::string>& uid,
                                     const std::optional<std::string>& postId,
                                     const std::optional<std::string>& subPostId, bool beginEditing) {
    if (!inputBar_)
        initInputBarWithStyleOptions(0);
    setHidden(false);
    replyUid_ = uid;
    // The ids are stored before the draft is looked up, because the lookup uses them, as does the
    // removal in cancelKeyBoard().
    postId_ = replyPart(postId);
    subPostId_ = replyPart(subPostId);
    // Tests the argument and not postId_, which already holds "0" for a missing id. A reply that
    // names a post does not start locating.
    if (!postId || postId->empty())
        ZQCRichMediaManager::sharedInstance()->autoLocate();
    const auto draft = getCachedContentByUid(replyUid_, postId_, subPostId_);
    // A saved draft wins over the text passed in, even when that text is not empty.
    const std::string shown = draft ? *draft : text.value_or("");
    if (beginEditing) {
        isEditing_ = true;
        inputBar_->setContent(shown, true);
    } else {
        inputBar_->setContent(shown);
    }
    setInputBarSendButtonState();
}

void ZQCPbReplyView::keyboardWillShow(const base::Notification& notification) {
    if (isSendingThread_)
        return;
    // The keyboard takes the place of every panel, so all of them go, the recorder included, and
    // the bar's buttons are reset to match.
    hideSubPanels(true);
    hideShowing(emoticonPanel_);
    hideShowing(inputPanel_);
    if (inputBar_)
        inputBar_->setAllButtonsUnSelected();
    // Stored before placeOnKeyboard(), which reads it.
    keyboardHeight_ = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).height();
    placeOnKeyboard();
    setHidden(false);
    if (locationTipView_)
        locationTipView_->setHidden(!ZQCRichMediaManager::sharedInstance()->isLocated());
    if (auto parent = superview()) {
        // The box comes to the front first and the tip after it, so the tip ends up on top where
        // they overlap.
        parent->bringSubviewToFront(sharedView());
        if (locationTipView_ && locationTipView_->superview())
            locationTipView_->superview()->bringSubviewToFront(locationTipView_);
        parent->addGestureRecognizer(tapGestureRecogizer_);
    }
}

void ZQCPbReplyView::placeOnKeyboard() {
    auto frame = this->frame();
    // With a superview 568 high, a keyboard of 216 and a box of 50, the box goes to y 302 and its
    // bottom edge meets the keyboard at 352.
    frame.origin.y = superHeight() - keyboardHeight_ - frame.height();
    setFrame(frame);
    if (locationTipView_) {
        auto tip = locationTipView_->frame();
        tip.origin.y = frame.y() - kReplyTipGap;
        locationTipView_->setFrame(tip);
    }
}

void ZQCPbReplyView::keyboardWillChangeFrame(const base::Notification& notification) {
    const double height = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).height();
    // An unchanged height needs no new placement, and a change while the keyboard is not visible
    // must not pull the box up.
    if (height == keyboardHeight_ || !ui::Keyboard::shared().isVisible())
        return;
    keyboardHeight_ = height;
    placeOnKeyboard();
}

void ZQCPbReplyView::keyboardWillHide(const base::Notification& notification) {
    // False when a panel is replacing the keyboard: the box is then placed on the panel and must
    // not slide away.
    if (needLayoutWhenKeyboardHidden_) {
        // Used when the notification has no user info; otherwise the keyboard's own duration keeps
        // the two moving together.
        double duration = ui::Keyboard::kAnimationDuration;
        if (const auto info = notification.userInfo())
            duration = info->get(ui::Keyboard::kAnimationDurationUserInfoKey).doubleValue();
        auto weak = base::weakFrom(*this);
        ui::ViewAnimation::animate(duration, [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            auto frame = self->frame();
            // The box's top edge lands on the superview's bottom edge, just out of view.
            frame.origin.y = self->superHeight();
            self->setFrame(frame);
            if (self->locationTipView_) {
                auto tip = self->locationTipView_->frame();
                tip.origin.y = frame.y() - kReplyTipGap;
                self->locationTipView_->setFrame(tip);
            }
        });
    }
    // The exception holds for one hiding; the next one slides the box away again unless a panel
    // opener clears the flag.
    needLayoutWhenKeyboardHidden_ = true;
    hideShowing(locationTipView_);
    if (bubbleTipView_ && bubbleTipView_->superview() && !bubbleTipView_->isHidden()) {
        bubbleTipView_->setHidden(true);
        bubbleTipView_->removeFromSuperview();
    }
}

void ZQCPbReplyView::zqcPostInputBarWillChangeHeight(ZQCPostInputBar&, float difference) {
    // The badges have a flexible top margin, which pushes them down when the box grows. Taking the
    // difference off first cancels that: with 20, a badge at 18 goes to -2 and back to 18.
    for (const auto& badge : {photoCountIconView_, voiceReadyIconView_}) {
        auto frame = badge->frame();
        frame.origin.y -= difference;
        badge->setFrame(frame);
    }
    auto frame = this->frame();
    // The box grows upwards and its bottom edge stays put: y 300 and height 50 with a difference
    // of 20 become 280 and 70, both ending at 350. A negative difference shrinks it the same way.
    frame.origin.y -= difference;
    frame.size.height += difference;
    setFrame(frame);
    if (locationTipView_) {
        auto tip = locationTipView_->frame();
        tip.origin.y = frame.y() - kReplyTipGap;
        locationTipView_->setFrame(tip);
    }
}

// Passing false leaves the recorder and the XiaoYing view as they are and hides just the picture
// views.
void ZQCPbReplyView::hideSubPanels(bool hideRecorder) {
    if (!inputPanel_)
        return;
    hideShowing(inputPanel_->multiImageView());
    hideShowing(inputPanel_->roravaImageView());
    if (hideRecorder) {
        hideShowing(inputPanel_->audioRecordView());
        hideShowing(inputPanel_->xiaoYingDisplayView());
    }
}

void ZQCPbReplyView::makeInputPanel() {
    if (inputPanel_)
        return;
    const double width = static_cast<double>(ZQCScreenWidth());
    // Starts below the screen's bottom edge and hidden; placeOnPanel() brings it up.
    inputPanel_ =
        ZQCInputPanel::create({0, static_cast<double>(ZQCScreenHeight()), width, ZQCInputPanel::kPanelHeight});
    inputPanel_->setIsFromPB(isPBViewReplay_);
    auto weak = base::weakFrom(*this);
    inputPanel_->setDelegate(weak);
    inputPanel_->setMultiImageViewDelegate(weak);
    inputPanel_->setRoravaImageViewDelegate(weak);
    inputPanel_->setRoravaImageDisplayViewDelegate(weak);
    inputPanel_->setEventDelegate(weak);
    // The bar, the screens and the tail and XiaoYing settings all go in before setupUI(). The bar
    // has to exist by now, as it is handed over here.
    inputPanel_->setInputBar(inputBar_);
    inputPanel_->setScreens(inputPanelScreens());
    inputPanel_->setIsUsingTail(isUsingTail_);
    inputPanel_->setShowXiaoYing(showXiaoYing_);
    inputPanel_->setupUI();
    inputPanel_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    inputPanel_->setFatherViewController(father_);
    inputPanel_->setHidden(true);
    // Without a superview the panel stays unattached; reAddRemovedViews() can add it later.
    if (auto parent = superview())
        parent->addSubview(inputPanel_);
}

void ZQCPbReplyView::makeEmoticonPanel() {
    if (emoticonPanel_)
        return;
    emoticonPanel_ = ZQCEmoticonPanel::create(
        {0, static_cast<double>(ZQCScreenHeight()), static_cast<double>(ZQCScreenWidth()), kReplyPanelHeight});
    // Fixed when the panel is made: a later change of isPBViewReplay_ does not reach a panel that
    // exists.
    emoticonPanel_->setEmoticonPanelType(isPBViewReplay_ ? ZQCEmoticonPanel::kThreadReply
                                                         : ZQCEmoticonPanel::kFloorReply);
    emoticonPanel_->setupUI();
    emoticonPanel_->emoticonScrollView()->setDelegate(base::weakFrom(*this));
    linkEmoticonPanel();
    emoticonPanel_->setHidden(true);
    if (auto parent = superview())
        parent->addSubview(emoticonPanel_);
}

// Puts the panel at the bottom of the superview and the box right above it. With a superview 568
// high, a panel of 216 and a box of 50, the panel goes to y 352 and the box to 302.
void ZQCPbReplyView::placeOnPanel(ui::View& panel) {
    const double parentHeight = superHeight();
    auto frame = this->frame();
    frame.origin.y = parentHeight - panel.frame().height() - frame.height();
    setFrame(frame);
    auto panelFrame = panel.frame();
    panelFrame.origin.y = parentHeight - panelFrame.height();
    panel.setFrame(panelFrame);
    if (locationTipView_) {
        // keyboardWillHide() hides the tip, so it is shown again here if a place is known.
        locationTipView_->setHidden(!ZQCRichMediaManager::sharedInstance()->isLocated());
        auto tip = locationTipView_->frame();
        tip.origin.y = frame.y() - kReplyTipGap;
        locationTipView_->setFrame(tip);
    }
    if (auto parent = superview()) {
        // The panel comes to the front before the tip, which keeps the tip visible above it.
        parent->bringSubviewToFront(base::sharedFrom(panel));
        if (locationTipView_ && locationTipView_->superview())
            locationTipView_->superview()->bringSubviewToFront(locationTipView_);
    }
}

void ZQCPbReplyView::zqcPostInputBarMoreBtnPressed() {
    makeInputPanel();
    inputPanel_->setHidden(false);
    // Must be false before cancelEditting(), since the keyboard hiding that follows reads it.
    needLayoutWhenKeyboardHidden_ = false;
    isEditing_ = false;
    inputBar_->cancelEditting();
    hideSubPanels(true);
    hideShowing(emoticonPanel_);
    // Comes last, after editing has ended and the other panels are hidden, so that this position
    // is the one that stays.
    placeOnPanel(*inputPanel_);
}

void ZQCPbReplyView::zqcPostInputBarEmoticonBtnPressed() {
    makeEmoticonPanel();
    hideSubPanels(true);
    hideShowing(inputPanel_);
    emoticonPanel_->setHidden(false);
    // Cleared before cancelEditting() for the same reason as in the more button's handler.
    needLayoutWhenKeyboardHidden_ = false;
    isEditing_ = false;
    inputBar_->cancelEditting();
    placeOnPanel(*emoticonPanel_);
}

void ZQCPbReplyView::zqcPostInputBarKeyBoardButtonPressed() {
    hideShowing(emoticonPanel_);
    // The recorder can be left here: once the keyboard comes up, keyboardWillShow() hides it as
    // well.
    hideSubPanels(false);
    hideShowing(inputPanel_);
    beginEditting();
}

void ZQCPbReplyView::hideEmojiAndPhotoPanel(bool hide) {
    // False is ignored, so this never shows a panel; the button handlers do that.
    if (!hide || !inputPanel_)
        return;
    hideShowing(emoticonPanel_);
    hideSubPanels(false);
}

// Closes the box. With keepDraft the text is stored for the next opening; without it the bar is
// emptied and the stored draft removed.
void ZQCPbReplyView::cancelKeyBoard(bool keepDraft) {
    cheackSaveDraft();
    if (keepDraft) {
        onUpdateReplyCache();
    } else if (inputBar_) {
        inputBar_->growingTextView()->setEditable(true);
        inputBar_->setContent("");
        removeCacheWithUid(replyUid_, postId_, subPostId_);
    }
    const double bottom = pageBottom();
    // Moves a visible panel and the box down at once and hides the panel. A missing or hidden
    // panel is skipped and does not move the box.
    auto dropNow = [&](const std::shared_ptr<ui::View>& panel) {
        if (!panel || panel->isHidden())
            return;
        auto frame = panel->frame();
        frame.origin.y = bottom;
        panel->setFrame(frame);
        auto own = this->frame();
        own.origin.y = bottom;
        setFrame(own);
        panel->setHidden(true);
    };
    auto weak = base::weakFrom(*this);
    auto dropAnimated = [&](const std::shared_ptr<ui::View>& panel) {
        if (!panel || panel->isHidden())
            return;
        // The animation can outlast this call, so it holds both the panel and the view weakly.
        std::weak_ptr<ui::View> weakPanel = panel;
        ui::ViewAnimation::animate(
            kReplyAnimation,
            [weak, weakPanel, bottom] {
                auto self = weak.lock();
                auto target = weakPanel.lock();
                if (!self || !target)
                    return;
                auto frame = target->frame();
                frame.origin.y = bottom;
                target->setFrame(frame);
                auto own = self->frame();
                own.origin.y = bottom;
                self->setFrame(own);
            },
            [weakPanel](bool) {
                // Hidden when the slide ends; hiding it earlier would make it vanish before it
                // moves.
                if (auto target = weakPanel.lock())
                    target->setHidden(true);
            });
    };
    // The picture views and the emoticon panel go at once, while the input panel, the recorder and
    // the XiaoYing view slide.
    if (inputPanel_)
        dropNow(inputPanel_->multiImageView());
    dropNow(emoticonPanel_);
    if (inputPanel_) {
        dropNow(inputPanel_->roravaImageView());
        dropAnimated(inputPanel_);
        if (const auto& recorder = inputPanel_->audioRecordView(); recorder && !recorder->isHidden()) {
            // Stops sound before the recorder slides away, so nothing goes on recording or playing
            // out of sight.
            recorder->stopRecordingAndPlaying();
            dropAnimated(recorder);
        }
        dropAnimated(inputPanel_->xiaoYingDisplayView());
    }
    isEditing_ = false;
    if (inputBar_) {
        inputBar_->cancelEditting();
        inputBar_->setAllButtonsUnSelected();
    }
    // Gives the page its own taps back while the box is closed.
    if (auto parent = superview())
        parent->removeGestureRecognizer(tapGestureRecogizer_);
    // Told last, when the draft and the editing state are settled; the slides may still be
    // running.
    if (auto owner = delegate())
        owner->onReplyViewCancel();
}

// Looks at the touched view itself and not at its parents, so a touch that lands on a plain child
// view inside a control still closes the box.
bool ZQCPbReplyView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto view = touch.view();
    // A tap on a button of the page reaches the button and leaves the box open.
    return !(view && dynamic_cast<ui::Control*>(view.get()));
}

// Stops the post and both kinds of upload. The text and the draft are not touched, and an uploader
// that was never made is skipped.
void ZQCPbReplyView::cancelUpload() {
    pbReplayModel_->cancel();
    if (imageUpload_)
        imageUpload_->cancel();
    if (voiceUploader_)
        voiceUploader_->cancelUploading();
}

void ZQCPbReplyView::onSuperViewWillDisappear() {
    // Leaving the page ends recording and playback but does not close the box.
    if (inputPanel_ && inputPanel_->audioRecordView())
        inputPanel_->audioRecordView()->stopRecordingAndPlaying();
}

void ZQCPbReplyView::reAddRemovedViews() {
    auto parent = superview();
    if (!parent || !inputPanel_)
        return;
    // Views that still have a superview are left alone. The pictures go in before the panel, so
    // the panel lies above them when both are added.
    if (const auto& pictures = inputPanel_->multiImageView(); pictures && !pictures->superview())
        parent->addSubview(pictures);
    if (!inputPanel_->superview())
        parent->addSubview(inputPanel_);
    auto frame = this->frame();
    // Makes room for the panel's height below the box, as placeOnPanel() does, but leaves the
    // panel's own frame as it is.
    frame.origin.y = parent->bounds().height() - inputPanel_->frame().height() - frame.height();
    setFrame(frame);
}

void ZQCPbReplyView::updateDotForBubble() {
    if (!inputBar_)
        return;
    auto father = fatherViewController();
    // Without a page the name is empty and matches neither string, so the bar is not treated as a
    // floor's.
    const std::string name = father ? ZQCClassName(*father) : std::string();
    inputBar_->setIsPBFloor(name == "FloorViewController" || name == "ZQCPersonMessageViewController");
    inputBar_->updateDotForBubble();
    // Copies the state of the bar's dot, so the bar has to be updated first.
    if (inputPanel_ && inputPanel_->dotImageForBubble())
        inputPanel_->dotImageForBubble()->setHidden(inputBar_->dotImageForBubble()->isHidden());
}
