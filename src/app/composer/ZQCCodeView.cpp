/*
 * Shows a captcha page in a panel and sends a refused call again with the user's answer. The page
 * reaches the panel through the addresses it tries to open, which ZQCCodeViewBridge sorts into
 * pages to load and functions to call back. Confirming reads the answer by script, waits a moment
 * and repeats the call while the requester's block is set aside. When the call ends, the number of
 * its holders decides whether that block is put back and whether it hears the outcome.
 */
#include "app/composer/ZQCCodeView.h"

#include "app/composer/ZQCCodeViewBridge.h"
#include "app/composer/ZQCVcodeCall.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/web/WebView.h"

#include <cmath>

namespace {

constexpr const char* kAnswerScript = "IA.submit();";
constexpr const char* kFailurePrefix = "提交失败\n\n";
constexpr const char* kFailureFallback = "抱歉，系统异常，请您稍后再试。";

// The page may give canpost as a boolean, a number or text. Of the texts only "true" and "1"
// count, so "TRUE" gives false.
bool isTrue(const base::Value& value) {
    if (value.isBool() || value.isNumber())
        return value.boolValue();
    if (const auto* text = value.string())
        return *text == "true" || *text == "1";
    return false;
}

std::shared_ptr<ui::Button> imageButton(double x, double y, const char* key, bool background) {
    const auto image = ZQCSkinImage::imageForKey(key);
    // Without its skin image the button still gets a frame of 30 by 30.
    auto button = ui::Button::create(ui::ButtonType::Custom,
                                     {x, y, image ? image->size().width : 30, image ? image->size().height : 30});
    if (background)
        button->setBackgroundImage(image);
    else
        button->setImage(image);
    return button;
}

} // namespace

std::shared_ptr<ZQCCodeView> ZQCCodeView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCCodeView> panel(new ZQCCodeView(frame));
    // build() takes a shared pointer to the panel, which can't be had inside the constructor, so
    // it runs as a second step.
    panel->build();
    return panel;
}

std::shared_ptr<ZQCCodeView> ZQCCodeView::showForCall(ui::View& window, std::shared_ptr<MXPServerAPI> api,
                                                      std::optional<std::string> vCodeUrl,
                                                      std::optional<std::string> vCodeMD5) {
    const auto screen = ui::Screen::main().bounds();
    auto panel = create({0, 0, screen.width(), screen.height()});
    panel->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
    panel->setVCodeUrl(std::move(vCodeUrl));
    panel->setApi(std::move(api));
    panel->setVCodeMD5(std::move(vCodeMD5));
    window.addSubview(panel);
    return panel;
}

ZQCCodeView::ZQCCodeView(const ui::Rect& frame) : ui::View(frame) {
}

ZQCCodeView::~ZQCCodeView() {
    if (api_) {
        // A block is still set aside here when a re-send has not ended. It goes back before the
        // cancel, so that the requester's block, not the panel's own, is installed when the call
        // is cancelled.
        if (previousAPIBlock_)
            api_->setUserBlock(std::move(previousAPIBlock_));
        api_->cancel();
    }
    if (vCode_webView_) {
        if (vCode_webView_->isLoading())
            vCode_webView_->stopLoading();
        vCode_webView_->setDelegate({});
    }
}

std::string ZQCCodeView::pageAddress() {
    // The legacy device id's digest, else the default id itself.
    auto cuid = NSStringUtils::md5(NSStringUtils::macaddress());
    if (!cuid || cuid->empty())
        cuid = NSStringUtils::defaultGuid();
    return ZQCServerConfig::forumServer() + kPagePath + "?cuid=" + cuid.value_or("");
}

void ZQCCodeView::build() {
    const double width = bounds().width();
    const double height = bounds().height();
    auto self = std::static_pointer_cast<ZQCCodeView>(sharedView());
    // The panel owns both buttons, so their handlers hold it weakly to avoid a cycle.
    std::weak_ptr<ZQCCodeView> weak = self;

    auto bar = ui::View::create({0, height - 284, width, 44});
    auto barBackground = ui::ImageView::create(bar->bounds());
    barBackground->setImage(ZQCSkinImage::imageForKey("banned_tit_bj"));
    bar->addSubview(barBackground);
    closeButton_ = imageButton(10, 5, "banned_icon_close", false);
    closeButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto panel = weak.lock())
                panel->dismiss();
        },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(closeButton_);
    okButton_ = imageButton(width - 40, 5, "banned_icon_ok", true);
    okButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto panel = weak.lock())
                panel->sendMessage();
        },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(okButton_);
    addSubview(bar);

    auto title = ui::Label::create({0, height - 284, width, 30});
    title->setBackgroundColor(ui::Color::clear());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("请输入验证码");
    title->setTextColor(ZQCResColor::contColorForKey("B"));
    title->setFont(ui::Font::boldSystemFont(18));
    addSubview(title);

    // The page's frame overlaps the bar by 4: at a height of 568 the bar spans 284 to 328 and the
    // page 324 to 574, 6 past the bottom edge.
    vCode_webView_ = ui::WebView::create({0, height - 244, width, 250});
    vCode_webView_->setBackgroundColor(ui::Color::opaqueWhite());
    // The delegate is set before the load, so that the first request already passes through
    // webViewShouldStartLoadWithRequest.
    vCode_webView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self));
    addSubview(vCode_webView_);
    vCode_webView_->loadRequest({pageAddress(), {}});

    spinnerView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    spinnerView_->setFrame({0, 0, 25, 25});
    spinnerView_->setCenter({std::floor(width / 2), std::floor(height / 2)});
    spinnerView_->setHidesWhenStopped(true);
    spinnerView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                      ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    addSubview(spinnerView_);
    spinnerView_->startAnimating();
}

