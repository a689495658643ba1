/*
 * Runs a login form with a user name tab and a phone tab that share one set of controls. Typed
 * text, errors, the need for a code and its picture are kept per tab; accessors pick the current
 * tab's copy, and resetLayout redraws the controls from it, so a changed flag shows only after
 * that call. The field callbacks work out whether login is possible. Pressing login locks the form
 * through isLogining_ and hands the input to the delegate, and the form stays locked until
 * onLoginRequestFinished.
 */
#include "app/login/ZQCLoginView.h"

#include "app/login/ZQCFormText.h"
#include "app/login/ZQCGridImageUtility.h"
#include "app/login/ZQCLoadingButton.h"
#include "app/login/ZQCLoginKeyboardHost.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Base64.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kLoginGridTop = 63;
constexpr double kLoginRowHeight = 44;
constexpr double kLoginExtraContentHeight = 68;
constexpr double kLoginErrorTop = 42;
constexpr ui::Color kLoginLinkBlue = ui::Color::rgb255(50, 137, 203);

std::shared_ptr<ui::Label> loginLabel(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTextColor(ui::Color::black());
    label->setFont(ui::Font::systemFont(16));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<ZQCLoginView> ZQCLoginView::initWithLoginUIMode(int32_t mode) {
    const auto screen = ui::Screen::main().bounds();
    auto view = finishCreating(std::shared_ptr<ZQCLoginView>(
        new ZQCLoginView(ui::Rect(0, 0, ZQCFormLayoutWidth(), screen.height() + kLoginExtraContentHeight))));
    // Building waits until the shared_ptr exists, because the buttons take weak references to the
    // view and the fields take it as their delegate.
    view->build(mode);
    return view;
}

ZQCLoginView::~ZQCLoginView() {
    // A field can outlive the view if something else still holds it, so none may keep it as
    // delegate. The null test covers a view destroyed before its fields were made.
    for (const auto* field : {&userNameField_, &passwordField_, &verifyCodeField_}) {
        if (*field)
            (*field)->setDelegate({});
    }
}

void ZQCLoginView::build(int32_t mode) {
    currentUIMode_ = mode;
    isLogining_ = false;
    needShowVerifyCodeNormal = needShowVerifyCodePhone = false;
    needShowInputErrorNormal = needShowInputErrorPhone = false;
    currentInputErrorNormal.clear();
    currentInputErrorPhone.clear();
    // The flags above must be set first, since each part lays itself out from them. The background
    // comes first to lie under the rest, and the code picture last, because requesting it may
    // write to the error line, which must exist by then.
    createBackground();
    createLabels();
    createButtons();
    createFields();
    createErrorLine();
    createVerifyCodeView();
    setScrollEnabled(false);
}

// --- per-tab state ----------------------------------------------------------

bool& ZQCLoginView::needShowVerifyCode() {
    // In this and the following accessors, a mode other than phone falls to the normal tab. They
    // return references, so assigning to the result changes the stored state of the current tab.
    return currentUIMode_ == kPhoneMode ? needShowVerifyCodePhone : needShowVerifyCodeNormal;
}
bool& ZQCLoginView::needShowInputError() {
    return currentUIMode_ == kPhoneMode ? needShowInputErrorPhone : needShowInputErrorNormal;
}
std::string& ZQCLoginView::currentInputError() {
    return currentUIMode_ == kPhoneMode ? currentInputErrorPhone : currentInputErrorNormal;
}
std::optional<std::string>& ZQCLoginView::verifyCodeUrl() {
    return currentUIMode_ == kPhoneMode ? verifyCodeUrlPhone : verifyCodeUrlNormal;
}
std::optional<std::string>& ZQCLoginView::verifyCodeMD5() {
    return currentUIMode_ == kPhoneMode ? verifyCodeMD5Phone : verifyCodeMD5Normal;
}
std::shared_ptr<const ui::Image>& ZQCLoginView::verifyCodeImage() {
    return currentUIMode_ == kPhoneMode ? verifyCodeImagePhone : verifyCodeImageNormal;
}
std::optional<std::string>& ZQCLoginView::lastInputUserName() {
    return currentUIMode_ == kPhoneMode ? lastInputUserNamePhone : lastInputUserNameNormal;
}

bool ZQCLoginView::showsVerifyCode() const {
    // Stricter than the accessor above: a mode that is neither normal nor phone never asks for a
    // code.
    return currentUIMode_ == kNormalMode ? needShowVerifyCodeNormal
                                         : currentUIMode_ == kPhoneMode && needShowVerifyCodePhone;
}

bool ZQCLoginView::showsInputError() const {
    return currentUIMode_ == kNormalMode ? needShowInputErrorNormal
                                         : currentUIMode_ == kPhoneMode && needShowInputErrorPhone;
}

// --- building -----------------------------------------------------------------

void ZQCLoginView::createBackground() {
    const double width = ZQCFormLayoutWidth();
    setContentSize({width, ui::Screen::main().bounds().height() + kLoginExtraContentHeight});
    setBackgroundColor(ui::Color::opaqueWhite());
    setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    setShowsVerticalScrollIndicator(false);
    backgroundImageView_ = ui::ImageView::create();
    addSubview(backgroundImageView_);
    resetBackground();
}

void ZQCLoginView::createLabels() {
    // Created empty because resetLabels fills in the name that suits the tab. The three labels are
    // one grid row of 44 apart.
    userNameLabel_ = loginLabel(ui::Rect(23, 73, 60, 25), "");
    passwordLabel_ = loginLabel(ui::Rect(23, 117, 60, 25), "密    码");
    verifyCodeLabel_ = loginLabel(ui::Rect(23, 161, 60, 25), "验证码");
    addSubview(userNameLabel_);
    addSubview(passwordLabel_);
    addSubview(verifyCodeLabel_);
    resetLabels();
}

void ZQCLoginView::createButtons() {
    auto tab = [this](const ui::Rect& frame, const char* title, void (ZQCLoginView::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, frame);
        button->setTitle(std::string(title));
        button->titleLabel()->setFont(ui::Font::boldSystemFont(16));
        // The current tab's button is disabled by resetButtons, and the platform would otherwise
        // dim its picture.
        button->setAdjustsImageWhenDisabled(false);
        // The callback captures a raw pointer, as the view owns the button and a shared pointer
        // inside it would form a cycle that keeps both alive.
        button->addTarget(
            base::weakFrom(*this), [this, action](ui::Control&, auto&&...) { (this->*action)(); },
            ui::ControlEvent::TouchUpInside);
        addSubview(button);
        return button;
    };
    normalTabButton_ = tab(ui::Rect(0, 0, 160, 38), "普通登录", &ZQCLoginView::onNormalTabPressed);
    phoneTabButton_ = tab(ui::Rect(160, 0, 160, 38), "手机号登录", &ZQCLoginView::onPhoneTabPressed);

    // The loading title passed here only places the spinner; the visible title is set next.
    loginButton_ =
        ZQCLoadingButton::create(ui::Rect(8, 161, ZQCFormLayoutWidth() - 16, kLoginRowHeight), kLoggingInTitle);
    loginButton_->setTitle(std::string(kLoginTitle));
    // The fields start empty, so there is nothing to log in with yet.
    loginButton_->setEnabled(false);
    loginButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { onLoginButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(loginButton_);

    changeCodeButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(252, 161, 60, 24));
    changeCodeButton_->setTitle(std::string("换一换"));
    changeCodeButton_->titleLabel()->setFont(ui::Font::boldSystemFont(16));
    changeCodeButton_->setTitleColor(kLoginLinkBlue);
    changeCodeButton_->setTitleColor(ui::Color::gray(), ui::ControlState::Highlighted);
    changeCodeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { changeVerifyCode(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(changeCodeButton_);
    // Must follow the creation of all four buttons, since it uses each of them without a null
    // test.
    resetButtons();
}

void ZQCLoginView::createFields() {
    auto field = [this](const ui::Rect& frame, ui::ReturnKeyType returnKey) {
        auto f = ui::TextField::create(frame);
        f->setBorderStyle(ui::TextBorderStyle::None);
        f->setTextColor(ui::Color::rgb255(51, 51, 51));
        f->setFont(ui::Font::systemFont(15));
        f->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        f->setReturnKeyType(returnKey);
        f->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedFrom(*this)));
        addSubview(f);
        return f;
    };
    // The fields start at 63, 107 and 151, one row height apart, so each fills a row of the
    // background grid.
    userNameField_ = field(ui::Rect(83, 63, 229, 44), ui::ReturnKeyType::Next);
    passwordField_ = field(ui::Rect(83, 107, 229, 44), ui::ReturnKeyType::Join);
    passwordField_->setSecureTextEntry(true);
    passwordField_->setPlaceholder("密码");
    verifyCodeField_ = field(ui::Rect(83, 151, 90, 44), ui::ReturnKeyType::Join);
    verifyCodeField_->setPlaceholder("请输入验证码");
    resetFields();
    // Accepted only because isLogining_ is already false: shouldBeginEditing refuses focus during
    // a login.
    userNameField_->becomeFirstResponder();
}

void ZQCLoginView::createErrorLine() {
    auto icon = ZQCSkinImage::imageForKey("Pass_icon.png");
    // Without the picture the size is zero, and the error text moves left to take its place.
    const ui::Size iconSize = icon ? icon->size() : ui::Size{};
    errorIconView_ = ui::ImageView::create(ui::Rect(8, kLoginErrorTop, iconSize.width, iconSize.height));
    errorIconView_->setImage(icon);
    // With an icon 14 wide the label starts at 23 and is 295 wide, which ends it 2 short of 320.
    errorLabel_ =
        ui::Label::create(ui::Rect(8 + iconSize.width + 1, kLoginErrorTop - 4, 320 - (iconSize.width + 8 + 1) - 2, 25));
    errorLabel_->setBackgroundColor(ui::Color::clear());
    errorLabel_->setTextColor(ui::Color::rgb255(53, 83, 191));
    errorLabel_->setFont(ui::Font::systemFont(14));
    addSubview(errorIconView_);
    addSubview(errorLabel_);
    resetErrorLine();
}

void ZQCLoginView::createVerifyCodeView() {
    // Fits in the third row between the code field, which ends at 173, and the button for another
    // code, which starts at 252.
    verifyCodeImageView_ = ui::ImageView::create(ui::Rect(178, 153, 70, 40));
    verifyCodeImageView_->setHidden(!showsVerifyCode());
    addSubview(verifyCodeImageView_);
    requestVerifyCodeImage();
}

// --- layout -----------------------------------------------------------------

void ZQCLoginView::resetBackground() {
    const bool v = showsVerifyCode();
    // Three rows of 44 make 132 and two make 88; the third row is there only while a code is
    // needed.
    backgroundImageView_->setFrame(ui::Rect(8, kLoginGridTop, ZQCFormLayoutWidth() - 16, v ? 132 : 88));
    backgroundImageView_->setImage(ZQCGridImageUtility::gridViewImageWithRowCount(v ? 3 : 2, showsInputError()));
}

void ZQCLoginView::resetButtons() {
    const bool phone = currentUIMode_ == kPhoneMode;
    auto look = [](ui::Button& button, bool current) {
        // Disabling the current tab also protects the typed text: switchTab works out the tab
        // being left from the one requested, and would store the text under the wrong tab if the
        // current one could be pressed again.
        button.setEnabled(!current);
        if (current) {
            const auto pressed = ZQCSkinImage::imageForKey("Pass_tab_pressed.png");
            button.setBackgroundImage(pressed, ui::ControlState::Normal);
            // The current tab is drawn in its disabled state, so that state needs the same picture
            // and colour as the normal one.
            button.setBackgroundImage(pressed, ui::ControlState::Disabled);
            button.setTitleColor(ui::Color::black(), ui::ControlState::Normal);
            button.setTitleColor(ui::Color::black(), ui::ControlState::Disabled);
        } else {
            const auto normal = ZQCSkinImage::imageForKey("Pass_tab_normal.png");
            button.setBackgroundImage(normal, ui::ControlState::Normal);
            button.setBackgroundImage(normal, ui::ControlState::Highlighted);
            button.setTitleColor(kLoginLinkBlue, ui::ControlState::Normal);
            button.setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Highlighted);
        }
    };
    look(*normalTabButton_, !phone);
    look(*phoneTabButton_, phone);
    const bool v = showsVerifyCode();
    auto frame = loginButton_->frame();
    // Without a code the button takes the place of the third row; with one it moves down by a row,
    // from 161 to 205.
    frame.origin.y = v ? 205 : 161;
    loginButton_->setFrame(frame);
    changeCodeButton_->setHidden(!v);
}

