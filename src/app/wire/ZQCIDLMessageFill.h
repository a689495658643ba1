#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class FieldDescriptor;
class Message;
} // namespace google::protobuf

// Request side of the transforms: a request dictionary written into a message
// by field names, through the message's descriptor and reflection. Keys that
// name no field, and values that do not fit their field, are skipped; the
// rest of the message is filled.
namespace ZQCIDLMessageFill {

// Fills `message` from `dic`; nothing for no dictionary.
void initMessageWithDic(const base::Dictionary* dic, google::protobuf::Message& message);
// Writes one string, number or byte value into `field`: set into a singular
// field, appended to a repeated one.
void setFiledValue(const base::Value& value, google::protobuf::Message& message,
                   const google::protobuf::FieldDescriptor& field);
// The message's bytes without the required-field check; nothing when it
// cannot be serialised.
std::optional<base::Data> getDataWithMessage(const google::protobuf::Message& message);

// The text up to its first zero byte.
std::string_view textUpToZero(std::string_view text);

} // namespace ZQCIDLMessageFill
