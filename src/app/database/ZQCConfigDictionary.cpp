/*
 * Copies an object's properties into a dictionary and back, led by the class's property list
 * rather than by code for each class. fromObject() writes numbers and flags as text; fill() walks
 * the same list, asks readValue() for each value and sets it on the object. Both sides go by
 * property name, so renaming a property cuts it off from values stored under the old name.
 */
#include "app/database/ZQCConfigDictionary.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace ZQCConfigDictionary {
namespace {

bool isListed(std::initializer_list<std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::shared_ptr<base::Dictionary> fromObject(const base::Object& object,
                                             std::initializer_list<std::string_view> notStored) {
    auto dict = base::Dictionary::create();
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        if (isListed(notStored, property.name))
            continue;
        base::Value value = property.get(object);
        // Unset and null values leave no key at all, so a reader sees them as missing.
        if (!value.hasValue() || value.isNull())
            continue;
        // Int 42 becomes "42", true becomes "1" and 1.5 becomes "1.500000". The %f format keeps
        // six decimals, so 0.1234567 is stored as "0.123457".
        switch (property.kind) {
        case base::PropertyKind::Int:
            dict->set(property.name, base::format("%lld", static_cast<long long>(value.int64Value())));
            break;
        case base::PropertyKind::Bool:
            dict->set(property.name, base::format("%i", value.boolValue() ? 1 : 0));
            break;
        case base::PropertyKind::Double:
            dict->set(property.name, base::format("%f", value.doubleValue()));
            break;
        default:
            dict->set(property.name, std::move(value));
        }
    }
    return dict;
}

// Turns a stored entry into a value of the property's kind. Missing numbers read as 0, while a
// missing text, or an entry that is not the expected array or dictionary, gives an empty value.
base::Value readValue(const std::shared_ptr<base::Dictionary>& dict, const base::PropertyInfo& property) {
    const std::string& key = property.name;
    switch (property.kind) {
    case base::PropertyKind::Text:
        if (auto text = MXPExtension::stringAtPath(dict, key))
            return base::Value(*text);
        return base::Value();
    case base::PropertyKind::Int: {
        auto text = MXPExtension::stringAtPath(dict, key);
        return base::Value(text ? base::longLongValue(*text) : 0LL);
    }
    case base::PropertyKind::Double: {
        base::Value stored = MXPExtension::objectAtPath(dict, key);
        // Accepts a real number as well as the text fromObject() writes, so dictionaries from
        // elsewhere can be read too.
        if (stored.isNumber())
            return base::Value(stored.doubleValue());
        const std::string* text = stored.string();
        return base::Value(text ? base::doubleValue(*text) : 0.0);
    }
    case base::PropertyKind::Bool:
        return base::Value(MXPExtension::boolAtPath(dict, key));
    case base::PropertyKind::Array:
    case base::PropertyKind::Dictionary: {
        base::Value stored = MXPExtension::objectAtPath(dict, key);
        if (property.kind == base::PropertyKind::Array ? stored.isArray() : stored.isDictionary())
            return stored.deepCopy();
        return base::Value();
    }
    default:
        return base::Value();
    }
}

void fill(const std::shared_ptr<base::Dictionary>& dict, base::Object& object,
          std::initializer_list<std::string_view> notRead) {
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        if (isListed(notRead, property.name))
            continue;
        base::Value value = readValue(dict, property);
        // An empty value leaves a non-scalar property as it was, but scalars are set regardless:
        // an Int holding 7 becomes 0 when its key is missing. List a name in notRead to keep its
        // current value.
        if (value.hasValue() || base::isScalar(property.kind))
            property.set(object, value);
    }
}

} // namespace ZQCConfigDictionary