void ZQCLoginView::resetLabels() {
    userNameLabel_->setText(currentUIMode_ == kPhoneMode ? "手机号" : "账    号");
    verifyCodeLabel_->setHidden(!showsVerifyCode());
}

void ZQCLoginView::resetFields() {
    const bool phone = currentUIMode_ == kPhoneMode;
    userNameField_->setPlaceholder(phone ? "手机号码" : "用户名/邮箱");
    userNameField_->setKeyboardType(phone ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
    verifyCodeField_->setHidden(!showsVerifyCode());
}

void ZQCLoginView::resetErrorLine() {
    const bool e = showsInputError();
    // The text is set even while hidden, so the label does not keep a message from the other tab.
    errorLabel_->setText(currentInputError());
    errorLabel_->setHidden(!e);
    errorIconView_->setHidden(!e);
}

void ZQCLoginView::resetLayout() {
    resetBackground();
    resetButtons();
    resetLabels();
    resetFields();
    verifyCodeImageView_->setHidden(!showsVerifyCode());
    // Only puts up the picture already stored for this tab. Fetching a new one is left to
    // requestVerifyCodeImage.
    if (showsVerifyCode())
        setVerifyCodeImage();
    resetErrorLine();
}

void ZQCLoginView::switchLoginUIMode(int32_t mode) {
    // Set first, since resetLayout and the accessors all follow the current mode.
    currentUIMode_ = mode;
    const bool phone = mode == kPhoneMode;
    userNameField_->setText((phone ? inputUserNamePhone : inputUserNameNormal).value_or(""));
    passwordField_->setText((phone ? inputPasswordPhone : inputPasswordNormal).value_or(""));
    verifyCodeField_->setText((phone ? inputVerifyCodePhone : inputVerifyCodeNormal).value_or(""));
    resetLayout();
    // Needed because text set from code does not pass through shouldChangeCharacters. It comes
    // after resetLayout, which decides whether the code field is hidden and so whether a code is
    // required.
    updateLoginButtonEnabled(userNameField_->text(), passwordField_->text(), verifyCodeField_->text());
}

void ZQCLoginView::clearErrorInfo() {
    // Clears the current tab only; an error stored for the other tab shows again when the user
    // returns to it.
    currentInputError().clear();
    needShowInputError() = false;
    resetLayout();
}

void ZQCLoginView::setInitialErrorMessage(const std::string& text) {
    // Touches the controls alone, neither the flag nor the stored text, so the next resetLayout
    // replaces this message.
    errorLabel_->setText(text);
    errorLabel_->setHidden(false);
    errorIconView_->setHidden(false);
}

// --- owner operations ---------------------------------------------------------

void ZQCLoginView::onLoginRequestFinished() {
    // Reverses what onLoginButtonPressed did to the form. The owner has to call this when a
    // request ends, failed or not, because tabs, fields and code changes are refused until then.
    setBufferGifAnimate(false);
    isLogining_ = false;
    loginButton_->setTitle(std::string(kLoginTitle));
}

void ZQCLoginView::onViewWillDisappear() {
    setBufferGifAnimate(false);
    // An application delegate that does not implement the host interface gives null here, and the
    // keyboard is then left as it is.
    auto* host = dynamic_cast<ZQCLoginKeyboardHost*>(ui::Application::shared().delegate().get());
    if (host && host->isShowLoginKeyboard()) {
        userNameField_->resignFirstResponder();
        passwordField_->resignFirstResponder();
        verifyCodeField_->resignFirstResponder();
    }
}

bool ZQCLoginView::checkNetReachablityAndThrowError() {
    // Status 0 counts as having no network; every other value passes.
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0)
        return true;
    // Shown without the tab's error flag: the next layout pass hides it
    // again unless the owner has set the flag.
    currentInputError() = kNetworkError;
    errorLabel_->setText(kNetworkError);
    errorLabel_->setHidden(false);
    errorIconView_->setHidden(false);
    return false;
}

