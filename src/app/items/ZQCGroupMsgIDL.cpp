#include "app/items/ZQCGroupMsgIDL.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <mutex>

namespace {

constexpr int64_t kPullReadReceiptEvent = 22001;

std::mutex& pullTextParserMutex() {
    static std::mutex mutex;
    return mutex;
}

ZQCGroupMsgIDL::TextParser& installedPullTextParser() {
    static ZQCGroupMsgIDL::TextParser parser;
    return parser;
}

std::shared_ptr<base::Array> pullTextElements(std::string_view text) {
    ZQCGroupMsgIDL::TextParser parser;
    {
        std::lock_guard lock(pullTextParserMutex());
        parser = installedPullTextParser();
    }
    if (parser) {
        if (auto elements = parser(text))
            return elements;
    }
    return base::Array::create({base::Value(base::Dictionary::create({{"type", "0"}, {"text", std::string(text)}}))});
}

std::optional<std::string> pullJsonText(const base::Value& value) {
    return base::Json::write(value);
}

// An id in the client's scale, 100 times the server's; nothing when that
// does not fit 64 bits (a wrapped id would misorder every stored cursor).
std::optional<int64_t> scaledId(int64_t serverId) {
    int64_t scaled = 0;
    if (__builtin_mul_overflow(serverId, int64_t{100}, &scaled))
        return std::nullopt;
    return scaled;
}

} // namespace

void ZQCGroupMsgIDL::setTextParser(TextParser parser) {
    std::lock_guard lock(pullTextParserMutex());
    installedPullTextParser() = std::move(parser);
}

void ZQCGroupMsgIDL::handleDataAfterParse() {
    if (!groupMsg)
        return;
    for (const base::Value& blockValue : *groupMsg) {
        auto block = blockValue.objectAs<ZQCIMGroupItem>();
        if (!block || !block->msgList)
            continue;
        // A message whose id does not fit the scale is refused, as a field
        // out of its range is.
        auto kept = base::Array::create();
        for (const base::Value& messageValue : *block->msgList) {
            auto message = messageValue.objectAs<ZQCIMMsgItem>();
            if (!message) {
                kept->add(messageValue);
                continue;
            }
            const auto id = scaledId(base::longLongValue(message->msgId.value_or("")));
            if (!id)
                continue;
            kept->add(messageValue);
            message->msgId = std::to_string(*id);
            message->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
            const std::string type = message->msgType.value_or("");
            if (type == "1") {
                if (auto text = pullJsonText(base::Value(pullTextElements(message->content.value_or("")))))
                    message->content = *text;
            } else if (type == "9") {
                parseAllInOneExtandMsgContent(*message);
            } else if (type == "22") {
                parseReadMsgContent(*message);
            }
        }
        if (kept->count() != block->msgList->count())
            block->msgList = kept;
    }
}

void ZQCGroupMsgIDL::parseAllInOneExtandMsgContent(ZQCIMMsgItem& message) {
    if (!message.content || message.content->empty())
        return;
    const base::Value parsed = base::Json::parse(*message.content);
    const auto parts = parsed.array();
    if (!parts || parts->count() <= 2)
        return;
    const base::Value& subType = (*parts)[1];
    const int64_t kind = subType.string() ? base::longLongValue(*subType.string()) : subType.int64Value();
    if (kind == 1)
        return;
    const base::Value& first = (*parts)[0];
    const auto* text = first.string();
    if (!text)
        return;
    auto copy = parts->copy();
    (*copy)[0] = base::Value(pullTextElements(*text));
    if (auto json = pullJsonText(base::Value(copy)))
        message.content = *json;
}

void ZQCGroupMsgIDL::parseReadMsgContent(ZQCIMMsgItem& message) {
    if (!message.content || message.content->empty())
        return;
    const base::Value parsed = base::Json::parse(*message.content);
    const auto* receipt = parsed.dictionaryView();
    if (!receipt)
        return;
    const base::Value& event = receipt->lookup("eventId");
    const int64_t eventId = event.string() ? base::longLongValue(*event.string()) : event.int64Value();
    const auto* param = receipt->lookup("eventParam").dictionaryView();
    if (eventId != kPullReadReceiptEvent || !param)
        return;
    const base::Value& read = param->lookup("readMsgId");
    const std::string readText =
        read.string() ? *read.string() : (read.isNumber() ? std::to_string(read.int64Value()) : "");
    const int64_t readId = base::longLongValue(readText);
    const auto scaled = scaledId(readId);
    if (readText.empty() || readId <= 0 || !scaled)
        return;
    message.lastReadMsgId = std::to_string(*scaled);
}
