/*
 * Sets up the two parsers for the list of own replies, one for the replies and one for the quoted
 * first content. Both style sets come from replyStyles and differ in font size, text colour and
 * grey. Each constructor gives the base class its own ZQCBelow7RichTextParser and then applies its
 * set.
 */
#include "app/richtext/ZQCMyReplyRichTextDataParser.h"
#include "app/richtext/ZQCMyReplyFirstContentRichTextDataParser.h"

#include "app/themes/ZQCResColor.h"

namespace {

// A colour or size that is not given leaves what styleWithName set.
std::shared_ptr<ZQRichTextStyle> replyStyle(std::string name, std::optional<ui::Color> color = std::nullopt,
                                            std::optional<double> fontSize = std::nullopt) {
    auto style = ZQRichTextStyle::styleWithName(std::move(name));
    if (color)
        style->wordColor = *color;
    if (fontSize)
        style->wordFont = ui::Font::systemFont(*fontSize);
    return style;
}

// What the two own-replies sets share; "_bigEmoji" and "_xiaoying" stay the
// base set's.
ZQCRichTextStyles replyStyles(double fontSize, ui::Color text, ui::Color grey) {
    // Colours are looked up while the set is built and stored as values, so a set already made
    // does not follow a later change of colours.
    const ui::Color link = ZQCResColor::linkTipColorForKey("C");
    ZQCRichTextStyles styles;
    // Only "_default" gets a font size here. One grey serves both "_tel" and "_color", and one
    // link colour both "_link" and "_at".
    for (auto style : {replyStyle("_default", text, fontSize), replyStyle("_image"), replyStyle("_link", link),
                       replyStyle("_face"), replyStyle("_at", link), replyStyle("_vedio"), replyStyle("_tel", grey),
                       replyStyle("_color", grey), replyStyle("_voice")})
        styles[style->styleName] = style;
    return styles;
}

} // namespace

ZQCRichTextStyles ZQCMyReplyRichTextDataParser::myReplyStyles() {
    auto styles = replyStyles(14, ZQCResColor::contColorForKey("F"), ui::Color::rgba(0.44, 0.44, 0.44));
    // Added for the replies alone; the first content's set has no "_audio" entry of its own.
    styles["_audio"] = replyStyle("_audio", ui::Color::rgba(0, 0, 1));
    return styles;
}

std::shared_ptr<ZQCMyReplyRichTextDataParser> ZQCMyReplyRichTextDataParser::create() {
    return std::shared_ptr<ZQCMyReplyRichTextDataParser>(new ZQCMyReplyRichTextDataParser());
}

ZQCMyReplyRichTextDataParser::ZQCMyReplyRichTextDataParser()
    : ZQRichTextDataParser(std::make_unique<ZQCBelow7RichTextParser>(false)) {
    setRichTextStyleWithDic(myReplyStyles());
}

ZQCRichTextStyles ZQCMyReplyFirstContentRichTextDataParser::firstContentStyles() {
    return replyStyles(16, ZQCResColor::contColorForKey("B"), ui::Color::rgb255(38, 38, 38));
}

std::shared_ptr<ZQCMyReplyFirstContentRichTextDataParser> ZQCMyReplyFirstContentRichTextDataParser::create() {
    // Uses new because the constructor is private, which std::make_shared could not call.
    return std::shared_ptr<ZQCMyReplyFirstContentRichTextDataParser>(new ZQCMyReplyFirstContentRichTextDataParser());
}

ZQCMyReplyFirstContentRichTextDataParser::ZQCMyReplyFirstContentRichTextDataParser()
    : ZQRichTextDataParser(std::make_unique<ZQCBelow7RichTextParser>(false)) {
    setRichTextStyleWithDic(firstContentStyles());
}
