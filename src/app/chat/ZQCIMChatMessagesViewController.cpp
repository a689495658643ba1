/*
 * Builds a chat screen's message table and input bar, wires their touches, and manages what must
 * stop when the screen is left or the app goes to the background. viewDidLoad() lays out the views
 * once; appearing registers the keyboard, network and background observers, and disappearing
 * removes them. Leaving by the back button and entering the background both pass through
 * abandonUploads(), which reports each unfinished upload to changeStateOfItem() and detaches its
 * uploader. Pop gesture, scrolling and buttons are switched together by small enable methods, so a
 * hold on the talk button can lock the rest of the screen. Subclasses supply rows and reactions
 * through virtual methods.
 */
#include "app/chat/ZQCIMChatMessagesViewController.h"

#include "app/cells/ZQCCellLocation.h"
#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Touch.h"

namespace {

// The caps keep the field picture's border unstretched while its middle grows with the input.
constexpr ui::EdgeInsets kChatFieldCaps{10, 5, 10, 5};
constexpr double kChatTextFontSize = 15;

// The result may be null when the skin has no such picture, so callers test it before calling
// resizableImage().
std::shared_ptr<const ui::Image> chatBarSkin(const char* key) {
    return ZQCSkinImage::imageForKey(key);
}

} // namespace

ZQCIMChatMessagesViewController::ZQCIMChatMessagesViewController() = default;

// Dropping the two tokens first expires the weak owners under which the notification handlers were
// registered. The picker and views may be held elsewhere and outlive the screen, so their
// delegates are cleared too. Each pointer is tested because the views exist only after
// viewDidLoad() and the picker may never have been made.
ZQCIMChatMessagesViewController::~ZQCIMChatMessagesViewController() {
    appearanceObservers_.reset();
    keyboardHideObservers_.reset();
    if (imagePicker_)
        imagePicker_->setDelegate({});
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
    if (textView_)
        textView_->setDelegate({});
    if (tableViewTap_)
        tableViewTap_->setDelegate({});
}

// Bar controls are placed from this width, whereas the bar itself takes the width of the view's
// bounds.
double ZQCIMChatMessagesViewController::screenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

double ZQCIMChatMessagesViewController::viewHeight() {
    return view()->frame().height();
}

// The table must exist before the tap recognizer is attached to it, and it is added before the
// input bar so that the bar lies above it. The upload maps and waiting pictures start empty with
// each loaded view.
void ZQCIMChatMessagesViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    buildTableView();
    buildInputBar();
    photoClickEnabled_ = true;
    sendImages_ = base::Dictionary::create();
    imageUploaderArr_.clear();
    voiceUploaderArr_.clear();

    auto weak = base::weakFrom(*this);
    // The tap calls the virtual handleTableViewTap(), so a subclass override takes effect without
    // registering again.
    tableViewTap_ = ui::TapGestureRecognizer::create(weak, [this](ui::TapGestureRecognizer&) { handleTableViewTap(); });
    tableViewTap_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak));
    tableView_->addGestureRecognizer(tableViewTap_);

    // The closure holds the screen weakly, so the back button does not keep it alive. It passes
    // the view as sender because popButtonClick() pops only for a non-null sender.
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto self = weak.lock())
            self->popButtonClick(self->view());
    });
}

void ZQCIMChatMessagesViewController::buildTableView() {
    const auto bounds = view()->bounds();
    // The bar's resting height is left free below the table: a view 568 points high gives a table
    // of 524.
    const ui::Rect frame{0, 0, bounds.width(), bounds.height() - kInputBarHeight};
    // The chat's wallpaper lies under the clear table, following its size.
    auto wallpaper = ui::ImageView::create(chatBarSkin("image_im_groupchat_bg"));
    wallpaper->setFrame(frame);
    wallpaper->setAutoresizingMask(ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleWidth);
    view()->addSubview(wallpaper);

    tableView_ = ui::TableView::create(frame);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleWidth);
    tableView_->setBackgroundColor(ui::Color::clear());
    // Both roles are handed over as weak references, since the screen owns the table and a strong
    // one would form a cycle.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(base::weakFrom(*this)));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(base::weakFrom(*this)));
    tableView_->setSeparatorColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setScrollsToTop(true);
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView_);
    view()->addSubview(tableView_);
}

// Adds the button to containerView_, which must therefore exist already; later buttons lie above
// earlier ones.
std::shared_ptr<ui::Button> ZQCIMChatMessagesViewController::addBarButton(const ui::Rect& frame, const char* normal,
                                                                          const char* highlighted) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(chatBarSkin(normal));
    button->setImage(chatBarSkin(highlighted), ui::ControlState::Highlighted);
    containerView_->addSubview(button);
    return button;
}

