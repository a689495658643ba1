/*
 * Holds the producers for the element types, each reading its element's dictionary, writing the
 * values into a shared style and passing the characters to the base step. Text-like elements go
 * through productText and block objects through productBlock, which both run a `prepare` callback
 * before the base step reads the style. Styles outlive the element, so a producer must overwrite
 * each field its record uses, with an empty value if need be, or the previous element's value
 * shows through. Along the way the producers collect the copy text and the share text in the value
 * object. The factory at the end maps type numbers to the producers.
 */
#include "app/richtext/ZQCAttrProductors.h"

#include "app/richtext/ZQCEmojiInfo.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/view/Screen.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <functional>
#include <limits>

namespace {

using Dict = std::shared_ptr<base::Dictionary>;
using Produced = std::optional<ui::AttributedString>;
using MXPExtension::stringAtPath;

// A missing key becomes an empty text, so the base step still gets a string and does not take its
// early return for absent text.
std::string textOf(const Dict& dic, std::string_view key) {
    return stringAtPath(dic, key).value_or(std::string());
}

// The first plain text or link to call this sets the share text; later ones leave it alone.
void setShareTextOnce(ZQRichTextVO& vo, const std::string& text) {
    if (!vo.shareText)
        vo.shareText = text;
}

// Assigns all three fields even when the paths are missing, which clears what the previous link or
// video left in the shared style.
void setNativeApp(ZQRichTextStyle& style, const Dict& dic) {
    style.isNativeApp = stringAtPath(dic, "is_native_app");
    style.nativeDownload = stringAtPath(dic, "native_app/download_ios");
    style.nativeJump = stringAtPath(dic, "native_app/jump_ios");
}

// The element's text in the style named, after `prepare` has written the
// element's values into the style; the text is also its copy text.
Produced productText(const Dict& dic, std::string_view styleName, ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                     ZQCAttrCursor& cursor, const std::function<void(ZQRichTextStyle&, const std::string&)>& prepare) {
    // An unknown style ends here, before anything is added to the copy text.
    ZQRichTextStyle* style = ZQCBaseAttrProductor::styleNamed(styles, styleName);
    if (!style)
        return std::nullopt;
    const std::string text = textOf(dic, "text");
    // The callback may be empty, as for coloured text. It runs ahead of the base step, which
    // copies the style's values into the attributes and the record.
    if (prepare)
        prepare(*style, text);
    vo.richTextCopyString += text;
    return ZQCBaseAttrProductor::productAttributedStringWithString(text, *style, vo, cursor);
}

// A block object on lines of its own in the style named: its line breaks,
// after `prepare` has written the element's values into the style.
Produced productBlock(std::string_view styleName, ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                      ZQCAttrCursor& cursor, const std::function<void(ZQRichTextStyle&)>& prepare) {
    ZQRichTextStyle* style = ZQCBaseAttrProductor::styleNamed(styles, styleName);
    if (!style)
        return std::nullopt;
    // Runs while the cursor still describes the text before the block; the voice producer depends
    // on that when it reads isLastNewLine.
    prepare(*style);
    // After "abc" the cursor is at 3, so a block writes "\n\n", is recorded at 4 and leaves the
    // cursor at 5. A block right after it needs just one "\n" and is recorded at 5.
    return ZQCBaseAttrProductor::productAttributedStringWithString(ZQCBaseAttrProductor::newLineCharacters(cursor),
                                                                   *style, vo, cursor);
}

// Pictures and big emoticons while pictures are off: their stand-in text in
// "_default".
Produced productStandIn(const std::string& text, ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                        ZQCAttrCursor& cursor) {
    // Leaves the copy text alone, because the callers have already added theirs.
    ZQRichTextStyle* style = ZQCBaseAttrProductor::styleNamed(styles, "_default");
    if (!style)
        return std::nullopt;
    return ZQCBaseAttrProductor::productAttributedStringWithString(text, *style, vo, cursor);
}

} // namespace

