/*
 * Turns an element array into one attributed string plus record lists for its inline objects, then
 * measures that string. richTextVOWithArray comes first; one of the two measures then lays the
 * text out at the value object's width, walks the lines, writes positions into the records and
 * stores the height. The records are shared with whoever draws the value object, so drawing has to
 * follow the measure.
 */
#include "app/richtext/ZQCBelow7RichTextParser.h"
#include "app/richtext/ZQCBelow7RichTextView.h"

#include "app/media/ZQCXiaoYingManager.h"
#include "app/themes/ZQCResColor.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/text/TextEngine.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t recordLocation(const ZQCRichTextRecord& record) {
    return base::integerValue(MXPExtension::stringAtPath(record, "location").value_or(std::string()));
}

bool inRange(const ZQCRichTextRecord& record, base::Utf16Range range) {
    // The range is half-open: for a line at 10 with length 5, locations 10 to 14 match and 15
    // belongs to the next line. Signed numbers keep a negative location from turning into a huge
    // one.
    const int64_t location = recordLocation(record);
    return location >= static_cast<int64_t>(range.location) && location < static_cast<int64_t>(range.end());
}

int32_t recordHeight(const ZQCRichTextRecord& record) {
    return base::integerValue(MXPExtension::stringAtPath(record, "height").value_or(std::string()));
}

// The records of one list by location, walked line by line: the producers
// write them in text order, so each line looks only at its own.
class RecordWalk {
public:
    explicit RecordWalk(const ZQCRichTextRecords& records) {
        entries_.reserve(records.size());
        for (const auto& record : records)
            entries_.push_back({recordLocation(record), record.get()});
        // The sort is stable, so records with the same location are visited in list order.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.location < b.location; });
    }
    template <class Visit> void forLine(base::Utf16Range range, Visit visit) {
        while (next_ < entries_.size() && entries_[next_].location < static_cast<int64_t>(range.location))
            ++next_;
        for (size_t i = next_; i < entries_.size() && entries_[i].location < static_cast<int64_t>(range.end()); ++i)
            visit(*entries_[i].record, entries_[i].location);
    }

private:
    struct Entry {
        int64_t location;
        // A bare pointer: the value object's lists must keep the record alive during the walk.
        base::Dictionary* record;
    };
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

void replaceFont(ZQRichTextVO& vo, const ui::Font& font) {
    // The stored size loses its fraction, so 16.5 is kept as 16 and the chat measure's cache check
    // does not match it next time.
    vo.richTextFont = static_cast<int64_t>(font.pointSize());
    const base::Utf16Range whole{0, vo.attributedString.length()};
    vo.attributedString.removeAttribute(ui::TextAttributes::Key::Font, whole);
    ui::TextAttributes attributes;
    attributes.font = font;
    vo.attributedString.addAttributes(attributes, whole);
}

// H = d + 100001 − Y in whole numbers, for the last line's descent and
// bottom-up origin.
double textHeight(const ui::TextLayout& layout) {
    if (layout.lines().empty())
        return 0;
    const size_t last = layout.lines().size() - 1;
    // Whole numbers wide enough for any text: a text taller than the frame
    // puts its last line far below the bottom, where 32 bits would wrap.
    const auto whole = [](double value) {
        // Converting a double beyond the 64-bit range is undefined, so the value is bounded before
        // the cast.
        constexpr double kBound = 1e15;
        return static_cast<int64_t>(std::clamp(std::trunc(value), -kBound, kBound));
    };
    const int64_t descent = whole(layout.lines()[last].descent);
    const int64_t originY = whole(layout.lineOriginFromBottom(last).y);
    // Both parts are cut before the sum: a descent of 4.8 and an origin of 99950.6 give 4 + 100001
    // − 99950 = 55.
    return static_cast<double>(descent + 100001 - originY);
}

void setRealWidth(ZQRichTextVO& vo, const ui::TextLayout& layout) {
    // A single line reports its own width, so short text can be shown narrower; several lines, or
    // none, report the full layout width.
    vo.richRealWidth = layout.lines().size() == 1 ? layout.lines()[0].width : vo.richTextWidth;
}

void positionEmoji(ZQRichTextVO& vo, RecordWalk& emoji, const ui::TextLine& line, double top, bool markFirstLine) {
    emoji.forLine(line.range, [&](base::Dictionary& record, int64_t location) {
        const double x = line.offsetForCharacter(static_cast<size_t>(location));
        // Here top is the line's origin, and taking off the ascent gives the line's upper edge,
        // where the emoticon starts.
        record.set("xyposition", ui::toString(ui::Point{x, top - line.ascent}));
        // The first line is told by position, not index: an origin of 15 with an ascent of 14
        // gives 1 and counts, an origin of 35 gives 21 and does not.
        if (markFirstLine && top - line.ascent < 3)
            vo.firstLineHaveFace = true;
    });
}

void setTopPosition(base::Dictionary& record, double top) {
    // The detour through float leaves float precision in the stored number: 0.1 is kept as about
    // 0.1000000015.
    record.set("ypositon", static_cast<double>(static_cast<float>(top)));
}

double picsizeHeightOf(const base::Dictionary& record) {
    const base::Value* size = record.find("picsize");
    // Without a "picsize" the height is 0, which puts the object's top on the line's origin.
    return size ? ui::sizeFromString(size->stringOr()).height : 0;
}

} // namespace

