// Chat message content as peers send it: the first byte picks the message
// type, the rest is the content JSON. Laying it out never fails, leaves a
// known display kind, and what cannot be shown becomes the blank text.
#include "ScratchHome.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<const char*, 16> kMsgTypes = {"1", "2",  "3",  "4",  "5",  "6", "7",    "8",
                                                   "9", "11", "21", "22", "23", "0", "-999", "x"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    if (size == 0)
        return 0;
    const std::string msgType = kMsgTypes[data[0] % kMsgTypes.size()];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgType = msgType;
    item->content = content;
    item->msgId = "100";
    item->userId = "7";
    ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromServer, 3, false);
    if (item->mediaType < ZQCIMMsgItem::kMediaText || item->mediaType > ZQCIMMsgItem::kMediaChatTipCard)
        std::abort();
    // Only a system event may end without content.
    if (!ZQCIMChatMsgUtility::isSysEvtMsgItem(item) && (!item->content || item->content->empty()))
        std::abort();
    if (item->content == ZQCIMChatMsgUtility::kTolerantContent && item->msgType != "1")
        std::abort();

    ZQCIMChatMsgUtility::getSysEventId(item);
    ZQCIMChatMsgUtility::extarIMMsgContentDict(item);
    if (ZQCIMChatMsgUtility::convertContent2Dic(content) && base::Json::parse(content).isNothing())
        std::abort();
    if (auto elements = ZQCIMChatMsgUtility::convertContent2Arr(content)) {
        const base::Value first = elements->empty() ? base::Value() : (*elements)[0];
        for (int64_t type : {1, 4, 5, 7, 23})
            ZQCIMChatMsgUtility::getAbstractInNormalGroup(first, elements.get(), "A:", type);
    }
    return 0;
}
