/*
 * Adds to the mapped fields of a hot thread what the mapping cannot fill: its abstract as one
 * text, joined once parsing has set the element array, and two layout heights, narrowed to float
 * on both archiving and reading back.
 */
#include "app/items/ZQCBarDetailHotThread.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/Archive.h"

#include <cmath>

namespace {

constexpr int64_t kHotThreadPlainTextType = 0;

// A missing type counts as 0, and a fraction is cut toward zero, so 0.9 also reads as plain text.
int64_t hotThreadElementType(const std::shared_ptr<base::Dictionary>& element) {
    auto type = MXPExtension::numberAtPath(element, "type");
    return type ? static_cast<int64_t>(std::trunc(type->doubleValue())) : 0;
}

} // namespace

void ZQCBarDetailHotThread::handleDataAfterParse() {
    if (!abstracts || abstracts->empty())
        return;
    std::string text;
    for (const auto& value : *abstracts) {
        auto element = value.dictionary();
        if (hotThreadElementType(element) == kHotThreadPlainTextType)
            text += MXPExtension::stringAtPath(element, "text", "");
    }
    // Without any plain-text element this stores an empty string, whereas a missing or empty array
    // returns earlier and leaves the content untouched.
    abstractContent = std::move(text);
}

void ZQCBarDetailHotThread::encodeWithCoder(base::KeyedArchiver& coder) const {
    ZQCBaseItem::encodeWithCoder(coder);
    coder.encode("titleHeight", base::Value(static_cast<float>(titleHeight)));
    coder.encode("abstractHeight", base::Value(static_cast<float>(abstractHeight)));
}

void ZQCBarDetailHotThread::initWithCoder(const base::KeyedUnarchiver& coder) {
    ZQCBaseItem::initWithCoder(coder);
    titleHeight = static_cast<float>(coder.decode("titleHeight").doubleValue());
    abstractHeight = static_cast<float>(coder.decode("abstractHeight").doubleValue());
}
