/*
 * Builds and runs a registration form of three rows plus an optional code row, and redraws it from
 * shared state. A tap on the register button checks the typed text, locks the inputs and passes
 * the entity to the weakly held host, which reports back through onRegRequestFinished. That answer
 * sets currentErrorCode_, which together with isShowVerifyCode_ and the height of suggestNameView_
 * decides the marked grid row and how far the lower controls move down. State must be stored
 * before showVcodeView or showErrorInfo is called, because both end in resetLayout, which reads
 * it.
 */
#include "app/login/ZQCRegisterView.h"

#include "app/items/ZQCRegisterRespItem.h"
#include "app/login/ZQCFormText.h"
#include "app/login/ZQCGridImageUtility.h"
#include "app/login/ZQCLoadingButton.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/Base64.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Screen.h"

namespace {

// The grid starts at 25 and a row takes 44, so the row tops are 25, 69, 113 and 157. The literal
// positions in initView and resetSubViewLayout follow from these, so a change here has to be
// carried through there.
constexpr double kRegGridTop = 25;
constexpr double kRegRowStep = 44;
// One row below the grid top (25 + 44): the list opens right under the name row.
constexpr double kRegListTop = 69;
constexpr double kRegTermsTop = 225;
// Position without the code row and without a list; resetSubViewLayout adds both offsets. The
// terms line keeps 14 points below the 44-point button: 167 + 44 + 14 = 225.
constexpr double kRegRegisterTop = 167;
constexpr double kRegSmallScreenExtraHeight = 70;
// In the list view, mode 0 puts one name on a row and adds the heading.
constexpr int32_t kRegListMode = 0;
// Counted in UTF-16 units, both ends included.
constexpr size_t kRegMinPassword = 6;
constexpr size_t kRegMaxPassword = 14;
constexpr size_t kRegMinWeightedName = 7;
constexpr size_t kRegMaxWeightedName = 14;
const ui::Color kRegTextColor = ui::Color::rgb255(51, 51, 51);

std::shared_ptr<ui::Label> regLabel(const ui::Rect& frame, const char* text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTextColor(kRegTextColor);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

ui::Size regOneLineSize(const char* text, const ui::Font& font) {
    return ui::TextEngine::current()->sizeOfText(text, font);
}

// Keeps the size, so a layout pass can move controls without measuring them again.
void regMoveTo(ui::View& view, double x, double y) {
    auto frame = view.frame();
    frame.origin = {x, y};
    view.setFrame(frame);
}

// A missing code reads as 0, which onRegRequestFinished takes as success.
int64_t regAnswerCode(const ZQCRegisterRespItem& item) {
    return item.errorCode ? item.errorCode->int64Value() : 0;
}

} // namespace

std::shared_ptr<ZQCRegisterView> ZQCRegisterView::initWithFrame(const ui::Rect&) {
    const auto screen = ui::Screen::main().bounds();
    // initView has to run on an object already owned by a shared_ptr, because createField asks for
    // a shared pointer to this view to set itself as the delegate.
    auto view = finishCreating(
        std::shared_ptr<ZQCRegisterView>(new ZQCRegisterView(ui::Rect(0, 0, screen.width(), screen.height() - 20))));
    view->initView();
    view->setScrollEnabled(false);
    view->isShowPassword_ = false;
    view->isShowVerifyCode_ = false;
    view->isShowSuggestNameView_ = false;
    view->currentErrorCode_ = 0;
    return view;
}

// The accessors hand out shared pointers, so a field or the list can outlive the form; their
// delegates are cleared for that case. The null checks cover a form destroyed before initView
// created its controls.
ZQCRegisterView::~ZQCRegisterView() {
    for (const auto* field : {&txtUserName_, &txtPassword_, &txtPhoneNumber_, &txtVerifyCode_}) {
        if (*field)
            (*field)->setDelegate({});
    }
    if (suggestNameView_)
        suggestNameView_->setDelegate({});
}

std::shared_ptr<ui::TextField> ZQCRegisterView::createField(const ui::Rect& frame, const char* placeholder,
                                                            ui::ReturnKeyType returnKey) {
    auto field = ui::TextField::create(frame);
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->setTextColor(kRegTextColor);
    field->setFont(ui::Font::systemFont(14));
    field->setPlaceholder(placeholder);
    field->setReturnKeyType(returnKey);
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedFrom(*this)));
    addSubview(field);
    return field;
}

