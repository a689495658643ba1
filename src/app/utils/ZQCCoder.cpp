/*
 * Walks the property list of an object's class to read the values into a dictionary or write them
 * back. Both directions use the property name as the key, so renaming a property orphans values
 * stored under the old name.
 */
#include "app/utils/ZQCCoder.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/ClassInfo.h"

namespace ZQCCoder {

std::shared_ptr<base::Dictionary> encodeToDict(const base::Object& object) {
    auto dict = base::Dictionary::create();
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        base::Value value = property.get(object);
        if (value.hasValue())
            dict->set(property.name, std::move(value));
    }
    return dict;
}

base::Object& decodeFromDict(const std::shared_ptr<base::Dictionary>& dict, base::Object& object) {
    if (!dict)
        return object;
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        base::Value value = dict->get(property.name);
        // A name without a value leaves the property as it was.
        if (value.hasValue() && !property.set(object, value))
            MXP_WARNING(-1, "proprty is not KVC compliant: %@", property.name);
    }
    return object;
}

} // namespace ZQCCoder
