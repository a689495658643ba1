/*
 * Shows one text field for the group's name and goes on only with a name that passes checkName.
 * Typing runs textFieldValueChanged, which cuts overlong text and updates the right button's look.
 * A press of that button checks the text again, writes the resulting name into the shared
 * parameters and pushes the introduce step with the same parameters and finish block.
 */
#include "app/groups/ZQCGroupNameSetViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCCreateGroupInput.h"

#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionTextWidth.h"

#include "platform/base/Notification.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"

std::shared_ptr<ZQCGroupNameSetViewController> ZQCGroupNameSetViewController::create() {
    return std::shared_ptr<ZQCGroupNameSetViewController>(new ZQCGroupNameSetViewController());
}

// One of the two strings is filled and the other stays empty, so a caller tests the error first.
// The minimum is measured on the trimmed text: one CJK character between two spaces has length 1
// and is refused. Text made up of spaces or tabs alone gets its own message, while empty text gets
// the minimum-length one.
ZQCGroupNameSetViewController::NameCheck ZQCGroupNameSetViewController::checkName(const std::string& text) {
    std::string trimmed = ZQCCreateGroupInput::trimSpacesAndTabs(text);
    if (MXPExtension::unicodeLengthOfString(trimmed) < kMinLength) {
        if (trimmed.empty() && !text.empty())
            return {"", "群名称不允许全部是空格"};
        return {"", base::format("群名称最少%d个字", int(kMinLength))};
    }
    if (MXPExtension::unicodeLengthOfString(text) > kMaxLength)
        trimmed = MXPExtension::unicodeMaxLength(trimmed, kMaxLength);
    return {trimmed, ""};
}

void ZQCGroupNameSetViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    setTitle("填写群名称(2/4)");
    layoutPage();
    setTextFieldNotification();
    if (auto button = rightItemButton())
        button->setSelected(false);
}

void ZQCGroupNameSetViewController::layoutPage() {
    auto input = ZQCCreateGroupInput::addInputBelowPicture(*view(), "pic_found_name", 40);
    inputBackground_ = input;
    nameTextField_ = ui::TextField::create({12, 0, input->frame().width() - 12, input->frame().height()});
    nameTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    nameTextField_->setAutocorrectionType(ui::TextAutocorrection::No);
    nameTextField_->setFont(ui::Font::systemFont(14));
    nameTextField_->setTextColor(ZQCResColor::contColorForKey("B"));
    nameTextField_->setPlaceholder(base::format("填写群名称(%d-%d字)", int(kMinLength), int(kMaxLength)));
    nameTextField_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
    input->addSubview(nameTextField_);
}

void ZQCGroupNameSetViewController::textFieldValueChanged(const base::Notification& notification) {
    auto field = notification.objectAs<ui::TextField>();
    // Marked text is still being composed by an input method. Cutting it would disturb the
    // composition, so the field and the button wait until it is committed.
    if (!field || field->markedTextRange())
        return;
    if (MXPExtension::unicodeLengthOfString(field->text()) > kMaxLength)
        field->setText(MXPExtension::unicodeMaxLength(field->text(), kMaxLength));
    const size_t length = MXPExtension::unicodeLengthOfString(field->text());
    // The selected state shows whether the untrimmed length fits. It does not decide anything: a
    // press goes through checkName whatever the button shows.
    if (auto button = rightItemButton())
        button->setSelected(length >= kMinLength && length <= kMaxLength);
}

void ZQCGroupNameSetViewController::navRightItemButtonClick(ui::Button&) {
    const auto check = checkName(nameTextField_ ? nameTextField_->text() : std::string());
    // A refused name leaves the parameters untouched and pushes nothing.
    if (!check.error.empty()) {
        ZQCProgressHUD::showErrorWithStatus(check.error);
        return;
    }
    paramDic()->fields->set("name", check.name);
    ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepIntroduce, paramDic(),
                                               navigationController(), finishFlowBlock());
}

void ZQCGroupNameSetViewController::resignAllFirstResponder() {
    if (nameTextField_)
        nameTextField_->resignFirstResponder();
}

// Without an input there is nothing to keep above the keyboard, so the offset is 0.
double ZQCGroupNameSetViewController::keyboardWillShow() {
    return inputBackground_ ? offsetKeepingAboveKeyboard(*inputBackground_) : 0;
}
