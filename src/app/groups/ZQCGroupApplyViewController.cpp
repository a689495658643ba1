/*
 * Runs the screen on which a user writes a short text and asks to join a group. The openers fill
 * in the fields before the push, because viewDidLoad reads the preset text and the group counts.
 * Edits reach textChanged through a notification; it limits the text and sets the send button and
 * counter. sendApply checks the ids and sends the request, and handleMessage takes the reply. On
 * success it records the application, tells the delegate, posts a notification and leaves the
 * screen.
 */
#include "app/groups/ZQCGroupApplyViewController.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/LinkLabel.h"
#include "platform/ui/text/TextView.h"

namespace {

// Added to the top of the frame, text, hint and counter alike, so they move together: the text
// view starts at 15 + 10 = 25.
constexpr double kNewLayoutLift = 10;

} // namespace

std::shared_ptr<ZQCGroupApplyViewController> ZQCGroupApplyViewController::pushNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& groupId,
    const std::optional<std::string>& currentNum, const std::optional<std::string>& maxNum,
    const std::weak_ptr<ZQCGroupApplyViewControllerDelegate>& delegate) {
    auto screen = create();
    // The fields are set before the push, since the push can load the view and viewDidLoad builds
    // the hint from the counts.
    screen->groupId_ = groupId;
    screen->currentNum_ = currentNum;
    screen->maxNum_ = maxNum;
    screen->delegate_ = delegate;
    // Without a navigation controller the screen is still returned, and the caller then holds the
    // sole reference to it.
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCGroupApplyViewController> ZQCGroupApplyViewController::pushNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& groupId,
    const std::optional<std::string>& applyInfo, int joinType, const std::optional<std::string>& inviteUserId,
    const std::weak_ptr<ZQCGroupApplyViewControllerDelegate>& delegate) {
    // The group counts stay unset on this path, so buildHint hides the hint.
    auto screen = create();
    screen->groupId_ = groupId;
    screen->presetApplyInfo_ = applyInfo;
    screen->joinType_ = joinType;
    screen->inviteUserId_ = inviteUserId;
    screen->delegate_ = delegate;
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCGroupApplyViewController> ZQCGroupApplyViewController::create() {
    // std::make_shared cannot reach the protected constructor, hence the plain new.
    return std::shared_ptr<ZQCGroupApplyViewController>(new ZQCGroupApplyViewController());
}

ZQCGroupApplyViewController::~ZQCGroupApplyViewController() {
    // The raw pointer identifies the receiver here, because self() can no longer produce a shared
    // pointer during destruction.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::shared_ptr<ZQCGroupApplyViewController> ZQCGroupApplyViewController::self() {
    return std::static_pointer_cast<ZQCGroupApplyViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::shared_ptr<ui::Button> ZQCGroupApplyViewController::sendButton() const {
    // Null until viewDidLoad has made the bar item; textChanged checks for that.
    return sendItem_ ? sendItem_->contentBarItem() : nullptr;
}

void ZQCGroupApplyViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    setTitle("申请验证");
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    const double width = static_cast<double>(getZQCWindowWidth());
    const double lift = kNewLayoutLift;

    auto frame = ui::ImageView::create(ui::Rect{10, 10 + lift, width - 20, 92});
    frame->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_found_information_n"),
                                                                  {10, 10, 10, 10}));
    view()->addSubview(frame);
    textView_ = ui::TextView::create({15, 15 + lift, width - 30, 80});
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setTextColor(ZQCResColor::contColorForKey("B"));
    textView_->setFont(ui::Font::systemFont(15));
    // Trimming only decides whether there is anything to show. The text view gets the untrimmed
    // preset, cut to the limit.
    const std::string preset = presetApplyInfo_ ? MXPExtension::trimWhitespace(*presetApplyInfo_) : std::string();
    if (!preset.empty())
        textView_->setText(base::cutAtComposedBoundary(*presetApplyInfo_, kMaxUnits));
    view()->addSubview(textView_);
    buildHint(width, lift);
    countLabel_ = ui::Label::create({width - 50, 80 + lift, 30, 15});
    countLabel_->setTextAlignment(ui::TextAlignment::Right);
    countLabel_->setFont(ui::Font::systemFont(12));
    countLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    countLabel_->setBackgroundColor(ui::Color::clear());
    countLabel_->setText(std::to_string(kMaxUnits));
    // The label holds the fixed number 30 and stays hidden until textChanged finds the text
    // exactly that long.
    countLabel_->setHidden(true);
    view()->addSubview(countLabel_);

    // The screen owns the controls and the controls own their handlers, so a strong pointer in a
    // handler would form a cycle and keep the screen alive.
    std::weak_ptr<ZQCGroupApplyViewController> weak = self();
    sendItem_ = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "发送", 3);
    sendItem_->contentBarItem()->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->sendApply();
        },
        ui::ControlEvent::TouchUpInside);
    // Set directly because the change observer is registered further down and does not see the
    // preset text being put in.
    sendItem_->contentBarItem()->setEnabled(!MXPExtension::trimWhitespace(textView_->text()).empty());
    auto back = ZQCNavigationCustomItem::setItemWithImage(*navigationItem(), "icon_back_bar", 1);
    back->contentBarItem()->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock(); screen && screen->navigationController())
                screen->navigationController()->popViewController(true);
        },
        ui::ControlEvent::TouchUpInside);

    // The text view is passed as the sender, so edits in other text views do not call textChanged.
    textToken_ = base::NotificationCenter::defaultCenter().addObserver(ui::TextView::kTextDidChangeNotification,
                                                                       textView_, [weak](const base::Notification&) {
                                                                           if (auto screen = weak.lock())
                                                                               screen->textChanged();
                                                                       });
    textView_->becomeFirstResponder();
}

