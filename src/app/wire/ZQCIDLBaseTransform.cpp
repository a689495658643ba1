#include "app/wire/ZQCIDLBaseTransform.h"

#include "app/items/ZQCBaseItem.h"
#include "app/wire/ZQCIDLMessageFill.h"
#include "app/wire/ZQCIDLReplyMapping.h"
#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <limits>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// A reply's message lives on an arena for its one read: its parse takes its
// fields from a few blocks instead of one heap block each, and the whole
// message goes with the arena at once. Blocks stay below the heap's mmap
// threshold, so a reply's are reused from one reply to the next.
google::protobuf::ArenaOptions replyArenaOptions() {
    google::protobuf::ArenaOptions options;
    options.start_block_size = 4 * 1024;
    options.max_block_size = 64 * 1024;
    return options;
}

// The reply in `data`, owned by `arena`; null when the bytes do not parse.
// Read once into items, which take its texts.
Message* parseReply(const ZQCWireSchema& schema, const google::protobuf::Descriptor& type,
                    std::span<const uint8_t> data, google::protobuf::Arena& arena) {
    Message* message = schema.newMessage(type, arena);
    if (!message->ParsePartialFromArray(data.data(), static_cast<int>(data.size())))
        return nullptr;
    return message;
}

} // namespace

std::optional<base::Data> ZQCIDLBaseTransform::getProtoBufDataWithDic(const std::shared_ptr<base::Dictionary>& dic) {
    if ((!dic && row_.variant == Variant::Guarded) || row_.request == nullptr)
        return std::nullopt;
    auto message = schema_.newMessage(*row_.request);
    ZQCIDLMessageFill::initMessageWithDic(dic.get(), *message);
    return ZQCIDLMessageFill::getDataWithMessage(*message);
}

std::shared_ptr<base::Dictionary> ZQCIDLBaseTransform::getMessageWithData(std::span<const uint8_t> data) {
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    if (row_.variant == Variant::Push)
        return pushNotice(data);
    google::protobuf::Arena arena(replyArenaOptions());
    Message* message = parseReply(schema_, *row_.reply, data, arena);
    if (message == nullptr)
        return nullptr;
    std::shared_ptr<ZQCBaseItem> item;
    if (row_.itemClass != nullptr && row_.variant != Variant::NoItem) {
        item = std::dynamic_pointer_cast<ZQCBaseItem>(row_.itemClass->create());
        if (!item)
            return nullptr;
        if (row_.variant == Variant::ExtraRule)
            item->setOtherConfig();
    }
    return ZQCIDLReplyMapping::takeData(*message, item);
}

std::shared_ptr<base::Dictionary> ZQCIDLBaseTransform::pushNotice(std::span<const uint8_t> data) const {
    google::protobuf::Arena arena(replyArenaOptions());
    Message* message = parseReply(schema_, *row_.reply, data, arena);
    if (message == nullptr)
        return nullptr;
    auto result = base::Dictionary::create();
    const auto& reflection = *message->GetReflection();
    const auto* descriptor = message->GetDescriptor();
    const FieldDescriptor* pushTime = descriptor->FindFieldByName("pushTime");
    if (pushTime && !pushTime->is_repeated() && pushTime->cpp_type() == FieldDescriptor::CPPTYPE_INT64)
        result->set("pushTime", base::Value(static_cast<long long>(reflection.GetInt64(*message, pushTime))));
    const FieldDescriptor* multiMsg = descriptor->FindFieldByName("multiMsg");
    if (multiMsg && multiMsg->is_repeated() && multiMsg->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
        auto notices = base::Array::create();
        const int count = reflection.FieldSize(*message, multiMsg);
        for (int i = 0; i < count; ++i) {
            auto item = row_.itemClass ? std::dynamic_pointer_cast<ZQCBaseItem>(row_.itemClass->create()) : nullptr;
            if (!item)
                continue;
            // Fills the item from the element's "data"; its "cmd" is not read.
            ZQCIDLReplyMapping::takeData(*reflection.MutableRepeatedMessage(message, multiMsg, i), item);
            notices->add(base::Value(item));
        }
        result->set("multiMsg", base::Value(notices));
    }
    return result;
}
