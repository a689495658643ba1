#include "app/login/ZQCNoUserNameAlertView.h"

#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/items/ZQCFillUNameRespItem.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "paqi/model/PAQILoginModel.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace {

constexpr double kInset = 11;
constexpr double kFieldWidth = 205;
constexpr double kFieldHeight = 32;
constexpr double kErrorWidth = 280;
constexpr double kErrorHeight = 21;
constexpr double kActionWidth = 120;
constexpr double kActionHeight = 35;
constexpr double kBackLeft = 169;
constexpr double kMessageMaxWidth = 290;
constexpr double kDimAlpha = 0.8;
constexpr const char* kGreetingDefault = "亲爱的吧友";
constexpr const char* kInvitation = "不想当无名小卒?起个名字开始感受Zequa交流的快乐!";

ui::Color alertGrey() {
    return ui::Color::rgb255(80, 80, 80);
}

std::shared_ptr<ui::Label> alertLabel(const std::string& text, const ui::Font& font, double maxWidth) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(alertGrey());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    const auto size = label->sizeThatFits({maxWidth, 100});
    label->setFrame(ui::Rect(0, 0, std::min(size.width, maxWidth), size.height));
    return label;
}

std::shared_ptr<ui::Button> alertButton(const ui::Rect& frame, const char* title, double fontSize) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::opaqueWhite());
    button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
    return button;
}

} // namespace

std::shared_ptr<ZQCNoUserNameAlertView> ZQCNoUserNameAlertView::create(const PAQILoginModel& loginModel) {
    const double width = static_cast<double>(getZQCScreenWidth());
    auto alert = std::shared_ptr<ZQCNoUserNameAlertView>(new ZQCNoUserNameAlertView({0, 0, width, kAlertHeight}));
    if (loginModel.nxuss && !loginModel.nxuss->empty())
        alert->nxuss_ = loginModel.nxuss;
    alert->createView();
    return alert;
}

std::shared_ptr<ZQCNoUserNameAlertView>
ZQCNoUserNameAlertView::create(const std::shared_ptr<ZQCLoginRespItem>& loginRespItem,
                               const std::optional<std::string>& loginName) {
    const double width = static_cast<double>(getZQCScreenWidth());
    auto alert = std::shared_ptr<ZQCNoUserNameAlertView>(new ZQCNoUserNameAlertView({0, 0, width, kAlertHeight}));
    alert->loginRespItem_ = loginRespItem;
    alert->loginUserName_ = loginName;
    alert->createView();
    return alert;
}

void ZQCNoUserNameAlertView::createView() {
    setBackgroundColor(ui::Color::black().withAlpha(kDimAlpha));
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setContentSize({bounds().width(), bounds().height() + 40});
    addSubview(scrollView_);
    createAlertView();
    createNameLabel();
    createMessageLabel();
    createUserNameTextField();
    createCheckNameButton();
    createErrorLabel();
    createSendButton();
    createBackButton();
    userNameTxtField_->becomeFirstResponder();
}

void ZQCNoUserNameAlertView::createAlertView() {
    alertView_ =
        ui::View::create(ui::Rect((bounds().width() - kPanelWidth) * 0.5, kPanelTop, kPanelWidth, kPanelHeight));
    alertView_->setBackgroundColor(ui::Color::clear());
    scrollView_->addSubview(alertView_);
    bgImageView_ = ui::ImageView::create(alertView_->bounds());
    bgImageView_->setImage(ZQCSkinImage::imageForKey("bg_name"));
    alertView_->addSubview(bgImageView_);
}

void ZQCNoUserNameAlertView::createNameLabel() {
    const std::string greeting = "Hi," + loginUserName_.value_or(kGreetingDefault);
    nameLabel_ = alertLabel(greeting, ui::Font::boldSystemFont(15), kPanelWidth);
    auto frame = nameLabel_->frame();
    frame.origin = {kInset, 15};
    nameLabel_->setFrame(frame);
    alertView_->addSubview(nameLabel_);
}

void ZQCNoUserNameAlertView::createMessageLabel() {
    messageLabel_ = alertLabel(kInvitation, ui::Font::systemFont(12), kMessageMaxWidth);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    auto frame = messageLabel_->frame();
    frame.origin = {kInset, nameLabel_->frame().maxY() + 2};
    messageLabel_->setFrame(frame);
    alertView_->addSubview(messageLabel_);
}