void ZQCGroupApplyViewController::buildHint(double width, double lift) {
    hintLabel_ = ui::LinkLabel::create({0, 110 + lift, width, 20});
    hintLabel_->setBackgroundColor(ui::Color::clear());
    hintLabel_->setTextAlignment(ui::TextAlignment::Center);
    // One count is enough to show the hint. With neither, the label is made and hidden but never
    // added to the view, so hintLabel() is still not null.
    if (!currentNum_ && !maxNum_) {
        hintLabel_->setHidden(true);
        return;
    }
    const std::string current = currentNum_.value_or("");
    // For a maximum of "100" and a current count of "12" this gives "88".
    const std::string left = std::to_string(base::longLongValue(maxNum_.value_or("0")) - base::longLongValue(current));
    const std::string text = "你已加入" + current + "个群，最多还能加入" + left + "个群";
    ui::TextAttributes plain;
    plain.font = ui::Font::systemFont(12);
    plain.foregroundColor = ZQCResColor::contColorForKey("C");
    ui::AttributedString styled(text, plain);
    ui::TextAttributes number;
    number.foregroundColor = ZQCResColor::linkTipColorForKey("D");
    const size_t currentUnits = base::utf16Length(current);
    // Ranges count UTF-16 units. The opening words take 4 and the words between the numbers take
    // 9, so the second number starts at 4 + 9 plus the length of the first. For "12" and "88" the
    // ranges are {4, 2} and {15, 2}. Changing the wording means changing 4 and 13 as well.
    styled.addAttributes(number, {4, currentUnits});
    styled.addAttributes(number, {13 + currentUnits, base::utf16Length(left)});
    hintLabel_->setAttributedText(styled);
    view()->addSubview(hintLabel_);
}

void ZQCGroupApplyViewController::viewWillDisappear(bool animated) {
    ZQCBaseViewController::viewWillDisappear(animated);
    // The text view is null if the view was never loaded.
    if (textView_)
        textView_->resignFirstResponder();
}

