#include "app/richtext/ZQCAttrProductor.h"
#include "app/richtext/ZQCEmojiInfo.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/view/Screen.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <limits>

namespace {

using Dict = std::shared_ptr<base::Dictionary>;
using MXPExtension::stringAtPath;

std::string textOf(const Dict& dic, std::string_view key) {
    return stringAtPath(dic, key).value_or(std::string());
}

void setShareTextOnce(ZQRichTextVO& vo, const std::string& text) {
    if (!vo.shareText)
        vo.shareText = text;
}

class ZQCNormalAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        ZQRichTextStyle* style = styleNamed(styles, "_default");
        if (!style)
            return std::nullopt;
        style->customFont = overrides.font;
        style->customColor = overrides.color;
        style->customLeading = overrides.leading;
        style->customAlign = overrides.align;
        const std::string text = textOf(dic, "text");
        vo.richTextCopyString += text;
        setShareTextOnce(vo, text);
        auto result = productAttributedStringWithString(text, *style, vo, cursor);
        style->customFont.reset();
        style->customColor.reset();
        style->customLeading.reset();
        style->customAlign.reset();
        return result;
    }
};

// Links, mentions, coloured text and telephone numbers: their text in their style.
class ZQCTextLikeAttrProductor final : public ZQCBaseAttrProductor {
public:
    explicit ZQCTextLikeAttrProductor(int64_t type) : type_(type) {}

    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        ZQRichTextStyle* style = styleNamed(styles, styleName());
        if (!style)
            return std::nullopt;
        const std::string text = textOf(dic, "text");
        switch (type_) {
        case 1:
            style->linkUrl = stringAtPath(dic, "link");
            style->isHaveUnderLine = true;
            style->isNativeApp = stringAtPath(dic, "is_native_app");
            style->nativeDownload = stringAtPath(dic, "native_app/download_ios");
            style->nativeJump = stringAtPath(dic, "native_app/jump_ios");
            setShareTextOnce(vo, text);
            break;
        case 4:
            style->userID = stringAtPath(dic, "uid");
            break;
        case 9:
            style->linkUrl = text;
            style->phoneType = stringAtPath(dic, "phonetype");
            break;
        default:
            break;
        }
        vo.richTextCopyString += text;
        return productAttributedStringWithString(text, *style, vo, cursor);
    }

private:
    std::string_view styleName() const {
        switch (type_) {
        case 1:
            return "_link";
        case 4:
            return "_at";
        case 9:
            return "_tel";
        default:
            return "_color";
        }
    }
    int64_t type_;
};

class ZQCEmojiAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        const std::string name = textOf(dic, "text");
        const std::string written = "#(" + textOf(dic, "c") + ")";
        vo.richTextCopyString += written;
        // Only names of the emoticon table become "_face" records: the name
        // later names a bundle file.
        if (ZQCEmojiInfo::sharedInstance()->emjiIsExitWithName(name)) {
            ZQRichTextStyle* style = styleNamed(styles, "_face");
            if (!style)
                return std::nullopt;
            style->faceName = name;
            if (style->imageSize.width == 0 && style->imageSize.height == 0)
                style->imageSize = {21, 21};
            return productAttributedStringWithString(std::string(" "), *style, vo, cursor);
        }
        ZQRichTextStyle* style = styleNamed(styles, "_default");
        if (!style)
            return std::nullopt;
        return productAttributedStringWithString(written, *style, vo, cursor);
    }
};

class ZQCImageAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        vo.richTextCopyString += "[图片]";
        if (!vo.isDisPic) {
            ZQRichTextStyle* style = styleNamed(styles, "_default");
            if (!style)
                return std::nullopt;
            return productAttributedStringWithString(std::string("[图片]"), *style, vo, cursor);
        }
        ZQRichTextStyle* style = styleNamed(styles, "_image");
        if (!style)
            return std::nullopt;
        style->linkUrl = stringAtPath(dic, "src");
        style->cdnLinkUrl = stringAtPath(dic, "cdn_src");
        style->bigPicUrl = stringAtPath(dic, "big_cdn_src");
        style->bigImageUrl = stringAtPath(dic, "big_src");
        style->bigImageSize = stringAtPath(dic, "big_size");
        style->type = stringAtPath(dic, "imgtype");
        style->originPicSize = stringAtPath(dic, "bsize");
        // A picture without a usable size gets no box of its own rather than
        // the previous picture's.
        style->imageSize = {};
        style->minLineHeight = 0;
        const std::string bsize = style->originPicSize.value_or(std::string());
        if (const size_t comma = bsize.find(','); comma != std::string::npos) {
            const std::string_view view(bsize);
            const ui::Size origin{static_cast<double>(base::integerValue(view.substr(0, comma))),
                                  static_cast<double>(base::integerValue(view.substr(comma + 1)))};
            if (origin.width > 0 && origin.height > 0) {
                const ui::Size display =
                    ZQCImageTargetSize(origin, {vo.richTextWidth, std::numeric_limits<double>::max()});
                style->imageSize = display;
                style->minLineHeight = display.height + 5;
            }
        }
        return productAttributedStringWithString(newLineCharacters(cursor), *style, vo, cursor);
    }
};

