/*
 * Turns a request dictionary into protobuf bytes. initMessageWithDic walks the keys and sends
 * dictionaries into sub-messages by recursion, arrays to fillArray and the rest to setFiledValue,
 * which hands numbers, texts and byte blocks to their writer. The writers choose the conversion by
 * the field's declared type and pass the result to ScalarWriter. getDataWithMessage then
 * serialises the filled message.
 */
#include "app/wire/ZQCIDLMessageFill.h"

#include "app/utils/NSStringUtils.h"

#include "platform/base/StringNumbers.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <limits>

namespace ZQCIDLMessageFill {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One scalar written as the field's type; set or appended by `repeated`.
struct ScalarWriter {
    // The struct only refers to its parts and serves one write. Protobuf reflection aborts the
    // program when the accessor does not match the field's C++ type, so callers choose the method
    // from field.type().
    Message& message;
    const FieldDescriptor& field;
    const Reflection& reflection;

    void int32(int32_t v) const {
        field.is_repeated() ? reflection.AddInt32(&message, &field, v) : reflection.SetInt32(&message, &field, v);
    }
    void uint32(uint32_t v) const {
        field.is_repeated() ? reflection.AddUInt32(&message, &field, v) : reflection.SetUInt32(&message, &field, v);
    }
    void int64(int64_t v) const {
        field.is_repeated() ? reflection.AddInt64(&message, &field, v) : reflection.SetInt64(&message, &field, v);
    }
    void uint64(uint64_t v) const {
        field.is_repeated() ? reflection.AddUInt64(&message, &field, v) : reflection.SetUInt64(&message, &field, v);
    }
    void real(double v) const {
        field.is_repeated() ? reflection.AddDouble(&message, &field, v) : reflection.SetDouble(&message, &field, v);
    }
    void real32(float v) const {
        field.is_repeated() ? reflection.AddFloat(&message, &field, v) : reflection.SetFloat(&message, &field, v);
    }
    void boolean(bool v) const {
        field.is_repeated() ? reflection.AddBool(&message, &field, v) : reflection.SetBool(&message, &field, v);
    }
    // Serves string and bytes fields alike, since reflection treats both as std::string.
    void text(std::string v) const {
        field.is_repeated() ? reflection.AddString(&message, &field, std::move(v))
                            : reflection.SetString(&message, &field, std::move(v));
    }
};

float floatFrom(double value) {
    // Out of the float range the conversion is undefined; the nearest
    // infinity is what the hardware gives.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons and is cast as it is; 1e39 has already become infinity above.
    return static_cast<float>(value);
}

void writeNumber(const ScalarWriter& out, base::Number number) {
    switch (out.field.type()) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_SINT32:
    case FieldDescriptor::TYPE_SFIXED32:
        // Keeps the low 32 bits instead of clamping: 4294967295 is written as -1 and 4294967296 as
        // 0.
        return out.int32(static_cast<int32_t>(static_cast<uint32_t>(number.uint64Value())));
    case FieldDescriptor::TYPE_UINT32:
        return out.uint32(static_cast<uint32_t>(number.uint64Value()));
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_SFIXED64:
        return out.int64(number.int64Value());
    case FieldDescriptor::TYPE_UINT64:
        return out.uint64(number.uint64Value());
    case FieldDescriptor::TYPE_DOUBLE:
        return out.real(number.doubleValue());
    case FieldDescriptor::TYPE_FLOAT:
        return out.real32(floatFrom(number.doubleValue()));
    case FieldDescriptor::TYPE_BOOL:
        return out.boolean(number.boolValue());
    case FieldDescriptor::TYPE_STRING:
        // As the form parameter of the same request writes it.
        return out.text(number.stringValue());
    // A bytes field takes no number and stays as it was.
    default:
        return;
    }
}

