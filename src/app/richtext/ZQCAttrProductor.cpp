/*
 * Turns a text and a filled-in style into an attributed string and keeps the build's bookkeeping
 * in step with it. A producer writes its element's values into the shared style and then calls the
 * base step, which copies them into the text attributes and into a data record. The record is
 * stored as JSON on the characters themselves, and for pictures, emoticons, videos, voices and
 * clips it also goes into the matching list of the value object. The cursor moves last, because
 * record locations are counted from where the text begins.
 */
#include "app/richtext/ZQCAttrProductor.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

namespace {

// An absent value leaves its key out of the record instead of writing an empty string, so a reader
// can tell the two apart.
void setIfPresent(base::Dictionary& record, const char* key, const std::optional<std::string>& value) {
    if (value)
        record.set(key, *value);
}

void setNativeAppKeys(base::Dictionary& record, const ZQRichTextStyle& style) {
    setIfPresent(record, "is_native_app", style.isNativeApp);
    setIfPresent(record, "native_app_jump", style.nativeJump);
    setIfPresent(record, "native_app_download", style.nativeDownload);
}

// Takes a snapshot: keys set on the record after this call do not reach the text, so fill in the
// record first. When the record cannot be written as JSON the attributes stay without one and the
// result is false.
bool storeRecordText(ui::TextAttributes& attributes, const ZQCRichTextRecord& record) {
    auto json = base::Json::write(base::Value(record));
    if (!json)
        return false;
    attributes.custom[kZQCoreTextDataAttributes] = *json;
    return true;
}

// Step 8 of the base step: the record the style's name calls for.
void attachRecord(ui::TextAttributes& attributes, ZQRichTextStyle& style, ZQRichTextVO& vo, const std::string& text,
                  int64_t loc, int64_t length) {
    // The style's name selects the record. Names without a branch, such as "_default" and
    // "_color", get none; the big-emoticon producer adds its own record after the base step.
    const std::string& name = style.styleName;
    // With "\n\n" the first break ends the line before and the second one carries the block. At
    // loc 10 the block is therefore recorded at 11, while a lone "\n" keeps it at 10.
    const int64_t blockLocation = text == "\n\n" ? loc + 1 : loc;
    auto record = base::Dictionary::create();
    if (name == "_at") {
        record->set("location", loc);
        record->set("length", length);
        setIfPresent(*record, "at", style.userID);
        storeRecordText(attributes, record);
    } else if (name == "_link") {
        record->set("location", loc);
        record->set("length", length);
        setIfPresent(*record, "url", style.linkUrl);
        setNativeAppKeys(*record, style);
        storeRecordText(attributes, record);
    } else if (name == "_tel") {
        record->set("location", loc);
        record->set("length", length);
        setIfPresent(*record, "telNumber", style.linkUrl);
        setIfPresent(*record, "phoneType", style.phoneType);
        storeRecordText(attributes, record);
    } else if (name == "_face") {
        record->set("location", loc);
        record->set("picsize", ui::toString(style.imageSize));
        setIfPresent(*record, "name", style.faceName);
        vo.iEmojiArray.push_back(record);
        storeRecordText(attributes, record);
        const ui::Size box = style.imageSize;
        // Splits the box height three to one so that the parts add up to the whole: a box 21 high
        // gives 15.75 and 5.25.
        attributes.inlineObject = ui::InlineObject{0.75 * box.height, 0.25 * box.height, box.width, {}};
    } else if (name == "_image") {
        if (!vo.isDisPic)
            return;
        record->reserve(7);
        record->set("location", blockLocation);
        record->set("picsize", ui::toString(style.imageSize));
        setIfPresent(*record, "originPicSize", style.originPicSize);
        setIfPresent(*record, "url", style.linkUrl);
        setIfPresent(*record, "cdn_big_pic", style.bigPicUrl);
        setIfPresent(*record, "cdn_pic_url", style.cdnLinkUrl);
        setIfPresent(*record, "imgtype", style.type);
        // The big picture's size is recorded only together with its address.
        if (style.bigImageUrl) {
            record->set("bigImageUrl", *style.bigImageUrl);
            setIfPresent(*record, "bigImageSize", style.bigImageSize);
        }
        // A picture enters the list only if its characters carry the record too, so the list has
        // no entry without a counterpart in the text.
        if (storeRecordText(attributes, record))
            vo.iImageArray.push_back(record);
    } else if (name == "_vedio") {
        record->set("location", blockLocation);
        setIfPresent(*record, "url", style.linkUrl);
        setNativeAppKeys(*record, style);
        // The 148 matches the line height the video producer sets in its style; change both
        // together.
        record->set("picsize", ui::toString(ui::Size{306, 148}));
        vo.iVedioArray.push_back(record);
        storeRecordText(attributes, record);
    } else if (name == "_voice") {
        // A voice lacking one of these values gets neither record nor list entry, though its line
        // breaks are still produced.
        if (!style.voiceMD5 || !style.voiceDuration || !style.textBeforeVoice)
            return;
        record->set("location", blockLocation);
        record->set("voiceMD5", *style.voiceMD5);
        record->set("voiceDuration", *style.voiceDuration);
        record->set("textBeforeVoice", *style.textBeforeVoice);
        storeRecordText(attributes, record);
        vo.iVoiceArray.push_back(record);
    } else if (name == "_xiaoying") {
        record->set("location", blockLocation);
        record->set("picsize", ui::toString(style.imageSize));
        storeRecordText(attributes, record);
        vo.xiaoYingArray.push_back(record);
    }
}

} // namespace