void ZQCRegisterView::initView() {
    const double width = ZQCFormLayoutWidth();
    const auto screen = ui::Screen::main().bounds();
    setContentSize({screen.width(), screen.height() + 80});
    setShowsVerticalScrollIndicator(false);

    bgImage_ = ZQCGridImageUtility::gridViewImageWithRowCount(3, false);
    // 132 is three rows of 44; resetBgImageView later takes the height from the image itself.
    bgImageView_ = ui::ImageView::create(ui::Rect(8, kRegGridTop, width - 16, 132));
    bgImageView_->setImage(bgImage_);
    addSubview(bgImageView_);

    auto icon = ZQCSkinImage::imageForKey("Pass_icon.png");
    // Without the skin image the size is zero, and the error text simply starts at x = 9.
    const ui::Size iconSize = icon ? icon->size() : ui::Size{};
    errorIconView_ = ui::ImageView::create(ui::Rect(8, 5, iconSize.width, iconSize.height));
    errorIconView_->setImage(icon);
    errorIconView_->setHidden(true);
    addSubview(errorIconView_);
    labelErrorInfo_ = ui::Label::create(ui::Rect(iconSize.width + 9, 5, width - iconSize.width - 11, 15));
    labelErrorInfo_->setFont(ui::Font::systemFont(14));
    labelErrorInfo_->setTextColor(ui::Color::rgb255(224, 0, 0));
    labelErrorInfo_->setBackgroundColor(ui::Color::clear());
    labelErrorInfo_->setHidden(true);
    addSubview(labelErrorInfo_);

    labelUserName_ = regLabel(ui::Rect(23, 35, 60, 25), "用户名");
    addSubview(labelUserName_);
    txtUserName_ = createField(ui::Rect(83, 25, 229, 44), "仅支持中英文,数字和下划线", ui::ReturnKeyType::Next);

    labelPassword_ = regLabel(ui::Rect(23, 79, 60, 25), "密    码");
    addSubview(labelPassword_);
    txtPassword_ = createField(ui::Rect(83, 69, 180, 44), "6-14位,字母区分大小写", ui::ReturnKeyType::Next);
    txtPassword_->setSecureTextEntry(true);

    // Placed from the right: the button ends 14 points before the form's edge whatever the width,
    // and resetSubViewLayout repeats the same formula.
    btnShowPassword_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(width - 54, 79, 40, 24));
    btnShowPassword_->setBackgroundImage(ZQCSkinImage::imageForKey("Pass_show_normal.png"));
    btnShowPassword_->setBackgroundImage(ZQCSkinImage::imageForKey("Pass_show_pressed.png"),
                                         ui::ControlState::Highlighted);
    btnShowPassword_->setTitle(std::string("显示"));
    btnShowPassword_->setTitle(std::string("显示"), ui::ControlState::Highlighted);
    btnShowPassword_->titleLabel()->setFont(ui::Font::systemFont(14));
    btnShowPassword_->setTitleColor(kRegTextColor);
    btnShowPassword_->setTitleColor(ui::Color::gray(), ui::ControlState::Highlighted);
    btnShowPassword_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { onShowPasswordBtnEvent(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(btnShowPassword_);

    labelPhoneNumber_ = regLabel(ui::Rect(23, 123, 60, 25), "手机号");
    addSubview(labelPhoneNumber_);
    txtPhoneNumber_ = createField(ui::Rect(83, 113, 229, 44), "请输入手机号码", ui::ReturnKeyType::Next);
    txtPhoneNumber_->setKeyboardType(ui::KeyboardType::NumberPad);

    // The code row is created even when it isn't wanted, so the layout and enabling methods can
    // use its controls without null checks. Its label shares y = 167 with the register button, so
    // the two would overlap if the row were shown without the 44-point shift in
    // resetSubViewLayout.
    labelVerifyCode_ = regLabel(ui::Rect(23, 167, 60, 25), "验证码");
    addSubview(labelVerifyCode_);
    txtVerifyCode_ = createField(ui::Rect(83, 157, 90, 44), "请输入验证码", ui::ReturnKeyType::Join);
    verifyCodeView_ = ui::ImageView::create(ui::Rect(178, 159, 70, 40));
    addSubview(verifyCodeView_);

    btnChangeVerifyCode_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(252, 167, 60, 24));
    btnChangeVerifyCode_->setTitle(std::string("换一换"));
    btnChangeVerifyCode_->titleLabel()->setFont(ui::Font::boldSystemFont(16));
    btnChangeVerifyCode_->setTitleColor(ui::Color::rgb255(50, 137, 203));
    btnChangeVerifyCode_->setTitleColor(ui::Color::gray(), ui::ControlState::Highlighted);
    btnChangeVerifyCode_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { onChangeVerifyCodeButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(btnChangeVerifyCode_);

    btnRegister_ = ZQCLoadingButton::create(ui::Rect(8, kRegRegisterTop, width - 16, 44), kRegisteringTitle);
    btnRegister_->setTitle(std::string(kRegisterTitle));
    // The fields start empty; shouldChangeCharacters enables the button once the required ones
    // have text.
    btnRegister_->setEnabled(false);
    btnRegister_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { onRegisterButtonEvent(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(btnRegister_);

    const auto termsFont = ui::Font::systemFont(14);
    const auto labelSize = regOneLineSize("点击注册表示已阅读并同意", termsFont);
    labelProtocol_ = regLabel(ui::Rect(8, kRegTermsTop, labelSize.width, labelSize.height), "点击注册表示已阅读并同意");
    labelProtocol_->setFont(termsFont);
    addSubview(labelProtocol_);
    const auto buttonSize = regOneLineSize("用户服务协议", termsFont);
    // The link starts one point after the sentence: 8 + label width + 1. resetSubViewLayout gets
    // the same place from the label's maxX.
    btnProtocol_ = ui::Button::create(ui::ButtonType::Custom,
                                      ui::Rect(labelSize.width + 9, kRegTermsTop, buttonSize.width, buttonSize.height));
    btnProtocol_->setTitle(std::string("用户服务协议"));
    btnProtocol_->titleLabel()->setFont(termsFont);
    btnProtocol_->setTitleColor(ui::Color::rgb255(53, 74, 124));
    btnProtocol_->setTitleColor(ui::Color::rgb255(99, 162, 210), ui::ControlState::Highlighted);
    btnProtocol_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, auto&&...) { onProtocolButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(btnProtocol_);

    // These calls come last because each runs resetLayout, which dereferences the controls created
    // above.
    showVcodeView(false);
    showErrorInfo(false);
    txtUserName_->becomeFirstResponder();
}

// --- rules --------------------------------------------------------------------

bool ZQCRegisterView::isValidUserName(const std::optional<std::string>& name) {
    if (!name || name->empty())
        return false;
    // The length rule works on UTF-16 units, with a second count for each unit that takes three
    // bytes in UTF-8. "张三abc" has 5 units and 2 wide ones, so it weighs 7 and just passes; eight
    // Chinese characters weigh 16 and fail.
    const std::u16string units = base::toUtf16(*name);
    size_t threeByteUnits = 0;
    for (char16_t unit : units) {
        // Half of a surrogate pair has no UTF-8 form of its own: the rest
        // goes unexamined and the length alone decides.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            break;
        // This takes in every non-surrogate unit from 0x800 up, not just Chinese characters. Units
        // from 0x80 to 0x7FF, such as "é", fall through to the ASCII test and are refused.
        if (unit >= 0x800) {
            ++threeByteUnits;
            continue;
        }
        const bool allowed =
            (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') || unit == '_';
        if (!allowed)
            return false;
    }
    const size_t weighted = units.size() + threeByteUnits;
    return weighted >= kRegMinWeightedName && weighted <= kRegMaxWeightedName;
}

// Leaves out the verification code on purpose of order: shouldReturn uses this before firing the
// button, and an empty code is then reported by onRegisterButtonEvent with its own message.
bool ZQCRegisterView::requiredInputsGiven() const {
    return !txtUserName_->text().empty() && !txtPassword_->text().empty() && !txtPhoneNumber_->text().empty();
}

// --- layout -------------------------------------------------------------------

void ZQCRegisterView::resetLayout() {
    resetBgImageView();
    resetSubViewLayout();
}

void ZQCRegisterView::resetBgImageView() {
    const int rows = isShowVerifyCode_ ? 4 : 3;
    // Rows count from 0 at the user name; -1 marks or expands none.
    int errorRow = -1;
    int expandRow = -1;
    double expandHeight = 0;
    switch (currentErrorCode_) {
    case kCodeBadUserName:
        errorRow = 0;
        break;
    case kCodeBadPassword:
        errorRow = 1;
        break;
    case kCodeBadPhone:
        errorRow = 2;
        break;
    case kCodeMissingVerifyCode:
        // Without the code row there is no row 3 to mark.
        if (!isShowVerifyCode_)
            return;
        errorRow = 3;
        break;
    // The name row is both marked and stretched by the list's height, so the background makes the
    // same room that resetSubViewLayout gives the controls. The list must therefore exist before
    // this runs.
    case kCodeNameTaken:
        errorRow = 0;
        expandRow = 0;
        expandHeight = suggestNameView_ ? suggestNameView_->frame().height() : 0;
        break;
    default:
        break;
    }
    bgImage_ = ZQCGridImageUtility::gridViewImageWithRowCount(rows, errorRow, expandRow, expandHeight);
    const double height = bgImage_ ? bgImage_->size().height : 0;
    bgImageView_->setFrame(ui::Rect(8, kRegGridTop, ZQCFormLayoutWidth() - 16, height));
    bgImageView_->setImage(bgImage_);
}

void ZQCRegisterView::resetSubViewLayout() {
    // The list belongs to the name-taken error alone: the first layout under a different code
    // takes it down, and h below becomes 0, which closes the gap.
    if (currentErrorCode_ != kCodeNameTaken && suggestNameView_) {
        suggestNameView_->setDelegate({});
        suggestNameView_->removeFromSuperview();
        suggestNameView_.reset();
        isShowSuggestNameView_ = false;
    }
    // h moves everything below the name row, while code moves just the button and the terms line.
    // With a list 90 high and the code row on, the register button lands at 167 + 44 + 90 = 301.
    // Offsets are added to fixed base positions, so repeated layouts don't make these controls
    // drift.
    const double h = suggestNameView_ ? suggestNameView_->frame().height() : 0;
    const double width = ZQCFormLayoutWidth();
    const double code = isShowVerifyCode_ ? kRegRowStep : 0;
    if (suggestNameView_)
        regMoveTo(*suggestNameView_, 8, kRegListTop);
    regMoveTo(*labelPassword_, 23, 79 + h);
    regMoveTo(*txtPassword_, 83, 69 + h);
    regMoveTo(*btnShowPassword_, width - 54, 79 + h);
    regMoveTo(*labelPhoneNumber_, 23, 123 + h);
    regMoveTo(*txtPhoneNumber_, 83, 113 + h);
    // Moved even while hidden, so the row is in place when it is shown.
    regMoveTo(*labelVerifyCode_, 23, 167 + h);
    regMoveTo(*txtVerifyCode_, 83, 157 + h);
    regMoveTo(*verifyCodeView_, 178, 159 + h);
    regMoveTo(*btnChangeVerifyCode_, 252, 167 + h);
    regMoveTo(*btnRegister_, 8, kRegRegisterTop + code + h);
    regMoveTo(*labelProtocol_, 8, kRegTermsTop + code + h);
    // Reads the label's frame, so the label has to be moved first.
    regMoveTo(*btnProtocol_, labelProtocol_->frame().maxX() + 1, kRegTermsTop + code + h);
    if (suggestNameView_ && Resolutions::resolution() == 2) {
        auto size = contentSize();
        size.height += kRegSmallScreenExtraHeight;
        setContentSize(size);
    }
}

// Changes visibility only; the space for the row comes from isShowVerifyCode_. A host turning the
// row on calls setIsShowVerifyCode(true) first, so that the layout pass at the end counts four
// rows.
void ZQCRegisterView::showVcodeView(bool show) {
    labelVerifyCode_->setHidden(!show);
    txtVerifyCode_->setHidden(!show);
    verifyCodeView_->setHidden(!show);
    btnChangeVerifyCode_->setHidden(!show);
    resetLayout();
}

void ZQCRegisterView::showErrorInfo(bool show) {
    errorIconView_->setHidden(!show);
    labelErrorInfo_->setHidden(!show);
    resetLayout();
}

// The code is stored before showErrorInfo because the layout it triggers picks the marked row from
// it. Without a code, as for network messages, the previous code stays and so does its row.
void ZQCRegisterView::showError(const std::string& text, std::optional<int64_t> code) {
    labelErrorInfo_->setText(text);
    if (code)
        currentErrorCode_ = *code;
    showErrorInfo(true);
}

// Replaces an earlier list, and a null array leaves none. Nothing is laid out here: the caller
// follows with showError, whose layout pass needs the new list's height and the name-taken code
// that keeps the list alive.
void ZQCRegisterView::showSuggestNameList(const std::shared_ptr<base::Array>& names) {
    if (suggestNameView_) {
        suggestNameView_->setDelegate({});
        suggestNameView_->removeFromSuperview();
        suggestNameView_.reset();
    }
    if (!names) {
        isShowSuggestNameView_ = false;
        return;
    }
    std::vector<std::string> list;
    for (const auto& entry : *names)
        list.push_back(entry.isString() ? *entry.string() : entry.description());
    // The height of 0 is a placeholder: the list sets its own while it is created.
    suggestNameView_ = ZQCSuggestUNameListView::create(ui::Rect(8, kRegListTop, ZQCFormLayoutWidth() - 100, 0),
                                                       std::move(list), kRegListMode);
    // The pointer shares this view's ownership count but points at its delegate base.
    suggestNameView_->setDelegate(std::shared_ptr<ZQCSuggestUNameListViewDelegate>(
        sharedFrom(*this), static_cast<ZQCSuggestUNameListViewDelegate*>(this)));
    addSubview(suggestNameView_);
    isShowSuggestNameView_ = true;
}

// --- actions ------------------------------------------------------------------

void ZQCRegisterView::onRegisterButtonEvent() {
    // The checks run from top to bottom and stop at the first failure, so one error shows at a
    // time. The phone number isn't checked here; its row is marked when an answer carries
    // kCodeBadPhone.
    if (!isValidUserName(txtUserName_->text())) {
        showError(kBadUserNameText, kCodeBadUserName);
        return;
    }
    const size_t passwordLength = base::utf16Length(txtPassword_->text());
    if (passwordLength < kRegMinPassword || passwordLength > kRegMaxPassword) {
        showError(kBadPasswordText, kCodeBadPassword);
        return;
    }
    if (isShowVerifyCode_ && txtVerifyCode_->text().empty()) {
        showError(kBadVerifyCodeText, kCodeMissingVerifyCode);
        return;
    }
    ZQCRegInfoEntity info;
    info.userName = txtUserName_->text();
    info.password = base::base64Encode(std::string_view(txtPassword_->text()));
    info.phoneNumber = txtPhoneNumber_->text();
    // The typed code travels with the digest that came with its picture. Both stay unset while the
    // row is off.
    if (isShowVerifyCode_) {
        info.verifyCode = txtVerifyCode_->text();
        info.vCodeMD5String = verifyMD5String_;
    }
    // The form locks before the host is called, so a host that answers within the call still finds
    // the busy state to undo.
    onSendingRegRequest();
    auto delegate = btnDelagete();
    if (delegate && delegate->answersRegisterViewEvent(ZQCRegisterViewDelegate::Event::kRegister))
        delegate->onRegButtonEvent(info);
}

void ZQCRegisterView::onShowPasswordBtnEvent() {
    // The field is switched while disabled and its text set again, so what
    // was typed survives the change of look.
    const std::string text = txtPassword_->text();
    txtPassword_->setEnabled(false);
    // The title names what the next tap will do: "显示" while the text is masked, "隐藏" while it is
    // readable.
    if (isShowPassword_) {
        btnShowPassword_->setTitle(std::string("显示"));
        btnShowPassword_->setTitle(std::string("显示"), ui::ControlState::Highlighted);
        txtPassword_->setSecureTextEntry(true);
    } else {
        btnShowPassword_->setTitle(std::string("隐藏"));
        btnShowPassword_->setTitle(std::string("隐藏"), ui::ControlState::Highlighted);
        txtPassword_->setSecureTextEntry(false);
    }
    txtPassword_->setText(text);
    txtPassword_->setEnabled(true);
    isShowPassword_ = !isShowPassword_;
}

void ZQCRegisterView::onChangeVerifyCodeButtonPressed() {
    if (!checkNetReachablityAndThrowError())
        return;
    // Without an address the tap leaves the current picture alone, whereas getVerifyCodeImage
    // would put up the default one.
    if (verifyCodeImageUrl_ && !verifyCodeImageUrl_->empty())
        getVerifyCodeImage();
}

void ZQCRegisterView::onProtocolButtonPressed() {
    auto delegate = btnDelagete();
    if (delegate && delegate->answersRegisterViewEvent(ZQCRegisterViewDelegate::Event::kProtocol))
        delegate->onRegProtocolButtonEvent();
}

// Status 0 counts as no network. The message passes no code, since no row is at fault.
bool ZQCRegisterView::checkNetReachablityAndThrowError() {
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0)
        return true;
    showError(kNetworkText, std::nullopt);
    return false;
}

// --- answer -------------------------------------------------------------------

void ZQCRegisterView::onRegRequestFinished(const std::shared_ptr<ZQCRegisterRespItem>& item) {
    // Unlocking comes first so that each path below, including a missing answer, leaves the form
    // usable.
    onRegRequestCompleted();
    if (!item) {
        showError(kNetworkText, std::nullopt);
        return;
    }
    const int64_t code = regAnswerCode(*item);
    // Success just hides the error line; moving on from the form is left to the host.
    if (code == 0) {
        showErrorInfo(false);
        return;
    }
    // These two answers bring a new code picture. Address and digest are replaced together, since
    // a digest from an older picture wouldn't belong to the new one, and the old typed code is
    // dropped. If antiCheatItem is missing, both are cleared and the default picture appears. The
    // row itself isn't turned on here.
    if (code == 5 || code == 6) {
        const auto& anti = item->antiCheatItem;
        verifyCodeImageUrl_ = anti ? anti->verifyCodeImgUrl : std::nullopt;
        verifyMD5String_ = anti ? anti->veriCodeMD5String : std::nullopt;
        txtVerifyCode_->setText("");
        getVerifyCodeImage();
    }
    // The list is built before showError, which lays out the form using its height.
    if (code == kCodeNameTaken)
        showSuggestNameList(item->suggestNames);
    // A code outside the switch in resetBgImageView shows the text without marking a row.
    showError(item->errorMessage.value_or(""), code);
}

void ZQCRegisterView::getVerifyCodeImage() {
    if (!verifyCodeImageUrl_ || verifyCodeImageUrl_->empty()) {
        verifyCodeView_->setImage(ZQCSkinImage::imageForKey("defPic.png"));
        return;
    }
    codeLoader_.load(*verifyCodeImageUrl_, [this](std::shared_ptr<const ui::Image> picture) {
        // A null picture means the load gave none, so the default image stands in.
        verifyCodeView_->setImage(picture ? std::move(picture) : ZQCSkinImage::imageForKey("defPic.png"));
    });
}

// The show/hide and terms buttons aren't included, so they keep working during a request.
void ZQCRegisterView::setInputsEnabled(bool enabled) {
    btnRegister_->setEnabled(enabled);
    txtUserName_->setEnabled(enabled);
    txtPassword_->setEnabled(enabled);
    txtPhoneNumber_->setEnabled(enabled);
    txtVerifyCode_->setEnabled(enabled);
    btnChangeVerifyCode_->setEnabled(enabled);
}

// Undone by onRegRequestCompleted, which restores title, animation and inputs.
void ZQCRegisterView::onSendingRegRequest() {
    btnRegister_->startLoadingAnimation();
    btnRegister_->setTitle(std::string(kRegisteringTitle));
    setInputsEnabled(false);
}

void ZQCRegisterView::onRegRequestCompleted() {
    btnRegister_->stopLoadingAnimation();
    btnRegister_->setTitle(std::string(kRegisterTitle));
    setInputsEnabled(true);
}

// --- text fields --------------------------------------------------------------

bool ZQCRegisterView::shouldChangeCharacters(ui::TextField& field, base::Utf16Range range,
                                             const std::string& replacement) {
    // The field still holds its old text at this point, so the result of the edit is worked out
    // first. Deleting the last digit of the phone number gives "" here, and the button is disabled
    // with that same keystroke.
    const std::string changed = ZQCFormTextAfterChange(field.text(), range, replacement);
    auto textOf = [&](const std::shared_ptr<ui::TextField>& f) {
        return f.get() == &field ? changed : f->text();
    };
    // The code field counts only while its row is on; otherwise its hidden, empty text would keep
    // the button disabled.
    const bool enabled = !textOf(txtUserName_).empty() && !textOf(txtPassword_).empty() &&
                         !textOf(txtPhoneNumber_).empty() && (!isShowVerifyCode_ || !textOf(txtVerifyCode_).empty());
    btnRegister_->setEnabled(enabled);
    return true;
}

bool ZQCRegisterView::shouldClear(ui::TextField&) {
    // Whichever field is cleared, a required text is now missing, so the others needn't be looked
    // at.
    btnRegister_->setEnabled(false);
    return true;
}

bool ZQCRegisterView::shouldReturn(ui::TextField& field) {
    if (&field == txtUserName_.get()) {
        txtPassword_->becomeFirstResponder();
        return true;
    }
    if (&field == txtPassword_.get()) {
        txtPhoneNumber_->becomeFirstResponder();
        return true;
    }
    // With the code row off, the phone number is the last field and return goes on to submit.
    if (&field == txtPhoneNumber_.get() && isShowVerifyCode_) {
        txtVerifyCode_->becomeFirstResponder();
        return true;
    }
    if (!requiredInputsGiven())
        return false;
    // Fires the button's own event, so return and a tap share the checks in onRegisterButtonEvent.
    btnRegister_->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    return true;
}

// Leaves the error code and the list alone, so the user can still pick another name.
void ZQCRegisterView::onSelectedNameChanged(const std::string& name) {
    txtUserName_->setText(name);
}
