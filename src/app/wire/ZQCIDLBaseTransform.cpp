#include "app/wire/ZQCIDLBaseTransform.h"

#include "app/items/ZQCBaseItem.h"
#include "app/wire/ZQCIDLMessageFill.h"
#include "app/wire/ZQCIDLReplyMapping.h"
#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <limits>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

std::unique_ptr<Message> parseReply(const ZQCWireSchema& schema, const google::protobuf::Descriptor& type,
                                    std::span<const uint8_t> data) {
    auto message = schema.newMessage(type);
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
    auto message = parseReply(schema_, *row_.reply, data);
    if (!message)
        return nullptr;
    std::shared_ptr<ZQCBaseItem> item;
    if (row_.itemClass != nullptr && row_.variant != Variant::NoItem) {
        item = std::dynamic_pointer_cast<ZQCBaseItem>(row_.itemClass->create());
        if (!item)
            return nullptr;
        if (row_.variant == Variant::ExtraRule)
            item->setOtherConfig();
    }
    return ZQCIDLReplyMapping::parseData(*message, item);
}

std::shared_ptr<base::Dictionary> ZQCIDLBaseTransform::pushNotice(std::span<const uint8_t> data) const {
    auto message = parseReply(schema_, *row_.reply, data);
    if (!message)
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
            ZQCIDLReplyMapping::parseData(reflection.GetRepeatedMessage(*message, multiMsg, i), item);
            notices->add(base::Value(item));
        }
        result->set("multiMsg", base::Value(notices));
    }
    return result;
}