std::optional<ui::AttributedString> ZQCBaseAttrProductor::productAttributedStringWithDic(
    const std::shared_ptr<base::Dictionary>&, const ZQCRichTextOverrides&, ZQRichTextVO&, const ZQCRichTextStyles&,
    ZQCAttrCursor&) const {
    return std::nullopt;
}

// The styles stay owned by the map, and null means the name is unknown. The map is const but the
// style is not: what a producer writes into it remains for the next element that uses the same
// style.
ZQRichTextStyle* ZQCBaseAttrProductor::styleNamed(const ZQCRichTextStyles& styles, std::string_view name) {
    auto found = styles.find(name);
    return found == styles.end() ? nullptr : found->second.get();
}

ui::TextAlignment ZQCBaseAttrProductor::getTextAlignment(const ZQRichTextStyle& style) {
    if (!style.customAlign)
        return ui::TextAlignment::Left;
    // Codes 1 to 4 select an alignment; another number falls back to left, as does a style without
    // a code.
    switch (base::integerValue(*style.customAlign)) {
    case 1:
        return ui::TextAlignment::Right;
    case 2:
        return ui::TextAlignment::Center;
    case 3:
        return ui::TextAlignment::Justified;
    case 4:
        return ui::TextAlignment::Natural;
    default:
        return ui::TextAlignment::Left;
    }
}

std::optional<ui::AttributedString> ZQCBaseAttrProductor::productAttributedStringWithString(
    const std::optional<std::string>& text, ZQRichTextStyle& style, ZQRichTextVO& vo, ZQCAttrCursor& cursor) {
    // Written before the early return, so an absent text also clears the flag, while the location
    // stays where it was.
    cursor.isLastNewLine = text && text->ends_with('\n');
    if (!text)
        return std::nullopt;
    ui::TextAttributes attributes;
    attributes.custom[kZQCoreTextDataName] = style.styleName;
    attributes.foregroundColor = style.customColor ? *style.customColor : style.wordColor;
    if (style.isHaveUnderLine)
        attributes.underlineStyle = ui::UnderlineStyle::Single;
    attributes.font = style.customFont ? *style.customFont : style.wordFont;
    const double leading = style.customLeading ? base::doubleValue(*style.customLeading) : style.leading;
    ui::AttributedString result(*text);
    // Measured on the attributed string, not on the std::string, so record locations count in the
    // same unit as attribute ranges.
    const auto length = static_cast<int64_t>(result.length());
    // Has to run before the cursor moves, since the record needs the location of the text's first
    // character.
    attachRecord(attributes, style, vo, *text, cursor.currentLocation, length);
    if (style.isApplyParagraphStyling) {
        ui::ParagraphStyle paragraph;
        paragraph.alignment = getTextAlignment(style);
        paragraph.lineBreakMode = ui::LineBreakMode::CharWrap;
        // Equal minimum and maximum pin the line to one height, which is how a block made of mere
        // line breaks reserves room for its object.
        paragraph.minimumLineHeight = style.minLineHeight;
        paragraph.maximumLineHeight = style.minLineHeight;
        paragraph.lineSpacing = leading;
        attributes.paragraphStyle = paragraph;
    }
    result.setAttributes(attributes, {0, result.length()});
    cursor.currentLocation += length;
    return result;
}

// Scales by the tighter of the two ratios, keeping the proportions: 600 x 300 into 300 x 300 gives
// min(0.5, 1) and so 300 x 150, while 200 x 100 comes back unchanged. Callers pass positive sizes,
// as the origin is a divisor.
ui::Size ZQCImageTargetSize(ui::Size origin, ui::Size target) {
    if (origin.width <= target.width && origin.height <= target.height)
        return origin;
    const double factor = std::min(target.width / origin.width, target.height / origin.height);
    return {origin.width * factor, origin.height * factor};
}
