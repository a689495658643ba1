/*
 * Fills and holds the table of named styles used when text is built. The constructor writes the
 * base names, a skin switch writes them again with the colours of that moment, and
 * setZQCRichTextStyles merges others on top. A switch therefore overwrites a merged style that
 * shares a base name, and its owner has to merge it again.
 */
#include "app/richtext/ZQCBaseRichTextParser.h"

#include "app/themes/ZQCResColor.h"

namespace {

std::shared_ptr<ZQRichTextStyle> baseStyle(std::string name, int32_t alignment,
                                           std::optional<ui::Color> color = std::nullopt) {
    auto style = ZQRichTextStyle::styleWithName(std::move(name));
    style->textAlignement = alignment;
    if (color)
        style->wordColor = *color;
    return style;
}

} // namespace

ZQCBaseRichTextParser::ZQCBaseRichTextParser() {
    // Virtual calls do not reach a subclass during construction, so a subclass with its own styles
    // must add them in its own constructor.
    ZQCBaseRichTextParser::initRichTextStyles();
}

ZQCBaseRichTextParser::~ZQCBaseRichTextParser() = default;

void ZQCBaseRichTextParser::observeSkinSwitch() {
    skinToken_ = observeSkinSwitch([this] { resSwitchHandle(); });
}

std::shared_ptr<base::ObserverToken> ZQCBaseRichTextParser::observeSkinSwitch(std::function<void()> handler) {
    return base::NotificationCenter::defaultCenter().addObserver(
        ZQCResColor::kResSwitchNotification, nullptr,
        [handler = std::move(handler)](const base::Notification&) { handler(); });
}

void ZQCBaseRichTextParser::initRichTextStyles() {
    const ui::Color link = ZQCResColor::linkTipColorForKey("C");
    auto defaultStyle = baseStyle("_default", 3, ZQCResColor::contColorForKey("B"));
    defaultStyle->wordFont = ui::Font::systemFont(16);
    auto bigEmoji = baseStyle("_bigEmoji", 2);
    bigEmoji->leading = 0;
    for (auto style : {defaultStyle, baseStyle("_image", 2), bigEmoji, baseStyle("_link", 0, link),
                       baseStyle("_face", 0), baseStyle("_at", 0, link), baseStyle("_vedio", 0),
                       baseStyle("_tel", 0, link), baseStyle("_color", 0, link), baseStyle("_voice", 0),
                       baseStyle("_xiaoying", 0)})
        richTextStyles_[style->styleName] = style;
}

void ZQCBaseRichTextParser::setZQCRichTextStyles(const ZQCRichTextStyles& styles) {
    // Null styles are skipped, so a merge can add or replace a name but not blank one out.
    for (const auto& [name, style] : styles)
        if (style)
            richTextStyles_[name] = style;
}
