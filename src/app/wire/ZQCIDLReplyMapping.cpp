#include "app/wire/ZQCIDLReplyMapping.h"

#include "app/items/ZQCAbsenceKeeping.h"
#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ZQCNewItem.h"
#include "app/items/ZQCValueClassNames.h"
#include "app/wire/ZQCClassHelper.h"
#include "app/wire/ZQCIDLMessageFill.h"
#include "app/wire/ZQCIDLReplyPlan.h"

#include "platform/base/PropertyText.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Utf16.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

namespace ZQCIDLReplyMapping {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr int kSingular = -1;

std::string decimalText(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The field's value (of the element at `index`, or the singular one, its
// default when absent) as `target`; nothing where the table has no entry.
// A string field's text up to a zero byte; nothing unless it is UTF-8.
std::optional<std::string> validText(const std::string& bytes) {
    const std::string_view text = ZQCIDLMessageFill::textUpToZero(bytes);
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return std::string(text);
}

// A singular integer or truth field's value as scalarValue writes it for a
// text property (decimal digits, "1" or "0"); nothing for another type.
std::optional<std::string> integerText(const Message& message, const FieldDescriptor& field) {
    const Reflection& r = *message.GetReflection();
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return std::to_string(r.GetInt32(message, &field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(r.GetUInt32(message, &field));
    case FieldDescriptor::CPPTYPE_INT64:
        return std::to_string(r.GetInt64(message, &field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::to_string(r.GetUInt64(message, &field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return std::string(r.GetBool(message, &field) ? "1" : "0");
    default:
        return std::nullopt;
    }
}

base::Value scalarValue(const Message& message, const FieldDescriptor& field, int index, Target target) {
    const Reflection& r = *message.GetReflection();
    const bool one = index == kSingular;
    if (target != Target::Number && target != Target::Text && target != Target::Data)
        return {};
    const bool asNumber = target == Target::Number;
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: {
        const int32_t v = one ? r.GetInt32(message, &field) : r.GetRepeatedInt32(message, &field, index);
        return asNumber ? base::Value(base::Number(v)) : base::Value(std::to_string(v));
    }
    case FieldDescriptor::CPPTYPE_UINT32: {
        const uint32_t v = one ? r.GetUInt32(message, &field) : r.GetRepeatedUInt32(message, &field, index);
        return asNumber ? base::Value(base::Number(v)) : base::Value(std::to_string(v));
    }
    case FieldDescriptor::CPPTYPE_INT64: {
        const int64_t v = one ? r.GetInt64(message, &field) : r.GetRepeatedInt64(message, &field, index);
        return asNumber ? base::Value(base::Number(static_cast<long long>(v))) : base::Value(std::to_string(v));
    }
    case FieldDescriptor::CPPTYPE_UINT64: {
        const uint64_t v = one ? r.GetUInt64(message, &field) : r.GetRepeatedUInt64(message, &field, index);
        return asNumber ? base::Value(base::Number(static_cast<unsigned long long>(v)))
                        : base::Value(std::to_string(v));
    }
    case FieldDescriptor::CPPTYPE_DOUBLE: {
        const double v = one ? r.GetDouble(message, &field) : r.GetRepeatedDouble(message, &field, index);
        return asNumber ? base::Value(base::Number(v)) : base::Value(decimalText("%lf", v));
    }
    case FieldDescriptor::CPPTYPE_FLOAT: {
        const float v = one ? r.GetFloat(message, &field) : r.GetRepeatedFloat(message, &field, index);
        return asNumber ? base::Value(base::Number(v)) : base::Value(decimalText("%f", static_cast<double>(v)));
    }
    case FieldDescriptor::CPPTYPE_BOOL: {
        const bool v = one ? r.GetBool(message, &field) : r.GetRepeatedBool(message, &field, index);
        return asNumber ? base::Value(base::Number(v)) : base::Value(std::string(v ? "1" : "0"));
    }
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string scratch;
        const std::string& v = one ? r.GetStringReference(message, &field, &scratch)
                                   : r.GetRepeatedStringReference(message, &field, index, &scratch);
        if (field.type() == FieldDescriptor::TYPE_BYTES) {
            // A byte block goes only where bytes are held (any element class
            // of a repeated field takes them).
            if (one && target != Target::Data)
                return {};
            return base::Value(base::Data(v.begin(), v.end()));
        }
        if (asNumber)
            return base::Value(base::Number(base::integerValue(v)));
        if (target != Target::Text)
            return {};
        auto text = validText(v);
        return text ? base::Value(std::move(*text)) : base::Value();
    }
    default:
        return {};
    }
}


// The element class of a repeated field: the rule's, or the default of the
// field's type. Item classes come only from the class registry.
struct ElementClass {
    Target target = Target::Nothing;
    const base::ClassInfo* itemClass = nullptr;
};

// `known` is the item class the name was found to name when the caller's
// plan was made, if any.
ElementClass elementClassOf(const std::optional<std::string>& name, const FieldDescriptor& field,
                            const base::ClassInfo* known) {
    const bool isMessage = field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
    if (known != nullptr)
        return isMessage ? ElementClass{Target::Item, known} : ElementClass{};
    if (!name || name->empty())
        return {isMessage ? Target::Dictionary : Target::Text};
    if (*name == ZQCValueClassNames::kNumber)
        return {isMessage ? Target::Nothing : Target::Number};
    if (*name == ZQCValueClassNames::kString)
        return {isMessage ? Target::Nothing : Target::Text};
    if (*name == ZQCValueClassNames::kMutableDictionary)
        return {isMessage ? Target::Dictionary : Target::Nothing};
    const base::ClassInfo* cls = base::ClassRegistry::find(*name);
    if (isMessage && cls && !cls->isAbstract() && cls->isSubclassOf(ZQCBaseItem::staticClassInfo()))
        return {Target::Item, cls};
    return {};
}

std::shared_ptr<ZQCBaseItem> newItem(const base::ClassInfo& cls, const Message& message) {
    auto item = newItemOfClass(cls);
    if (item)
        parseSubData(message, *item);
    return item;
}

base::Value repeatedValue(const Message& message, const FieldDescriptor& field, const ElementClass& element) {
    const Reflection& r = *message.GetReflection();
    auto array = base::Array::create();
    const int count = r.FieldSize(message, &field);
    array->reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        base::Value value;
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            const Message& sub = r.GetRepeatedMessage(message, &field, i);
            if (element.target == Target::Item)
                value = base::Value(newItem(*element.itemClass, sub));
            else if (element.target == Target::Dictionary)
                value = base::Value(getDicWithMessage(sub));
        } else if (field.type() == FieldDescriptor::TYPE_BYTES) {
            value = scalarValue(message, field, i, Target::Data);
        } else {
            value = scalarValue(message, field, i, element.target);
        }
        if (value.hasValue())
            array->add(std::move(value));
    }
    return base::Value(array);
}

// `keeper` is the item as a ZQCAbsenceKeeping, null when it is none: cast
// once per item by the caller, not once per absent field. `target` is the
// property's, and `field` is no secret: the caller has made sure.
void setFiledValueWithMessage(const Message& message, const FieldDescriptor& field,
                              const std::optional<std::string>& elementClass, ZQCBaseItem& item,
                              const ZQCAbsenceKeeping* keeper, const ZQCClassHelper::Property& property,
                              Target target, const base::ClassInfo* knownElementClass = nullptr) {
    const bool hasElementClass = elementClass && !elementClass->empty();
    if (hasElementClass && !field.is_repeated())
        return;
    base::Value value;
    if (field.is_repeated()) {
        value = repeatedValue(message, field, elementClassOf(elementClass, field, knownElementClass));
    } else if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
        if (target == Target::Item) {
            if (!message.GetReflection()->HasField(message, &field))
                return;
            value = base::Value(
                newItem(property.info->objectClass(), message.GetReflection()->GetMessage(message, &field)));
        } else {
            value = base::Value(getDicWithMessage(message.GetReflection()->GetMessage(message, &field)));
        }
    } else {
        if (keeper != nullptr && !message.GetReflection()->HasField(message, &field) &&
            keeper->keepsAbsence(property.info->name))
            return;
        if (target == Target::Text && field.cpp_type() == FieldDescriptor::CPPTYPE_STRING &&
            field.type() != FieldDescriptor::TYPE_BYTES) {
            // Moved in, so the text is copied once, out of the message.
            std::string scratch;
            if (auto text = validText(message.GetReflection()->GetStringReference(message, &field, &scratch)))
                base::setTextProperty(*property.info, item, std::move(*text));
            return;
        }
        if (target == Target::Text) {
            // A number's digits are made once and moved in.
            if (auto text = integerText(message, field)) {
                base::setTextProperty(*property.info, item, std::move(*text));
                return;
            }
        }
        value = scalarValue(message, field, kSingular, target);
    }
    // The property's own kind check refuses whatever does not fit it.
    if (value.hasValue())
        property.info->set(item, value);
}

void setItemValue(const Message& message, ZQCBaseItem& item, const ZQCAbsenceKeeping* keeper, std::string_view path,
                  const std::optional<std::string>& elementClass, const ZQCClassHelper::Property& property) {
    const Message* current = &message;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const FieldDescriptor* field = current->GetDescriptor()->FindFieldByName(std::string(part));
        if (field == nullptr)
            return;
        if (slash == std::string_view::npos) {
            if (!isSecretField(*field))
                setFiledValueWithMessage(*current, *field, elementClass, item, keeper, property,
                                         targetOfProperty(property));
            return;
        }
        path.remove_prefix(slash + 1);
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || isSecretField(*field))
            return;
        const Reflection& r = *current->GetReflection();
        if (field->is_repeated()) {
            if (r.FieldSize(*current, field) == 0)
                return;
            current = &r.GetRepeatedMessage(*current, field, 0);
        } else {
            if (!r.HasField(*current, field))
                return;
            current = &r.GetMessage(*current, field);
        }
    }
}

