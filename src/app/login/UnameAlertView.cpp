#include "app/login/UnameAlertView.h"

#include "app/account/CheckUnameData.h"
#include "app/account/LoginData.h"
#include "app/account/UnameData.h"
#include "app/login/ZQCAccountAdapter.h"
#include "app/login/ZQCNameAlertParts.h"
#include "app/login/ZQCNoUserNameAlertView.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kIndicatorSide = 20;
constexpr double kListWrap = 292;
constexpr double kListFontSize = 13;
constexpr double kRowStep = 4;
constexpr double kLabelGap = 4;
constexpr double kNextNameGap = 15;
constexpr double kListBottomGap = 10;

// A name's one-line size in the list's font, in whole points.
ui::Size unameTextSize(const std::string& text, double width) {
    auto probe = ui::Label::create();
    probe->setFont(ui::Font::systemFont(kListFontSize));
    probe->setLineBreakMode(ui::LineBreakMode::CharWrap);
    probe->setNumberOfLines(0);
    probe->setText(text);
    const auto size = probe->sizeThatFits({width, 1000});
    return {std::floor(std::min(size.width, width)), std::floor(size.height)};
}

std::string unameErrorText(const std::shared_ptr<ErrorInfo>& error) {
    return error && error->errorContent ? *error->errorContent : std::string();
}

} // namespace

std::shared_ptr<UnameAlertView> UnameAlertView::create() {
    return create(nullptr, std::nullopt);
}

std::shared_ptr<UnameAlertView> UnameAlertView::create(std::shared_ptr<LoginData> login,
                                                       std::optional<std::string> name) {
    const double width = static_cast<double>(getZQCScreenWidth());
    auto alert =
        std::shared_ptr<UnameAlertView>(new UnameAlertView(ui::Rect(0, 0, width, ZQCNameAlertParts::kAlertHeight)));
    alert->loginRspData_ = std::move(login);
    alert->loginName_ = std::move(name);
    alert->loadView();
    return alert;
}

UnameAlertView::~UnameAlertView() = default;