ZQCBelow7RichTextParser::ZQCBelow7RichTextParser(bool observesSkinSwitch) {
    if (observesSkinSwitch)
        observeSkinSwitch();
}

ZQCIMBelow7RichTextParser::ZQCIMBelow7RichTextParser(bool observesSkinSwitch)
    : ZQCBelow7RichTextParser(observesSkinSwitch) {
    // The base constructor has filled the table with the common "_default" only, so the chat
    // version is put in here.
    ZQCIMBelow7RichTextParser::initRichTextStyles();
}

void ZQCIMBelow7RichTextParser::initRichTextStyles() {
    // The base set goes in first; in the other order it would overwrite the chat "_default", also
    // on every skin switch.
    ZQCBaseRichTextParser::initRichTextStyles();
    auto style = ZQRichTextStyle::styleWithName("_default");
    style->wordFont = ui::Font::systemFont(16);
    style->textAlignement = 3;
    // Chat text keeps the day skin's colour whatever skin is in use.
    style->wordColor = ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Content, 1, true);
    setZQCRichTextStyles({{"_default", style}});
}

bool ZQCBelow7RichTextParser::xiaoYingType(const base::Value& object) {
    auto dict = object.dictionary();
    if (!dict)
        return false;
    using MXPExtension::stringAtPath;
    // All three conditions must hold. When the manager has clips turned off, an element of type 5
    // with "e_type" 12 is handled as plain type 5 by getRichType instead of as 12.
    return base::integerValue(stringAtPath(dict, "type").value_or(std::string())) == 5 &&
           base::integerValue(stringAtPath(dict, "e_type").value_or(std::string())) == 12 &&
           ZQCXiaoYingManager::sharedInstance()->enableXiaoYingShow();
}

int64_t ZQCBelow7RichTextParser::getRichType(const std::shared_ptr<base::Dictionary>& element) {
    if (xiaoYingType(base::Value(element)))
        return 12;
    return base::longLongValue(MXPExtension::stringAtPath(element, "type").value_or(std::string()));
}

std::shared_ptr<ZQRichTextVO> ZQCBelow7RichTextParser::richTextVOWithArray(const ZQCRichTextElements& elements,
                                                                           double maxWidth, double, double voiceHeight,
                                                                           bool isShouldDisPic) {
    auto vo = std::make_shared<ZQRichTextVO>();
    vo->richTextWidth = maxWidth;
    vo->isDisPic = isShouldDisPic;
    vo->voiceHeight = static_cast<int64_t>(voiceHeight);
    // The producers share this cursor from element to element, so each text starts with a fresh
    // one and nothing carries over from the last build.
    cursor_ = ZQCAttrCursor{};
    for (size_t i = 0; i < elements.size(); ++i) {
        auto dict = elements[i].value.dictionary();
        if (!dict)
            continue;
        const int64_t type = getRichType(dict);
        const ZQCBaseAttrProductor* productor = ZQCAttProductorFactory::createAttProductor(type);
        if (!productor)
            continue;
        // The producer runs before its text is appended, so during the call the value object's
        // string ends where this element will begin.
        auto text = productor->productAttributedStringWithDic(dict, elements[i].overrides, *vo, richTextStyles_,
                                                              cursor_);
        if (!text)
            continue;
        vo->attributedString.append(*text);
        // The test is on the slot in the array, not on what was produced: a voice followed by an
        // element that gets skipped does not count as last.
        if (type == 10 && i + 1 == elements.size())
            vo->lastLineVoiceTime = MXPExtension::stringAtPath(dict, "during_time");
    }
    return vo;
}

ui::TextLayout ZQCBelow7RichTextParser::layoutOf(const ZQRichTextVO& vo) {
    return ui::TextEngine::current()->layout(vo.attributedString, {vo.richTextWidth, ui::TextLayout::kUnbounded, 0});
}