void ZQCLoginView::changeVerifyCode() {
    // The code being sent belongs to the picture on screen, so that picture is not exchanged
    // during a login.
    if (isLogining_)
        return;
    requestVerifyCodeImage();
    showVerifyCode_ImageView(showsVerifyCode());
}

void ZQCLoginView::focusOnVCodeTextField() {
    verifyCodeField_->becomeFirstResponder();
}

void ZQCLoginView::onFillUserNameViewBackButtonEvent() {
    // Returns the user to the last visible field of the form.
    if (!verifyCodeField_->isHidden())
        verifyCodeField_->becomeFirstResponder();
    else
        passwordField_->becomeFirstResponder();
}

void ZQCLoginView::showVerifyCode_TextField(bool show) {
    verifyCodeField_->setHidden(!show);
    verifyCodeField_->becomeFirstResponder();
}

void ZQCLoginView::showVerifyCode_Label(bool show) {
    verifyCodeLabel_->setHidden(!show);
}

void ZQCLoginView::showVerifyCode_Buttons(bool show) {
    changeCodeButton_->setHidden(!show);
}

void ZQCLoginView::showVerifyCode_ImageView(bool show) {
    verifyCodeImageView_->setHidden(!show);
}

void ZQCLoginView::setLoginBtnEnabled(bool enabled) {
    // Holds only until the next edit or tab switch, which works the state out again from the
    // fields.
    loginButton_->setEnabled(enabled);
}

