#pragma once

#include "app/wire/ZQCClassHelper.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace google::protobuf {
class Descriptor;
class DescriptorPool;
class FieldDescriptor;
} // namespace google::protobuf

namespace ZQCIDLReplyMapping {

// What a value of a field is turned into.
enum class Target : uint8_t { Number, Text, Data, Item, Dictionary, Nothing };
// How a planned step reads its field, worked out once from the field's type,
// the property's target and the element class.
enum class Read : uint8_t {
    Text,       // a string field's text into a text property
    Digits,     // an integer or truth field's digits into a text property
    Item,       // a message field into an item of the property's class
    Dictionary, // a message field's dictionary form
    Array,      // a repeated field, element by element
    Value,      // any other singular field, as scalarValue converts it
    Nothing,    // an element class given for a singular field: never read
};
// Where a property takes a singular field's value: it depends on the
// property alone.
Target targetOfProperty(const ZQCClassHelper::Property& property);

} // namespace ZQCIDLReplyMapping

// How the items of one class are filled from the messages of one type, read
// once from the class's rules and the type's fields: each property with the
// fields its key path names, in the order the reply mapping visits them.
// Plans are kept only for the message types of schemas that say so
// (ZQCWireSchema), and dropped with them.
struct ZQCIDLReplyPlan {
    struct Step {
        const ZQCClassHelper::Property* property = nullptr;
        // The fields along the key path; the last is the one read.
        std::vector<const google::protobuf::FieldDescriptor*> fields;
        // The element class the class's rules give the property.
        std::optional<std::string> elementClass;
        // That class when it is an item class already registered when the
        // plan was made, so the walk does not look it up by name per item.
        const base::ClassInfo* elementItemClass = nullptr;
        // targetOfProperty(*property), read once.
        ZQCIDLReplyMapping::Target target = ZQCIDLReplyMapping::Target::Nothing;
        // The read, and the last field's C++ type and whether it holds bytes,
        // so the walk asks the descriptor nothing per item.
        ZQCIDLReplyMapping::Read read = ZQCIDLReplyMapping::Read::Nothing;
        int cppType = 0;
        bool bytes = false;
        // For Read::Item, the property's declared class.
        const base::ClassInfo* itemClass = nullptr;
        // For Read::Array: what each element becomes, when it was known
        // without a class look-up by name (else looked up per read, so a
        // class registered later is still found).
        bool elementKnown = false;
        ZQCIDLReplyMapping::Target elementTarget = ZQCIDLReplyMapping::Target::Nothing;
        // No other step of the plan starts its path with this step's first
        // field: what the step reads is read by it alone, so from a message
        // the caller gives up its texts may be moved out.
        bool sole = false;
    };

    std::vector<Step> steps;
    // The property tables the steps point into.
    std::vector<std::shared_ptr<const ZQCClassHelper::PropertyTable>> tables;
    // A type of the plan's items found to keep no absent fields apart (no
    // ZQCAbsenceKeeping), so its items skip the cast that asks.
    mutable std::atomic<const std::type_info*> plainItemType{nullptr};

    // The plan for items of exactly `cls` filled by their class's rules from
    // messages of `type`; null when `type`'s schema keeps no plans.
    static const ZQCIDLReplyPlan* find(const base::ClassInfo& cls, const google::protobuf::Descriptor& type);
    // Plans for the types of `pool` are kept from now on until forgotten.
    static void keepPlansFor(const google::protobuf::DescriptorPool& pool);
    // Drops the plans for the types of `pool`, which is about to go.
    static void forgetPlansFor(const google::protobuf::DescriptorPool& pool);
};

namespace ZQCIDLReplyMapping {
// Fills the step's read from its last field, target and element class.
void planRead(ZQCIDLReplyPlan::Step& step);
} // namespace ZQCIDLReplyMapping
