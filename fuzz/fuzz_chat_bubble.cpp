// What a chat bubble reads from a message's content (JSON text another user
// wrote): the copy text, the picture's size, the big and fun emoticon
// fields, and the sizes and row heights made from them. Reading never
// fails, sizes stay finite and within their boxes, and a fun result is only
// one the pictures show.
#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/items/ZQCIMMsgItem.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool finite(const ui::Size& size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 && size.height >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int32_t kind = data[0] % 14;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)ZQCGroupBubbleContent::sendText(content);
    if (const auto picture = ZQCGroupBubbleContent::pictureSize(content))
        check(finite(*picture));
    if (const auto emoji = ZQCGroupBubbleContent::bigEmoji(content)) {
        check(emoji->sizeWidth >= 0 && std::isfinite(emoji->sizeWidth));
        check(emoji->sizeHeight >= 0 && std::isfinite(emoji->sizeHeight));
        if (emoji->funValue) {
            check(emoji->funType.has_value());
            const int64_t value = *emoji->funValue;
            check(*emoji->funType == 1 ? value >= 1 && value <= 6 : value >= 0 && value <= 2);
        }
    }

    auto item = std::make_shared<ZQCIMMsgItem>();
    item->mediaType = kind;
    item->content = content;
    item->duration = content.substr(0, 8);
    const ui::Size shown = ZQCGroupBubbleView::imageShowSize(item.get());
    check(finite(shown) && shown.width <= 100 && shown.height <= 100);
    const auto emoji = ZQCGroupBubbleView::bigEmojiSizes(item.get());
    const double side = ZQCGroupBubbleView::bigEmojiDefaultSide();
    check(finite(emoji.shown) && emoji.shown.width <= side && emoji.shown.height <= side);
    check(emoji.row >= emoji.shown.height);
    check(finite(ZQCGroupBubbleView::bubbleSizeForVoice(item.get())));
    for (int32_t style : {0, 1})
        check(std::isfinite(ZQCGroupMessagesCell::rowHeight(item.get(), style)));
    (void)ZQCGroupBubbleView::getShareContent(item.get());
    return 0;
}