void ZQCGroupApplyViewController::textChanged() {
    auto button = sendButton();
    if (!button)
        return;
    // Done before the check for composing, so that the button follows the text even while an input
    // method is still at work.
    button->setEnabled(!textView_->text().empty());
    // An input method that is composing keeps its text as it is.
    if (textView_->markedTextRange())
        return;
    // The cut never splits a character, so it may leave fewer than 30 units: 29 letters and a
    // two-unit emoji make 31, and the emoji goes as a whole, leaving 29.
    if (base::utf16Length(textView_->text()) > kMaxUnits)
        textView_->setText(base::cutAtComposedBoundary(textView_->text(), kMaxUnits));
    // Read again after the cut, so the button and counter reflect the text that stays.
    const std::string& text = textView_->text();
    button->setEnabled(!text.empty());
    // The counter appears at exactly 30 units and is hidden at any other length.
    countLabel_->setHidden(text.empty() || base::utf16Length(text) != kMaxUnits);
}

void ZQCGroupApplyViewController::sendApply() {
    // With no group id the tap has no effect: no message is shown and nothing is sent.
    if (!groupId_ || groupId_->empty())
        return;
    // Both ids travel in 32- and 64-bit fields: a value out of range is
    // refused here, never clamped to another group or user.
    const bool inviterOk = !inviteUserId_ || inviteUserId_->empty() || ZQCGroupSafeValues::isGroupId(*inviteUserId_);
    // A missing or empty inviter passes the check, because an application from the group page has
    // none.
    if (!ZQCGroupSafeValues::fitsInt32(*groupId_) || !inviterOk) {
        ZQCProgressHUD::showErrorWithStatus("申请失败");
        return;
    }
    // The join type travels as decimal text; it is "0" when the screen was opened from the group
    // page.
    auto input = base::Dictionary::create({{"groupId", *groupId_},
                                           {"userMsg", textView_ ? textView_->text() : std::string()},
                                           {"joinType", std::to_string(joinType_)}});
    // The key is left out altogether when there is no inviter, not sent as an empty string.
    if (inviteUserId_ && !inviteUserId_->empty())
        input->set("inviteUserId", *inviteUserId_);
    // Shown before sending, so that handleMessage has it to dismiss when the reply comes. If
    // sendMessage returns false, the error takes its place at once.
    ZQCProgressHUD::show();
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kApplyCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupApplyViewController>(self())))
        ZQCProgressHUD::showErrorWithStatus("申请失败");
}

void ZQCGroupApplyViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Dismissed before the message is checked, so a null or unrelated message also ends the
    // progress display.
    ZQCProgressHUD::dismiss();
    if (!message || message->messageType != kApplyCommand)
        return;
    if (message->error) {
        std::string text;
        // The text in the reply's "usermsg" is preferred; the general failure text stands in when
        // it is absent or empty.
        if (message->error->userInfo())
            text = message->error->userInfoValue("usermsg").stringOr("");
        ZQCProgressHUD::showErrorWithStatus(text.empty() ? "申请失败" : text);
        // This code also asks for the login screen, passing the navigation controller as the
        // notification's object. The user stays on this screen with the text kept.
        if (message->error->code() == kLoginError)
            base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kShowLoginNotification,
                                                           navigationController());
        return;
    }
    ZQCProgressHUD::showSuccessWithStatus("申请成功，请等待群主审核");
    const std::string groupId = groupId_.value_or("");
    // Recorded before the delegate and the observers are told, so that they already find the
    // application marked when they react.
    ZQCIMSettings::sharedInstance()->setApply(groupId);
    if (auto delegate = delegate_.lock())
        delegate->onApplySent();
    // The object is a shared string holding the group id, which observers need to tell which group
    // was applied to.
    base::NotificationCenter::defaultCenter().post(kApplySuccessNotification, std::make_shared<std::string>(groupId));
    // Leaving comes last, since the pop takes the screen off the stack and may release the stack's
    // hold on it.
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}