// The walk setItemValue makes, with the fields found once in the plan.
void fillByPlan(const Message& message, ZQCBaseItem& item, const ZQCIDLReplyPlan& plan) {
    // A cast to a side base walks the class tree: asked once per item type.
    const ZQCAbsenceKeeping* keeper = nullptr;
    const std::type_info& type = typeid(item);
    if (plan.plainItemType.load(std::memory_order_relaxed) != &type) {
        keeper = dynamic_cast<const ZQCAbsenceKeeping*>(&item);
        if (!keeper)
            plan.plainItemType.store(&type, std::memory_order_relaxed);
    }
    for (const ZQCIDLReplyPlan::Step& step : plan.steps) {
        const Message* current = &message;
        bool reached = true;
        for (size_t i = 0; i + 1 < step.fields.size() && reached; ++i) {
            const FieldDescriptor* field = step.fields[i];
            const Reflection& r = *current->GetReflection();
            if (field->is_repeated()) {
                reached = r.FieldSize(*current, field) > 0;
                if (reached)
                    current = &r.GetRepeatedMessage(*current, field, 0);
            } else {
                reached = r.HasField(*current, field);
                if (reached)
                    current = &r.GetMessage(*current, field);
            }
        }
        if (reached)
            setFiledValueWithMessage(*current, *step.fields.back(), step.elementClass, item, keeper, *step.property,
                                     step.target, step.elementItemClass);
    }
}

