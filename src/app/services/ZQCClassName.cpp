/*
 * Demangles a type's runtime name, falling back to the raw name when that fails.
 */
#include "app/services/ZQCClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string ZQCClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
