#pragma once

#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"
#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"

#include "support/TestValues.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The transform tests' own messages (tests/app/wire/proto), built with the
// test program.
std::span<const uint8_t> zqWireTestDescriptorSet();

namespace wiretest {

inline const ZQCWireSchema& testSchema() {
    static const auto* schema = new ZQCWireSchema(zqWireTestDescriptorSet());
    return *schema;
}

inline const google::protobuf::Descriptor& testType(std::string_view name) {
    return *testSchema().findMessage("zqwiretest." + std::string(name));
}

inline std::unique_ptr<google::protobuf::Message> newTestMessage(std::string_view name) {
    return testSchema().newMessage(testType(name));
}

// A test message parsed from `bytes`, or null.
inline std::unique_ptr<google::protobuf::Message> parseTest(std::string_view name, std::span<const uint8_t> bytes) {
    auto message = newTestMessage(name);
    if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        return nullptr;
    return message;
}

// A message of `type` written in protobuf's text form, or null.
inline std::unique_ptr<google::protobuf::Message> messageFromText(const ZQCWireSchema& schema, std::string_view type,
                                                                  const std::string& text) {
    const auto* descriptor = schema.findMessage(type);
    if (descriptor == nullptr)
        return nullptr;
    auto message = schema.newMessage(*descriptor);
    if (!google::protobuf::TextFormat::ParseFromString(text, message.get()))
        return nullptr;
    return message;
}

inline std::unique_ptr<google::protobuf::Message> testFromText(std::string_view name, const std::string& text) {
    return messageFromText(testSchema(), "zqwiretest." + std::string(name), text);
}

// The message's bytes, for replies built by hand.
inline std::string bytesOf(const google::protobuf::Message& message) {
    std::string bytes;
    message.SerializePartialToString(&bytes);
    return bytes;
}

// The message's bytes as hexadecimal digits, two per byte, no spaces.
inline std::string hexOf(const google::protobuf::Message& message) {
    const auto bytes = bytesOf(message);
    return base::hexText({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

using zqtest::bytesFromHex;

// An array's elements as texts, "<not text>" for any other value.
inline std::vector<std::string> replyTexts(const std::shared_ptr<base::Array>& array) {
    std::vector<std::string> out;
    for (size_t i = 0; array && i < array->count(); ++i)
        out.push_back((*array)[i].stringOr("<not text>"));
    return out;
}

// The command's result for a reply of `type` written in protobuf's text
// form, read by the command's reply transform; null when either is missing.
inline std::shared_ptr<base::Dictionary> replyFromText(int32_t cmd, std::string_view type, const std::string& text) {
    auto transform = ZQCIDLTransformFactory::createReplyTransformWith(cmd);
    if (!transform)
        return nullptr;
    auto message = messageFromText(ZQCWireSchema::shared(), type, text);
    if (!message)
        return nullptr;
    return transform->getMessageWithData(zqtest::bytesOf(bytesOf(*message)));
}

} // namespace wiretest
