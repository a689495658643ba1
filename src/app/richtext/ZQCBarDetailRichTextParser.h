#pragma once

#include "app/richtext/ZQRichTextDataParser.h"

#include "platform/ui/image/Color.h"

#include <mutex>

// The facade of the forum information pages: text in content colour "C"
// (taken when the facade is made), and coloured text in a colour the page
// chooses.
class ZQCBarDetailRichTextParser final : public ZQRichTextDataParser {
public:
    static const std::shared_ptr<ZQCBarDetailRichTextParser>& sharedInstance();

    ui::Color textColor() const;
    // A new colour replaces the "_color" style; the other styles stay.
    void setTextColor(const ui::Color& color);

private:
    ZQCBarDetailRichTextParser();
    // The page's text and coloured-text styles outlast a skin switch.
    ZQCRichTextStyles stylesKeptOverSkinSwitch() const override;

    std::shared_ptr<ZQRichTextStyle> defaultStyle_;
    mutable std::mutex colorMutex_;
    ui::Color textColor_;
};
