// Server replies the thread composer reads: a forum's prefixes. Any reply
// gives a list of choices that ends with "no prefix", and the wheel opens
// inside its rows on an entry of that list.
#include "ScratchHome.h"
#include "app/items/ZQCPostPrefixItem.h"
#include "app/sendthread/ZQCThreadPrefixes.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const auto value = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value.dictionary())
        return 0;
    const auto item = ZQCBaseItem::initWithData<ZQCPostPrefixItem>(value);
    if (!item)
        return 0;
    const bool templateMode = item->mode && base::longLongValue(*item->mode) != 0;
    const auto list = ZQCThreadPrefixes::prefixList(templateMode, item->type, item->text);
    if (list.empty() || list.back() != ZQCThreadPrefixes::kNoPrefix)
        std::abort();
    const auto row = ZQCThreadPrefixes::wheelStartRow(list.size(), list.size() - 1);
    if (row < 0 || row >= ZQCThreadPrefixes::kWheelRows ||
        ZQCThreadPrefixes::entryOfRow(list.size(), row) != list.size() - 1)
        std::abort();
    (void)ZQCThreadPrefixes::joinedTitle(list, 0, "title");
    return 0;
}
