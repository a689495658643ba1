/*
 * Makes named rich-text styles and copies a style's shared settings into a new, independent
 * object.
 */
#include "app/richtext/ZQRichTextStyle.h"

std::shared_ptr<ZQRichTextStyle> ZQRichTextStyle::styleWithName(std::string name) {
    auto style = std::make_shared<ZQRichTextStyle>();
    style->styleName = std::move(name);
    return style;
}

std::shared_ptr<ZQRichTextStyle> ZQRichTextStyle::copy() const {
    // Starts from the defaults and copies field by field, so a shared setting added to the class
    // reaches copies only when it is also listed here.
    auto style = std::make_shared<ZQRichTextStyle>();
    style->styleName = styleName;
    style->bulletCharacter = bulletCharacter;
    style->appendedCharacter = appendedCharacter;
    style->wordFont = wordFont;
    style->wordColor = wordColor;
    style->isHaveUnderLine = isHaveUnderLine;
    style->textAlignement = textAlignement;
    style->maxLineHeight = maxLineHeight;
    style->minLineHeight = minLineHeight;
    style->paragraphInsets = paragraphInsets;
    style->isApplyParagraphStyling = isApplyParagraphStyling;
    style->leading = leading;
    return style;
}
