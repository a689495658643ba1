/*
 * Runs the menu overlay of a thread screen: a panel of options that slides down from the top, and
 * a bar above the keyboard for typing a page number. reloadData slides the panel in, and the
 * actions below end in clickMorePbOtherRegion, which slides it out and then detaches the overlay.
 * Only goToPage leaves the overlay up, since the bar lives in it until a page is confirmed or the
 * menu is closed. The thread screen is held weakly, so actions look it up each time and cope when
 * it is gone.
 */
#include "app/thread/ZQCPBMoreController.h"

#include "app/thread/ZQCMoreOptionsView.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCRichMediaTipView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/models/ZQCFavoriateModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Utf16.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr int32_t kClickStatType = 2;

std::shared_ptr<ui::Label> barLabel(const ui::Rect& frame, double fontSize, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(1);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// All three states share one image, so the button looks the same while pressed.
std::shared_ptr<ui::Button> barButton(const ui::Rect& frame, const char* imageKey) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(ui::Color::clear());
    const auto image = ZQCSkinImage::imageForKey(imageKey);
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
        button->setImage(image, state);
    return button;
}

} // namespace

// build runs only after the shared pointer exists, because it takes weak references to the
// controller itself, which is not possible inside the constructor.
std::shared_ptr<ZQCPBMoreController> ZQCPBMoreController::create(std::weak_ptr<ZQCPBViewController> pbViewController) {
    std::shared_ptr<ZQCPBMoreController> controller(new ZQCPBMoreController());
    controller->pbViewController_ = std::move(pbViewController);
    controller->build();
    return controller;
}

// Detaches the controller from views that may outlive it, and takes the overlay off the screen so
// that no menu without a handler stays behind.
ZQCPBMoreController::~ZQCPBMoreController() {
    if (component_)
        component_->setDelegate({});
    if (pageTextField_)
        pageTextField_->setDelegate({});
    if (pbMoreView_)
        pbMoreView_->removeFromSuperview();
}

// Prepares the overlay without showing it; nothing here puts it into a window. The full-size
// button goes in first, so whatever is added later lies above it and gets its own taps.
void ZQCPBMoreController::build() {
    const auto screen = ui::Screen::main().bounds();
    pbMoreView_ = ui::View::create({0, 0, screen.width(), screen.height()});
    pbMoreView_->setBackgroundColor(ui::Color::clear());
    // A tap outside the panel closes the menu.
    auto outside = ui::Button::create(ui::ButtonType::Custom, pbMoreView_->bounds());
    outside->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    // The handler holds the controller weakly. The controller owns the overlay and the overlay
    // owns this button, so a strong reference would keep them all alive for good.
    outside->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->clickMorePbOtherRegion();
        },
        ui::ControlEvent::TouchUpInside);
    pbMoreView_->addSubview(outside);
    buildKeyboardBar(screen.width(), screen.height());
}

