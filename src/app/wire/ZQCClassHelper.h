#pragma once

#include "platform/base/ClassInfo.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The object-typed properties of each item class, read once from the class's
// property table and kept for the process: what reply mapping converts values
// to. Parsing threads share it under one recursive lock.
class ZQCClassHelper {
public:
    // A property of a named class: text "NSString", number "NSNumber", data
    // "NSData", date "NSDate", array "NSMutableArray", dictionary
    // "NSMutableDictionary", or the name of an object's declared class.
    struct Property {
        std::string className;
        const base::PropertyInfo* info = nullptr;
    };
    // Property name to its class; only the class's own properties, never its
    // superclasses', and never scalars or properties of any kind.
    using PropertyTable = std::map<std::string, Property, std::less<>>;

    static ZQCClassHelper& sharedInstance();

    // The class's table, built on first use; null for no class.
    std::shared_ptr<const PropertyTable> propertyList(const base::ClassInfo* cls);

    // The class name a property of that kind is listed under; empty for the
    // kinds that are not listed.
    static std::string classNameOf(const base::PropertyInfo& property);

private:
    ZQCClassHelper() = default;

    std::recursive_mutex lock_;
    std::map<std::string, std::shared_ptr<const PropertyTable>, std::less<>> propertyListCache_;
};