void ZQCNoUserNameAlertView::createUserNameTextField() {
    userNameTxtField_ =
        ui::TextField::create(ui::Rect(kInset, messageLabel_->frame().maxY() + 15, kFieldWidth, kFieldHeight));
    userNameTxtField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    userNameTxtField_->setBackgroundColor(ui::Color::clear());
    userNameTxtField_->setClearButtonMode(ui::TextFieldViewMode::Always);
    userNameTxtField_->setReturnKeyType(ui::ReturnKeyType::Done);
    userNameTxtField_->setTextColor(ui::Color::rgb255(59, 59, 59));
    userNameTxtField_->setPlaceholder("请输入用户名");
    userNameTxtField_->setDelegate(
        std::shared_ptr<ui::TextFieldDelegate>(base::sharedFrom(*this), static_cast<ui::TextFieldDelegate*>(this)));
    auto background = ZQCSkinImage::imageForKey("name_text_bg");
    auto backgroundView =
        ui::ImageView::create(ui::Rect({0, 0}, background ? background->size() : ui::Size{kFieldWidth, kFieldHeight}));
    backgroundView->setImage(background);
    backgroundView->setUserInteractionEnabled(false);
    userNameTxtField_->addSubview(backgroundView);
    alertView_->addSubview(userNameTxtField_);
}

void ZQCNoUserNameAlertView::createCheckNameButton() {
    const auto field = userNameTxtField_->frame();
    auto normal = ZQCSkinImage::imageForKey("btn_name_check");
    const auto size = normal ? normal->size() : ui::Size{72, kFieldHeight};
    checkNameButton_ = alertButton(ui::Rect(field.maxX() + 5, field.minY(), size.width, size.height), "检测用户名", 13);
    checkNameButton_->setBackgroundImage(normal);
    checkNameButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_name_check_s"), ui::ControlState::Highlighted);
    checkNameButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleCheckUserNameBtnEvent(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(checkNameButton_);
}

void ZQCNoUserNameAlertView::createErrorLabel() {
    errorLabel_ = ui::Label::create(ui::Rect(kInset, userNameTxtField_->frame().maxY() + 5, kErrorWidth, kErrorHeight));
    errorLabel_->setFont(ui::Font::systemFont(11));
    errorLabel_->setTextColor(ui::Color::rgba(1, 0, 0));
    errorLabel_->setBackgroundColor(ui::Color::clear());
    alertView_->addSubview(errorLabel_);
}

void ZQCNoUserNameAlertView::createSendButton() {
    sendButton_ =
        alertButton(ui::Rect(kInset, errorLabel_->frame().maxY() + 10, kActionWidth, kActionHeight), "确定", 15);
    sendButton_->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_n"));
    sendButton_->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_s"), ui::ControlState::Highlighted);
    sendButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleSendFillNameRequestBtnEvent(); },
        ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(sendButton_);
}

void ZQCNoUserNameAlertView::createBackButton() {
    backButton_ =
        alertButton(ui::Rect(kBackLeft, sendButton_->frame().minY(), kActionWidth, kActionHeight), "返回", 15);
    backButton_->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_n"));
    backButton_->setBackgroundImage(ZQCSkinImage::imageForKey("deleteSel"), ui::ControlState::Highlighted);
    backButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleReturnButtonEvent(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(backButton_);
}

std::optional<std::string> ZQCNoUserNameAlertView::nameToHandOver() {
    const std::string& typed = userNameTxtField_->text();
    std::string name = typed.empty() ? std::string() : base::trim(typed);
    if (name.empty()) {
        showErrorInfo(kEmptyNameText);
        return std::nullopt;
    }
    return name;
}

void ZQCNoUserNameAlertView::handOver(bool fill) {
    const auto name = nameToHandOver();
    if (!name)
        return;
    using Event = ZQCNOUserNameAlertViewDelegate::Event;
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    const auto& respTicket =
        loginRespItem_ && loginRespItem_->userInfo ? loginRespItem_->userInfo->NXUSS : std::nullopt;
    if (respTicket && !respTicket->empty()) {
        const Event event = fill ? Event::kFillWithLoginRespItem : Event::kCheckWithLoginRespItem;
        if (!delegate->answersUserNameEvent(event))
            return;
        showLodingIndicator();
        if (fill)
            delegate->handleSendFillNameBtnEvent(*name, loginRespItem_);
        else
            delegate->handleCheckUserNameBtnEvent(*name, loginRespItem_);
        return;
    }
    const Event event = fill ? Event::kFill : Event::kCheck;
    if (!nxuss_ || !delegate->answersUserNameEvent(event))
        return;
    showLodingIndicator();
    if (fill)
        delegate->handleSendFillNameBtnEvent(*name);
    else
        delegate->handleCheckUserNameBtnEvent(*name);
}

void ZQCNoUserNameAlertView::handleCheckUserNameBtnEvent() {
    handOver(false);
}

void ZQCNoUserNameAlertView::handleSendFillNameRequestBtnEvent() {
    handOver(true);
}

void ZQCNoUserNameAlertView::handleReturnButtonEvent() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersUserNameEvent(ZQCNOUserNameAlertViewDelegate::Event::kReturn))
        delegate->handleFillUNameViewReturnBtnEvent();
}

bool ZQCNoUserNameAlertView::shouldReturn(ui::TextField& field) {
    handleSendFillNameRequestBtnEvent();
    field.resignFirstResponder();
    return true;
}