// Builds the bar for a 320 point width, where the ok button ends at 248 + 72 = 320. Larger devices
// have their parts moved further down.
void ZQCPBMoreController::buildKeyboardBar(double width, double height) {
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    pbKeyboardView_ = ui::View::create({0, height - kKeyboardBarHeight, width, kKeyboardBarHeight});
    pbKeyboardView_->setBackgroundColor(ui::Color::rgba(0.32, 0.37, 0.43));

    closeButton_ = barButton({0, 4, 72, 37}, "close_icon_normal");
    closeButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->clickMorePbOtherRegion();
        },
        ui::ControlEvent::TouchUpInside);
    okButton_ = barButton({248, 4, 72, 37}, "ok_icon_normal");
    okButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->onPageTextOk();
        },
        ui::ControlEvent::TouchUpInside);

    pageNumLable_ = barLabel({94, 27, 133, 21}, 12, ui::Color::rgba(0.47, 0.51, 0.57));
    pageNumLable_->setTextAlignment(ui::TextAlignment::Center);
    const ui::Color light = ui::Color::rgba(0.95, 0.95, 0.95);
    // The two labels stand on either side of the field, so the bar reads 第 n 页, "page n".
    leftPageLabel_ = barLabel({106, 11, 26, 21}, 16, light);
    leftPageLabel_->setText("第");
    rightPageLabel_ = barLabel({197, 11, 26, 21}, 16, light);
    rightPageLabel_->setText("页");

    pageTextField_ = ui::TextField::create({116, 11, 88, 21});
    pageTextField_->setFont(ui::Font::systemFont(14));
    pageTextField_->setTextColor(ui::Color::opaqueWhite());
    pageTextField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    pageTextField_->setTextAlignment(ui::TextAlignment::Center);
    pageTextField_->setBorderStyle(ui::TextBorderStyle::None);
    pageTextField_->setClearButtonMode(ui::TextFieldViewMode::Never);
    // The number pad has no return key, so confirming goes through okButton_.
    pageTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
    pageTextField_->setAutocapitalizationType(ui::TextAutocapitalization::None);
    pageTextField_->setBackgroundColor(ui::Color::clear());
    // Makes shouldChangeCharacters decide on each edit of the field.
    pageTextField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(base::sharedFrom(*this)));

    // Centres the field first, because both labels take their place from its edges. At a width of
    // 375 the ok button starts at 303, the field runs from 143.5 to 231.5, and the left label
    // starts at 117.5.
    if (Hardware::isIphone6OrPlus() || Hardware::isIpad()) {
        const double windowWidth = static_cast<double>(getZQCWindowWidth());
        auto frame = okButton_->frame();
        frame.origin.x = windowWidth - frame.width();
        okButton_->setFrame(frame);
        pageTextField_->setCenter({windowWidth / 2, 21});
        const auto field = pageTextField_->frame();
        auto left = leftPageLabel_->frame();
        left.origin.x = field.minX() - left.width();
        leftPageLabel_->setFrame(left);
        auto right = rightPageLabel_->frame();
        right.origin.x = field.maxX();
        rightPageLabel_->setFrame(right);
        pageNumLable_->setCenter({windowWidth / 2, 37});
    }
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             closeButton_, okButton_, pageNumLable_, leftPageLabel_, rightPageLabel_, pageTextField_})
        pbKeyboardView_->addSubview(view);
    // Stays hidden until moveKeyboardBar learns that the keyboard is coming up.
    pbKeyboardView_->setHidden(true);
    pbMoreView_->addSubview(pbKeyboardView_);

    // The bar rides on top of the keyboard while it is up.
    auto& center = base::NotificationCenter::defaultCenter();
    keyboardBarObservers_.push_back(center.addObserver(ui::Keyboard::kWillShowNotification, nullptr,
                                                       [weak](const base::Notification& notification) {
                                                           if (auto self = weak.lock())
                                                               self->moveKeyboardBar(notification, true);
                                                       }));
    keyboardBarObservers_.push_back(center.addObserver(ui::Keyboard::kWillHideNotification, nullptr,
                                                       [weak](const base::Notification& notification) {
                                                           if (auto self = weak.lock())
                                                               self->moveKeyboardBar(notification, false);
                                                       }));
}

// Keyboard notifications reach the whole app, so those that belong to another text field are
// ignored here.
void ZQCPBMoreController::moveKeyboardBar(const base::Notification& notification, bool showing) {
    if (!pageTextField_->isFirstResponder())
        return;
    if (!showing) {
        pbKeyboardView_->setHidden(true);
        return;
    }
    const auto keyboard = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey);
    // The keyboard's frame is not in the overlay's coordinates and has to be converted first. With
    // a converted top of 400, a bar 50 high would go to y 350.
    const auto top = pbMoreView_->convertPointFromView({0, keyboard.minY()}, nullptr);
    auto frame = pbKeyboardView_->frame();
    frame.origin.y = top.y - frame.height();
    pbKeyboardView_->setFrame(frame);
    pbKeyboardView_->setHidden(false);
    // The option panel may have been added after the bar and would otherwise cover it.
    pbMoreView_->bringSubviewToFront(pbKeyboardView_);
}

const std::shared_ptr<ui::View>& ZQCPBMoreController::moreOptionsBgView() {
    if (!moreOptionsBgView_) {
        // Clipping hides the panel while it waits above the top edge, so it seems to slide out
        // from under it.
        moreOptionsBgView_ = ui::View::create({0, 0, static_cast<double>(getZQCWindowWidth()), kPanelHeight});
        moreOptionsBgView_->setClipsToBounds(true);
    }
    return moreOptionsBgView_;
}

const std::shared_ptr<ZQCMoreOptionsView>& ZQCPBMoreController::moreOptionsView() {
    // The handlers are attached only when the panel is created, so a button never fires twice. The
    // member has to be assigned first, because wireOptions reads it.
    if (!moreOptionsView_) {
        moreOptionsView_ = ZQCMoreOptionsView::create({0, 0, static_cast<double>(getZQCWindowWidth()), kPanelHeight});
        wireOptions();
    }
    return moreOptionsView_;
}

