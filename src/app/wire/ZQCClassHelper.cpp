/*
 * Works out which class name each property's value is converted to and caches the result per
 * class. propertyList walks a class's own properties, asks classNameOf about them and drops those
 * whose name comes back empty; later calls for the same class name return the same table.
 */
#include "app/wire/ZQCClassHelper.h"

#include "app/items/ZQCValueClassNames.h"

ZQCClassHelper& ZQCClassHelper::sharedInstance() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* helper = new ZQCClassHelper();
    return *helper;
}

std::string ZQCClassHelper::classNameOf(const base::PropertyInfo& property) {
    switch (property.kind) {
    case base::PropertyKind::Text:
        return ZQCValueClassNames::kString;
    case base::PropertyKind::Number:
        return ZQCValueClassNames::kNumber;
    case base::PropertyKind::Data:
        return ZQCValueClassNames::kData;
    case base::PropertyKind::Date:
        return ZQCValueClassNames::kDate;
    case base::PropertyKind::Array:
        return ZQCValueClassNames::kMutableArray;
    case base::PropertyKind::Dictionary:
        return ZQCValueClassNames::kMutableDictionary;
    case base::PropertyKind::Object:
        return property.objectClass().name();
    default:
        return {};
    }
}

std::shared_ptr<const ZQCClassHelper::PropertyTable> ZQCClassHelper::propertyList(const base::ClassInfo* cls) {
    if (cls == nullptr)
        return nullptr;
    // Held through the build, so two threads cannot both build a table for one class.
    std::lock_guard lock(lock_);
    if (auto cached = propertyListCache_.find(cls->name()); cached != propertyListCache_.end())
        return cached->second;
    auto table = std::make_shared<PropertyTable>();
    for (const base::PropertyInfo& property : cls->ownProperties()) {
        std::string className = classNameOf(property);
        // The entry points at the property itself, so the class's property list must outlive the
        // table.
        if (!className.empty())
            table->emplace(property.name, Property{std::move(className), &property});
    }
    propertyListCache_.emplace(cls->name(), table);
    return table;
}
