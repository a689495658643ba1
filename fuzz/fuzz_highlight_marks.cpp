// Post search texts from the server with "<em>" marks: the plain text is
// never longer than the input (ill-formed bytes read as U+FFFD), the
// highlighted ranges lie in it in order without overlapping, and a text
// without a begin mark comes out unchanged.
#include "ScratchHome.h"
#include "app/uifoundation/SearchPostResultItem.h"

#include "platform/base/Utf16.h"
#include "platform/ui/text/Font.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = base::wellFormedUtf8(input);
    const auto result = SearchPostResultItem::hilightString(
        input, SearchPostResultItem::kBeginMark, SearchPostResultItem::kEndMark, ui::Color::hex(0xFF0000),
        ui::Font::systemFont(14), ui::Color::black(), ui::Font::systemFont(14));
    if (result.plain.size() > text.size())
        std::abort();
    if (text.find(SearchPostResultItem::kBeginMark) == std::string::npos && result.plain != text)
        std::abort();
    const size_t length = base::utf16Length(result.plain);
    if (result.attributed.length() != length)
        std::abort();
    size_t previousEnd = 0;
    for (const auto& range : result.ranges) {
        if (range.length == 0 || range.location < previousEnd || range.end() > length)
            std::abort();
        previousEnd = range.end();
    }
    return 0;
}
