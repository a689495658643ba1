/*
 * Runs a modal page that shows a code picture, takes the typed code and sends the refused call
 * again with it. refreshVcode starts each fetch, pictureArrived judges the reply, and showPicture
 * ends the wait by putting the controls back. Sending closes the page first and repeats the call a
 * little later through ZQCVcodeCall, while going back ends the call as cancelled. The address has
 * to be set before the view loads, because viewDidLoad already fetches the picture. Timers, button
 * handlers and the picture callback hold the page weakly; only the delayed re-send holds it
 * strongly.
 */
#include "app/composer/ZQCOldVCodeViewController.h"

#include "app/composer/ZQCVcodeCall.h"

#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"
#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultPicture = "defPic";

std::shared_ptr<ui::Label> formLabel(const ui::Rect& frame, const char* text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFont(17));
    label->setTextColor(ZQCResColor::contColorForKey("B"));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::ImageView> skinPicture(const ui::Rect& frame, const char* key) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(key));
    return view;
}

} // namespace

// The observer needs a weak pointer to the page, so the page is put in its shared_ptr first and
// registered afterwards. Registration comes before the view exists, which is why
// changeSendBtnState checks its controls for null.
std::shared_ptr<ZQCOldVCodeViewController> ZQCOldVCodeViewController::create() {
    std::shared_ptr<ZQCOldVCodeViewController> page(new ZQCOldVCodeViewController());
    std::weak_ptr<ZQCOldVCodeViewController> weak = page;
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, ui::TextField::kTextDidChangeNotification,
                                                                nullptr, [weak](const base::Notification&) {
                                                                    if (auto self = weak.lock())
                                                                        self->changeSendBtnState();
                                                                });
    return page;
}

std::shared_ptr<ZQCOldVCodeViewController>
ZQCOldVCodeViewController::presentForCall(ui::ViewController& over, std::shared_ptr<MXPServerAPI> api,
                                          std::optional<std::string> vCodeUrl, std::optional<std::string> vCodeMD5) {
    auto page = create();
    // The three values are set before presenting, since loading the view runs refreshVcode, which
    // reads the address at once.
    page->setVCodeUrl(std::move(vCodeUrl));
    page->setApi(std::move(api));
    page->setVCodeMD5(std::move(vCodeMD5));
    over.presentViewController(page, true);
    return page;
}

// A page can go away in the middle of a fetch, so the spinner timer and the request are stopped
// here. The members may still be null when the view was never loaded.
ZQCOldVCodeViewController::~ZQCOldVCodeViewController() {
    if (spinnerTimer_)
        spinnerTimer_->invalidate();
    if (pictureResponder_)
        pictureResponder_->cancelRequests();
    if (vCodeInput_)
        vCodeInput_->setDelegate({});
}

void ZQCOldVCodeViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    ZQCProgressHUD::dismiss();
    // setupUI has to come before refreshVcode, which uses the input, both buttons and the timer
    // callback's spinner without null checks. Those who hear the notification find the controls
    // already built.
    setupUI();
    base::NotificationCenter::defaultCenter().post(kPresentNotification);
    refreshVcode();
    vCodeInput_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(base::sharedFrom(*this)));
    sendButt_->setEnabled(false);
    sendButt_->setTitleColor(ZQCResColor::linkTipColorForKey("A"));
}