// Everything sits in containerView_, so moving that one view moves the whole bar. With a width of
// 320 the field runs from 42 to 242, the emoticon button from 245 to 282 and the picture button
// from 281 to 318.
void ZQCIMChatMessagesViewController::buildInputBar() {
    const double width = screenWidth();
    const auto bounds = view()->bounds();
    containerView_ = ui::View::create({0, bounds.height() - kInputBarHeight, bounds.width(), kInputBarHeight});
    // A flexible top margin keeps the bar at the bottom edge when the view changes height.
    containerView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);

    auto barBackground = ui::ImageView::create(chatBarSkin("bg_im_chat_face_bar"));
    barBackground->setFrame({0, 0, bounds.width(), kInputBarHeight});
    barBackground->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth |
                                       ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                                       ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin);
    containerView_->addSubview(barBackground);

    auto field = chatBarSkin("bottom_bar_qunliao_input");
    // A missing skin picture is passed on as null, leaving the field without a background instead
    // of dereferencing it.
    inputBackgroundView_ = ui::ImageView::create(field ? field->resizableImage(kChatFieldCaps) : field);
    inputBackgroundView_->setFrame({42, 5, width - 120, 34});
    inputBackgroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin |
                                              ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleWidth |
                                              ui::Autoresizing::FlexibleHeight);
    containerView_->addSubview(inputBackgroundView_);

    // The text runs from 6 to 38 vertically, one point inside the field picture, which runs from 5
    // to 39. Height changes are reported to this screen as delegate, up to four lines.
    textView_ = ZQCChatGrowingTextView::create({42, 6, width - 120, 32});
    textView_->setMinNumberOfLines(1);
    textView_->setMaxNumberOfLines(4);
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setFont(ui::Font::systemFont(kChatTextFontSize));
    textView_->setTextColor(ZQCResColor::contColorForKey("B"));
    const auto& inner = textView_->internalTextView();
    inner->setContentInset({});
    inner->setScrollIndicatorInsets({});
    inner->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setDelegate(std::weak_ptr<ZQCChatGrowingTextViewDelegate>(base::weakFrom(*this)));
    containerView_->addSubview(textView_);

    auto weak = base::weakFrom(*this);
    // This button leads back to text input, despite its name, and keyBoardButton_ leads to voice
    // mode. They share one place at the left end, so only one should be visible; the bar starts in
    // text mode with this one hidden.
    voiceButton_ = addBarButton({0, 0, 44, 44}, "gbut_posts_import_n", "gbut_posts_import_s");
    voiceButton_->setHidden(true);
    voiceButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { showKeyBoardView(voiceButton_); },
        ui::ControlEvent::TouchUpInside);
    keyBoardButton_ = addBarButton({0, 0, 44, 44}, "gbut_posts_voice_n", "gbut_posts_voice_s");
    keyBoardButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { showVoiceView(keyBoardButton_); },
        ui::ControlEvent::TouchUpInside);
    emotionButton_ = addBarButton({width - 75, 0, 37, 44}, "gbut_posts_expression_n", "gbut_posts_expression_s");
    emotionButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { showEmotionView(emotionButton_); },
        ui::ControlEvent::TouchUpInside);
    picButton_ = addBarButton({width - 39, 0, 37, 44}, "gbut_posts_camera_n", "gbut_posts_camera_s");
    picButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { chooseImageToSend(picButton_); },
        ui::ControlEvent::TouchUpInside);

    // Takes the text field's place in voice mode and stays hidden until then. Its title and
    // pictures come from styleRecoderButton(), not from here.
    recoderButton_ = ui::Button::create(ui::ButtonType::Custom, {42, 6, width - 120, 36});
    recoderButton_->setHidden(true);
    containerView_->addSubview(recoderButton_);
    view()->addSubview(containerView_);
}

// Needs buildInputBar() to have run, since it dereferences recoderButton_. A missing picture
// clears the background for that state.
void ZQCIMChatMessagesViewController::styleRecoderButton() {
    constexpr ui::EdgeInsets kTalkCaps{10, 3, 10, 3};
    for (auto [key, state] : {std::pair{"gbut_posts_talk_n", ui::ControlState::Normal},
                              std::pair{"gbut_posts_talk_s", ui::ControlState::Highlighted}}) {
        auto image = chatBarSkin(key);
        recoderButton_->setBackgroundImage(image ? image->resizableImage(kTalkCaps) : image, state);
    }
    recoderButton_->setTitle(std::string(kTalkTitle));
    recoderButton_->setTitleColor(ZQCResColor::contColorForKey("C"));
    recoderButton_->setTitleColor(ZQCResColor::contColorForKey("A"), ui::ControlState::Highlighted);
    recoderButton_->setTitleColor(ZQCResColor::contColorForKey("A"), ui::ControlState::Selected);
    recoderButton_->titleLabel()->setFont(ui::Font::boldSystemFont(16));
}

