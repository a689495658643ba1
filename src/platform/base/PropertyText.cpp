#include "platform/base/PropertyText.h"

#include <optional>
#include <utility>

namespace base {

bool setTextProperty(const PropertyInfo& property, Object& object, std::string&& text) {
    if (property.kind != PropertyKind::Text || property.owner == nullptr || !object.isKindOf(*property.owner))
        return false;
    // Text is the kind of std::optional<std::string> members alone.
    *static_cast<std::optional<std::string>*>(property.address(object)) = std::move(text);
    return true;
}

} // namespace base