void ZQCPBMoreController::wireOptions() {
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    const std::pair<std::shared_ptr<ui::Button>, void (ZQCPBMoreController::*)()> actions[] = {
        {moreOptionsView_->favBtn(), &ZQCPBMoreController::favoritePBContent},
        {moreOptionsView_->shareBtn(), &ZQCPBMoreController::sharePbContent},
        {moreOptionsView_->goToPageBtn(), &ZQCPBMoreController::goToPage},
        {moreOptionsView_->accusationBtn(), &ZQCPBMoreController::accusation},
        {moreOptionsView_->descendBtn(), &ZQCPBMoreController::pbLookDescend},
    };
    // Each handler copies its method pointer, since the table is local and is gone by the time a
    // button is tapped.
    for (const auto& [button, action] : actions) {
        button->addTarget(
            weak,
            [weak, action = action](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
    }
}

// The overlay counts as shown while it is in a window; its alpha or hidden state plays no part.
bool ZQCPBMoreController::isShown() const {
    return pbMoreView_->window() != nullptr;
}

void ZQCPBMoreController::reloadData() {
    pbMoreView_->setAlpha(1);
    showMoreOptionsView(true);
}

// Only opens the panel; false does nothing, as closing goes through clickMorePbOtherRegion.
void ZQCPBMoreController::showMoreOptionsView(bool show) {
    if (!show)
        return;
    // The page bar is hidden during the slide, and its earlier state is put back once the
    // animation ends.
    keyboardBarWasHidden_ = pbKeyboardView_->isHidden();
    pbKeyboardView_->setHidden(true);
    auto& background = moreOptionsBgView();
    auto frame = background->frame();
    frame.origin.y = 64;
    background->setFrame(frame);
    pbMoreView_->addSubview(background);
    auto& panel = moreOptionsView();
    // Starts just above the background's top edge whatever an earlier close left behind, then
    // moves down to 0. The favourite and order marks are refreshed each time, because the panel is
    // reused.
    panel->setFrame({0, -kPanelHeight, panel->frame().width(), kPanelHeight});
    panel->setIsFavorited(isFavoriated_);
    panel->setIsDescendScan(isDescendScan_);
    background->addSubview(panel);
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(
        0.3,
        [panel] {
            auto moved = panel->frame();
            moved.origin.y = 0;
            panel->setFrame(moved);
            panel->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->pbKeyboardView_->setHidden(self->keyboardBarWasHidden_);
        });
}

// The one way out of the menu, shared by the outside tap, the close button and the actions.
void ZQCPBMoreController::clickMorePbOtherRegion() {
    if (pageTextField_->isFirstResponder())
        pageTextField_->resignFirstResponder();
    auto panel = moreOptionsView();
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(
        0.35,
        [panel] {
            auto moved = panel->frame();
            // The lift is relative to where the panel is. After goToPage it has already been
            // lifted once and just moves further; the next opening sets its position afresh.
            moved.origin.y -= kPanelLift;
            panel->setFrame(moved);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // The overlay is detached only after the slide, or the movement would not be seen. The
            // observer set by goToPage goes with it.
            self->pbMoreView_->removeFromSuperview();
            self->keyboardWillShowObserver_.reset();
        });
}

void ZQCPBMoreController::postNoNetwork() {
    base::NotificationCenter::defaultCenter().post(kAppearAccessInternetNotification);
}

// A false result means the notice has been posted and the menu is already closing, so the caller
// only has to return. Voice playback is stopped before the network check and therefore stops
// offline too.
bool ZQCPBMoreController::readyForNetworkAction(bool stopVoice) {
    if (stopVoice)
        ZQCVoicePlayer::stop();
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return true;
    postNoNetwork();
    clickMorePbOtherRegion();
    return false;
}

void ZQCPBMoreController::pbLookDescend() {
    if (!readyForNetworkAction(true))
        return;
    auto screen = pbViewController();
    if (!screen)
        return;
    int64_t mode = screen->pbViewMode();
    // Exactly one of the two order bits is expected to be set. The OR sets the new bit and the XOR
    // then clears the old one, leaving other bits alone. If ascending were 1 and descending 2,
    // mode 6 would become (6 | 1) ^ 2 = 5.
    if (mode & ZQCPBModel::kDescending) {
        ZQCProgressHUD::showWithStatus("正序查看");
        mode = (mode | ZQCPBModel::kAscending) ^ ZQCPBModel::kDescending;
    } else {
        ZQCNewStatisticLogService::sharedInstance()->logStat("pb_reverse_click", kClickStatType);
        ZQCProgressHUD::showWithStatus("倒序查看");
        mode = (mode | ZQCPBModel::kDescending) ^ ZQCPBModel::kAscending;
    }
    // The running request is cancelled before the mode changes, since an answer is merged under
    // the mode in force when it arrives.
    screen->pbCancleRequest();
    screen->setPbViewMode(mode);
    clickMorePbOtherRegion();
    const auto& model = screen->pbModel();
    // The model needs the new mode and an empty stored post before it loads, so gotoFirstPage
    // comes after both.
    model->setPbViewMode(mode);
    model->setStorePostID(std::nullopt);
    model->gotoFirstPage();
    updateMarksStatus();
}

// Slides only the panel away and keeps the overlay, because the page bar is part of it. With no
// known pages there is nothing to jump to, and the menu stays as it is.
void ZQCPBMoreController::goToPage() {
    if (!readyForNetworkAction(true) || totalPage_ < 1)
        return;
    auto panel = moreOptionsView();
    ui::ViewAnimation::animate(0.35, [panel] {
        auto moved = panel->frame();
        moved.origin.y -= kPanelLift;
        panel->setFrame(moved);
    });
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    // Registered before the field takes focus, so the keyboard this tap brings up is already
    // caught.
    keyboardWillShowObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::kWillShowNotification, nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->keyboardWillAppear(notification);
        });
    ZQCNewStatisticLogService::sharedInstance()->logStat("pb_jumppage_click", kClickStatType);
    // On page 3 of 12 this reads 当前3/12页.
    pageNumLable_->setText(base::format("当前%ld/%ld页", currentPage_, totalPage_));
    pageTextField_->setText("");
    pageTextField_->becomeFirstResponder();
    hideReplyLocationTip();
}

