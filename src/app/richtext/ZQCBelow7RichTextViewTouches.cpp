/*
 * Turns touches on the laid-out text into delegate calls. A touch down finds the line and the
 * inline run under the finger and records what was hit in clickObjectDic_. A touch up first offers
 * the point to videos, pictures and big emoji, and otherwise reports the recorded mention, link or
 * number and empties the record. clickObjectDic_ and isHandleClick_ carry the state from one call
 * to the next, and touchesBegan resets both, so it has to run before the others.
 */
#include "app/richtext/ZQCAttrProductor.h"
#include "app/richtext/ZQCBelow7RichTextView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/text/TextLayout.h"
#include "platform/ui/view/Event.h"
#include "platform/ui/view/Touch.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

using MXPExtension::stringAtPath;

namespace {

// How far above its origin a line's touch band begins. The same amount is taken off the end of the
// band, so neighbouring bands meet without a gap.
constexpr double kTouchBandAbove = 15;

// A run of the text within one line, as Core Text's glyph runs give it:
// line terminators (the block objects' characters) included.
struct LineRun {
    base::Utf16Range range;
    // Points at the attributes held by the attributed string's run, not at a copy, so a LineRun
    // must not outlive them.
    const ui::TextAttributes* attributes;
};

// Cuts each run to the part inside the line: a run over 5 to 15 and a line over 10 to 20 give {10,
// 5}. The start < end test drops runs outside the line and keeps the unsigned subtraction from
// wrapping.
std::vector<LineRun> runsOfLine(const ui::AttributedString& text, const ui::TextLine& line) {
    std::vector<LineRun> runs;
    for (const auto& run : text.runs()) {
        const size_t start = std::max(run.range.location, line.range.location);
        const size_t end = std::min(run.range.end(), line.range.end());
        if (start < end)
            runs.push_back({{start, end - start}, &run.attributes});
    }
    return runs;
}

std::string runName(const LineRun& run) {
    const base::Value* name = run.attributes->customValue(kZQCoreTextDataName);
    return name ? name->stringOr() : std::string();
}

// The run's element data; empty for a run without any.
std::shared_ptr<base::Dictionary> runData(const LineRun& run) {
    // The element data is kept as JSON text in the attribute and parsed again on each call. Text
    // that is missing or not a JSON object ends as an empty dictionary, so callers need no null
    // check.
    const base::Value* text = run.attributes->customValue(kZQCoreTextDataAttributes);
    const base::Value parsed = text && text->string() ? base::Json::parse(*text->string()) : base::Value();
    auto data = parsed.dictionary();
    return data ? data : base::Dictionary::create();
}

int32_t intAt(const std::shared_ptr<base::Dictionary>& data, std::string_view key) {
    return base::integerValue(stringAtPath(data, key).value_or(std::string()));
}

// Location 3 with length 5 gives "{3, 5}".
std::string rangeText(base::Utf16Range range) {
    return "{" + std::to_string(range.location) + ", " + std::to_string(range.length) + "}";
}

// "ypositon" of the list entry at the run's location; 0 without one.
double entryY(const ZQCRichTextRecords& records, int32_t location) {
    // The first record with this location wins. Its y loses any fraction, so 120.7 counts as 120.
    for (const auto& record : records)
        if (intAt(record, "location") == location)
            return static_cast<int32_t>(MXPExtension::numberAtPath(record, "ypositon", base::Number(0)).doubleValue());
    return 0;
}

// Only the first touch counts; further fingers are ignored.
std::optional<ui::Point> touchPoint(const ui::Touches& touches, const ui::View* view) {
    if (touches.empty() || !touches.front())
        return std::nullopt;
    return touches.front()->locationInView(view);
}

} // namespace

std::optional<size_t> ZQCBelow7RichTextView::lineForTouch(const ui::TextLayout& layout, double y) const {
    const auto& lines = layout.lines();
    const double bottom = richTextVO_ ? richTextVO_->coreTextHight : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double top = lines[i].origin.y - kTouchBandAbove;
        const double end = i + 1 < lines.size() ? lines[i + 1].origin.y - kTouchBandAbove : bottom;
        // Both ends are inclusive, so a y on the border of two bands goes to the upper line, which
        // is tested first.
        if (top <= y && y <= end)
            return i;
    }
    return std::nullopt;
}

