#include "mxp/ui/controls/MXPLabel.h"

#include "platform/ui/text/TextEngine.h"

std::shared_ptr<MXPLabel> MXPLabel::create(const ui::Rect& frame) {
    return std::shared_ptr<MXPLabel>(new MXPLabel(frame));
}

std::shared_ptr<MXPLabel> MXPLabel::create(std::string text, const ui::Font& font, const ui::Color& textColor,
                                           const ui::Color& backgroundColor) {
    auto label = create();
    label->setTextColor(textColor);
    label->setBackgroundColor(backgroundColor);
    label->setText(std::move(text), font);
    return label;
}

MXPLabel::MXPLabel(const ui::Rect& frame) : ui::Label(frame) {
    setBackgroundColor(ui::Color::clear());
}

void MXPLabel::setText(std::string text, const ui::Font& font) {
    ui::Size size = ui::TextEngine::current()->sizeOfText(text, font);
    setText(std::move(text));
    setFont(font);
    setFrame(ui::Rect(ui::Point{}, size));
    sizeToFit();
}

std::shared_ptr<ui::Label> MXPLabel::labelWithAlignmentType(ui::TextAlignment alignment) {
    auto label = ui::Label::create();
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(alignment);
    return label;
}
