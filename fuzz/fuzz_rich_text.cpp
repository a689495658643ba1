// Post content elements as they arrive in replies (a JSON array) and chat
// text: building, measuring and the chat-side elements never fail, every
// record lies inside the text, and the chat elements join back into the text.
#include "ScratchHome.h"
#include "app/richtext/ZQCLinkMatcher.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/richtext/ZQRichTextDataParser.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Covers the five lists of placed records. A location equal to the text's length still passes:
// with length 5, 5 is accepted while 6 and -1 abort.
void checkRecords(const ZQRichTextVO& vo) {
    for (const auto* list : {&vo.iImageArray, &vo.iEmojiArray, &vo.iVedioArray, &vo.iVoiceArray, &vo.iBigEmojiArr})
        for (const auto& record : *list) {
            const int64_t location = record->get("location").int64Value();
            if (location < 0 || static_cast<size_t>(location) > vo.attributedString.length())
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const base::Value parsed = base::Json::parse(text);
    // Only input that parses to a JSON array reaches the layout checks; the link and chat checks
    // below run on the raw bytes of every input.
    if (auto array = parsed.array()) {
        const auto& facade = ZQRichTextDataParser::sharedZQRichTextDataParser();
        auto vo = facade->richTextVOWithArray(*array, 300, 0, 28, true);
        const double height = facade->richTextHightWithVO(*vo, std::nullopt);
        // Empty text must measure exactly 0, while text that isn't empty may measure 0 or more.
        if (height < 0 || (vo->attributedString.empty() && height != 0))
            std::abort();
        checkRecords(*vo);
    }
    size_t previousEnd = 0;
    for (const auto& match : ZQCLinkMatcher::findAll(text)) {
        // Matches must come in order, be non-empty and not overlap, with the end exclusive: after
        // 0 to 5, a match from 5 passes and one from 4 aborts.
        if (match.begin < previousEnd || match.end <= match.begin || match.end > text.size())
            std::abort();
        previousEnd = match.end;
    }
    auto elements = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText(text, *elements);
    std::string joined;
    for (const auto& element : *elements) {
        auto dict = element.dictionary();
        // Type "2" elements hold only the inner name, so "x" is wrapped back to "#(x)" before the
        // byte-for-byte comparison.
        joined +=
            dict->get("type").stringOr() == "2" ? "#(" + dict->get("c").stringOr() + ")" : dict->get("text").stringOr();
    }
    if (joined != text)
        std::abort();
    return 0;
}