// The table regains the 44 points kept for the bar. The bar is only hidden, so code that uses its
// controls still finds them.
void ZQCIMChatMessagesViewController::hideInputBar() {
    containerView_->setHidden(true);
    tableView_->setFrame(view()->bounds());
}

// Appearance.

void ZQCIMChatMessagesViewController::observeAppearanceNotifications() {
    // Handlers are registered under a weak owner token and capture the screen weakly, so a
    // notification arriving after the screen is gone does nothing.
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    const std::weak_ptr<void> owner = appearanceObservers_;
    auto on = [&](const char* name, void (ZQCIMChatMessagesViewController::*handler)(const base::Notification&)) {
        MXPExtension::safeAddObserver(center, owner, name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock())
                ((*self).*handler)(n);
        });
    };
    // Registered without the helper because networkProblem() takes a pointer, which lets
    // viewWillAppear() call it with no notification.
    MXPExtension::safeAddObserver(center, owner, ZQCIMManager::kNetworkProblemNotification, nullptr,
                                  [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->networkProblem(&n);
                                  });
    on(ui::Keyboard::kWillShowNotification, &ZQCIMChatMessagesViewController::keyboardWillShow);
    on(ui::Keyboard::kWillChangeFrameNotification, &ZQCIMChatMessagesViewController::keyboardWillChangeFrame);
    MXPExtension::safeAddObserver(center, owner, ui::kApplicationDidEnterBackgroundNotification, nullptr,
                                  [weak](const base::Notification&) {
                                      if (auto self = weak.lock())
                                          self->enterBackground();
                                  });
    // The hide handlers have a token of their own, so they can be taken off and put back while the
    // other registrations stay.
    observeKeyboardHide(true);
}

void ZQCIMChatMessagesViewController::stopObservingAppearanceNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    MXPExtension::safeRemoveObserver(center, appearanceObservers_);
    observeKeyboardHide(false);
}

// Removing first makes repeated calls harmless: at most one pair of hide handlers remains, and a
// keyboard hide is not handled twice. With false it stops after the removal.
void ZQCIMChatMessagesViewController::observeKeyboardHide(bool observe) {
    auto& center = base::NotificationCenter::defaultCenter();
    const std::weak_ptr<void> owner = keyboardHideObservers_;
    MXPExtension::safeRemoveObserver(center, owner);
    if (!observe)
        return;
    auto weak = base::weakFrom(*this);
    MXPExtension::safeAddObserver(center, owner, ui::Keyboard::kWillHideNotification, nullptr,
                                  [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->keyboardWillHide(n);
                                  });
    MXPExtension::safeAddObserver(center, owner, ui::Keyboard::kDidHideNotification, nullptr,
                                  [weak](const base::Notification& n) {
                                      if (auto self = weak.lock())
                                          self->keyboardDidHide(n);
                                  });
}

// Counterpart of viewWillDisappear(), which removes what is registered here. The pop gesture is
// turned on again in case a touch on the talk button had turned it off.
void ZQCIMChatMessagesViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    observeAppearanceNotifications();
    isScrollToBottomming_ = false;
    enableNavigationRecognizer(true);
    networkProblem(nullptr);
}

void ZQCIMChatMessagesViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    // Stays true until viewDidDisappear(), so it still holds during the transition away from the
    // screen.
    isInChat_ = true;
}

void ZQCIMChatMessagesViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    stopObservingAppearanceNotifications();
    // On the way to the emoticon shop the panel and text focus are left as they are, so they can
    // be found again on return. Otherwise both close, the panel without animation because the
    // screen is already leaving.
    if (!gotoEmoticonShop_) {
        hideEmotionViewIsAnimate(false);
        textView_->resignFirstResponder();
    }
}

void ZQCIMChatMessagesViewController::viewDidDisappear(bool animated) {
    ZQCSlideBackViewController::viewDidDisappear(animated);
    isInChat_ = false;
}

void ZQCIMChatMessagesViewController::cleanBeforeReturn() {
    ZQCSlideBackViewController::cleanBeforeReturn();
}

// Leaving.

void ZQCIMChatMessagesViewController::abandonUploads() {
    // The map is emptied before the loop, because changeStateOfItem() is virtual and may reach
    // code that changes the uploads; iterating the member itself could then break. The explicit
    // clear() is needed since a moved-from map has no guaranteed content.
    auto images = std::move(imageUploaderArr_);
    imageUploaderArr_.clear();
    for (const auto& [key, uploader] : images) {
        changeStateOfItem(uploader->recordId());
        // Without a delegate, a late result cannot change a message that has just been reported as
        // abandoned.
        uploader->setDelegate({});
    }
    auto voices = std::move(voiceUploaderArr_);
    voiceUploaderArr_.clear();
    for (const auto& [key, uploader] : voices) {
        const auto& info = uploader->userInfo();
        // The record id is taken from the upload's user info; if that is absent or holds no
        // string, the map key serves instead.
        const base::Value recordId = info ? info->get("recordId") : base::Value();
        changeStateOfItem(recordId.string() ? *recordId.string() : key);
        // The delegate goes before the cancel, so any report caused by cancelling does not reach
        // this screen.
        uploader->setDelegate({});
        uploader->cancelUploading();
    }
}

