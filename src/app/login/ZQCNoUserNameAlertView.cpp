/*
 * Builds the panel that asks for a user name and turns its taps into calls on a weakly held host,
 * which later reports back through the response methods. Both create functions end in createView,
 * which builds the controls in a fixed order because most are placed from the frame of an earlier
 * one. A tap on check or send goes through handOver, which trims the name, picks the host call
 * that fits the kind of login and starts the shared spinner. The response methods stop the
 * spinner, write into the single result line and may show or drop the suggestion list, whose
 * height adjustLayout adds to the panel.
 */
#include "app/login/ZQCNoUserNameAlertView.h"

#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/items/ZQCFillUNameRespItem.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/login/ZQCNameAlertParts.h"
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

std::shared_ptr<ZQCNoUserNameAlertView> ZQCNoUserNameAlertView::create(const PAQILoginModel& loginModel) {
    const double width = static_cast<double>(getZQCScreenWidth());
    auto alert = std::shared_ptr<ZQCNoUserNameAlertView>(new ZQCNoUserNameAlertView({0, 0, width, kAlertHeight}));
    // An empty ticket is stored as no ticket, so handOver need only test whether nxuss_ is set. No
    // login name is kept on this road, so the greeting falls back to its default.
    if (loginModel.nxuss && !loginModel.nxuss->empty())
        alert->nxuss_ = loginModel.nxuss;
    alert->createView();
    return alert;
}

std::shared_ptr<ZQCNoUserNameAlertView>
ZQCNoUserNameAlertView::create(const std::shared_ptr<ZQCLoginRespItem>& loginRespItem,
                               const std::optional<std::string>& loginName) {
    const double width = static_cast<double>(getZQCScreenWidth());
    // The object must belong to a shared_ptr before createView runs, since the controls are wired
    // with sharedFrom and weakFrom.
    auto alert = std::shared_ptr<ZQCNoUserNameAlertView>(new ZQCNoUserNameAlertView({0, 0, width, kAlertHeight}));
    alert->loginRespItem_ = loginRespItem;
    alert->loginUserName_ = loginName;
    alert->createView();
    return alert;
}

// The order matters: the message label needs the name label, the field needs the message, the
// check button and error label need the field, the send button needs the error label and the back
// button needs the send button. Moving a step ahead of the one it measures from would dereference
// a null control. Focus goes to the field last, once the whole panel exists.
void ZQCNoUserNameAlertView::createView() {
    scrollView_ = ZQCNameAlertParts::dimAndScroll(*this);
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
    nameLabel_ = ZQCNameAlertParts::greeting("Hi," + loginUserName_.value_or(ZQCNameAlertParts::kGreetingDefault));
    alertView_->addSubview(nameLabel_);
}

void ZQCNoUserNameAlertView::createMessageLabel() {
    messageLabel_ = ZQCNameAlertParts::invitation(*nameLabel_);
    alertView_->addSubview(messageLabel_);
}

void ZQCNoUserNameAlertView::createUserNameTextField() {
    userNameTxtField_ = ZQCNameAlertParts::nameField(*messageLabel_);
    // This pointer shares ownership with the alert but points at its TextFieldDelegate base, so no
    // separate delegate object is needed.
    userNameTxtField_->setDelegate(
        std::shared_ptr<ui::TextFieldDelegate>(base::sharedFrom(*this), static_cast<ui::TextFieldDelegate*>(this)));
    alertView_->addSubview(userNameTxtField_);
}

void ZQCNoUserNameAlertView::createCheckNameButton() {
    checkNameButton_ = ZQCNameAlertParts::checkButton(userNameTxtField_->frame());
    // The handler captures a bare this, so the weak pointer is passed along with it to tie the
    // target to the alert's lifetime.
    checkNameButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleCheckUserNameBtnEvent(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(checkNameButton_);
}

void ZQCNoUserNameAlertView::createErrorLabel() {
    errorLabel_ = ZQCNameAlertParts::errorLabel(userNameTxtField_->frame());
    alertView_->addSubview(errorLabel_);
}

void ZQCNoUserNameAlertView::createSendButton() {
    sendButton_ = ZQCNameAlertParts::sendButton(errorLabel_->frame());
    sendButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleSendFillNameRequestBtnEvent(); },
        ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(sendButton_);
}

void ZQCNoUserNameAlertView::createBackButton() {
    backButton_ = ZQCNameAlertParts::backButton(sendButton_->frame());
    backButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { handleReturnButtonEvent(); }, ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(backButton_);
}

// Spaces around the name are dropped and a name of nothing but spaces counts as empty: "  bob "
// gives "bob", while "   " shows kEmptyNameText. The text in the field itself stays as typed.
std::optional<std::string> ZQCNoUserNameAlertView::nameToHandOver() {
    const std::string& typed = userNameTxtField_->text();
    std::string name = typed.empty() ? std::string() : base::trim(typed);
    if (name.empty()) {
        showErrorInfo(kEmptyNameText);
        return std::nullopt;
    }
    return name;
}