void ZQCBelow7RichTextView::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    isHandleClick_ = false;
    clickObjectDic_->clear();
    auto layout = getCoreTextFrame();
    auto point = touchPoint(touches, this);
    std::optional<size_t> lineIndex = layout && point ? lineForTouch(*layout, point->y) : std::nullopt;
    if (lineIndex) {
        const ui::TextLine& line = layout->lines()[*lineIndex];
        // The offset is measured from the line's own origin. The index is compared with the
        // element's "location" as it is, with no line start added.
        const size_t index = line.characterIndexForOffset(point->x - line.origin.x);
        for (const LineRun& run : runsOfLine(richTextVO_->attributedString, line)) {
            const std::string name = runName(run);
            if (name != "_at" && name != "_link" && name != "_tel")
                continue;
            auto data = runData(run);
            const int64_t loc = intAt(data, "location");
            const int64_t len = intAt(data, "length");
            // Tests the element's stored range, not the run's: location 10 and length 4 take
            // indexes 10 to 13. The 64-bit sums keep loc + len from overflowing.
            if (static_cast<int64_t>(index) < loc || static_cast<int64_t>(index) >= loc + len)
                continue;
            auto& record = *clickObjectDic_;
            if (name == "_at") {
                reFreshLinkWithRange(run.range);
                record.set("Range", rangeText(run.range));
                record.set("uid", data->get("at"));
                record.set("type", "at");
            } else if (name == "_link") {
                // A link broken over two lines gives one clipped run per line, so the whole range
                // comes from the data. For a link at {18, 12} broken at 25, a touch on the second
                // line has the run {25, 5} but records {18, 12}.
                const base::Utf16Range range{static_cast<size_t>(loc), static_cast<size_t>(len)};
                reFreshLinkWithRange(range);
                record.set("Range", rangeText(range));
                if (auto url = stringAtPath(data, "url"))
                    record.set("url", *url);
                record.set("type", "url");
                // The native-application values of this link only, never of
                // another element met on the way.
                const auto jump = stringAtPath(data, "native_app_jump").value_or(std::string());
                const auto download = stringAtPath(data, "native_app_download").value_or(std::string());
                // The native values are recorded together or not at all: the flag must be "1" and
                // both texts must be non-empty. Otherwise the record holds just the link's url.
                if (stringAtPath(data, "is_native_app") == "1" && !jump.empty() && !download.empty()) {
                    record.set("is_native_app", "1");
                    record.set("native_app_jump", jump);
                    record.set("native_app_download", download);
                }
            } else {
                // A number's range is recorded without calling reFreshLinkWithRange, which is why
                // touchesEnded and touchesCancelled reset the range for "at" and "url" alone.
                record.set("Range", rangeText(run.range));
                if (auto number = stringAtPath(data, "telNumber"))
                    record.set("telNumber", *number);
                if (auto type = stringAtPath(data, "phoneType"))
                    record.set("phoneType", *type);
                record.set("type", "tel");
            }
            // Returning here keeps the touch from the base class, which gets it only when no
            // inline element was hit.
            isHandleClick_ = true;
            return;
        }
    }
    ui::View::touchesBegan(touches, event);
}

