#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <memory>
#include <string>

// A label with a clear background, made from text, font and colours in one
// step and sized to its text.
class MXPLabel : public ui::Label {
public:
    static std::shared_ptr<MXPLabel> create(const ui::Rect& frame = {});
    static std::shared_ptr<MXPLabel> create(std::string text, const ui::Font& font, const ui::Color& textColor,
                                            const ui::Color& backgroundColor = ui::Color::clear());

    // Sets both, then sizes the label to the text on one line at 0, 0.
    void setText(std::string text, const ui::Font& font);
    using ui::Label::setText;

    // A plain platform label with a clear background.
    static std::shared_ptr<ui::Label> labelWithAlignmentType(ui::TextAlignment alignment);

protected:
    explicit MXPLabel(const ui::Rect& frame);
};