void ZQCLoginView::setBufferGifAnimate(bool animate) {
    if (animate)
        loginButton_->startLoadingAnimation();
    else
        loginButton_->stopLoadingAnimation();
}

// --- code picture -------------------------------------------------------------

void ZQCLoginView::requestVerifyCodeImage() {
    // Only tells the user; the picture is fetched either way.
    checkNetReachablityAndThrowError();
    const auto& url = verifyCodeUrl();
    if (!url || url->empty()) {
        // With no address the tab gets the default picture. It is stored even while no code is
        // shown, ready for the layout pass that reveals it.
        verifyCodeImage() = ZQCSkinImage::imageForKey("defPic.png");
        if (showsVerifyCode())
            setVerifyCodeImage();
        return;
    }
    // The picture belongs to the tab that asked, even if the user has
    // switched tabs before it arrives.
    const int32_t mode = currentUIMode_;
    codeLoader_.load(*url, [this, mode](std::shared_ptr<const ui::Image> picture) {
        // No picture keeps the old one.
        if (!picture)
            return;
        (mode == kPhoneMode ? verifyCodeImagePhone : verifyCodeImageNormal) = std::move(picture);
        // A picture for the other tab, or for a code not yet shown, waits in its slot until
        // resetLayout puts it up.
        if (mode == currentUIMode_ && showsVerifyCode())
            setVerifyCodeImage();
    });
}

