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

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ZQCIDLReplyMapping {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using CppType = FieldDescriptor::CppType;

std::string decimalText(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A string field's text up to a zero byte; nothing unless it is UTF-8.
std::optional<std::string> validText(const std::string& bytes) {
    const std::string_view text = ZQCIDLMessageFill::textUpToZero(bytes);
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return std::string(text);
}

// The same for a text of our own, cut and kept in place.
std::optional<std::string> validText(std::string&& bytes) {
    bytes.resize(ZQCIDLMessageFill::textUpToZero(bytes).size());
    if (!base::isValidUtf8(bytes))
        return std::nullopt;
    return std::move(bytes);
}

// A stored string's text: moved out of the message when the caller may
// `take` it, else copied.
std::optional<std::string> textOf(const std::string& stored, bool take) {
    return take ? validText(std::move(const_cast<std::string&>(stored))) : validText(stored);
}

bool takesScalars(Target target) {
    return target == Target::Number || target == Target::Text || target == Target::Data;
}

bool isIntegerOrTruth(CppType type) {
    return type == FieldDescriptor::CPPTYPE_INT32 || type == FieldDescriptor::CPPTYPE_UINT32 ||
           type == FieldDescriptor::CPPTYPE_INT64 || type == FieldDescriptor::CPPTYPE_UINT64 ||
           type == FieldDescriptor::CPPTYPE_BOOL;
}

// A number or truth field's value: a number where one is asked for, else
// its text (decimal digits, "1" or "0", six decimals for reals).
base::Value numberValue(int32_t v, bool asNumber) {
    return asNumber ? base::Value(base::Number(v)) : base::Value(std::to_string(v));
}
base::Value numberValue(uint32_t v, bool asNumber) {
    return asNumber ? base::Value(base::Number(v)) : base::Value(std::to_string(v));
}
base::Value numberValue(int64_t v, bool asNumber) {
    return asNumber ? base::Value(base::Number(static_cast<long long>(v))) : base::Value(std::to_string(v));
}
base::Value numberValue(uint64_t v, bool asNumber) {
    return asNumber ? base::Value(base::Number(static_cast<unsigned long long>(v))) : base::Value(std::to_string(v));
}
base::Value numberValue(double v, bool asNumber) {
    return asNumber ? base::Value(base::Number(v)) : base::Value(decimalText("%lf", v));
}
base::Value numberValue(float v, bool asNumber) {
    return asNumber ? base::Value(base::Number(v)) : base::Value(decimalText("%f", static_cast<double>(v)));
}
base::Value numberValue(bool v, bool asNumber) {
    return asNumber ? base::Value(base::Number(v)) : base::Value(std::string(v ? "1" : "0"));
}

// A string field's value as `target`: a byte block where bytes are held
// (any element of a repeated field takes them, a singular field's only a
// data property), a number of its digits, or its text when it is UTF-8.
template <class Text> base::Value stringValue(Text&& v, bool bytes, bool singular, Target target) {
    if (bytes) {
        if (singular && target != Target::Data)
            return {};
        return base::Value(base::Data(v.begin(), v.end()));
    }
    if (target == Target::Number)
        return base::Value(base::Number(base::integerValue(v)));
    if (target != Target::Text)
        return {};
    auto text = validText(std::forward<Text>(v));
    return text ? base::Value(std::move(*text)) : base::Value();
}

// A singular integer or truth field's digits, as numberValue writes them
// for a text property.
std::string integerText(const Message& message, const FieldDescriptor& field, CppType type) {
    const Reflection& r = *message.GetReflection();
    switch (type) {
    case FieldDescriptor::CPPTYPE_INT32:
        return std::to_string(r.GetInt32(message, &field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(r.GetUInt32(message, &field));
    case FieldDescriptor::CPPTYPE_INT64:
        return std::to_string(r.GetInt64(message, &field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::to_string(r.GetUInt64(message, &field));
    default:
        return r.GetBool(message, &field) ? "1" : "0";
    }
}

// The singular field's value (its default when absent) as `target`;
// nothing where the target takes no scalar. `type` and `bytes` are the
// field's, read by the caller.
base::Value scalarValue(const Message& message, const FieldDescriptor& field, CppType type, bool bytes, Target target) {
    if (!takesScalars(target))
        return {};
    const Reflection& r = *message.GetReflection();
    const bool asNumber = target == Target::Number;
    switch (type) {
    case FieldDescriptor::CPPTYPE_INT32:
        return numberValue(r.GetInt32(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_UINT32:
        return numberValue(r.GetUInt32(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_INT64:
        return numberValue(r.GetInt64(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_UINT64:
        return numberValue(r.GetUInt64(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return numberValue(r.GetDouble(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return numberValue(r.GetFloat(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_BOOL:
        return numberValue(r.GetBool(message, &field), asNumber);
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string scratch;
        return stringValue(r.GetStringReference(message, &field, &scratch), bytes, true, target);
    }
    default:
        return {};
    }
}

base::Value scalarValue(const Message& message, const FieldDescriptor& field, Target target) {
    return scalarValue(message, field, field.cpp_type(), field.type() == FieldDescriptor::TYPE_BYTES, target);
}

// The element class of a repeated field: the rule's, or the default of the
// field's type. Item classes come only from the class registry.
struct ElementClass {
    Target target = Target::Nothing;
    const base::ClassInfo* itemClass = nullptr;
};

// True for an element class name that names a class, to be found in the
// registry, rather than a kind of value.
bool namesAClass(const std::optional<std::string>& name) {
    return name && !name->empty() && *name != ZQCValueClassNames::kNumber && *name != ZQCValueClassNames::kString &&
           *name != ZQCValueClassNames::kMutableDictionary;
}

// `known` is the item class the name was found to name when the caller's
// plan was made, if any.
ElementClass elementClassOf(const std::optional<std::string>& name, bool isMessage, const base::ClassInfo* known) {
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

void fill(const Message& message, ZQCBaseItem& item, bool consumable);

// `consumable`: the caller gives `message` up to this item alone.
std::shared_ptr<ZQCBaseItem> newItem(const base::ClassInfo& cls, const Message& message, bool consumable) {
    auto item = newItemOfClass(cls);
    if (item)
        fill(message, *item, consumable);
    return item;
}

// A repeated field's own container, read in place. Reflection marks these
// accessors for removal in favour of RepeatedFieldRef, which for messages
// looks up the element type's prototype under the factory's lock on every
// call and for the others reads each element through a virtual call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
template <class T> const auto& elementsOf(const Message& message, const FieldDescriptor& field) {
    if constexpr (std::is_scalar_v<T>)
        return message.GetReflection()->GetRepeatedField<T>(message, &field);
    else
        return message.GetReflection()->GetRepeatedPtrField<T>(message, &field);
}
#pragma GCC diagnostic pop

// The elements of a repeated number or truth field.
template <class T>
void addNumbers(base::Array& array, const Message& message, const FieldDescriptor& field, bool asNumber) {
    const auto& elements = elementsOf<T>(message, field);
    array.reserve(static_cast<size_t>(elements.size()));
    for (T v : elements)
        array.add(numberValue(v, asNumber));
}

// `take`: the field is read here alone from a message the caller gives up,
// so its texts are moved out and its messages given up to their items.
base::Value repeatedValue(const Message& message, const FieldDescriptor& field, CppType type, bool bytes,
                          const ElementClass& element, bool take) {
    auto array = base::Array::create();
    if (type == FieldDescriptor::CPPTYPE_MESSAGE) {
        if (element.target != Target::Item && element.target != Target::Dictionary)
            return base::Value(array);
        const auto& elements = elementsOf<Message>(message, field);
        array->reserve(static_cast<size_t>(elements.size()));
        for (const Message& sub : elements) {
            base::Value value = element.target == Target::Item ? base::Value(newItem(*element.itemClass, sub, take))
                                                               : base::Value(getDicWithMessage(sub));
            if (value.hasValue())
                array->add(std::move(value));
        }
    } else if (type == FieldDescriptor::CPPTYPE_STRING) {
        const Target target = bytes ? Target::Data : element.target;
        if (!takesScalars(target))
            return base::Value(array);
        const auto& elements = elementsOf<std::string>(message, field);
        array->reserve(static_cast<size_t>(elements.size()));
        for (const std::string& stored : elements) {
            base::Value value;
            if (target == Target::Text && !bytes) {
                if (auto text = textOf(stored, take))
                    value = base::Value(std::move(*text));
            } else {
                value = stringValue(stored, bytes, false, target);
            }
            if (value.hasValue())
                array->add(std::move(value));
        }
    } else if (takesScalars(element.target)) {
        const bool asNumber = element.target == Target::Number;
        switch (type) {
        case FieldDescriptor::CPPTYPE_INT32:
            addNumbers<int32_t>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            addNumbers<uint32_t>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            addNumbers<int64_t>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            addNumbers<uint64_t>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            addNumbers<double>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            addNumbers<float>(*array, message, field, asNumber);
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            addNumbers<bool>(*array, message, field, asNumber);
            break;
        default:
            break;
        }
    }
    return base::Value(array);
}

// Sets the step's property of `item` from the step's last field in
// `message`, as the step's read says. `keeper` is the item as a
// ZQCAbsenceKeeping, null when it is none: cast once per item by the
// caller, not once per absent field. The field is no secret: the plan has
// made sure. `consumable`: the caller gives `message` up to this item alone.
void setFiledValueWithMessage(const Message& message, const ZQCIDLReplyPlan::Step& step, ZQCBaseItem& item,
                              const ZQCAbsenceKeeping* keeper, bool consumable) {
    const FieldDescriptor& field = *step.fields.back();
    const Reflection& r = *message.GetReflection();
    const base::PropertyInfo& info = *step.property->info;
    const auto type = static_cast<CppType>(step.cppType);
    const bool take = consumable && step.sole;
    base::Value value;
    switch (step.read) {
    case Read::Nothing:
        return;
    case Read::Array: {
        const ElementClass element =
            step.elementKnown ? ElementClass{step.elementTarget, step.elementItemClass}
                              : elementClassOf(step.elementClass, type == FieldDescriptor::CPPTYPE_MESSAGE, nullptr);
        value = repeatedValue(message, field, type, step.bytes, element, take);
        break;
    }
    case Read::Item:
        if (!r.HasField(message, &field))
            return;
        value = base::Value(newItem(*step.itemClass, r.GetMessage(message, &field), take));
        break;
    case Read::Dictionary:
        value = base::Value(getDicWithMessage(r.GetMessage(message, &field)));
        break;
    case Read::Text:
    case Read::Digits:
    case Read::Value:
        if (keeper != nullptr && !r.HasField(message, &field) && keeper->keepsAbsence(info.name))
            return;
        if (step.read == Read::Text) {
            // Moved in, so the text is copied at most once, out of the
            // message; an absent field's default is never the message's.
            // An empty text (most often an absent field's) needs no check.
            std::string scratch;
            const std::string& stored = r.GetStringReference(message, &field, &scratch);
            if (stored.empty())
                base::setTextProperty(info, item, std::string());
            else if (auto text = textOf(stored, take && &stored != &field.default_value_string()))
                base::setTextProperty(info, item, std::move(*text));
            return;
        }
        if (step.read == Read::Digits) {
            // A number's digits are made once and moved in.
            base::setTextProperty(info, item, integerText(message, field, type));
            return;
        }
        value = scalarValue(message, field, type, step.bytes, step.target);
        break;
    }
    // The property's own kind check refuses whatever does not fit it.
    if (value.hasValue())
        info.set(item, value);
}

// `take`: the caller gives `message` up to this item and no other rule of
// the item starts its path as this one does.
void setItemValue(const Message& message, ZQCBaseItem& item, const ZQCAbsenceKeeping* keeper, std::string_view path,
                  const std::optional<std::string>& elementClass, const ZQCClassHelper::Property& property, bool take) {
    const Message* current = &message;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const FieldDescriptor* field = current->GetDescriptor()->FindFieldByName(std::string(part));
        if (field == nullptr)
            return;
        if (slash == std::string_view::npos) {
            if (isSecretField(*field))
                return;
            // The step a plan would hold, worked out for this one read.
            ZQCIDLReplyPlan::Step step;
            step.property = &property;
            step.fields = {field};
            step.elementClass = elementClass;
            step.target = targetOfProperty(property);
            step.sole = take;
            planRead(step);
            setFiledValueWithMessage(*current, step, item, keeper, take);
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
void fillByPlan(const Message& message, ZQCBaseItem& item, const ZQCIDLReplyPlan& plan, bool consumable) {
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
            setFiledValueWithMessage(*current, step, item, keeper, consumable);
    }
}

// The singular message field of that name, or null.
const FieldDescriptor* envelopeField(const Message& message, const char* name) {
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
    if (field == nullptr || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    return field;
}

std::shared_ptr<base::Dictionary> dataOf(const Message& message, const std::shared_ptr<ZQCBaseItem>& item,
                                         bool consumable) {
    auto result = base::Dictionary::create();
    const Reflection& r = *message.GetReflection();
    if (message.GetDescriptor()->FindFieldByName("error") != nullptr) {
        auto error = std::make_shared<ZQCIMErrorItem>();
        if (const FieldDescriptor* field = envelopeField(message, "error"))
            fill(r.GetMessage(message, field), *error, consumable);
        result->set("error", base::Value(error));
    }
    if (item) {
        const FieldDescriptor* field = envelopeField(message, "data");
        if (field == nullptr)
            return nullptr;
        fill(r.GetMessage(message, field), *item, consumable);
        result->set("data", base::Value(item));
    }
    return result;
}

// A rule's path up to its first slash.
std::string_view firstPart(std::string_view path) {
    return path.substr(0, path.find('/'));
}

void fill(const Message& message, ZQCBaseItem& item, bool consumable) {
    // An item mapped by its class's rules alone follows its class's plan
    // for this message type: the rules and field names are read once.
    if (!item.hasInstanceRules()) {
        if (const ZQCIDLReplyPlan* plan = ZQCIDLReplyPlan::find(item.classInfo(), *message.GetDescriptor())) {
            fillByPlan(message, item, *plan, consumable);
            item.handleDataAfterParse();
            return;
        }
    }
    struct Rule {
        std::string_view name;
        const ZQCClassHelper::Property* property;
        std::string path;
    };
    std::vector<Rule> rules;
    const auto* keeper = dynamic_cast<const ZQCAbsenceKeeping*>(&item);
    const base::ClassInfo& itemBase = ZQCBaseItem::staticClassInfo();
    std::vector<std::shared_ptr<const ZQCClassHelper::PropertyTable>> tables;
    for (const base::ClassInfo* cls = &item.classInfo(); cls != nullptr && cls != &itemBase; cls = cls->superclass()) {
        tables.push_back(ZQCClassHelper::sharedInstance().propertyList(cls));
        for (const auto& [name, property] : *tables.back()) {
            if (auto path = item.getPahtForDataMapWithKey(name))
                rules.push_back({name, &property, std::move(*path)});
        }
    }
    for (const Rule& rule : rules) {
        // As a plan's step: moved out only where no other rule reads there.
        const bool sole = consumable && std::count_if(rules.begin(), rules.end(), [&](const Rule& other) {
                                            return firstPart(other.path) == firstPart(rule.path);
                                        }) == 1;
        setItemValue(message, item, keeper, rule.path, item.mappingRuleWithKey(rule.name), *rule.property, sole);
    }
    item.handleDataAfterParse();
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

void planRead(ZQCIDLReplyPlan::Step& step) {
    const FieldDescriptor& field = *step.fields.back();
    const CppType type = field.cpp_type();
    const bool isMessage = type == FieldDescriptor::CPPTYPE_MESSAGE;
    step.cppType = type;
    step.bytes = field.type() == FieldDescriptor::TYPE_BYTES;
    if (field.is_repeated()) {
        step.read = Read::Array;
        // Only a class name asks the registry, which may learn it later.
        if (step.elementItemClass != nullptr || !namesAClass(step.elementClass)) {
            const ElementClass element = elementClassOf(step.elementClass, isMessage, step.elementItemClass);
            step.elementKnown = true;
            step.elementTarget = element.target;
            step.elementItemClass = element.itemClass;
        }
    } else if (step.elementClass && !step.elementClass->empty()) {
        step.read = Read::Nothing;
    } else if (isMessage) {
        step.read = step.target == Target::Item ? Read::Item : Read::Dictionary;
        if (step.read == Read::Item)
            step.itemClass = &step.property->info->objectClass();
    } else if (step.target == Target::Text && type == FieldDescriptor::CPPTYPE_STRING && !step.bytes) {
        step.read = Read::Text;
    } else if (step.target == Target::Text && isIntegerOrTruth(type)) {
        step.read = Read::Digits;
    } else {
        step.read = Read::Value;
    }
}

bool isSecretField(const FieldDescriptor& field) {
    // The name first: it rules out almost every field at once.
    const std::string_view name = field.name();
    return (name == "NXUSS" || name == "passwd") && field.containing_type()->full_name() == "zqclient.User";
}

std::shared_ptr<base::Dictionary> parseData(const Message& message, const std::shared_ptr<ZQCBaseItem>& item) {
    return dataOf(message, item, false);
}

std::shared_ptr<base::Dictionary> takeData(Message& message, const std::shared_ptr<ZQCBaseItem>& item) {
    return dataOf(message, item, true);
}

void parseSubData(const Message& message, ZQCBaseItem& item) {
    fill(message, item, false);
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
            value = scalarValue(message, field, Target::Data);
        else
            value = scalarValue(message, field, Target::Text);
        if (value.hasValue())
            dictionary->set(field.name(), std::move(value));
    }
    return dictionary;
}

} // namespace ZQCIDLReplyMapping
