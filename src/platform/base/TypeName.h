#pragma once

#include <string>
#include <typeinfo>

namespace base {

// The readable name of a type, "ZQCUserModel" for typeid(ZQCUserModel); the
// compiler's mangled name when it cannot be demangled.
std::string typeName(const std::type_info& type);

} // namespace base
