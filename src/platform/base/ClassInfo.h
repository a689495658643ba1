#pragma once

#include "platform/base/ForEach.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// What a declared property holds. Object-typed kinds (Text to Any) can be
// absent; scalar kinds (Int to Double) always have a value and are boxed as
// numbers when read by name.
enum class PropertyKind : uint8_t {
    Text,       // std::optional<std::string>
    Number,     // std::optional<base::Number>
    Data,       // std::optional<base::Data>
    Date,       // std::optional<base::Date>
    Array,      // std::shared_ptr<base::Array>
    Dictionary, // std::shared_ptr<base::Dictionary>
    Object,     // std::shared_ptr<T>, T a declared class
    Any,        // base::Value: a value of any kind
    Int,        // integral scalars (int, int64_t, unsigned, ...)
    Bool,       // bool
    Double,     // double, float
};

// True for the kinds that name a class (Text to Object): the ones reply
// mapping fills. Any and the scalar kinds are never filled from replies.
bool isClassTyped(PropertyKind kind);
bool isScalar(PropertyKind kind);

struct PropertyInfo {
    // Where the member lies in an object of the owning class, and how its
    // type reads and writes values; the declaration macros fill these.
    using Address = void* (*)(Object&);
    using Reader = Value (*)(const void* member);
    using Writer = bool (*)(void* member, const Value& value);

    std::string name;
    PropertyKind kind = PropertyKind::Any;
    // Declared class of an Object-kind property; resolved on first use so
    // that a class may hold properties of its own type.
    const ClassInfo& (*objectClass)() = nullptr;
    Address address = nullptr;
    Reader read = nullptr;
    Writer write = nullptr;
    // The class whose table holds the property; set when the table is built.
    const ClassInfo* owner = nullptr;

    // Reads the property as a Value (scalars boxed, absent values as
    // nothing). Nothing for an object that is not of the owning class.
    Value get(const Object& object) const;
    // Stores `value` when it is of the property's kind (numbers of any
    // kind for scalars; an object of the declared class or a subclass for
    // Object); nothing clears an object-typed property. Returns false and
    // changes nothing for a value of another kind, and for an object that
    // is not of the owning class.
    bool set(Object& object, const Value& value) const;
};

// A property as a class declares it: constant data, which the class's table
// turns into PropertyInfo on first use. The declaration macros write these.
struct PropertyEntry {
    const char* name = nullptr; // null ends a list
    PropertyKind kind = PropertyKind::Any;
    const ClassInfo& (*objectClass)() = nullptr;
    PropertyInfo::Address address = nullptr;
    PropertyInfo::Reader read = nullptr;
    PropertyInfo::Writer write = nullptr;
};

// Where a dictionary mapped onto an object of the class holds a property's
// value (a key path through nested dictionaries, "user/name"), and for an
// array of objects the class of its elements. Constant class data, declared
// once beside the properties (BASE_MAPPING_RULES).
struct MappingRule {
    const char* property = nullptr;
    const char* keyPath = nullptr;
    // The element class of an array property: the class itself, or its name
    // where the class is declared later or the classes refer to each other
    // (looked up in ClassRegistry when used). Neither for other properties.
    const ClassInfo& (*elementClass)() = nullptr;
    const char* elementClassName = nullptr;

    constexpr MappingRule(const char* name, const char* path) : property(name), keyPath(path) {}
    constexpr MappingRule(const char* name, const char* path, const ClassInfo& (*element)())
        : property(name), keyPath(path), elementClass(element) {}
    constexpr MappingRule(const char* name, const char* path, const char* elementName)
        : property(name), keyPath(path), elementClassName(elementName) {}

    bool hasElementClass() const { return elementClass != nullptr || elementClassName != nullptr; }
    // Empty without an element class.
    std::string_view elementName() const;
    // Null without an element class, or for a name nothing registered.
    const ClassInfo* resolveElementClass() const;
};

// A property that mapping may fill, with the class rules that apply to it.
struct MappedProperty {
    const PropertyInfo* property = nullptr;
    // The rule giving its key path, and the one giving its element class;
    // null where no class of the chain has one.
    const MappingRule* path = nullptr;
    const MappingRule* element = nullptr;
};

// One class of the object model: its name, superclass, factory, the
// properties it declares itself and its mapping rules.
class ClassInfo {
public:
    using Factory = std::shared_ptr<Object> (*)();

    // `ownProperties` is a list ended by an entry without a name, or null for
    // a class that declares none; it and `ownRules` must outlive the class.
    ClassInfo(std::string name, const ClassInfo* superclass, Factory factory, const PropertyEntry* ownProperties,
              std::span<const MappingRule> ownRules = {});
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    const ClassInfo* superclass() const { return superclass_; }
    bool isSubclassOf(const ClassInfo& other) const; // true for the class itself
    bool isAbstract() const { return factory_ == nullptr; }
    // A new default-initialised instance, or nullptr for abstract classes.
    std::shared_ptr<Object> create() const;

    // Properties declared by this class alone, in declaration order; built
    // once, on first use, thread-safely.
    const std::vector<PropertyInfo>& ownProperties() const;
    // This class's own property of that name.
    const PropertyInfo* findOwnProperty(std::string_view name) const;
    // This class's property of that name, or one of its superclasses'.
    const PropertyInfo* findProperty(std::string_view name) const;

