/*
 * Keeps one shared parser whose "_default" and "_color" styles are set here and handed back again
 * for a skin switch. A new text colour only leads to a new "_color" style.
 */
#include "app/richtext/ZQCBarDetailRichTextParser.h"

#include "app/themes/ZQCResColor.h"

namespace {

std::shared_ptr<ZQRichTextStyle> colorStyle(const ui::Color& color) {
    auto style = ZQRichTextStyle::styleWithName("_color");
    style->wordColor = color;
    return style;
}

} // namespace

// Made once, even when first calls race, and never torn down at exit.
const std::shared_ptr<ZQCBarDetailRichTextParser>& ZQCBarDetailRichTextParser::sharedInstance() {
    static const auto* shared = new std::shared_ptr<ZQCBarDetailRichTextParser>(new ZQCBarDetailRichTextParser());
    return *shared;
}

ZQCBarDetailRichTextParser::ZQCBarDetailRichTextParser()
    : ZQRichTextDataParser(std::make_unique<ZQCBelow7RichTextParser>(false)),
      textColor_(ZQCResColor::contColorForKey("C")) {
    defaultStyle_ = ZQRichTextStyle::styleWithName("_default");
    defaultStyle_->wordFont = ui::Font::systemFont(16);
    defaultStyle_->wordColor = textColor_;
    defaultStyle_->textAlignement = 3;
    setRichTextStyleWithDic({{"_color", colorStyle(textColor_)}, {"_default", defaultStyle_}});
}

ZQCRichTextStyles ZQCBarDetailRichTextParser::stylesKeptOverSkinSwitch() const {
    // "_color" is built afresh from the current colour, while "_default" is the object made in the
    // constructor, so it keeps the colour read then.
    return {{"_color", colorStyle(textColor())}, {"_default", defaultStyle_}};
}

ui::Color ZQCBarDetailRichTextParser::textColor() const {
    std::lock_guard lock(colorMutex_);
    return textColor_;
}

void ZQCBarDetailRichTextParser::setTextColor(const ui::Color& color) {
    {
        // The lock covers just the compare and the store. It is released before the style table is
        // touched, and an equal colour leaves the table alone.
        std::lock_guard lock(colorMutex_);
        if (color == textColor_)
            return;
        textColor_ = color;
    }
    setRichTextStyleWithDic({{"_color", colorStyle(color)}});
}
