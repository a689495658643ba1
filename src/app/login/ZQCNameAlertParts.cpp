/*
 * Builds the pieces of a name alert from top to bottom, each factory placing its view from the
 * frame of the one before: greeting, invitation, name field, then the check button and error line,
 * then the two action buttons. Callers must therefore create them in that order. Only the scroll
 * view is attached here; the other views come back without a parent, text handling or actions,
 * which are left to the caller.
 */
#include "app/login/ZQCNameAlertParts.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace ZQCNameAlertParts {

namespace {

// Applied to the background colour and not to the view's own alpha, so the panel and its controls
// stay fully opaque.
constexpr double kDimAlpha = 0.8;

std::shared_ptr<ui::Button> titledButton(const ui::Rect& frame, const char* title, double fontSize) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::opaqueWhite());
    button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
    return button;
}

} // namespace

// The scroll view copies the alert's bounds at the time of the call, so the alert needs its final
// size first.
std::shared_ptr<ui::ScrollView> dimAndScroll(ui::View& alert) {
    alert.setBackgroundColor(ui::Color::black().withAlpha(kDimAlpha));
    auto scroll = ui::ScrollView::create(alert.bounds());
    scroll->setBackgroundColor(ui::Color::clear());
    // 40 points taller than the alert, which leaves room to scroll vertically: an alert 640 high
    // gets content 680 high.
    scroll->setContentSize({alert.bounds().width(), alert.bounds().height() + 40});
    alert.addSubview(scroll);
    return scroll;
}

std::shared_ptr<ui::Label> label(const std::string& text, const ui::Font& font, double maxWidth) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(ui::Color::rgb255(80, 80, 80));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    // Measured only after the font and the text are set, as the size depends on both.
    const auto size = label->sizeThatFits({maxWidth, 100});
    // The width is capped again here, so a measured width above maxWidth cannot widen the frame.
    label->setFrame(ui::Rect(0, 0, std::min(size.width, maxWidth), size.height));
    return label;
}

std::shared_ptr<ui::Label> greeting(const std::string& text) {
    auto greeting = label(text, ui::Font::boldSystemFont(15), kPanelWidth);
    auto frame = greeting->frame();
    frame.origin = {kInset, 15};
    greeting->setFrame(frame);
    return greeting;
}

// Starts at x 11 and is at most 290 wide, so it ends by 301, inside the 303-wide panel.
std::shared_ptr<ui::Label> invitation(const ui::Label& greeting) {
    auto message = label(kInvitation, ui::Font::systemFont(12), kMessageMaxWidth);
    message->setLineBreakMode(ui::LineBreakMode::CharWrap);
    auto frame = message->frame();
    frame.origin = {kInset, greeting.frame().maxY() + 2};
    message->setFrame(frame);
    return message;
}

std::shared_ptr<ui::TextField> nameField(const ui::Label& invitation) {
    auto field = ui::TextField::create(ui::Rect(kInset, invitation.frame().maxY() + 15, kFieldWidth, kFieldHeight));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setBackgroundColor(ui::Color::clear());
    field->setClearButtonMode(ui::TextFieldViewMode::Always);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setTextColor(ui::Color::rgb255(59, 59, 59));
    field->setPlaceholder("请输入用户名");
    // Drawn under the text: a picture laid over the field would hide the
    // name and the placeholder.
    field->setBackground(ZQCSkinImage::imageForKey("name_text_bg"));
    return field;
}

// Starts 5 points right of the field: a field from 11 to 216 puts the button at 221.
std::shared_ptr<ui::Button> checkButton(const ui::Rect& field) {
    auto normal = ZQCSkinImage::imageForKey("btn_name_check");
    // Without the skin picture the button falls back to 72 by 32, so it keeps a usable touch area.
    const auto size = normal ? normal->size() : ui::Size{72, kFieldHeight};
    auto button = titledButton(ui::Rect(field.maxX() + 5, field.minY(), size.width, size.height), kCheckTitle, 13);
    button->setBackgroundImage(normal);
    button->setBackgroundImage(ZQCSkinImage::imageForKey("btn_name_check_s"), ui::ControlState::Highlighted);
    return button;
}

// Has a fixed height even while empty, so showing an error never shifts the buttons placed below
// it.
std::shared_ptr<ui::Label> errorLabel(const ui::Rect& field) {
    auto error = ui::Label::create(ui::Rect(kInset, field.maxY() + 5, kErrorWidth, kErrorHeight));
    error->setFont(ui::Font::systemFont(11));
    error->setTextColor(ui::Color::rgba(1, 0, 0));
    error->setBackgroundColor(ui::Color::clear());
    return error;
}

std::shared_ptr<ui::Button> sendButton(const ui::Rect& error) {
    auto button = titledButton(ui::Rect(kInset, error.maxY() + 10, kActionWidth, kActionHeight), kSendTitle, 15);
    button->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_n"));
    button->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_s"), ui::ControlState::Highlighted);
    return button;
}

// Takes only its top from the send button; its left is fixed. Send covers x 11 to 131 and back 169
// to 289, which leaves a gap of 38.
std::shared_ptr<ui::Button> backButton(const ui::Rect& send) {
    auto button = titledButton(ui::Rect(kBackLeft, send.minY(), kActionWidth, kActionHeight), kBackTitle, 15);
    button->setBackgroundImage(ZQCSkinImage::imageForKey("button_login_n"));
    button->setBackgroundImage(ZQCSkinImage::imageForKey("deleteSel"), ui::ControlState::Highlighted);
    return button;
}

} // namespace ZQCNameAlertParts
