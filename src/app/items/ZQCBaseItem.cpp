#include "app/items/ZQCBaseItem.h"

#include "app/items/ZQCNewItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/base/StringNumbers.h"

namespace {

// Whether the value is already of the property's declared kind.
bool isInstanceOf(const base::Value& value, const base::PropertyInfo& property) {
    switch (property.kind) {
    case base::PropertyKind::Text:
        return value.isString();
    case base::PropertyKind::Number:
        return value.isNumber();
    case base::PropertyKind::Data:
        return value.isData();
    case base::PropertyKind::Date:
        return value.isDate();
    case base::PropertyKind::Array:
        return value.isArray();
    case base::PropertyKind::Dictionary:
        return value.isDictionary();
    case base::PropertyKind::Object:
        return value.isObject() && value.object()->isKindOf(property.objectClass());
    default:
        return false;
    }
}

// An archived array of items is taken only when every element is an item of
// the class its rules name, so a damaged or forged cache cannot put another
// class where readers expect one.
bool holdsElementsOfItsClass(const base::PropertyInfo& property, const base::Value& value) {
    auto array = value.array();
    if (!array || property.owner == nullptr)
        return true;
    const base::MappingRule* rule = property.owner->findElementRule(property.name);
    const base::ClassInfo* cls = rule ? rule->resolveElementClass() : nullptr;
    if (cls == nullptr)
        return true;
    for (const auto& element : *array) {
        auto object = element.object();
        if (!object || !object->isKindOf(*cls))
            return false;
    }
    return true;
}

// Writes a property of the item's own class table, which the item is of by
// construction, so the class check PropertyInfo::set makes is left out.
void assignOwn(const base::PropertyInfo& property, base::Object& item, const base::Value& value) {
    property.write(property.address(item), value);
}

bool isEmptyTextOrArray(const base::Value& value) {
    if (const std::string* text = value.string())
        return text->empty();
    auto array = value.array();
    return array && array->empty();
}

} // namespace

// The rules that fill one property.
struct ZQCBaseItem::AppliedRules {
    std::optional<std::string_view> path;
    bool hasElementClass = false;
    // Null for a class given by name, which is looked up when used.
    const base::ClassInfo* elementClass = nullptr;
    std::string_view elementClassName;
};

ZQCBaseItem::~ZQCBaseItem() = default;

ZQCBaseItem& ZQCBaseItem::setData(const base::Value& data) {
    if (data.hasValue())
        parseData(data);
    return *this;
}

bool ZQCBaseItem::parseData(const base::Value& data) {
    auto dict = data.dictionary();
    if (!dict)
        return false;
    static const base::Value nothing;
    for (const base::MappedProperty& mapped : classInfo().mappedProperties()) {
        AppliedRules rules = rulesFor(mapped);
        if (!rules.path)
            continue;
        // Read in place: the reply tree outlives this call, so no value is copied.
        const base::Value* found = MXPExtension::valueAtPath(dict.get(), *rules.path);
        setfieldName(*mapped.property, found ? *found : nothing, rules);
    }
    handleDataAfterParse();
    return true;
}

ZQCBaseItem::AppliedRules ZQCBaseItem::rulesFor(const base::MappedProperty& mapped) const {
    AppliedRules rules;
    if (mapped.path != nullptr)
        rules.path = mapped.path->keyPath;
    if (mapped.element != nullptr) {
        rules.hasElementClass = true;
        if (mapped.element->elementClass != nullptr)
            rules.elementClass = &mapped.element->elementClass();
        else
            rules.elementClassName = mapped.element->elementClassName;
    }
    if (!instanceRules_)
        return rules;
    const std::string& name = mapped.property->name;
    if (auto path = instanceRules_->paths.find(name); path != instanceRules_->paths.end())
        rules.path = path->second;
    if (auto element = instanceRules_->elements.find(name); element != instanceRules_->elements.end()) {
        rules.hasElementClass = true;
        rules.elementClass = element->second.cls;
        rules.elementClassName = element->second.name;
    }
    return rules;
}

ZQCBaseItem::InstanceRules& ZQCBaseItem::instanceRules() {
    if (!instanceRules_)
        instanceRules_ = std::make_unique<InstanceRules>();
    return *instanceRules_;
}

void ZQCBaseItem::addMappingRuleProperty(std::string property, std::string pathInJson) {
    instanceRules().paths.insert_or_assign(std::move(property), std::move(pathInJson));
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, const base::ClassInfo& cls) {
    instanceRules().elements.insert_or_assign(std::move(property), ElementClass{cls.name(), &cls});
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, std::string className) {
    instanceRules().elements.insert_or_assign(std::move(property), ElementClass{std::move(className), nullptr});
}

