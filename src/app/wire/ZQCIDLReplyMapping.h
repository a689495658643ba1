#pragma once

#include "platform/base/Value.h"

#include <memory>

class ZQCBaseItem;

namespace google::protobuf {
class FieldDescriptor;
class Message;
} // namespace google::protobuf

// Reply side of the transforms: a decoded reply message turned into the
// result items its command's item class declares, by the items' key-path
// rules read as field names, and a message turned into its dictionary form.
// Nothing here reports; what does not fit is left out.
namespace ZQCIDLReplyMapping {

// {"error": ZQCIMErrorItem when the message has an "error" field, "data":
// `item` filled from the "data" field}. Null when an item is given and the
// message has no "data" field.
std::shared_ptr<base::Dictionary> parseData(const google::protobuf::Message& message,
                                            const std::shared_ptr<ZQCBaseItem>& item);
// The same for a message the caller gives up: texts read by one rule alone
// are moved out of it into the items instead of copied.
std::shared_ptr<base::Dictionary> takeData(google::protobuf::Message& message,
                                           const std::shared_ptr<ZQCBaseItem>& item);
// Fills `item` from `message` by its rules, then runs its after-parse hook.
void parseSubData(const google::protobuf::Message& message, ZQCBaseItem& item);
// Every singular field present, by name: numbers as text, strings decoded,
// bytes as data, messages in the same form. The user record's ticket and
// password are never part of it.
std::shared_ptr<base::Dictionary> getDicWithMessage(const google::protobuf::Message& message);

// Fields that hold a secret (the user record's login ticket and password):
// never copied into an item, a dictionary or a log.
bool isSecretField(const google::protobuf::FieldDescriptor& field);

} // namespace ZQCIDLReplyMapping
