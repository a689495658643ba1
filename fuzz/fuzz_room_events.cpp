// What a random chat room's members and the service put in the room before
// its chat screen shows it: lines of input become the room's pulled
// messages (start events, other events, chat) in the room manager's cache,
// the first line also the topic. The cache keeps at most one start event,
// first after the merge's cut, and the topic card's lines are whole
// characters of the title.
#include "ScratchHome.h"
#include "app/groups/ZQCChatRoomWaitTopicView.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Utf16.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < 12) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lines = linesOf(input);
    if (lines.empty())
        return 0;
    auto& manager = *ZQCIMRandomChatRoomManager::sharedInstance();
    manager.resetForTesting();
    const std::optional<std::string> room = "960001";
    int64_t id = 100;
    for (const auto& line : lines) {
        auto message = std::make_shared<ZQCIMMsgItem>();
        const char kind = line.empty() ? ' ' : line[0];
        const std::string rest(line.empty() ? line : line.substr(1));
        id += kind == '<' ? -7 : 13;
        message->msgId = std::to_string(id);
        message->userId = "40010";
        if (kind == 's') {
            message->msgType = "11";
            message->content = R"({"eventId":203,"eventParam":)" + rest + "}";
        } else if (kind == 'e') {
            message->msgType = "11";
            message->content = rest;
        } else {
            message->msgType = "1";
            message->content = rest;
        }
        manager.saveMsg(message, room);
    }
    size_t starts = 0;
    if (const auto* cached = manager.getMsgArrayFromCache(room)) {
        for (const auto& message : *cached)
            starts += ZQCIMChatMsgUtility::getSysEventId(message) == ZQCIMRandomChatRoomManager::kStartEventId;
    }
    if (starts > 1)
        std::abort();
    const std::string title = base::wellFormedUtf8(lines.front());
    manager.mergeMsgChatMsgDataSource(room, title, std::nullopt);
    std::string shown;
    for (const auto& part : ZQCChatRoomWaitTopicView::topicLines(title)) {
        if (!base::isValidUtf8(part) || part.empty())
            std::abort();
        shown += part;
    }
    if (title.compare(0, shown.size(), shown) != 0)
        std::abort();
    manager.resetForTesting();
    return 0;
}