void ZQCLoginView::setVerifyCodeImage() {
    verifyCodeImageView_->setImage(verifyCodeImage());
}

// --- actions ------------------------------------------------------------------

void ZQCLoginView::onNormalTabPressed() {
    // The accessors follow the current mode, so a switch during a login would point them at the
    // other tab's state.
    if (isLogining_)
        return;
    switchTab(kNormalMode);
}

void ZQCLoginView::onPhoneTabPressed() {
    if (isLogining_)
        return;
    switchTab(kPhoneMode);
}

void ZQCLoginView::switchTab(int32_t mode) {
    // The keyboard is put away here and called up again at the end, so that it returns with the
    // type of the new tab: number pad for phone, default otherwise.
    userNameField_->resignFirstResponder();
    // What was typed belongs to the tab being left.
    const bool leavingPhone = mode == kNormalMode;
    (leavingPhone ? inputUserNamePhone : inputUserNameNormal) = userNameField_->text();
    (leavingPhone ? inputPasswordPhone : inputPasswordNormal) = passwordField_->text();
    (leavingPhone ? inputVerifyCodePhone : inputVerifyCodeNormal) = verifyCodeField_->text();
    // Overwrites all three fields with the other tab's text, so the old text must be saved before
    // this call.
    switchLoginUIMode(mode);
    userNameField_->becomeFirstResponder();
}