Produced ZQCNormalAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides& overrides,
                                                                ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                ZQCAttrCursor& cursor) const {
    // Fetched here as well so that the overrides can be taken back after the text is built. If it
    // is null, productText produces nothing either.
    ZQRichTextStyle* style = styleNamed(styles, "_default");
    auto result = productText(dic, "_default", vo, styles, cursor, [&](ZQRichTextStyle& text, const std::string& copy) {
        text.customFont = overrides.font;
        text.customColor = overrides.color;
        text.customLeading = overrides.leading;
        text.customAlign = overrides.align;
        setShareTextOnce(vo, copy);
    });
    // The overrides are this element's only.
    if (style) {
        style->customFont.reset();
        style->customColor.reset();
        style->customLeading.reset();
        style->customAlign.reset();
    }
    return result;
}

Produced ZQCLinkAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                              ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                              ZQCAttrCursor& cursor) const {
    // The text shown comes from "text" and the address from "link"; the two may differ.
    return productText(dic, "_link", vo, styles, cursor, [&](ZQRichTextStyle& style, const std::string& text) {
        style.linkUrl = stringAtPath(dic, "link");
        style.isHaveUnderLine = true;
        setNativeApp(style, dic);
        setShareTextOnce(vo, text);
    });
}

Produced ZQCEmojiAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                               ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                               ZQCAttrCursor& cursor) const {
    const std::string name = textOf(dic, "text");
    // The element's "c" in its written form: "abc" becomes "#(abc)". This goes into the copy text
    // whether or not the emoticon is known, while the table is searched by "text".
    const std::string written = "#(" + textOf(dic, "c") + ")";
    vo.richTextCopyString += written;
    // Only names of the emoticon table become "_face" records: the name
    // later names a bundle file.
    if (!ZQCEmojiInfo::sharedInstance()->emjiIsExitWithName(name))
        return productStandIn(written, vo, styles, cursor);
    ZQRichTextStyle* style = styleNamed(styles, "_face");
    if (!style)
        return std::nullopt;
    style->faceName = name;
    // A "_face" style without a size gets 21 x 21. The size is kept in the shared style, so later
    // emoticons find it already set.
    if (style->imageSize.width == 0 && style->imageSize.height == 0)
        style->imageSize = {21, 21};
    // The single space is the character that carries the inline box made by the base step, so an
    // emoticon moves the cursor by one.
    return productAttributedStringWithString(std::string(" "), *style, vo, cursor);
}

Produced ZQCImageAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                               ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                               ZQCAttrCursor& cursor) const {
    // Added before the check, so the copied text names the picture whether or not pictures are
    // shown.
    vo.richTextCopyString += "[图片]";
    if (!vo.isDisPic)
        return productStandIn("[图片]", vo, styles, cursor);
    return productBlock("_image", vo, styles, cursor, [&](ZQRichTextStyle& style) {
        style.linkUrl = stringAtPath(dic, "src");
        style.cdnLinkUrl = stringAtPath(dic, "cdn_src");
        style.bigPicUrl = stringAtPath(dic, "big_cdn_src");
        style.bigImageUrl = stringAtPath(dic, "big_src");
        style.bigImageSize = stringAtPath(dic, "big_size");
        style.type = stringAtPath(dic, "imgtype");
        style.originPicSize = stringAtPath(dic, "bsize");
        // A picture without a usable size gets no box of its own rather than
        // the previous picture's.
        style.imageSize = {};
        style.minLineHeight = 0;
        const std::string bsize = style.originPicSize.value_or(std::string());
        // The size is written as "width,height". Without a comma, or with a side that is not above
        // zero, the picture keeps the empty size set above.
        if (const size_t comma = bsize.find(','); comma != std::string::npos) {
            const std::string_view view(bsize);
            const ui::Size origin{static_cast<double>(base::integerValue(view.substr(0, comma))),
                                  static_cast<double>(base::integerValue(view.substr(comma + 1)))};
            if (origin.width > 0 && origin.height > 0) {
                const ui::Size display =
                    ZQCImageTargetSize(origin, {vo.richTextWidth, std::numeric_limits<double>::max()});
                style.imageSize = display;
                style.minLineHeight = display.height + 5;
            }
        }
    });
}

