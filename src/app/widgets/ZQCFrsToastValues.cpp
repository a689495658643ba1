/*
 * Holds two helpers for sign-in toasts, one reading a whole number from a result and one making a
 * caption label.
 */
#include "app/widgets/ZQCFrsToastValues.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

// A missing entry reads as 0, the same as a stored 0.
int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key) {
    auto text = MXPExtension::stringAtPath(data, key);
    return text ? base::longLongValue(*text) : 0;
}

std::shared_ptr<ui::Label> ZQCFrsToastCaption(const ui::Color& color, const std::string& text) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::boldSystemFont(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(color);
    label->setText(text);
    return label;
}