    // Mapping rules declared by this class alone, in declaration order.
    std::span<const MappingRule> ownMappingRules() const { return rules_; }
    // The rule that gives `property` its key path: the most-derived class's
    // that names it (within one class, the later one), so a subclass can
    // re-map a property of its superclass. Null when no class names it.
    const MappingRule* findMappingRule(std::string_view property) const;
    // The rule that gives `property` its element class, found the same way
    // among the rules that give one.
    const MappingRule* findElementRule(std::string_view property) const;
    // Every class-typed property of the class chain, this class's own first,
    // each with the rules that apply to it: what mapping walks. Built once,
    // on first use, thread-safely.
    const std::vector<MappedProperty>& mappedProperties() const;

private:
    void buildTable() const;
    void buildMapping() const;

    std::string name_;
    const ClassInfo* superclass_;
    Factory factory_;
    const PropertyEntry* entries_;
    std::span<const MappingRule> rules_;
    mutable std::once_flag once_;
    mutable std::vector<PropertyInfo> properties_;
    // Indexes into properties_, sorted by name, for look-ups in large tables.
    mutable std::vector<uint32_t> byName_;
    mutable std::once_flag mappingOnce_;
    mutable std::vector<MappedProperty> mapped_;
};

// Class look-up by name. Filled by registration lists at start-up (static
// self-registration is dropped from static libraries, so there is none).
class ClassRegistry {
public:
    // False, keeping the earlier one, when another class already holds the
    // name; adding the same class again is harmless.
    static bool add(const ClassInfo& cls);
    template <class... T> static void add() { (add(T::staticClassInfo()), ...); }
    static const ClassInfo* find(std::string_view name);
};

// Reads and writes a property by name through the class chain's tables.
// Nothing / false for a name the chain does not declare.
Value valueForKey(const Object& object, std::string_view name);
bool setValueForKey(Object& object, std::string_view name, const Value& value);

} // namespace base

#include "platform/base/PropertySlot.h"

// Declaration macros: inside a class body,
//
//   struct ZQCUserItem : ZQCBaseItem {
//       std::optional<std::string> userName;
//       std::optional<base::Number> userType;
//       std::shared_ptr<base::Array> forums;
//       BASE_OBJECT(ZQCUserItem, ZQCBaseItem, userName, userType, forums)
//   };
//
// give the class staticClassInfo(), the classInfo() override and its own
// property table, each property's kind deduced from its member's type (see
// PropertyKind; other types do not compile). Up to 256 properties. The
// macros leave the class body at `public:`. The factory needs a public
// default constructor; BASE_ABSTRACT_OBJECT declares a class without one.
//
// Classes whose properties hold each other split the declaration: the class
// body says BASE_OBJECT_DECLARE() and one source file, where both classes are
// complete, says BASE_OBJECT_DEFINE(Class, Super, properties...).
//
// A class whose objects are filled from dictionaries declares its mapping
// rules once, as class data, right beside the declaration; BASE_OBJECT picks
// them up:
//
//       BASE_MAPPING_RULES({
//           {"userName", "name"},
//           {"forums", "forum_list", &ZQCForumItem::staticClassInfo},
//       })
//       BASE_OBJECT(ZQCUserItem, ZQCBaseItem, userName, userType, forums)
//
// Rules of the superclasses apply too (see ClassInfo::findMappingRule).
#define BASE_MAPPING_RULES(...)                                                                                        \
public:                                                                                                                \
    static constexpr ::base::MappingRule kMappingRules[] = __VA_ARGS__;

#define BASE_OBJECT(Class, Super, ...)                                                                                 \
public:                                                                                                                \
    static const ::base::ClassInfo& staticClassInfo() {                                                                \
        BASE_OBJECT_INFO_(Class, Super, &::base::detail::makeInstance<Class>, __VA_ARGS__)                             \
    }                                                                                                                  \
    const ::base::ClassInfo& classInfo() const override {                                                              \
        return staticClassInfo();                                                                                      \
    }

#define BASE_ABSTRACT_OBJECT(Class, Super, ...)                                                                        \
public:                                                                                                                \
    static const ::base::ClassInfo& staticClassInfo() {                                                                \
        BASE_OBJECT_INFO_(Class, Super, nullptr, __VA_ARGS__)                                                          \
    }                                                                                                                  \
    const ::base::ClassInfo& classInfo() const override {                                                              \
        return staticClassInfo();                                                                                      \
    }

#define BASE_OBJECT_DECLARE()                                                                                          \
public:                                                                                                                \
    static const ::base::ClassInfo& staticClassInfo();                                                                 \
    const ::base::ClassInfo& classInfo() const override;

#define BASE_OBJECT_DEFINE(Class, Super, ...)                                                                          \
    const ::base::ClassInfo& Class::staticClassInfo() {                                                                \
        BASE_OBJECT_INFO_(Class, Super, &::base::detail::makeInstance<Class>, __VA_ARGS__)                             \
    }                                                                                                                  \
    const ::base::ClassInfo& Class::classInfo() const {                                                                \
        return staticClassInfo();                                                                                      \
    }

// The class's one ClassInfo, a function-local static (thread-safe to start).
#define BASE_OBJECT_INFO_(Class, Super, factory, ...)                                                                  \
    static constexpr ::base::PropertyEntry properties[] = {                                                            \
        BASE_PP_FOR_EACH(BASE_OBJECT_PROPERTY_, Class, __VA_ARGS__){}};                                                \
    static const ::base::ClassInfo info(#Class, &Super::staticClassInfo(), factory, properties,                        \
                                        ::base::detail::ownMappingRules<Class, Super>());                              \
    return info;

#define BASE_OBJECT_PROPERTY_(Class, member)                                                                           \
    ::base::detail::propertyEntry<decltype(Class::member)>(#member,                                                    \
                                                           &::base::detail::memberAddress<Class, &Class::member>),
