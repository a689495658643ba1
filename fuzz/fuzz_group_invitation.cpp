// A group invitation card of a chat message as a peer sends it: the first
// byte picks the sender, the rest is the content. A card is answered only
// for its own sender and a decimal group id, and lays out in its view.
#include "ScratchHome.h"
#include "app/groups/ZQCGroupInviteItem.h"
#include "app/groups/ZQCGroupInviteView.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    if (size == 0)
        return 0;
    static constexpr std::array<const char*, 4> kSenders = {"30002", "0", "", "810001"};
    const std::string sender = kSenders[data[0] % kSenders.size()];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    auto item = ZQCGroupInviteItem::cardOfMessage(content, sender);
    if (!item)
        return 0;
    if (item->fromUId != sender || !item->groupId || item->groupId->empty() ||
        item->groupId->find_first_not_of("0123456789") != std::string::npos)
        std::abort();
    auto card = ZQCGroupInviteView::create({0, 0, 220, 110}, item);
    card->layoutIfNeeded();
    return 0;
}
