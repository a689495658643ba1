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

    mutable std::mutex colorMutex_;
    ui::Color textColor_;
};