Produced ZQCAtAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                            ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                            ZQCAttrCursor& cursor) const {
    // Only the user's id is written to the style; the mention is added to the copy text but never
    // becomes the share text.
    return productText(dic, "_at", vo, styles, cursor,
                       [&](ZQRichTextStyle& style, const std::string&) { style.userID = stringAtPath(dic, "uid"); });
}

Produced ZQCVedioAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                               ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                               ZQCAttrCursor& cursor) const {
    // A video's "text" is its address, so the same value serves as copy text here and as the link
    // below.
    vo.richTextCopyString += textOf(dic, "text");
    return productBlock("_vedio", vo, styles, cursor, [&](ZQRichTextStyle& style) {
        style.linkUrl = stringAtPath(dic, "text");
        // Same height as the 306 x 148 box the base step records for a video.
        style.minLineHeight = 148;
        setNativeApp(style, dic);
    });
}

Produced ZQCColorAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                               ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                               ZQCAttrCursor& cursor) const {
    // The colour comes from the "_color" style as it stands, so there is nothing to prepare, and
    // the base step writes no record for that name.
    return productText(dic, "_color", vo, styles, cursor, nullptr);
}

Produced ZQCTelAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                             ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                             ZQCAttrCursor& cursor) const {
    return productText(dic, "_tel", vo, styles, cursor, [&](ZQRichTextStyle& style, const std::string& text) {
        // The number travels in linkUrl, which the base step records as "telNumber" for this
        // style.
        style.linkUrl = text;
        style.phoneType = stringAtPath(dic, "phonetype");
    });
}

Produced ZQCAudioAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                               ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                               ZQCAttrCursor& cursor) const {
    vo.richTextCopyString += "[语音]";
    return productBlock("_voice", vo, styles, cursor, [&](ZQRichTextStyle& style) {
        // "0" when the voice starts on a fresh line, "1" when text stands before it. The base step
        // overwrites the flag, so it has to be read here.
        style.textBeforeVoice = cursor.isLastNewLine ? "0" : "1";
        // If the duration or the checksum is missing, the field is emptied and the base step
        // leaves out the record.
        style.voiceDuration = stringAtPath(dic, "during_time");
        style.voiceMD5 = stringAtPath(dic, "voice_md5");
        style.minLineHeight = static_cast<double>(vo.voiceHeight);
    });
}