double ZQCBelow7RichTextParser::richTextHightWithVO(ZQRichTextVO& vo, const std::optional<ui::Font>& wordFont) {
    // Any height from 0 up counts as measured. The call then changes neither font nor positions,
    // even if another font is passed.
    if (vo.richTextHight != -1 && vo.richTextHight >= 0)
        return vo.richTextHight;
    // This 0 is returned without being stored, so text added later is still measured.
    if (vo.attributedString.empty() && !vo.xiaoYingInfo)
        return 0;
    if (wordFont)
        replaceFont(vo, *wordFont);
    // The platform's layout is not bounded by the 100,000-point frame, so a
    // very long post keeps every line; the frame height stays only in the
    // bottom-up coordinates of the formulas.
    const ui::TextLayout layout = layoutOf(vo);
    setRealWidth(vo, layout);
    const auto& lines = layout.lines();
    // The conditional makes a temporary copy of the list, which is gone after this line; the
    // records live on in the value object.
    RecordWalk clips(vo.xiaoYingInfo ? vo.xiaoYingArray : ZQCRichTextRecords{});
    RecordWalk pictures(vo.isDisPic ? vo.iImageArray : ZQCRichTextRecords{});
    RecordWalk voices(vo.iVoiceArray), videos(vo.iVedioArray), emoji(vo.iEmojiArray);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ui::TextLine& line = lines[i];
        const double top = line.origin.y;
        if (i + 1 == lines.size()) {
            vo.lastLineWidth = line.width;
            vo.lastLineYos = top;
        }
        clips.forLine(line.range, [&](base::Dictionary& record, int64_t) {
            // The object's bottom edge rests on the line's origin: an origin of 200 and a height
            // of 120 give a top of 80.
            setTopPosition(record, top - picsizeHeightOf(record));
        });
        pictures.forLine(line.range, [&](base::Dictionary& record, int64_t) {
            setTopPosition(record, top - picsizeHeightOf(record));
        });
        voices.forLine(line.range, [&](base::Dictionary& record, int64_t location) {
            const double x = line.offsetForCharacter(static_cast<size_t>(location));
            const base::Value* before = record.find("textBeforeVoice");
            const bool afterBreak = before && before->stringOr() == "0";
            // With an origin of 40 and an ascent of 14, a voice marked "0" lands at 10 and others
            // at 8.
            record.set("xyposition", ui::toString(ui::Point{x, top - line.ascent - (afterBreak ? 16 : 18)}));
        });
        // Videos are lifted by a fixed 148, whatever their "picsize" says.
        videos.forLine(line.range, [&](base::Dictionary& record, int64_t) { setTopPosition(record, top - 148); });
        positionEmoji(vo, emoji, line, top, true);
        calculateBigYPositionWithRichTextVO(vo, line.range, layout.lineOriginFromBottom(i).y);
    }
    vo.richTextHight = textHeight(layout);
    vo.coreTextHight = vo.richTextHight;
    return vo.richTextHight;
}

double ZQCBelow7RichTextParser::richTextHightForIMWithVO(ZQRichTextVO& vo, const ui::Font& wordFont) {
    // Unlike the other measure, a cached height is used only if the font size matches too.
    if (vo.richTextHight != -1 && vo.richTextHight >= 0 &&
        static_cast<double>(vo.richTextFont) == wordFont.pointSize())
        return vo.richTextHight;
    if (vo.attributedString.empty())
        return 0;
    replaceFont(vo, wordFont);
    const ui::TextLayout layout = layoutOf(vo);
    setRealWidth(vo, layout);
    // Only emoticon positions are written here; the records of other objects stay as they were.
    RecordWalk emoji(vo.iEmojiArray);
    for (const ui::TextLine& line : layout.lines())
        positionEmoji(vo, emoji, line, line.origin.y, false);
    vo.richTextHight = textHeight(layout);
    vo.coreTextHight = vo.richTextHight;
    return vo.richTextHight;
}

void ZQCBelow7RichTextParser::calculateBigYPositionWithRichTextVO(ZQRichTextVO& vo, base::Utf16Range lineRange,
                                                                  double lineOriginY) {
    // The bottom-up origin is turned into a top-down one: with a frame height of 100000, an origin
    // of 99900 and a record height of 60, the top is 100000 − 99900 − 60 − 5 = 35.
    for (const auto& record : vo.iBigEmojiArr)
        if (inRange(record, lineRange))
            record->set("ypositon", static_cast<double>(static_cast<float>(
                                        ui::TextLayout::kTallFrameHeight - lineOriginY - recordHeight(record) - 5)));
}

std::shared_ptr<ZQCBelow7RichTextView> ZQCBelow7RichTextParser::productRichTextView() {
    return ZQCBelow7RichTextView::create();
}