void ZQCOldVCodeViewController::setupUI() {
    const double width = static_cast<double>(getZQCScreenWidth());
    auto root = view();
    root->setBackgroundColor(ZQCResColor::bgLineColorForKey("G"));
    // The page owns its buttons and they own their handlers, so a strong pointer in a handler
    // would form a cycle and keep the page alive for good.
    std::weak_ptr<ZQCOldVCodeViewController> weak = std::static_pointer_cast<ZQCOldVCodeViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    // Turns a member function without arguments into a control handler that does nothing once the
    // page is gone.
    auto act = [weak](void (ZQCOldVCodeViewController::*action)()) {
        return [weak, action](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };

    topNavigationBar_ = ui::NavigationBar::create({0, 0, width, 64});
    auto item = ui::NavigationItem::create();
    auto title = ui::Label::create({0, 0, 50, 40});
    title->setText("验证码");
    title->setFont(ui::Font::boldSystemFont(18));
    title->setTextColor(ui::Color::opaqueWhite());
    title->setBackgroundColor(ui::Color::clear());
    // Wide enough for its text in any font.
    title->sizeToFit();
    title->setFrame({0, 0, std::max(50.0, title->frame().width()), 40});
    item->setTitleView(title);
    const auto backImage = ZQCSkinImage::imageForKey("icon_back_bar");
    // The button takes the size of its picture, or 44 by 44 when the skin has none.
    backButt_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, backImage ? backImage->size().width : 44,
                                                            backImage ? backImage->size().height : 44});
    backButt_->setImage(backImage);
    backButt_->addTarget(weak, act(&ZQCOldVCodeViewController::goBack), ui::ControlEvent::TouchUpInside);
    item->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(backButt_));
    sendButt_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 40});
    sendButt_->setTitle("发送");
    sendButt_->titleLabel()->setFont(ui::Font::boldSystemFont(16));
    sendButt_->addTarget(weak, act(&ZQCOldVCodeViewController::send), ui::ControlEvent::TouchUpInside);
    item->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(sendButt_));
    topNavigationBar_->setItems({item});
    // The skin's dark top under the white title, as every bar has it.
    ZQCNavigationBarSkin::applyTo(*topNavigationBar_);
    root->addSubview(topNavigationBar_);

    // The two backgrounds meet without a gap: the upper one starts at 81 and is 44 high, so the
    // lower one starts at 125. The labels and controls added later lie on top of them.
    topBgView_ = skinPicture({8, 81, width - 16, 44}, "Pass_input_top");
    bottomBgView_ = skinPicture({8, 125, width - 16, 44}, "Pass_input_under");
    root->addSubview(topBgView_);
    root->addSubview(bottomBgView_);
    vcodeLabel_ = formLabel({20, 95, 68, 21}, "验证码：");
    root->addSubview(vcodeLabel_);
    vCodeView_ = skinPicture({81, 85, 139, 40}, kDefaultPicture);
    root->addSubview(vCodeView_);
    changeButt_ = ui::Button::create(ui::ButtonType::Custom, {width - 57, 83, 46, 44});
    changeButt_->setTitle("换一换");
    changeButt_->setTitleColor(ui::Color::rgba(0, 0, 1));
    changeButt_->titleLabel()->setFont(ui::Font::boldSystemFont(15));
    changeButt_->addTarget(weak, act(&ZQCOldVCodeViewController::changeVcode), ui::ControlEvent::TouchUpInside);
    root->addSubview(changeButt_);
    bottomLabel_ = formLabel({20, 136, 68, 21}, "请输入：");
    root->addSubview(bottomLabel_);
    vCodeInput_ = ui::TextField::create({91, 135, 215, 30});
    vCodeInput_->setFont(ui::Font::systemFont(14));
    vCodeInput_->setTextColor(ZQCResColor::contColorForKey("B"));
    vCodeInput_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    root->addSubview(vCodeInput_);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    // The spinner stands in for the change button while that is hidden. On a screen 320 wide the
    // button covers x 263 to 309 and y 83 to 127, and the spinner sits inside that at 267 to 287
    // and 93 to 113.
    indicator_->setFrame({267, 93, 20, 20});
    root->addSubview(indicator_);
}

void ZQCOldVCodeViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    if (vCodeInput_)
        vCodeInput_->becomeFirstResponder();
}

void ZQCOldVCodeViewController::viewDidDisappear(bool animated) {
    ZQCBaseViewController::viewDidDisappear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

void ZQCOldVCodeViewController::changeVcode() {
    refreshVcode();
}

void ZQCOldVCodeViewController::send() {
    resendRequestAndDismiss();
}

// Starts a new fetch and locks the page for its length. The typed text belongs to the old picture,
// so it is dropped and sending is turned off. The change button stays disabled until showPicture
// enables it, so each path that ends a fetch without a newer one following has to get there.
void ZQCOldVCodeViewController::refreshVcode() {
    vCodeInput_->setText("");
    sendButt_->setEnabled(false);
    changeButt_->setEnabled(false);
    // A timer left from an earlier fetch would otherwise show the spinner at the wrong moment for
    // this one.
    if (spinnerTimer_)
        spinnerTimer_->invalidate();
    std::weak_ptr<ZQCOldVCodeViewController> weak = std::static_pointer_cast<ZQCOldVCodeViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    // The spinner shows only for a fetch that takes longer than this.
    spinnerTimer_ = base::RunLoop::main().performAfter(kSpinnerDelay, [weak] {
        if (auto self = weak.lock()) {
            self->changeButt_->setHidden(true);
            self->indicator_->setHidden(false);
            self->indicator_->startAnimating();
        }
    });
    // One responder serves all fetches of the page. Its callback is bound weakly because the page
    // owns the responder.
    if (!pictureResponder_)
        pictureResponder_ =
            MXPRequestResponder::create(base::bindWeak(*this, &ZQCOldVCodeViewController::pictureArrived));
    // Drops a fetch still under way, so that a late older picture can't replace the newer one.
    pictureResponder_->cancelRequests();
    // Never cached: every fetch of the same address may show a new code.
    if (!vCodeUrl_ || vCodeUrl_->empty() || !pictureResponder_->GET(*vCodeUrl_, nullptr, {}))
        base::RunLoop::main().performAfter(0, [weak] {
            // With no address, or when the request can't be started, no reply will come to unlock
            // the page. The default picture goes through showPicture for that reason, and from the
            // run loop, so that it happens after refreshVcode and its caller have returned.
            if (auto self = weak.lock())
                self->showPicture(ZQCSkinImage::imageForKey(kDefaultPicture));
        });
}

void ZQCOldVCodeViewController::pictureArrived(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request || !request->hasEnded())
        return;
    // The page itself cancels, before a newer fetch or on its way out. Going on to showPicture
    // would stop the spinner timer and unlock the button while the newer fetch is still running.
    if (request->state() == MXPHttpRequest::kCancelled)
        return;
    const auto& response = request->response();
    // A finished request may still carry no usable picture. A 404 with an error page as its body,
    // for example, has bytes but is caught by the status check and shows the default picture.
    if (request->state() != MXPHttpRequest::kSucceeded || !response || response->body.empty() ||
        response->head.statusCode >= 400) {
        showPicture(ZQCSkinImage::imageForKey(kDefaultPicture));
        return;
    }
    // Bytes that are no picture leave the picture area empty.
    showPicture(ui::ImageDecoder::decode(response->body));
}

