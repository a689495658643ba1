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