Produced ZQCBigEmojiAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                  ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                  ZQCAttrCursor& cursor) const {
    const auto written = stringAtPath(dic, "c");
    vo.richTextCopyString += written ? "#(" + *written + ")" : std::string("[表情]");
    if (!vo.isDisPic) {
        auto result = productStandIn("[表情]", vo, styles, cursor);
        // Stated outright so that it also holds when "_default" is missing and the base step has
        // not run.
        cursor.isLastNewLine = false;
        return result;
    }
    // Both values are saved first because productBlock moves the cursor, and the record built
    // afterwards needs the position before the block.
    const int64_t loc = cursor.currentLocation;
    const bool wasNewLine = cursor.isLastNewLine;
    // Element sizes are halved on any screen with a scale above 1, so a scale of 3 also divides by
    // 2.
    const int32_t scale = ui::Screen::main().scale() > 1 ? 2 : 1;
    auto result = productBlock("_bigEmoji", vo, styles, cursor, [&](ZQRichTextStyle& style) {
        // Without a height the emoticon's line is free, not the previous one's.
        style.minLineHeight = 0;
        // Whole-number division followed by 10 points of room: a height of "121" at scale 2 gives
        // 60 + 10 = 70.
        if (auto height = stringAtPath(dic, "height"))
            style.minLineHeight = base::integerValue(*height) / scale + 10;
    });
    if (!result)
        return result;
    // Works on a copy, so the caller's element keeps its styling keys and its unscaled sizes.
    auto record = dic->copy();
    for (const char* key : {"ZQCRICHTEXTCOLOR", "ZQCRICHTEXTFONT", "ZQCRICHTEXTLEADING", "ZQCRICHTEXTALIGN"})
        record->remove(key);
    // Rewrites the sizes as text in the scaled unit, "121" becoming "60" at scale 2. A size the
    // element lacks stays absent.
    for (const char* key : {"width", "height"})
        if (auto value = stringAtPath(dic, key))
            record->set(key, std::to_string(base::integerValue(*value) / scale));
    // Same rule as for the other blocks: after "\n\n" the emoticon sits on the second break, so
    // loc 7 is recorded as 8.
    record->set("location", wasNewLine ? loc : loc + 1);
    // The base step has no record for "_bigEmoji", so it is added here on top of the attributes
    // already set. The emoticon is listed only when its JSON could be written.
    if (auto json = base::Json::write(base::Value(record))) {
        ui::TextAttributes attributes;
        attributes.custom[kZQCoreTextDataAttributes] = *json;
        result->addAttributes(attributes, {0, result->length()});
        vo.iBigEmojiArr.push_back(record);
    }
    cursor.isLastNewLine = true;
    return result;
}

Produced ZQCXiaoYingAttrProductor::productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                  ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                  ZQCAttrCursor& cursor) const {
    vo.richTextCopyString += "[小影]";
    return productBlock("_xiaoying", vo, styles, cursor, [&](ZQRichTextStyle& style) {
        // The size must come first, since the line takes its height from it. The base step then
        // records the same size as "picsize".
        style.imageSize = ZQCXiaoYingClipSize(dic, vo.richTextWidth);
        style.minLineHeight = style.imageSize.height;
    });
}

// Scales the clip to the given width and adds 30 to the height: 640 x 480 at a width of 320 gives
// 480 * 320 / 640 + 30 = 270. If a side is missing or below 1 the height is 130, and a null
// element gives an empty size.
ui::Size ZQCXiaoYingClipSize(const std::shared_ptr<base::Dictionary>& element, double width) {
    if (!element)
        return {};
    const int32_t w = base::integerValue(stringAtPath(element, "width").value_or(std::string()));
    const int32_t h = base::integerValue(stringAtPath(element, "height").value_or(std::string()));
    if (w >= 1 && h >= 1)
        return {width, h * width / w + 30};
    return {width, 130};
}

// The pointer refers to a function-local static, built on the first call and kept until the
// process ends, so callers must not delete it. Numbers without a case, 6 and 8 among them, give
// null, which the caller has to check.
const ZQCBaseAttrProductor* ZQCAttProductorFactory::createAttProductor(int64_t type) {
    // Producers hold nothing, so one of each serves every build.
    static const ZQCNormalAttrProductor normal;
    static const ZQCLinkAttrProductor link;
    static const ZQCEmojiAttrProductor emoji;
    static const ZQCImageAttrProductor image;
    static const ZQCAtAttrProductor at;
    static const ZQCVedioAttrProductor video;
    static const ZQCColorAttrProductor color;
    static const ZQCTelAttrProductor tel;
    static const ZQCAudioAttrProductor voice;
    static const ZQCBigEmojiAttrProductor bigEmoji;
    static const ZQCXiaoYingAttrProductor clip;
    switch (type) {
    case 0:
        return &normal;
    case 1:
        return &link;
    case 2:
        return &emoji;
    case 3:
        return &image;
    case 4:
        return &at;
    case 5:
        return &video;
    case 7:
        return &color;
    case 9:
        return &tel;
    case 10:
        return &voice;
    case 11:
        return &bigEmoji;
    case 12:
        return &clip;
    default:
        return nullptr;
    }
}
