#include "app/items/ZQRichTextVO.h"

#include "platform/base/Json.h"

#include <vector>

namespace {

void shiftLocation(base::Dictionary& record, int64_t shift) {
    if (const base::Value* location = record.find("location"); location && location->isNumber())
        record.set("location", location->int64Value() + shift);
}

} // namespace

void ZQRichTextVO::prependText(const ui::AttributedString& text) {
    const auto shift = static_cast<int64_t>(text.length());
    if (shift == 0)
        return;
    for (ZQCRichTextRecords* records :
         {&iImageArray, &iEmojiArray, &iVedioArray, &iVoiceArray, &iBigEmojiArr, &xiaoYingArray})
        for (const auto& record : *records)
            if (record)
                shiftLocation(*record, shift);
    // The characters' copies of their records, run by run.
    const std::vector<ui::AttributedString::Run> runs = attributedString.runs();
    for (const auto& run : runs) {
        const base::Value* data = run.attributes.customValue(kZQCoreTextDataAttributes);
        const base::Value parsed = data && data->string() ? base::Json::parse(*data->string()) : base::Value();
        auto record = parsed.dictionary();
        if (!record)
            continue;
        shiftLocation(*record, shift);
        if (auto json = base::Json::write(base::Value(record))) {
            ui::TextAttributes moved;
            moved.custom[kZQCoreTextDataAttributes] = *json;
            attributedString.addAttributes(moved, run.range);
        }
    }
    ui::AttributedString whole = text;
    whole.append(attributedString);
    attributedString = std::move(whole);
}
