#pragma once

#include "platform/base/ClassInfo.h"

#include <concepts>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

// How the declaration macros of ClassInfo.h turn a member's type into a
// property kind and its reader and writer. One instantiation per member type,
// not per member, to keep classes with many properties cheap to compile.
namespace base::detail {

template <class T> inline constexpr bool kUnsupportedProperty = false;

template <class T> struct PropertySlot {
    static_assert(kUnsupportedProperty<T>,
                  "BASE_OBJECT: unsupported property type. Use std::optional<std::string | base::Number | base::Data "
                  "| base::Date>, std::shared_ptr<base::Array | base::Dictionary | a class derived from "
                  "base::Object>, base::Value, bool, an integral type, float or double.");
};

// The fixed types: reader and writer live in PropertySlot.cpp.
#define BASE_DETAIL_FIXED_SLOT_(Type, Kind)                                                                            \
    template <> struct PropertySlot<Type> {                                                                            \
        static constexpr PropertyKind kKind = PropertyKind::Kind;                                                      \
        static Value read(const void* member);                                                                         \
        static bool write(void* member, const Value& value);                                                           \
    };
BASE_DETAIL_FIXED_SLOT_(std::optional<std::string>, Text)
BASE_DETAIL_FIXED_SLOT_(std::optional<Number>, Number)
BASE_DETAIL_FIXED_SLOT_(std::optional<Data>, Data)
BASE_DETAIL_FIXED_SLOT_(std::optional<Date>, Date)
BASE_DETAIL_FIXED_SLOT_(std::shared_ptr<Array>, Array)
BASE_DETAIL_FIXED_SLOT_(std::shared_ptr<Dictionary>, Dictionary)
BASE_DETAIL_FIXED_SLOT_(Value, Any)
BASE_DETAIL_FIXED_SLOT_(bool, Bool)
#undef BASE_DETAIL_FIXED_SLOT_

// Scalars convert from a number of any kind as the number box does.
template <std::integral T> struct PropertySlot<T> {
    static constexpr PropertyKind kKind = PropertyKind::Int;
    static Value read(const void* member) {
        T value = *static_cast<const T*>(member);
        if constexpr (std::is_signed_v<T>)
            return Value(static_cast<long long>(value));
        else
            return Value(static_cast<unsigned long long>(value));
    }
    static bool write(void* member, const Value& value) {
        auto number = value.number();
        if (!number)
            return false;
        // Narrower types keep the low bits, as the box's 32-bit readings do.
        if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>)
            *static_cast<T*>(member) = static_cast<T>(number->int64Value());
        else
            *static_cast<T*>(member) = static_cast<T>(number->uint64Value());
        return true;
    }
};

template <std::floating_point T> struct PropertySlot<T> {
    static constexpr PropertyKind kKind = PropertyKind::Double;
    static Value read(const void* member) { return Value(static_cast<double>(*static_cast<const T*>(member))); }
    static bool write(void* member, const Value& value) {
        auto number = value.number();
        if (!number)
            return false;
        *static_cast<T*>(member) = static_cast<T>(number->doubleValue());
        return true;
    }
};

template <std::derived_from<Object> T> struct PropertySlot<std::shared_ptr<T>> {
    static constexpr PropertyKind kKind = PropertyKind::Object;
    static const ClassInfo& objectClass() { return T::staticClassInfo(); }
    // Written over shared_ptr<Object> where it can be, so each class adds
    // little more than its cast.
    static Value read(const void* member) {
        return Value(std::shared_ptr<Object>(*static_cast<const std::shared_ptr<T>*>(member)));
    }
    static bool write(void* member, const Value& value) {
        auto& slot = *static_cast<std::shared_ptr<T>*>(member);
        if (value.isNothing()) {
            slot = nullptr;
            return true;
        }
        std::shared_ptr<Object> object = value.object();
        T* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr)
            return false;
        slot = std::shared_ptr<T>(std::move(object), typed);
        return true;
    }
};

template <class Class, auto member> void* memberAddress(Object& object) {
    return &(static_cast<Class&>(object).*member);
}

template <class T> constexpr PropertyEntry propertyEntry(const char* name, PropertyInfo::Address address) {
    using Slot = PropertySlot<T>;
    PropertyEntry declared{name, Slot::kKind, nullptr, address, &Slot::read, &Slot::write};
    if constexpr (Slot::kKind == PropertyKind::Object)
        declared.objectClass = &Slot::objectClass;
    return declared;
}

// The rules a class declares with BASE_MAPPING_RULES. A class that declares
// none sees its superclass's table under the same name, which is not its own.
template <class Class, class Super> constexpr std::span<const MappingRule> ownMappingRules() {
    if constexpr (requires { Class::kMappingRules; }) {
        if constexpr (requires { Super::kMappingRules; }) {
            if (static_cast<const void*>(Class::kMappingRules) == static_cast<const void*>(Super::kMappingRules))
                return {};
        }
        return Class::kMappingRules;
    } else {
        return {};
    }
}

// Each object in one block with its counts: an item made by its class is
// one allocation, not two. The object is destroyed when its last owner lets
// go, as before; the block itself goes once no weak reference is left.
template <class T> std::shared_ptr<Object> makeInstance() {
    return std::make_shared<T>();
}

} // namespace base::detail
