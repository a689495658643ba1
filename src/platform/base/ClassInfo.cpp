#include "platform/base/ClassInfo.h"

#include <algorithm>
#include <map>

namespace base {

bool isClassTyped(PropertyKind kind) {
    return kind <= PropertyKind::Object;
}

bool isScalar(PropertyKind kind) {
    return kind >= PropertyKind::Int;
}

Value PropertyInfo::get(const Object& object) const {
    if (owner == nullptr || !object.isKindOf(*owner))
        return {};
    // The reader only reads through the address.
    return read(address(const_cast<Object&>(object)));
}

bool PropertyInfo::set(Object& object, const Value& value) const {
    if (owner == nullptr || !object.isKindOf(*owner))
        return false;
    return write(address(object), value);
}

std::string_view MappingRule::elementName() const {
    if (elementClass != nullptr)
        return elementClass().name();
    return elementClassName != nullptr ? elementClassName : std::string_view();
}

const ClassInfo* MappingRule::resolveElementClass() const {
    if (elementClass != nullptr)
        return &elementClass();
    return elementClassName != nullptr ? ClassRegistry::find(elementClassName) : nullptr;
}

ClassInfo::ClassInfo(std::string name, const ClassInfo* superclass, Factory factory, const PropertyEntry* ownProperties,
                     std::span<const MappingRule> ownRules)
    : name_(std::move(name)), superclass_(superclass), factory_(factory), entries_(ownProperties), rules_(ownRules) {
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* cls = this; cls != nullptr; cls = cls->superclass_) {
        if (cls == &other)
            return true;
    }
    return false;
}

std::shared_ptr<Object> ClassInfo::create() const {
    return factory_ ? factory_() : nullptr;
}

void ClassInfo::buildTable() const {
    for (const PropertyEntry* entry = entries_; entry != nullptr && entry->name != nullptr; ++entry) {
        properties_.push_back(PropertyInfo{entry->name, entry->kind, entry->objectClass, entry->address, entry->read,
                                           entry->write, this});
    }
    byName_.resize(properties_.size());
    for (uint32_t i = 0; i < byName_.size(); ++i)
        byName_[i] = i;
    std::stable_sort(byName_.begin(), byName_.end(),
                     [this](uint32_t a, uint32_t b) { return properties_[a].name < properties_[b].name; });
}

const std::vector<PropertyInfo>& ClassInfo::ownProperties() const {
    std::call_once(once_, [this] { buildTable(); });
    return properties_;
}

const PropertyInfo* ClassInfo::findOwnProperty(std::string_view name) const {
    const auto& properties = ownProperties();
    auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [&](uint32_t index, std::string_view key) { return properties[index].name < key; });
    if (it == byName_.end() || properties[*it].name != name)
        return nullptr;
    return &properties[*it];
}

const PropertyInfo* ClassInfo::findProperty(std::string_view name) const {
    for (const ClassInfo* cls = this; cls != nullptr; cls = cls->superclass_) {
        if (const PropertyInfo* property = cls->findOwnProperty(name))
            return property;
    }
    return nullptr;
}

namespace {

// The most-derived rule naming `property` that `wanted` accepts; within one
// class the later rule wins, as a later declaration replaces an earlier one.
template <class Wanted>
const MappingRule* findRuleInChain(const ClassInfo* cls, std::string_view property, Wanted wanted) {
    for (; cls != nullptr; cls = cls->superclass()) {
        std::span<const MappingRule> rules = cls->ownMappingRules();
        for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
            if (rule->property == property && wanted(*rule))
                return &*rule;
        }
    }
    return nullptr;
}

} // namespace

const MappingRule* ClassInfo::findMappingRule(std::string_view property) const {
    return findRuleInChain(this, property, [](const MappingRule&) { return true; });
}

const MappingRule* ClassInfo::findElementRule(std::string_view property) const {
    return findRuleInChain(this, property, [](const MappingRule& rule) { return rule.hasElementClass(); });
}

void ClassInfo::buildMapping() const {
    for (const ClassInfo* cls = this; cls != nullptr; cls = cls->superclass_) {
        for (const PropertyInfo& property : cls->ownProperties()) {
            if (isClassTyped(property.kind))
                mapped_.push_back({&property, findMappingRule(property.name), findElementRule(property.name)});
        }
    }
}

const std::vector<MappedProperty>& ClassInfo::mappedProperties() const {
    std::call_once(mappingOnce_, [this] { buildMapping(); });
    return mapped_;
}

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const ClassInfo*, std::less<>> classes;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

bool ClassRegistry::add(const ClassInfo& cls) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto [it, inserted] = r.classes.try_emplace(cls.name(), &cls);
    return inserted || it->second == &cls;
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second;
}

Value valueForKey(const Object& object, std::string_view name) {
    const PropertyInfo* property = object.classInfo().findProperty(name);
    return property ? property->get(object) : Value();
}

bool setValueForKey(Object& object, std::string_view name, const Value& value) {
    const PropertyInfo* property = object.classInfo().findProperty(name);
    return property && property->set(object, value);
}

} // namespace base