void UnameAlertView::loadView() {
    using namespace ZQCNameAlertParts;
    scrollView_ = dimAndScroll(*this);
    alertView_ = ui::View::create(ui::Rect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    alertView_->setBackgroundColor(ui::Color::clear());
    scrollView_->addSubview(alertView_);
    setPanelHeight(kPanelHeight);

    nameLabel_ = greeting("Hi," + loginName_.value_or(kGreetingDefault) + ":");
    alertView_->addSubview(nameLabel_);
    logLabel_ = invitation(*nameLabel_);
    alertView_->addSubview(logLabel_);
    unameText_ = nameField(*logLabel_);
    alertView_->addSubview(unameText_);
    checkName_ = checkButton(unameText_->frame());
    checkName_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { checkUname(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(checkName_);
    errorLabel_ = ZQCNameAlertParts::errorLabel(unameText_->frame());
    errorLabel_->setHidden(true);
    alertView_->addSubview(errorLabel_);
    sendBtn_ = sendButton(errorLabel_->frame());
    sendBtn_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { sendUname(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(sendBtn_);
    backBtn_ = backButton(sendBtn_->frame());
    backBtn_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { backClick(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(backBtn_);

    const auto send = sendBtn_->frame();
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicator_->setFrame(ui::Rect(send.minX() + 35, send.minY() + (send.height() - kIndicatorSide) * 0.5,
                                  kIndicatorSide, kIndicatorSide));
    indicator_->setHidesWhenStopped(true);
    indicator_->setHidden(true);
    alertView_->addSubview(indicator_);
    alertFrameHeight_ = static_cast<int32_t>(alertView_->frame().height());
}

void UnameAlertView::setPanelHeight(double height) {
    // The background is made anew for every height, under everything else.
    if (backView_)
        backView_->removeFromSuperview();
    backView_ = ui::ImageView::create(ui::Rect(0, 0, ZQCNameAlertParts::kPanelWidth, height));
    backView_->setImage(ZQCSkinImage::imageForKey("bg_name"));
    backView_->setTag(kBackgroundTag);
    alertView_->insertSubview(backView_, 0);
    auto panel = alertView_->frame();
    panel.size.height = height;
    alertView_->setFrame(panel);
}

void UnameAlertView::showError(const std::string& text) {
    errorLabel_->setText(text);
    errorLabel_->setHidden(false);
}

void UnameAlertView::clearError(const char* text) {
    errorLabel_->setText(text);
    errorLabel_->setHidden(true);
}

std::optional<std::string> UnameAlertView::nameToSend() {
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        showError(ZQCNoUserNameAlertView::kNetworkText);
        return std::nullopt;
    }
    // Sent as typed: blanks are the service's to judge here.
    const std::string& typed = unameText_->text();
    if (typed.empty()) {
        showError(ZQCNoUserNameAlertView::kEmptyNameText);
        return std::nullopt;
    }
    return typed;
}

std::optional<std::string> UnameAlertView::ticket() const {
    if (!loginRspData_ || !loginRspData_->user)
        return std::nullopt;
    const base::Value value = loginRspData_->user->get("NXUSS");
    if (auto text = value.string())
        return *text;
    return std::nullopt;
}

ZQCAccountAdapter& UnameAlertView::adapter() {
    if (!accountAdapter_)
        accountAdapter_ = ZQCAccountAdapter::initWithDelegate(
            std::shared_ptr<AccountDelegate>(base::sharedFrom(*this), static_cast<AccountDelegate*>(this)));
    return *accountAdapter_;
}

void UnameAlertView::spinBeside(const ui::Button& button, double offset) {
    const auto frame = button.frame();
    auto box = indicator_->frame();
    box.origin = {frame.minX() + offset, frame.minY() + (frame.height() - box.height()) * 0.5};
    indicator_->setFrame(box);
    indicator_->setHidden(false);
    indicator_->startAnimating();
}

void UnameAlertView::stopSpinning() {
    indicator_->stopAnimating();
    indicator_->setHidden(true);
}

void UnameAlertView::checkUname() {
    const auto name = nameToSend();
    if (!name)
        return;
    // Busy before the call: a call that fails at once answers straight away.
    busy_ = Busy::kChecking;
    checkName_->setTitle(" ");
    checkName_->setEnabled(false);
    spinBeside(*checkName_, 25);
    if (!adapter().checkUname(name, ticket().value_or("")) && busy_ == Busy::kChecking)
        endCheck(nullptr);
}

void UnameAlertView::sendUname() {
    const auto name = nameToSend();
    if (!name)
        return;
    busy_ = Busy::kFilling;
    spinBeside(*sendBtn_, 40);
    sendBtn_->setTitle(" ");
    sendBtn_->setEnabled(false);
    checkName_->setEnabled(false);
    if (!adapter().fillUname(name, ticket().value_or(""), std::nullopt) && busy_ == Busy::kFilling)
        endFill(nullptr);
}

void UnameAlertView::backClick() {
    auto keep = base::sharedFrom(*this);
    removeFromSuperview();
    base::NotificationCenter::defaultCenter().post(kFillUnameBackNotice);
}

void UnameAlertView::onVerifyCodeImgEvent(const base::Notification& notification) {
    endCheck(notification.objectAs<CheckUnameData>());
}

void UnameAlertView::onAccountEvent(const base::Notification& notification) {
    endFill(notification.objectAs<UnameData>());
}

void UnameAlertView::endCheck(const std::shared_ptr<CheckUnameData>& record) {
    busy_ = Busy::kIdle;
    stopSpinning();
    checkName_->setTitle(ZQCNameAlertParts::kCheckTitle);
    checkName_->setEnabled(true);
    clearError(" ");
    if (!record) {
        showError(ZQCNoUserNameAlertView::kNetworkText);
        showUnameList(nullptr);
        return;
    }
    const int32_t code = record->error ? record->error->errorCode : 0;
    if (code == 0) {
        showUnameList(nullptr);
        showError(ZQCNoUserNameAlertView::kNameFreeText);
        return;
    }
    showError(unameErrorText(record->error));
    if (code == kNameTaken)
        showUnameList(record->suggestList);
}

void UnameAlertView::endFill(const std::shared_ptr<UnameData>& record) {
    busy_ = Busy::kIdle;
    stopSpinning();
    sendBtn_->setTitle(ZQCNameAlertParts::kSendTitle);
    sendBtn_->setEnabled(true);
    checkName_->setEnabled(true);
    clearError("");
    if (!record) {
        showUnameList(nullptr);
        showError(ZQCNoUserNameAlertView::kNetworkText);
        return;
    }
    const int32_t code = record->error ? record->error->errorCode : 0;
    if (code == 0) {
        base::NotificationCenter::defaultCenter().post(kFillUnameSuccessNotice, record);
        return;
    }
    showError(unameErrorText(record->error));
    if (code == kNameTaken)
        showUnameList(record->suggestList);
}

void UnameAlertView::showUnameList(const std::shared_ptr<base::Array>& names) {
    const auto children = alertView_->subviews();
    for (const auto& child : children) {
        const bool isNameButton = dynamic_cast<ui::Button*>(child.get()) && child->tag() >= kNameButtonTag;
        const bool isNameLabel = dynamic_cast<ui::Label*>(child.get()) && child->tag() >= kNameLabelTag;
        if (isNameButton || isNameLabel)
            child->removeFromSuperview();
    }
    const auto error = errorLabel_->frame();
    const double listTop = std::floor(error.maxY()) + 5;
    if (!names || names->empty()) {
        setPanelHeight(alertFrameHeight_);
        auto send = sendBtn_->frame();
        send.origin = {ZQCNameAlertParts::kInset, error.maxY() + 10};
        sendBtn_->setFrame(send);
    } else {
        const auto radio = ZQCSkinImage::imageForKey("SelFrame");
        const ui::Size image =
            radio ? ui::Size{std::floor(radio->size().width), std::floor(radio->size().height)} : ui::Size{};
        const double left = std::floor(error.minX());
        double x = left;
        double y = listTop;
        ui::Size text;
        long index = 0;
        for (const auto& entry : *names) {
            const std::string name = entry.isString() ? *entry.string() : entry.description();
            text = unameTextSize(name, ZQCNameAlertParts::kPanelWidth);
            if (kListWrap - x < text.width + image.width + 2) {
                y += std::max(text.height, image.height) + kRowStep;
                x = left;
                text = unameTextSize(name, kListWrap - x);
            }
            auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, y, image.width, image.height));
            button->setTag(kNameButtonTag + index);
            button->setBackgroundImage(radio);
            button->addTarget(
                base::weakFrom(*this),
                [this](ui::Control& sender, auto&&...) {
                    if (auto* tapped = dynamic_cast<ui::Button*>(&sender))
                        nameClick(*tapped);
                },
                ui::ControlEvent::TouchUpInside);
            alertView_->addSubview(button);
            auto label = ui::Label::create(ui::Rect(x + image.width + kLabelGap,
                                                    y + std::trunc((image.height - text.height) * 0.5), text.width,
                                                    text.height));
            label->setTag(kNameLabelTag + index);
            label->setFont(ui::Font::systemFont(kListFontSize));
            label->setBackgroundColor(ui::Color::clear());
            label->setLineBreakMode(ui::LineBreakMode::CharWrap);
            label->setNumberOfLines(0);
            label->setText(name);
            alertView_->addSubview(label);
            x = label->frame().minX() + text.width + kNextNameGap;
            ++index;
        }
        const double bottom = y + std::max(text.height, image.height) + kListBottomGap;
        const double growth = bottom - listTop;
        if (growth >= 1) {
            setPanelHeight(alertFrameHeight_ + growth);
            auto send = sendBtn_->frame();
            send.origin.y = bottom;
            sendBtn_->setFrame(send);
        }
    }
    auto back = backBtn_->frame();
    back.origin.y = sendBtn_->frame().minY();
    backBtn_->setFrame(back);
}

void UnameAlertView::nameClick(const ui::Button& tapped) {
    const auto selected = ZQCSkinImage::imageForKey("SelButt");
    for (const auto& child : alertView_->subviews()) {
        auto* button = dynamic_cast<ui::Button*>(child.get());
        if (button && button->tag() >= kNameButtonTag)
            button->setImage(button->tag() == tapped.tag() ? selected : nullptr);
    }
    if (auto label = std::dynamic_pointer_cast<ui::Label>(alertView_->viewWithTag(tapped.tag() - 1000)))
        unameText_->setText(label->text());
}