// A null sender does the clean-up alone and leaves the screen on the stack, for callers that
// navigate themselves. A second call finds the upload maps empty and reports nothing twice.
void ZQCIMChatMessagesViewController::popButtonClick(const std::shared_ptr<ui::View>& sender) {
    abandonUploads();
    stopObservingAppearanceNotifications();
    if (!sender)
        return;
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// Returns the screen to its idle state, whatever recording or upload was under way. Controls
// locked during a recording are unlocked here, because the touch that would have ended the hold
// may never arrive.
void ZQCIMChatMessagesViewController::enterBackground() {
    enableScreenGestureRecognizer(true);
    abandonUploads();
    // The recorder is shared, and its delegate is cleared before stopRecord(), so the end of the
    // interrupted clip is not reported to this screen. canSend_ is lowered before the stop for the
    // same reason: the clip must not go out.
    ZQCAudioRecorder::sharedInstance()->setDelegate({});
    setOtherButtonClickEnabled(true);
    setIsSlideEnabled(true);
    canSend_ = false;
    stopRecord();
    resetSatatus();
    recoderButton_->setTitle(std::string(kTalkTitle));
}

// Buttons and gestures.

void ZQCIMChatMessagesViewController::setOtherButtonClickEnabled(bool enabled) {
    // The posted number is the enabled state itself: false when the controls are being locked,
    // true when they are released.
    base::NotificationCenter::defaultCenter().post(kPlayingVoiceNotification, std::make_shared<base::Number>(enabled));
    tableView_->setScrollEnabled(enabled);
    photoClickEnabled_ = enabled;
    auto item = navigationItem();
    for (const auto& bar : {item->leftBarButtonItem(), item->rightBarButtonItem()}) {
        // Either side of the navigation bar may have no item.
        if (bar)
            bar->setEnabled(enabled);
    }
    for (const auto& button : {keyBoardButton_, voiceButton_, emotionButton_, picButton_})
        button->setEnabled(enabled);
}

// The argument is unused, so null is allowed; each call does the same thing, whether it comes from
// a notification or from appearing.
void ZQCIMChatMessagesViewController::networkProblem(const base::Notification*) {
    showAccessInternetTipInEmptyView(false, 0);
}

// Does nothing when the screen is not in a navigation controller, and leaves the recognizer
// untouched when it already has the wanted state.
void ZQCIMChatMessagesViewController::enableNavigationRecognizer(bool enabled) {
    auto navigation = navigationController();
    auto gesture = navigation ? navigation->interactivePopGestureRecognizer() : nullptr;
    if (gesture && gesture->isEnabled() != enabled)
        gesture->setEnabled(enabled);
}

void ZQCIMChatMessagesViewController::enableScreenGestureRecognizer(bool enabled) {
    enableNavigationRecognizer(enabled);
    // The ban wins over the argument: with screenGestureForbidden_ set, a call with true still
    // ends with the gesture off. Calling enableNavigationRecognizer(true) directly bypasses the
    // ban.
    if (screenGestureForbidden_)
        enableNavigationRecognizer(false);
}

// Decides per touch, before a recognizer sees it. An open menu is closed by the touch in every
// case, even when the answer is false.
bool ZQCIMChatMessagesViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                                                          const ui::Touch& touch) {
    auto& menu = ui::MenuController::shared();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, true);
    if (&recognizer != tableViewTap_.get()) {
        // While a finger holds the talk button, sliding it sideways must not pop the screen. The
        // gesture stays off until one of the enable methods turns it on.
        if (touch.view() == recoderButton_)
            enableNavigationRecognizer(false);
        return true;
    }
    // Buttons and links inside bubbles keep their touches.
    for (auto view = touch.view(); view && view != tableView_; view = view->superview()) {
        if (dynamic_cast<ui::Control*>(view.get()) || dynamic_cast<ZQRichTextView*>(view.get()))
            return false;
    }
    return true;
}

// Only the table tap may begin; any other recognizer that has this screen as its delegate is
// refused.
bool ZQCIMChatMessagesViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    return &recognizer == tableViewTap_.get();
}

// Table: the screens above give the rows.

long ZQCIMChatMessagesViewController::numberOfRows(ui::TableView&, long) {
    // A subclass that does not override this shows an empty table.
    return 0;
}