void ZQCLoginView::onLoginButtonPressed() {
    // Checked before the form is locked, so a press without network leaves everything editable.
    if (!checkNetReachablityAndThrowError())
        return;
    if (isLogining_)
        return;
    // Set before the delegate is called, so a delegate that finishes at once can unlock the form
    // through onLoginRequestFinished without this method locking it again.
    isLogining_ = true;
    loginButton_->setTitle(std::string(kLoggingInTitle));
    setBufferGifAnimate(true);
    auto delegate = loginButtonDelegate();
    if (!delegate || !delegate->answersLoginButtonEvent())
        return;
    userName_ = userNameField_->text();
    passWord_ = base::base64Encode(std::string_view(passwordField_->text()));
    ZQCLoginInfoEntity info;
    info.userName = userName_;
    info.password = passWord_;
    info.accountType = currentUIMode_ == kPhoneMode ? 1 : 0;
    // A hidden code field may still hold text from earlier, so its visibility decides. When it is
    // hidden, both code members stay unset instead of being sent as empty strings.
    if (!verifyCodeField_->isHidden()) {
        info.verifyCode = verifyCodeField_->text();
        info.vCodeMD5String = verifyCodeMD5();
    }
    delegate->onloginButtonEvent(info);
}

void ZQCLoginView::updateLoginButtonEnabled(const std::string& userName, const std::string& password,
                                            const std::string& code) {
    // The texts come in as arguments because during an edit the fields still hold the old ones.
    // With a name and a password but an empty code, the button is enabled only if the code field
    // is hidden.
    loginButton_->setEnabled(!userName.empty() && !password.empty() && (verifyCodeField_->isHidden() || !code.empty()));
}

// --- text fields --------------------------------------------------------------

bool ZQCLoginView::shouldBeginEditing(ui::TextField&) {
    return !isLogining_;
}

bool ZQCLoginView::shouldChangeCharacters(ui::TextField& field, base::Utf16Range range,
                                          const std::string& replacement) {
    if (isLogining_)
        return false;
    // The field applies the change after this method returns. Typing "c" after "ab" gives "abc"
    // here while the field still reads "ab", so everything below uses the changed text.
    const std::string changed = ZQCFormTextAfterChange(field.text(), range, replacement);
    std::string userName = userNameField_->text();
    std::string password = passwordField_->text();
    std::string code = verifyCodeField_->text();
    if (&field == userNameField_.get()) {
        userName = changed;
        const auto& last = lastInputUserName();
        // An error and a code request belong to the name they were raised for. If that was "tom",
        // typing "tomm" drops both.
        if (!last || *last != changed) {
            needShowInputError() = false;
            needShowVerifyCode() = false;
        }
        if (last && *last == changed) {
            const auto& url = verifyCodeUrl();
            // Back at the remembered name, the error line returns if the tab holds a code address.
            // Its text was kept, since only the flag was lowered.
            needShowInputError() = url && !url->empty();
        }
        // Must run before the button is updated below, because it may hide the code field and so
        // lift the need for a code.
        resetLayout();
    } else if (&field == passwordField_.get()) {
        password = changed;
    } else if (&field == verifyCodeField_.get()) {
        code = changed;
    }
    updateLoginButtonEnabled(userName, password, code);
    return true;
}

bool ZQCLoginView::shouldClear(ui::TextField& field) {
    if (isLogining_)
        return false;
    if (&field == userNameField_.get()) {
        (currentUIMode_ == kPhoneMode ? inputUserNamePhone : inputUserNameNormal) = std::string();
        if (needShowVerifyCode()) {
            const auto& last = lastInputUserName();
            // Clearing leaves an empty name, so the code request stays only if the remembered name
            // was empty too.
            if (!(last && last->empty()))
                needShowVerifyCode() = false;
            needShowInputError() = false;
            resetLayout();
        }
    }
    // Whichever field is cleared is visible and about to be empty, so the login condition cannot
    // hold and needs no recomputing.
    loginButton_->setEnabled(false);
    return true;
}

bool ZQCLoginView::shouldReturn(ui::TextField& field) {
    if (isLogining_)
        return false;
    // Tested here because the return key calls the login action directly, past the button whose
    // disabled state stops an incomplete form.
    const bool inputsGiven = !userNameField_->text().empty() && !passwordField_->text().empty();
    if (&field == userNameField_.get()) {
        // The return key walks down the visible fields: name, password, then the code if one is
        // shown. The last of them starts the login.
        passwordField_->becomeFirstResponder();
    } else if (&field == passwordField_.get()) {
        if (!verifyCodeField_->isHidden())
            verifyCodeField_->becomeFirstResponder();
        else if (inputsGiven)
            onLoginButtonPressed();
    } else if (&field == verifyCodeField_.get()) {
        if (inputsGiven)
            onLoginButtonPressed();
    }
    return true;
}
