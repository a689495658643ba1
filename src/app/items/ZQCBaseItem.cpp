#include "app/items/ZQCBaseItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/base/StringNumbers.h"

#include <vector>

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

bool isEmptyTextOrArray(const base::Value& value) {
    if (const std::string* text = value.string())
        return text->empty();
    auto array = value.array();
    return array && array->empty();
}

std::shared_ptr<ZQCBaseItem> makeItem(const base::ClassInfo& cls) {
    return std::dynamic_pointer_cast<ZQCBaseItem>(cls.create());
}

} // namespace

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
    const base::ClassInfo& root = ZQCBaseItem::staticClassInfo();
    for (const base::ClassInfo* cls = &classInfo(); cls != nullptr && cls != &root; cls = cls->superclass()) {
        for (const base::PropertyInfo& property : cls->ownProperties()) {
            if (!base::isClassTyped(property.kind))
                continue;
            auto rule = jsonDataMap_.find(property.name);
            if (rule == jsonDataMap_.end())
                continue;
            setfieldName(property, MXPExtension::objectAtPath(dict, rule->second));
        }
    }
    handleDataAfterParse();
    return true;
}

void ZQCBaseItem::addMappingRuleProperty(std::string property, std::string pathInJson) {
    jsonDataMap_.insert_or_assign(std::move(property), std::move(pathInJson));
}

void ZQCBaseItem::addMappingRules(std::initializer_list<std::pair<std::string_view, std::string_view>> rules) {
    for (const auto& [property, path] : rules)
        addMappingRuleProperty(std::string(property), std::string(path));
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, const base::ClassInfo& cls) {
    jsonArrayClassMap_.insert_or_assign(std::move(property), ElementClass{cls.name(), &cls});
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, std::string className) {
    jsonArrayClassMap_.insert_or_assign(std::move(property), ElementClass{std::move(className), nullptr});
}

std::optional<std::string> ZQCBaseItem::getPahtForDataMapWithKey(std::string_view property) const {
    auto it = jsonDataMap_.find(property);
    if (it == jsonDataMap_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ZQCBaseItem::mappingRuleWithKey(std::string_view property) const {
    auto it = jsonArrayClassMap_.find(property);
    if (it == jsonArrayClassMap_.end())
        return std::nullopt;
    return it->second.name;
}

void ZQCBaseItem::setfieldName(const base::PropertyInfo& property, const base::Value& value) {
    if (value.isNothing())
        return;
    const std::string& name = property.name;
    std::string path = getPahtForDataMapWithKey(name).value_or(std::string());
    const base::ClassInfo& itemClass = ZQCBaseItem::staticClassInfo();

    if (property.kind == base::PropertyKind::Object && property.objectClass().isSubclassOf(itemClass)) {
        if (isEmptyTextOrArray(value))
            return;
        auto item = makeItem(property.objectClass());
        if (!item)
            return;
        item->parseData(value);
        property.set(*this, base::Value(item));
        return;
    }

    if (isInstanceOf(value, property)) {
        if (property.kind == base::PropertyKind::Array && jsonArrayClassMap_.contains(name)) {
            fillArrayOfItems(property, path, *value.array());
            return;
        }
        property.set(*this, value);
        return;
    }

    if (value.isString() && property.kind == base::PropertyKind::Number) {
        property.set(*this, base::Value(base::Number(base::longLongValue(*value.string()))));
        return;
    }
    if (value.isNumber() && property.kind == base::PropertyKind::Text) {
        property.set(*this, base::Value(value.number()->stringValue()));
        return;
    }
    MXP_WARNING(-1, "json at %@ is dismatch field %@ type", path, name);
}

void ZQCBaseItem::fillArrayOfItems(const base::PropertyInfo& property, const std::string& path,
                                   const base::Array& elements) {
    const ElementClass& element = jsonArrayClassMap_.find(property.name)->second;
    const std::string& className = element.name;
    const base::ClassInfo* cls = element.cls ? element.cls : base::ClassRegistry::find(className);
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
    for (size_t i = 0; i < elements.count(); ++i) {
        if (!elements[i].isDictionary()) {
            MXP_WARNING(-1, "json at %@ class dict in Array is dict type field %@ type", path, property.name);
            return;
        }
        auto item = makeItem(*cls);
        item->parseData(elements[i]);
        items->add(base::Value(item));
    }
    property.set(*this, base::Value(items));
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
    // A restored item is a plain record: the rules its constructor made are
    // not part of what was archived.
    jsonDataMap_.clear();
    jsonArrayClassMap_.clear();
    for (const base::PropertyInfo& property : classInfo().ownProperties()) {
        base::Value value = coder.decode(property.name);
        if (value.hasValue() && !property.set(*this, value))
            MXP_WARNING(-1, "proprty is not KVC compliant: %@", property.name);
    }
    cellHeight = static_cast<float>(coder.decode("cellHeight").doubleValue());
}
