#pragma once

#include "app/richtext/ZQCRichTextElement.h"
#include "app/richtext/ZQRichTextStyle.h"
#include "app/items/ZQRichTextVO.h"

#include "platform/ui/text/AttributedString.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

using ZQCRichTextStyles = std::map<std::string, std::shared_ptr<ZQRichTextStyle>, std::less<>>;

// The build's cursor, owned by the layout engine for one build: the characters
// built so far and whether they end with a line break.
struct ZQCAttrCursor {
    bool isLastNewLine = true;
    int64_t currentLocation = 0;
};

// Turns one element into its characters with their attributes and writes
// its data record. Producers hold nothing: what they remember between
// elements lives in the cursor, the value object and the shared styles.
class ZQCBaseAttrProductor {
public:
    virtual ~ZQCBaseAttrProductor() = default;

    virtual std::optional<ui::AttributedString> productAttributedStringWithDic(
        const std::shared_ptr<base::Dictionary>& dic, const ZQCRichTextOverrides& overrides, ZQRichTextVO& vo,
        const ZQCRichTextStyles& styles, ZQCAttrCursor& cursor) const;

    // The step every producer ends in: attributes and record for `text` in
    // `style`; moves the cursor.
    static std::optional<ui::AttributedString> productAttributedStringWithString(
        const std::optional<std::string>& text, ZQRichTextStyle& style, ZQRichTextVO& vo, ZQCAttrCursor& cursor);

    static ui::TextAlignment getTextAlignment(const ZQRichTextStyle& style);
    // "\n" after a line break, "\n\n" otherwise.
    static std::string newLineCharacters(const ZQCAttrCursor& cursor) { return cursor.isLastNewLine ? "\n" : "\n\n"; }
    static ZQRichTextStyle* styleNamed(const ZQCRichTextStyles& styles, std::string_view name);
};

class ZQCAttProductorFactory {
public:
    // The producer of a type number (0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12), or
    // none. Producers are shared and stateless.
    static const ZQCBaseAttrProductor* createAttProductor(int64_t type);
};

// The display size of a picture: (w, h) fitted into (maxWidth, maxHeight),
// never enlarged.
ui::Size ZQCImageTargetSize(ui::Size origin, ui::Size target);
// The display size of a video-kit clip element laid out `width` wide.
ui::Size ZQCXiaoYingClipSize(const std::shared_ptr<base::Dictionary>& element, double width);
