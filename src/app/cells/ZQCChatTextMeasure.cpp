/*
 * Measures wrapped chat text and caps its height at a number of lines; the width is not touched by
 * the cap.
 */
#include "app/cells/ZQCChatTextMeasure.h"

#include "platform/base/Utf16.h"
#include "platform/ui/text/TextEngine.h"

ui::Size ZQCChatTextMeasure::calculateSizeForText(const std::optional<std::string_view>& text, const ui::Font& font,
                                                  double maxWidth, int64_t maxLineNumber) {
    if (!text || text->empty())
        return {};
    const auto& engine = *ui::TextEngine::current();
    auto size = engine.sizeOfText(*text, font, {maxWidth, 0}, ui::LineBreakMode::WordWrap);
    if (maxLineNumber > 0) {
        // The first whole character, never half a surrogate pair.
        auto first = base::rangeOfComposedCharacterSequence(*text, 0);
        double line = engine.sizeOfText(base::substringUtf16(*text, first.location, first.length), font).height;
        // With a first character 17 high and 3 lines the cap is 51: a text 60 high is cut to 51,
        // one 34 high keeps its own height.
        double cap = static_cast<double>(maxLineNumber) * line;
        if (size.height >= cap)
            size.height = cap;
    }
    return size;
}