std::optional<std::string> ZQCBaseItem::getPahtForDataMapWithKey(std::string_view property) const {
    if (instanceRules_) {
        if (auto it = instanceRules_->paths.find(property); it != instanceRules_->paths.end())
            return it->second;
    }
    if (const base::MappingRule* rule = classInfo().findMappingRule(property))
        return rule->keyPath;
    return std::nullopt;
}

std::optional<std::string> ZQCBaseItem::mappingRuleWithKey(std::string_view property) const {
    if (instanceRules_) {
        if (auto it = instanceRules_->elements.find(property); it != instanceRules_->elements.end())
            return it->second.name;
    }
    if (const base::MappingRule* rule = classInfo().findElementRule(property))
        return std::string(rule->elementName());
    return std::nullopt;
}

void ZQCBaseItem::setfieldName(const base::PropertyInfo& property, const base::Value& value,
                               const AppliedRules& rules) {
    if (value.isNothing())
        return;
    const base::ClassInfo& itemClass = ZQCBaseItem::staticClassInfo();

    if (property.kind == base::PropertyKind::Object && property.objectClass().isSubclassOf(itemClass)) {
        if (isEmptyTextOrArray(value))
            return;
        auto item = newItemOfClass(property.objectClass());
        if (!item)
            return;
        item->parseData(value);
        assignOwn(property, *this, base::Value(std::move(item)));
        return;
    }

    if (isInstanceOf(value, property)) {
        if (property.kind == base::PropertyKind::Array && rules.hasElementClass) {
            fillArrayOfItems(property, rules, *value.array());
            return;
        }
        assignOwn(property, *this, value);
        return;
    }

    if (value.isString() && property.kind == base::PropertyKind::Number) {
        assignOwn(property, *this, base::Value(base::Number(base::longLongValue(*value.string()))));
        return;
    }
    if (value.isNumber() && property.kind == base::PropertyKind::Text) {
        assignOwn(property, *this, base::Value(value.number()->stringValue()));
        return;
    }
    MXP_WARNING(-1, "json at %@ is dismatch field %@ type", rules.path.value_or(""), property.name);
}

void ZQCBaseItem::fillArrayOfItems(const base::PropertyInfo& property, const AppliedRules& rules,
                                   const base::Array& elements) {
    std::string_view path = rules.path.value_or("");
    const base::ClassInfo* cls = rules.elementClass;
    if (cls == nullptr)
        cls = base::ClassRegistry::find(rules.elementClassName);
    std::string_view className = rules.elementClass ? std::string_view(cls->name()) : rules.elementClassName;
    if (cls == nullptr || cls->isAbstract()) {
        MXP_WARNING(-1, "json at %@ class %@ is not exist field %@ type", path, className, property.name);
        return;
    }
    if (!cls->isSubclassOf(ZQCBaseItem::staticClassInfo())) {
        MXP_WARNING(-1, "json at %@ class %@ is not subclass of ZQCBaseItem field %@ type", path, className,
                    property.name);
        return;
    }
    auto items = base::Array::create();
    items->reserve(elements.count());
    for (size_t i = 0; i < elements.count(); ++i) {
        if (!elements[i].isDictionary()) {
            MXP_WARNING(-1, "json at %@ class dict in Array is dict type field %@ type", path, property.name);
            return;
        }
        auto item = newItemOfClass(*cls);
        item->parseData(elements[i]);
        items->add(base::Value(std::move(item)));
    }
    assignOwn(property, *this, base::Value(std::move(items)));
}

ZQCBaseItem::RenderCache& ZQCBaseItem::renderCache() {
    if (!renderCache_)
        renderCache_ = std::make_unique<RenderCache>();
    return *renderCache_;
}

void ZQCBaseItem::encodeWithCoder(base::KeyedArchiver& coder) const {
    for (const base::PropertyInfo& property : classInfo().ownProperties())
        if (!isTransientProperty(property.name))
            coder.encode(property.name, property.get(*this));
    coder.encode("cellHeight", base::Value(static_cast<float>(cellHeight)));
}

void ZQCBaseItem::initWithCoder(const base::KeyedUnarchiver& coder) {
    for (const base::PropertyInfo& property : classInfo().ownProperties()) {
        if (isTransientProperty(property.name))
            continue;
        base::Value value = coder.decode(property.name);
        if (value.hasValue() && !holdsElementsOfItsClass(property, value)) {
            MXP_WARNING(-1, "archived %@ holds elements of another class", property.name);
            continue;
        }
        if (value.hasValue() && !property.set(*this, value))
            MXP_WARNING(-1, "proprty is not KVC compliant: %@", property.name);
    }
    cellHeight = static_cast<float>(coder.decode("cellHeight").doubleValue());
}
