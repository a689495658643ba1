#include "app/richtext/ZQRichTextDataParser.h"
#include "app/richtext/ZQCBelow7RichTextView.h"

#include "app/themes/ZQCResColor.h"

namespace {

constexpr double kMinVoiceHeight = 28;

} // namespace

ZQRichTextDataParser::ZQRichTextDataParser(std::unique_ptr<ZQCBelow7RichTextParser> engine)
    : engine_(std::move(engine)) {
    skinToken_ = ZQCBaseRichTextParser::observeSkinSwitch([this] {
        std::lock_guard lock(mutex_);
        engine_->resSwitchHandle();
    });
}

// The facades are made once, even when first calls race, and never torn
// down at exit, where the chat queue may still lay a message out.
const std::shared_ptr<ZQRichTextDataParser>& ZQRichTextDataParser::sharedZQRichTextDataParser() {
    static const auto* shared = new std::shared_ptr<ZQRichTextDataParser>(create());
    return *shared;
}

std::shared_ptr<ZQRichTextDataParser> ZQRichTextDataParser::create() {
    return std::shared_ptr<ZQRichTextDataParser>(
        new ZQRichTextDataParser(std::make_unique<ZQCBelow7RichTextParser>(false)));
}

namespace {

std::shared_ptr<ZQRichTextStyle> replyStyle(std::string name, std::optional<ui::Color> color = std::nullopt,
                                            std::optional<double> fontSize = std::nullopt) {
    auto style = ZQRichTextStyle::styleWithName(std::move(name));
    if (color)
        style->wordColor = *color;
    if (fontSize)
        style->wordFont = ui::Font::systemFont(*fontSize);
    return style;
}

// The own-replies sets, merged over the base set.
ZQCRichTextStyles replyStyles(double fontSize, ui::Color text, ui::Color grey, bool withAudio) {
    const ui::Color link = ZQCResColor::linkTipColorForKey("C");
    ZQCRichTextStyles styles;
    for (auto style : {replyStyle("_default", text, fontSize), replyStyle("_image"), replyStyle("_link", link),
                       replyStyle("_face"), replyStyle("_at", link), replyStyle("_vedio"), replyStyle("_tel", grey),
                       replyStyle("_color", grey), replyStyle("_voice")})
        styles[style->styleName] = style;
    if (withAudio)
        styles["_audio"] = replyStyle("_audio", ui::Color::rgba(0, 0, 1));
    return styles;
}

} // namespace

std::shared_ptr<ZQRichTextDataParser> ZQRichTextDataParser::createMyReply() {
    auto facade = create();
    facade->setRichTextStyleWithDic(
        replyStyles(14, ZQCResColor::contColorForKey("F"), ui::Color::rgba(0.44, 0.44, 0.44), true));
    return facade;
}

std::shared_ptr<ZQRichTextDataParser> ZQRichTextDataParser::createMyReplyFirstContent() {
    auto facade = create();
    facade->setRichTextStyleWithDic(
        replyStyles(16, ZQCResColor::contColorForKey("B"), ui::Color::rgb255(38, 38, 38), false));
    return facade;
}

const std::shared_ptr<ZQRichTextDataParser>& ZQCIMRichTextDataParser::sharedZQRichTextDataParser() {
    static const auto* shared = new std::shared_ptr<ZQRichTextDataParser>(new ZQCIMRichTextDataParser());
    return *shared;
}

std::shared_ptr<ZQRichTextVO> ZQRichTextDataParser::richTextVOWithArray(const ZQCRichTextElements& elements,
                                                                        double maxWidth, double multimediaMaxHeight,
                                                                        double voiceHeight, bool isShouldDisPic) {
    std::lock_guard lock(mutex_);
    return engine_->richTextVOWithArray(elements, maxWidth, multimediaMaxHeight,
                                        std::max(voiceHeight, kMinVoiceHeight), isShouldDisPic);
}

std::shared_ptr<ZQRichTextVO> ZQRichTextDataParser::richTextVOWithArray(const base::Array& elements, double maxWidth,
                                                                        double multimediaMaxHeight,
                                                                        double voiceHeight, bool isShouldDisPic) {
    return richTextVOWithArray(ZQCRichTextElementsFromArray(elements), maxWidth, multimediaMaxHeight, voiceHeight,
                               isShouldDisPic);
}

double ZQRichTextDataParser::richTextHightWithVO(ZQRichTextVO& vo, const std::optional<ui::Font>& wordFont) {
    std::lock_guard lock(mutex_);
    return engine_->richTextHightWithVO(vo, wordFont);
}

double ZQRichTextDataParser::richTextHightForIMWithVO(ZQRichTextVO& vo, const ui::Font& wordFont) {
    std::lock_guard lock(mutex_);
    return engine_->richTextHightForIMWithVO(vo, wordFont);
}

std::shared_ptr<ZQCBelow7RichTextView> ZQRichTextDataParser::productRichTextView() {
    return ZQCBelow7RichTextView::create();
}

void ZQRichTextDataParser::setRichTextStyleWithDic(const ZQCRichTextStyles& styles) {
    std::lock_guard lock(mutex_);
    engine_->setZQCRichTextStyles(styles);
}

ZQCRichTextStyles ZQRichTextDataParser::richTextStyles() const {
    std::lock_guard lock(mutex_);
    return engine_->richTextStyles();
}

bool ZQRichTextDataParser::usesChatEngine() const {
    return dynamic_cast<const ZQCIMBelow7RichTextParser*>(engine_.get()) != nullptr;
}