void writeText(const ScalarWriter& out, std::string_view text) {
    switch (out.field.type()) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_SINT32:
    case FieldDescriptor::TYPE_SFIXED32:
        return out.int32(base::integerValue(text));
    case FieldDescriptor::TYPE_UINT32:
        // A negative result wraps: -1 is written as 4294967295.
        return out.uint32(static_cast<uint32_t>(base::integerValue(text)));
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_SFIXED64:
        return out.int64(base::longLongValue(text));
    case FieldDescriptor::TYPE_UINT64:
        return out.uint64(static_cast<uint64_t>(base::longLongValue(text)));
    case FieldDescriptor::TYPE_DOUBLE:
        return out.real(base::doubleValue(text));
    case FieldDescriptor::TYPE_FLOAT:
        return out.real32(floatFrom(base::doubleValue(text)));
    case FieldDescriptor::TYPE_BOOL:
        return out.boolean(NSStringUtils::textBoolValue(text));
    case FieldDescriptor::TYPE_STRING:
        return out.text(std::string(textUpToZero(text)));
    default:
        return;
    }
}

// Copies the whole block, zero bytes included, where a string field's text stops at the first one.
// Other field types ignore it.
void writeBytes(const ScalarWriter& out, const base::Data& bytes) {
    if (out.field.type() == FieldDescriptor::TYPE_BYTES)
        out.text(std::string(bytes.begin(), bytes.end()));
}

// The element message a dictionary fills: the singular field's, or a new
// element of a repeated one.
Message* subMessageFor(Message& message, const FieldDescriptor& field) {
    const Reflection& reflection = *message.GetReflection();
    if (field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    // The parent message owns the result. Asking for it already marks a singular field as present,
    // so an empty dictionary still sends an empty sub-message.
    return field.is_repeated() ? reflection.AddMessage(&message, &field) : reflection.MutableMessage(&message, &field);
}

// The field must be repeated, which initMessageWithDic checks first, because AddMessage accepts no
// other.
void fillArray(const base::Array& array, Message& message, const FieldDescriptor& field) {
    for (size_t i = 0; i < array.count(); ++i) {
        const base::Value& element = array[i];
        if (auto dictionary = element.dictionary()) {
            if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                initMessageWithDic(dictionary.get(), *message.GetReflection()->AddMessage(&message, &field));
        } else {
            // For a message field this writes nothing, so plain values among the dictionaries are
            // dropped and the others keep their order.
            setFiledValue(element, message, field);
        }
    }
}

} // namespace

std::string_view textUpToZero(std::string_view text) {
    // Without a zero byte find gives npos and the whole text is returned. The view shares the
    // caller's memory, so it must not outlive it.
    return text.substr(0, text.find('\0'));
}

void setFiledValue(const base::Value& value, Message& message, const FieldDescriptor& field) {
    // Returns before any writer is chosen: no accessor of ScalarWriter fits these two kinds.
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE || field.cpp_type() == FieldDescriptor::CPPTYPE_ENUM)
        return;
    const ScalarWriter out{message, field, *message.GetReflection()};
    // A repeated field given a single value here gains one element.
    if (auto number = value.number())
        writeNumber(out, *number);
    else if (const std::string* text = value.string())
        writeText(out, *text);
    else if (const base::Data* bytes = value.data())
        writeBytes(out, *bytes);
}

void initMessageWithDic(const base::Dictionary* dic, Message& message) {
    if (dic == nullptr)
        return;
    const auto* descriptor = message.GetDescriptor();
    for (const auto& [key, value] : *dic) {
        // Matches the field name in the schema exactly, case included.
        const FieldDescriptor* field = descriptor->FindFieldByName(key);
        if (field == nullptr)
            continue;
        if (auto dictionary = value.dictionary()) {
            // A repeated message field takes the dictionary as one element.
            if (Message* sub = subMessageFor(message, *field))
                initMessageWithDic(dictionary.get(), *sub);
        } else if (auto array = value.array()) {
            // An array for a singular field is skipped whole; its first element is not used
            // instead.
            if (field->is_repeated())
                fillArray(*array, message, *field);
        } else {
            setFiledValue(value, message, *field);
        }
    }
}

std::optional<base::Data> getDataWithMessage(const Message& message) {
    std::string bytes;
    // Protobuf refuses to serialise a message larger than INT_MAX bytes, which gives nothing here.
    if (!message.SerializePartialToString(&bytes))
        return std::nullopt;
    return base::Data(bytes.begin(), bytes.end());
}

} // namespace ZQCIDLMessageFill