// Limits typing to as many digits as the page total has: with 120 pages a field holding "12" takes
// one more character and "120" takes none. An empty replacement is a deletion and always passes.
// The length tested is the one before the edit, so the real range check is left to onPageTextOk.
bool ZQCPBMoreController::shouldChangeCharacters(ui::TextField& field, base::Utf16Range /*range*/,
                                                 const std::string& replacement) {
    if (replacement.empty())
        return true;
    const size_t digits = std::to_string(std::max<int64_t>(totalPage_, 0)).size();
    return base::utf16Length(field.text()) < digits;
}

void ZQCPBMoreController::onPageTextOk() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("pb_jumppage_click", kClickStatType);
    const std::string& text = pageTextField_->text();
    // Anything but plain digits becomes page 0 and fails the range check below. With 12 pages,
    // "07" goes to page 7, while "0", "13" and an empty field are refused and the bar stays open
    // for another try.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const int64_t page = digitsOnly ? base::longLongValue(text) : 0;
    if (page < 1 || page > totalPage_) {
        ZQCProgressHUD::showErrorWithStatus(kPageError);
        pageTextField_->setText("");
        return;
    }
    // The range check has already ruled out zero and negative pages, so the cast to unsigned keeps
    // the value.
    if (auto screen = pbViewController())
        screen->pbModel()->gotoPage(static_cast<uint64_t>(page));
    clickMorePbOtherRegion();
}

// The observer may fire while the overlay is off screen, in which case the tip is left alone.
void ZQCPBMoreController::keyboardWillAppear(const base::Notification& /*notification*/) {
    if (isShown())
        hideReplyLocationTip();
}

// The reply box's location tip would sit over the page bar.
void ZQCPBMoreController::hideReplyLocationTip() {
    auto screen = pbViewController();
    const auto& box = screen ? screen->replayView() : nullptr;
    if (box && box->locationTipView())
        box->locationTipView()->setHidden(true);
}

void ZQCPBMoreController::accusation() {
    if (ZQCCannotAccessInternetTip::internetNotAccessible())
        postNoNetwork();
    auto screen = pbViewController();
    // Without a login only the login screen is opened and the menu closes; nothing is remembered,
    // so the user has to choose the item again.
    if (!ZQCAccountSettings::checkLogin()) {
        ZQCAccountSettings::sharedSettings()->showLogin();
    } else if (screen) {
        const auto& list = screen->pbModel()->pbListItem();
        const auto& first = list ? list->firstLoorItem : nullptr;
        auto info = base::Dictionary::create();
        // A missing value leaves its key out altogether instead of storing an empty text.
        auto put = [&info](const char* key, const std::optional<std::string>& value) {
            if (value)
                info->set(key, *value);
        };
        // Thread details come from the kept list, and the post id and text from the opening post
        // that takeFirstFloor set aside. Without that post the request still goes out, just
        // without content and postId.
        if (list) {
            put("userPortrait", list->iUserPortrait);
            put("userName", list->postAuthorName);
            put("postTitle", list->postTitle);
            put("postUid", list->floorOwnerId);
            put("forumId", list->forumId);
            put("threadId", list->threadId);
            put("forumName", list->barName);
        }
        if (first) {
            if (first->iRichTextVO)
                info->set("content", first->iRichTextVO->richTextCopyString);
            put("postId", first->iPostID);
        }
        // The request goes through the thread screen and carries its navigation controller along
        // with the collected details.
        screen->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCAccusationMessageDataConfig::kOpenCommand,
            base::Value(
                ZQCAccusationMessageDataConfig::buildWithNavigationController(screen->navigationController(), info))));
    }
    clickMorePbOtherRegion();
}