std::string ZQCCodeView::executeJSCommand(const std::string& script) {
    if (!vCode_webView_)
        return {};
    return vCode_webView_->stringByEvaluatingJavaScript("javascript:" + script);
}

// A function name that callScript refuses runs nothing; a missing picture address is passed as an
// empty string.
void ZQCCodeView::jsGetVcodeImageUrl(const std::string& function) {
    // The address goes in as a string literal: no quote in it reaches code.
    if (const auto script = ZQCCodeViewBridge::callScript(function, vCodeUrl_.value_or("")))
        executeJSCommand(*script);
}

void ZQCCodeView::jsChangeVcode(const std::string& function) {
    jsGetVcodeImageUrl(function);
}

bool ZQCCodeView::webViewShouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request,
                                                    ui::WebViewNavigationType) {
    // A command address is no page: its function is called here, and returning false keeps the web
    // view from navigating to it. An address that is neither page nor command is refused without
    // effect.
    const auto decision = ZQCCodeViewBridge::decide(request.url, ZQCServerConfig::forumServer());
    if (decision.load)
        return true;
    if (decision.getImageUrlFunction)
        jsGetVcodeImageUrl(*decision.getImageUrlFunction);
    if (decision.changeVcodeFunction)
        jsChangeVcode(*decision.changeVcodeFunction);
    return false;
}

void ZQCCodeView::webViewDidFinishLoad(ui::WebView&) {
    spinnerView_->stopAnimating();
}

void ZQCCodeView::webViewDidFailLoadWithError(ui::WebView&, const base::Error&) {
    spinnerView_->stopAnimating();
    ZQCProgressHUD::showErrorWithStatus("获取失败");
}

void ZQCCodeView::sendMessage() {
    const auto answer = base::Json::parse(executeJSCommand(kAnswerScript));
    const auto fields = answer.dictionary();
    // A result that is no JSON object is treated like an incomplete answer: nothing is sent and
    // the button stays enabled.
    if (!fields || !isTrue(fields->get("canpost"))) {
        ZQCProgressHUD::showErrorWithStatus("请输入完整验证码");
        return;
    }
    ZQCProgressHUD::showWithStatus("请稍候...");
    // Blocks a second tap during the delay and the re-send; resendEnded enables the button again.
    okButton_->setEnabled(false);
    const auto input = fields->get("input");
    const std::string text = input.string() ? *input.string() : std::string();
    // The panel stays alive until the re-send has started.
    auto self = std::static_pointer_cast<ZQCCodeView>(sharedView());
    base::RunLoop::main().performAfter(kResendDelay, [self, text] { self->resend(text); });
}

void ZQCCodeView::resend(const std::string& answer) {
    if (!api_)
        return;
    auto params = ZQCVcodeCall::withCode(api_->reqParams(), answer, vCodeMD5_, false);
    isLoading_ = true;
    // Saved before accessAPI is given the panel's block. After a wrong answer resendEnded puts the
    // requester's block back, so the next round saves that one again and not the panel's own.
    previousAPIBlock_ = api_->userBlock();
    std::weak_ptr<ZQCCodeView> weak = std::static_pointer_cast<ZQCCodeView>(sharedView());
    const std::string path = api_->api();
    api_->accessAPI(path, params, nullptr, [weak](MXPServerAPI& api) {
        if (auto panel = weak.lock())
            panel->resendEnded(api);
    });
}

long ZQCCodeView::holders() const {
    return api_ ? api_->holderCount() : 0;
}

// With only the panel and the requester holding the call, a failure counts 2 holders, so forward
// is false: the requester's block goes back in place but isn't called. A third holder makes
// forward true and the failure is passed on. Success, or a failure after the panel has left its
// window, keeps forward true.
void ZQCCodeView::resendEnded(MXPServerAPI& api) {
    ZQCProgressHUD::dismiss();
    bool forward = true;
    if (api.state() == MXPServerAPI::kFailed && window()) {
        forward = holders() > 2;
        const auto& error = api.error();
        const auto info = error ? error->userInfo() : nullptr;
        const auto number = MXPExtension::stringAtPath(info, MXPServerAPIError::kErrnoKey);
        const auto message = MXPExtension::stringAtPath(info, MXPServerAPIError::kErrmsgKey);
        // These two codes reload the page for another try and leave the panel open. Any other
        // code, or none, asks for the panel to be closed and shows the server's message or the
        // fallback.
        if (number == "5" || number == "6") {
            vCode_webView_->reload();
        } else {
            jsCancelVcode();
            ZQCProgressHUD::showErrorWithStatus(std::string(kFailurePrefix) +
                                                    (message && !message->empty() ? *message : kFailureFallback),
                                                kFailureToastSeconds);
        }
    }
    // Past this point a re-send is settled once; a further callback stops here.
    if (!isLoading_)
        return;
    isLoading_ = false;
    okButton_->setEnabled(true);
    if (previousAPIBlock_ && holders() >= 2) {
        // The member is emptied before the block runs, so the destructor won't install it a second
        // time, even if the block lets the panel go.
        auto block = std::exchange(previousAPIBlock_, nullptr);
        api.setUserBlock(block);
        if (forward)
            block(api);
        return;
    }
    // Nobody but the panel holds the call now, so no requester is waiting and the panel can close.
    if (holders() <= 1)
        jsCancelVcode();
}

void ZQCCodeView::dismiss() {
    // The call is cancelled before the notification goes out, since that can lead to the panel's
    // release.
    if (api_)
        ZQCVcodeCall::cancel(*api_);
    jsCancelVcode();
}

void ZQCCodeView::jsCancelVcode() {
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
}