// Returns true when the tap is used up, so that touchesEnded stops. Every line is searched,
// because an object's rectangle comes from its recorded y and size and not from the touched line.
// In the run loop, continue tries the next run, while break gives up the rest of this line and
// moves on to the next.
bool ZQCBelow7RichTextView::handleBlockObjectTap(const ui::TextLayout& layout, ui::Point point,
                                                 const ui::Touches& touches, const ui::Event& event) {
    for (const ui::TextLine& line : layout.lines()) {
        for (const LineRun& run : runsOfLine(richTextVO_->attributedString, line)) {
            const std::string name = runName(run);
            if (name == "_vedio") {
                auto data = runData(run);
                const ui::Size size = ui::sizeFromString(stringAtPath(data, "picsize").value_or(std::string()));
                const double y = entryY(richTextVO_->iVedioArray, intAt(data, "location"));
                if (!ui::Rect{0, y, size.width, size.height}.contains(point))
                    continue;
                auto delegate = iDelegate();
                if (!delegate || !delegate->answers(MZQRichTextViewDelegate::kClickVedioWithUrl))
                    break;
                // The record goes out without the copy() that clickUrl gets, and it stays filled
                // until the next touchesBegan clears it.
                delegate->clickVedioWithUrl(stringAtPath(data, "url").value_or(std::string()), clickObjectDic_);
                return true;
            }
            if (name == "_image" && richTextVO_->isDisPic) {
                auto data = runData(run);
                const ui::Size size = ui::sizeFromString(stringAtPath(data, "picsize").value_or(std::string()));
                const double y = entryY(richTextVO_->iImageArray, intAt(data, "location"));
                if (!ui::Rect{0, y, size.width, size.height}.contains(point))
                    continue;
                auto delegate = iDelegate();
                if (!delegate || !delegate->answers(MZQRichTextViewDelegate::kClickPicWithUrl))
                    break;
                const double w = size.width;
                // The left edge reported to the delegate depends on the width: 200 gives 16, 290
                // gives (306 - 290) * 0.5 + 5 = 13, and 306 or more gives 7. The hit test above
                // uses x 0 instead.
                const double x = w < 280 ? 16 : w < 306 ? (306 - w) * 0.5 + 5 : 7;
                // Pictures at most 80 wide, or with imgtype 1, are not opened: the base class gets
                // the touch and the tap still counts as used up.
                if (w <= 80 || intAt(data, "imgtype") == 1) {
                    ui::View::touchesEnded(touches, event);
                    return true;
                }
                const std::string url =
                    stringAtPath(data, "cdn_pic_url").value_or(stringAtPath(data, "url").value_or(std::string()));
                delegate->clickPicWithUrl(url, {x, y, w, size.height});
                clickObjectDic_->clear();
                return true;
            }
            if (name == "_bigEmoji") {
                auto data = runData(run);
                const double y = entryY(richTextVO_->iBigEmojiArr, intAt(data, "location"));
                if (!ui::Rect{0, y, static_cast<double>(intAt(data, "width")),
                              static_cast<double>(intAt(data, "height"))}
                         .contains(point))
                    continue;
                // The tap counts as handled whether or not a delegate takes the call, unlike the
                // video and picture cases, which check for one first.
                tellDelegate(MZQRichTextViewDelegate::kClickBigEmojiWithDic,
                             [&](MZQRichTextViewDelegate& delegate) { delegate.clickBigEmojiWithDic(data); });
                clickObjectDic_->clear();
                return true;
            }
        }
    }
    return false;
}

// The order matters: block objects come before the recorded inline element, and the range is reset
// before a repeated tap can return early.
void ZQCBelow7RichTextView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    auto layout = getCoreTextFrame();
    auto point = touchPoint(touches, this);
    if (layout && point && richTextVO_ && handleBlockObjectTap(*layout, *point, touches, event))
        return;
    auto& record = clickObjectDic_;
    const std::string type = stringAtPath(record, "type").value_or(std::string());
    if (type == "at" || type == "url")
        reFreshLinkWithRange({0, 0});
    // A second or later tap in quick succession drops the record, so a double tap does not report
    // the same element twice.
    if (!touches.empty() && touches.front() && touches.front()->tapCount() >= 2) {
        record->clear();
        return;
    }
    // Mirrors touchesBegan: the base class gets the end of a touch when nothing was recorded and
    // no inline element claimed its start.
    if (record->empty() && !isHandleClick_) {
        ui::View::touchesEnded(touches, event);
        return;
    }
    if (type == "url")
        tellDelegate(MZQRichTextViewDelegate::kClickUrl, [&](MZQRichTextViewDelegate& delegate) {
            // The delegate gets a copy, because the record itself is emptied as soon as the calls
            // are done.
            delegate.clickUrl(stringAtPath(record, "url").value_or(std::string()), record->copy());
        });
    else if (type == "at")
        tellDelegate(MZQRichTextViewDelegate::kClickAtObject,
                     [&](MZQRichTextViewDelegate& delegate) { delegate.clickAtObject(record->get("uid")); });
    else if (type == "tel")
        tellDelegate(MZQRichTextViewDelegate::kClickTelNumber,
                     [&](MZQRichTextViewDelegate& delegate) { delegate.clickTelNumber(record->copy()); });
    record->clear();
}

// Nothing is reported on a cancel. The record is replaced by a new dictionary, not cleared, so a
// holder of the old one keeps its contents. A "tel" record stays until the next touchesBegan.
void ZQCBelow7RichTextView::touchesCancelled(const ui::Touches& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    const std::string type = stringAtPath(clickObjectDic_, "type").value_or(std::string());
    if (type == "at" || type == "url") {
        reFreshLinkWithRange({0, 0});
        clickObjectDic_ = base::Dictionary::create();
    }
}