// Common end of a fetch, with the real picture, the default one or null. A reply after 0.05 s
// stops the timer before its 0.1 s are over, so the spinner never shows; a reply after 0.4 s takes
// away a spinner that has been turning for about 0.3 s.
void ZQCOldVCodeViewController::showPicture(std::shared_ptr<const ui::Image> picture) {
    vCodeView_->setImage(std::move(picture));
    if (spinnerTimer_)
        spinnerTimer_->invalidate();
    // Were the timer left running, it could fire after this point and hide the change button again
    // with no fetch left to bring it back.
    spinnerTimer_.reset();
    changeButt_->setHidden(false);
    changeButt_->setEnabled(true);
    indicator_->stopAnimating();
    indicator_->setHidden(true);
    vCodeInput_->becomeFirstResponder();
}

void ZQCOldVCodeViewController::resendRequestAndDismiss() {
    vCodeInput_->resignFirstResponder();
    dismissViewController(true);
    // The pending re-send keeps the page alive until it has run.
    auto self = std::static_pointer_cast<ZQCOldVCodeViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    // The code is copied now, so nothing that happens to the field during the delay changes what
    // is sent.
    const std::string code = vCodeInput_->text();
    base::RunLoop::main().performAfter(kResendDelay, [self, code] {
        auto api = self->api_;
        if (!api)
            return;
        // withCode works on a copy of the call's parameters and replaces code fields from an
        // earlier try, so a second attempt does not carry the first code along.
        auto params = ZQCVcodeCall::withCode(api->reqParams(), code, self->vCodeMD5_, true);
        const std::string path = api->api();
        auto files = api->files();
        // The requester's own block goes along with the repeated call, so the requester hears the
        // new result without knowing about this page.
        auto block = api->userBlock();
        api->accessAPI(path, params, files, std::move(block));
    });
}

void ZQCOldVCodeViewController::goBack() {
    // When the call has already finished, cancel runs the requester's block right here, before the
    // page starts to close.
    if (api_)
        ZQCVcodeCall::cancel(*api_);
    dismissViewController(true);
}

void ZQCOldVCodeViewController::changeSendBtnState() {
    if (sendButt_ && vCodeInput_)
        sendButt_->setEnabled(!vCodeInput_->text().empty());
}

// Runs before the edit is applied, so it works out whether the field will be empty. With "ab12",
// deleting range 0 to 4 leaves nothing and disables sending, while deleting the last character has
// location 3 and keeps it enabled. Lengths are compared in UTF-16 units because the range is
// counted in them.
bool ZQCOldVCodeViewController::shouldChangeCharacters(ui::TextField& field, base::Utf16Range range,
                                                       const std::string& replacement) {
    const bool emptyAfter =
        replacement.empty() && range.location == 0 && range.length >= base::utf16Length(field.text());
    sendButt_->setEnabled(!emptyAfter);
    return true;
}

// The text is still in the field at this point, so the button is turned off directly instead of by
// looking at the text.
bool ZQCOldVCodeViewController::shouldClear(ui::TextField&) {
    sendButt_->setEnabled(false);
    return true;
}

bool ZQCOldVCodeViewController::shouldReturn(ui::TextField&) {
    resendRequestAndDismiss();
    return true;
}