void ZQCNoUserNameAlertView::onSelectedNameChanged(const std::string& name) {
    userNameTxtField_->setText(name);
}

void ZQCNoUserNameAlertView::onCheckUNameAvilableResponse(const std::shared_ptr<ZQCCheckUNameAvailableRspItem>& item) {
    hideErrorInfo();
    hideLoadingIndicator();
    enableCheckNameButton();
    if (!item) {
        showErrorInfo(kNetworkText);
        dismissSuggestNameList();
        return;
    }
    const int64_t code = item->errorCode ? item->errorCode->int64Value() : 0;
    if (code != 0) {
        showErrorInfo(item->errorMessage.value_or(""));
        if (code == kNameTaken)
            showSuggestNamesList(item->suggestNames);
        return;
    }
    showErrorInfo(kNameFreeText);
    dismissSuggestNameList();
}

void ZQCNoUserNameAlertView::onFillUNameRequestResponse(const std::shared_ptr<ZQCFillUNameRespItem>& item) {
    hideErrorInfo();
    hideLoadingIndicator();
    enableSendButton();
    if (!item) {
        showErrorInfo(kNetworkText);
        return;
    }
    const int64_t code = item->errorCode ? item->errorCode->int64Value() : 0;
    if (code != 0) {
        showErrorInfo(item->errorMessage.value_or(""));
        if (code == kNameTaken)
            showSuggestNamesList(item->suggestNames);
        return;
    }
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersUserNameEvent(ZQCNOUserNameAlertViewDelegate::Event::kFillNameSuccess))
        delegate->handleFillNameSuccess(item);
}

void ZQCNoUserNameAlertView::enableCheckNameButton() {
    checkNameButton_->setTitle("检测用户名");
    checkNameButton_->setEnabled(true);
}

void ZQCNoUserNameAlertView::disableCheckNameButton() {
    checkNameButton_->setTitle("");
    checkNameButton_->setEnabled(false);
}

void ZQCNoUserNameAlertView::enableSendButton() {
    sendButton_->setTitle("确定");
    sendButton_->setEnabled(true);
}

void ZQCNoUserNameAlertView::disableSendButton() {
    sendButton_->setTitle(" ");
    sendButton_->setEnabled(false);
}

void ZQCNoUserNameAlertView::setNetUnReachableError() {
    showErrorInfo(kNetworkText);
    hideLoadingIndicator();
    enableCheckNameButton();
    enableSendButton();
    dismissSuggestNameList();
}

void ZQCNoUserNameAlertView::showLodingIndicator() {
    ZQCProgressHUD::show();
}

void ZQCNoUserNameAlertView::hideLoadingIndicator() {
    ZQCProgressHUD::dismiss();
}

void ZQCNoUserNameAlertView::showErrorInfo(const std::string& text) {
    errorLabel_->setText(text);
    errorLabel_->setHidden(false);
}

void ZQCNoUserNameAlertView::hideErrorInfo() {
    errorLabel_->setText("");
    errorLabel_->setHidden(true);
}

void ZQCNoUserNameAlertView::showSuggestNamesList(const std::shared_ptr<base::Array>& list) {
    dismissSuggestNameList();
    std::vector<std::string> names;
    if (list) {
        for (const auto& entry : *list)
            names.push_back(entry.isString() ? *entry.string() : entry.description());
    }
    if (names.empty())
        return;
    const auto error = errorLabel_->frame();
    suggestNameList_ =
        ZQCSuggestUNameListView::create(ui::Rect(0, error.maxY() + 5, kPanelWidth, error.height() + 5), names, 1);
    suggestNameList_->setDelegate(std::shared_ptr<ZQCSuggestUNameListViewDelegate>(
        base::sharedFrom(*this), static_cast<ZQCSuggestUNameListViewDelegate*>(this)));
    alertView_->addSubview(suggestNameList_);
    adjustLayout();
}

void ZQCNoUserNameAlertView::dismissSuggestNameList() {
    if (suggestNameList_)
        suggestNameList_->removeFromSuperview();
    suggestNameList_.reset();
    adjustLayout();
}

void ZQCNoUserNameAlertView::adjustLayout() {
    const double listHeight = suggestNameList_ ? suggestNameList_->frame().height() : 0;
    const double panelHeight = kPanelHeight + listHeight;
    sendButton_->setFrame(ui::Rect(kInset, errorLabel_->frame().maxY() + listHeight + 10, kActionWidth, kActionHeight));
    backButton_->setFrame(ui::Rect(kBackLeft, sendButton_->frame().minY(), kActionWidth, kActionHeight));
    bgImageView_->setFrame(ui::Rect(0, 0, kPanelWidth, panelHeight));
    auto panel = alertView_->frame();
    panel.size = {kPanelWidth, panelHeight};
    alertView_->setFrame(panel);
}
