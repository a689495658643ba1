#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQRichTextVO;

// A signature tail of the account: its text with "#(" + name + ")" emoticon
// markup, font and colour, whether it is the one switched on, and its text
// laid out for the tail panel (245 wide) and the tail list (screen width - 52).
// The panel, the list page and the editor share one item and change it in
// place.
class ZQCTailItem : public ZQCIMBaseMessageItem {
public:
    // Lays a tail out with a font and a colour (none: the rich text's own);
    // the start-up root installs the rich-text layer's.
    using Layout = std::function<void(ZQCTailItem&, const ui::Font&, const std::optional<ui::Color>&)>;
    // The font and colour of the tail's own font name and colour.
    using Style = std::function<std::pair<ui::Font, std::optional<ui::Color>>(const ZQCTailItem&)>;
    static void setLayout(Layout layout, Style style);

    std::optional<std::string> tailId;
    // "1" for the tail switched on.
    std::optional<std::string> isChecked;
    std::optional<std::string> tailContent;
    std::optional<std::string> fontKeyName;
    // Six hexadecimal digits, red, green, blue.
    std::optional<std::string> fontColor;
    std::shared_ptr<ZQRichTextVO> iRichTextVO;
    std::shared_ptr<ZQRichTextVO> editRichTextVO;

    bool checked() const;
    // Lays the text out anew in its own font and colour.
    void handleDataAfterParse() override;
    // Lays the text out anew; an empty text keeps the laid-out texts it has.
    void handleRichTextWithFont(const ui::Font& font, const std::optional<ui::Color>& color);

    BASE_MAPPING_RULES({
        {"tailId", "tailId"},
        {"isChecked", "is_selected"},
        {"tailContent", "tailContent"},
        {"fontKeyName", "fontKeyName"},
        {"fontColor", "fontColor"},
    })
    BASE_OBJECT(ZQCTailItem, ZQCIMBaseMessageItem, tailId, isChecked, tailContent, fontKeyName, fontColor)
};