// Common path of both buttons; fill chooses between taking the name and merely checking it. An
// empty name is reported even when there is no host, because the name is tested first.
void ZQCNoUserNameAlertView::handOver(bool fill) {
    const auto name = nameToHandOver();
    if (!name)
        return;
    using Event = ZQCNOUserNameAlertViewDelegate::Event;
    // Locking once keeps the host alive through the question and the call that follows.
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    const auto& respTicket =
        loginRespItem_ && loginRespItem_->userInfo ? loginRespItem_->userInfo->NXUSS : std::nullopt;
    // A ticket in the native login answer wins over nxuss_. Without one, the code falls through to
    // the passport calls, which carry the name alone and leave the host to know the login.
    if (respTicket && !respTicket->empty()) {
        const Event event = fill ? Event::kFillWithLoginRespItem : Event::kCheckWithLoginRespItem;
        if (!delegate->answersUserNameEvent(event))
            return;
        // The spinner starts only after the host has agreed to take the event, since it is the
        // host's answer that ends it. It must also start before the call, because the host may
        // refuse at once and take it down again.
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

// The alert does not remove itself here; closing it is left to the host.
void ZQCNoUserNameAlertView::handleReturnButtonEvent() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersUserNameEvent(ZQCNOUserNameAlertViewDelegate::Event::kReturn))
        delegate->handleFillUNameViewReturnBtnEvent();
}

// The keyboard's return key acts as the send button. The keyboard goes away even when the name was
// empty and nothing was handed over.
bool ZQCNoUserNameAlertView::shouldReturn(ui::TextField& field) {
    handleSendFillNameRequestBtnEvent();
    field.resignFirstResponder();
    return true;
}

// A picked suggestion only replaces the typed text; the user still has to check or send it.
void ZQCNoUserNameAlertView::onSelectedNameChanged(const std::string& name) {
    userNameTxtField_->setText(name);
}

// The old message, the spinner and the button are reset before the answer is judged, so each
// outcome leaves the panel ready for another try. A null item is shown as network trouble.
void ZQCNoUserNameAlertView::onCheckUNameAvilableResponse(const std::shared_ptr<ZQCCheckUNameAvailableRspItem>& item) {
    hideErrorInfo();
    hideLoadingIndicator();
    enableCheckNameButton();
    if (!item) {
        showErrorInfo(kNetworkText);
        dismissSuggestNameList();
        return;
    }
    // A missing error code counts as 0. So 0 reports the name as free, 36 shows the server's
    // message with its suggestions, and another code shows the message alone and leaves an earlier
    // list in place.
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

// Handles its answer like a check, but resets the send button and, on success, writes no text: the
// host is told instead and decides what happens to the alert.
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
    checkNameButton_->setTitle(ZQCNameAlertParts::kCheckTitle);
    checkNameButton_->setEnabled(true);
}

void ZQCNoUserNameAlertView::disableCheckNameButton() {
    checkNameButton_->setTitle("");
    checkNameButton_->setEnabled(false);
}

void ZQCNoUserNameAlertView::enableSendButton() {
    sendButton_->setTitle(ZQCNameAlertParts::kSendTitle);
    sendButton_->setEnabled(true);
}

void ZQCNoUserNameAlertView::disableSendButton() {
    sendButton_->setTitle(" ");
    sendButton_->setEnabled(false);
}

// Serves both kinds of request, so it re-enables both buttons whichever one was tapped.
// Suggestions from an earlier answer are dropped too.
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

// The same label carries good news as well, such as kNameFreeText.
void ZQCNoUserNameAlertView::showErrorInfo(const std::string& text) {
    errorLabel_->setText(text);
    errorLabel_->setHidden(false);
}

void ZQCNoUserNameAlertView::hideErrorInfo() {
    errorLabel_->setText("");
    errorLabel_->setHidden(true);
}

// Removing the old list first means there is at most one at a time, and that a null or empty list
// leaves the panel at its normal height. Entries that are not strings are shown by their
// description.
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

// Can be called with no list showing; the layout then simply returns to its base size. The pointer
// must be cleared before adjustLayout, which reads the list's height from it.
void ZQCNoUserNameAlertView::dismissSuggestNameList() {
    if (suggestNameList_)
        suggestNameList_->removeFromSuperview();
    suggestNameList_.reset();
    adjustLayout();
}

// Recomputes the frames from the constants and the current list height rather than shifting them,
// so repeated calls do not add up.
void ZQCNoUserNameAlertView::adjustLayout() {
    const double listHeight = suggestNameList_ ? suggestNameList_->frame().height() : 0;
    const double panelHeight = kPanelHeight + listHeight;
    using namespace ZQCNameAlertParts;
    // The list starts 5 below the error label, so the 10 here leaves 5 between the list and the
    // buttons. With the label ending at 100 and a list 25 high, the list covers 105 to 130 and the
    // buttons start at 135. Without a list they start at 110.
    sendButton_->setFrame(ui::Rect(kInset, errorLabel_->frame().maxY() + listHeight + 10, kActionWidth, kActionHeight));
    backButton_->setFrame(ui::Rect(kBackLeft, sendButton_->frame().minY(), kActionWidth, kActionHeight));
    bgImageView_->setFrame(ui::Rect(0, 0, kPanelWidth, panelHeight));
    auto panel = alertView_->frame();
    panel.size = {kPanelWidth, panelHeight};
    alertView_->setFrame(panel);
}