// The singular message field of that name, or null.
const FieldDescriptor* envelopeField(const Message& message, const char* name) {
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
    if (field == nullptr || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    return field;
}

} // namespace

Target targetOfProperty(const ZQCClassHelper::Property& property) {
    switch (property.info->kind) {
    case base::PropertyKind::Number:
        return Target::Number;
    case base::PropertyKind::Text:
        return Target::Text;
    case base::PropertyKind::Data:
        return Target::Data;
    case base::PropertyKind::Object:
        return property.info->objectClass().isSubclassOf(ZQCBaseItem::staticClassInfo()) ? Target::Item
                                                                                         : Target::Dictionary;
    default:
        return Target::Dictionary;
    }
}

bool isSecretField(const FieldDescriptor& field) {
    // The name first: it rules out almost every field at once.
    const std::string_view name = field.name();
    return (name == "NXUSS" || name == "passwd") && field.containing_type()->full_name() == "zqclient.User";
}

std::shared_ptr<base::Dictionary> parseData(const Message& message, const std::shared_ptr<ZQCBaseItem>& item) {
    auto result = base::Dictionary::create();
    const Reflection& r = *message.GetReflection();
    if (message.GetDescriptor()->FindFieldByName("error") != nullptr) {
        auto error = std::make_shared<ZQCIMErrorItem>();
        if (const FieldDescriptor* field = envelopeField(message, "error"))
            parseSubData(r.GetMessage(message, field), *error);
        result->set("error", base::Value(error));
    }
    if (item) {
        const FieldDescriptor* field = envelopeField(message, "data");
        if (field == nullptr)
            return nullptr;
        parseSubData(r.GetMessage(message, field), *item);
        result->set("data", base::Value(item));
    }
    return result;
}

void parseSubData(const Message& message, ZQCBaseItem& item) {
    // An item mapped by its class's rules alone follows its class's plan
    // for this message type: the rules and field names are read once.
    if (!item.hasInstanceRules()) {
        if (const ZQCIDLReplyPlan* plan = ZQCIDLReplyPlan::find(item.classInfo(), *message.GetDescriptor())) {
            fillByPlan(message, item, *plan);
            item.handleDataAfterParse();
            return;
        }
    }
    const auto* keeper = dynamic_cast<const ZQCAbsenceKeeping*>(&item);
    const base::ClassInfo& itemBase = ZQCBaseItem::staticClassInfo();
    for (const base::ClassInfo* cls = &item.classInfo(); cls != nullptr && cls != &itemBase; cls = cls->superclass()) {
        auto table = ZQCClassHelper::sharedInstance().propertyList(cls);
        for (const auto& [name, property] : *table) {
            const auto path = item.getPahtForDataMapWithKey(name);
            if (!path)
                continue;
            setItemValue(message, item, keeper, *path, item.mappingRuleWithKey(name), property);
        }
    }
    item.handleDataAfterParse();
}

std::shared_ptr<base::Dictionary> getDicWithMessage(const Message& message) {
    auto dictionary = base::Dictionary::create();
    const auto* descriptor = message.GetDescriptor();
    const Reflection& r = *message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor& field = *descriptor->field(i);
        if (field.is_repeated() || !r.HasField(message, &field) || isSecretField(field))
            continue;
        base::Value value;
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            value = base::Value(getDicWithMessage(r.GetMessage(message, &field)));
        else if (field.type() == FieldDescriptor::TYPE_BYTES)
            value = scalarValue(message, field, kSingular, Target::Data);
        else
            value = scalarValue(message, field, kSingular, Target::Text);
        if (value.hasValue())
            dictionary->set(field.name(), std::move(value));
    }
    return dictionary;
}

} // namespace ZQCIDLReplyMapping
