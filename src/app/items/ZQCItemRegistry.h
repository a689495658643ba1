#pragma once

#include <span>

namespace base {
class ClassInfo;
}

// The result item classes, as the registration list names them.
std::span<const base::ClassInfo* const> itemClasses();

// Enters the result item classes into base::ClassRegistry, so that replies
// can build array elements by class name and archives can restore them.
// Start-up calls it once; calling it again is harmless.
void registerItemClasses();
