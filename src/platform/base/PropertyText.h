#pragma once

#include "platform/base/ClassInfo.h"

#include <string>

namespace base {

// Moves `text` into a text property of `object`, for readers that made the
// text themselves and would otherwise copy it again through a Value. False,
// leaving both alone, for a property of another kind or an object that is
// not of the owning class.
bool setTextProperty(const PropertyInfo& property, Object& object, std::string&& text);

} // namespace base