void setNativeApp(ZQRichTextStyle& style, const Dict& dic) {
    style.isNativeApp = stringAtPath(dic, "is_native_app");
    style.nativeDownload = stringAtPath(dic, "native_app/download_ios");
    style.nativeJump = stringAtPath(dic, "native_app/jump_ios");
}

// Videos, voice clips and video-kit clips: block objects on lines of their own.
class ZQCBlockAttrProductor final : public ZQCBaseAttrProductor {
public:
    explicit ZQCBlockAttrProductor(int64_t type) : type_(type) {}

    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        ZQRichTextStyle* style =
            styleNamed(styles, type_ == 5 ? "_vedio" : type_ == 10 ? "_voice" : "_xiaoying");
        if (!style)
            return std::nullopt;
        if (type_ == 5) {
            style->linkUrl = stringAtPath(dic, "text");
            style->minLineHeight = 148;
            setNativeApp(*style, dic);
            vo.richTextCopyString += textOf(dic, "text");
        } else if (type_ == 10) {
            style->textBeforeVoice = cursor.isLastNewLine ? "0" : "1";
            style->voiceDuration = stringAtPath(dic, "during_time");
            style->voiceMD5 = stringAtPath(dic, "voice_md5");
            style->minLineHeight = static_cast<double>(vo.voiceHeight);
            vo.richTextCopyString += "[语音]";
        } else {
            style->imageSize = ZQCXiaoYingClipSize(dic, vo.richTextWidth);
            style->minLineHeight = style->imageSize.height;
            vo.richTextCopyString += "[小影]";
        }
        return productAttributedStringWithString(newLineCharacters(cursor), *style, vo, cursor);
    }

private:
    int64_t type_;
};

class ZQCBigEmojiAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const Dict& dic, const ZQCRichTextOverrides&,
                                                                       ZQRichTextVO& vo, const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override {
        const auto written = stringAtPath(dic, "c");
        vo.richTextCopyString += written ? "#(" + *written + ")" : std::string("[表情]");
        if (!vo.isDisPic) {
            ZQRichTextStyle* style = styleNamed(styles, "_default");
            if (!style)
                return std::nullopt;
            auto result = productAttributedStringWithString(std::string("[表情]"), *style, vo, cursor);
            cursor.isLastNewLine = false;
            return result;
        }
        ZQRichTextStyle* style = styleNamed(styles, "_bigEmoji");
        if (!style)
            return std::nullopt;
        const int64_t loc = cursor.currentLocation;
        const bool wasNewLine = cursor.isLastNewLine;
        const int32_t scale = ui::Screen::main().scale() > 1 ? 2 : 1;
        // Without a height the emoticon's line is free, not the previous one's.
        style->minLineHeight = 0;
        if (auto height = stringAtPath(dic, "height"))
            style->minLineHeight = base::integerValue(*height) / scale + 10;
        auto result = productAttributedStringWithString(newLineCharacters(cursor), *style, vo, cursor);
        auto record = dic->copy();
        for (const char* key : {"ZQCRICHTEXTCOLOR", "ZQCRICHTEXTFONT", "ZQCRICHTEXTLEADING", "ZQCRICHTEXTALIGN"})
            record->remove(key);
        for (const char* key : {"width", "height"})
            if (auto value = stringAtPath(dic, key))
                record->set(key, std::to_string(base::integerValue(*value) / scale));
        record->set("location", wasNewLine ? loc : loc + 1);
        if (auto json = base::Json::write(base::Value(record)); json && result) {
            ui::TextAttributes attributes;
            attributes.custom[kZQCoreTextDataAttributes] = *json;
            result->addAttributes(attributes, {0, result->length()});
            vo.iBigEmojiArr.push_back(record);
        }
        cursor.isLastNewLine = true;
        return result;
    }
};

} // namespace

ui::Size ZQCXiaoYingClipSize(const std::shared_ptr<base::Dictionary>& element, double width) {
    if (!element)
        return {};
    const int32_t w = base::integerValue(stringAtPath(element, "width").value_or(std::string()));
    const int32_t h = base::integerValue(stringAtPath(element, "height").value_or(std::string()));
    if (w >= 1 && h >= 1)
        return {width, h * width / w + 30};
    return {width, 130};
}

const ZQCBaseAttrProductor* ZQCAttProductorFactory::createAttProductor(int64_t type) {
    static const ZQCNormalAttrProductor normal;
    static const ZQCTextLikeAttrProductor link(1), at(4), color(7), tel(9);
    static const ZQCEmojiAttrProductor emoji;
    static const ZQCImageAttrProductor image;
    static const ZQCBlockAttrProductor video(5), voice(10), clip(12);
    static const ZQCBigEmojiAttrProductor bigEmoji;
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
