#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

// The stored form of the settings records: a dictionary under the names of
// the record's own properties, numbers and switches written as text.
namespace ZQCConfigDictionary {

// Absent values are left out.
std::shared_ptr<base::Dictionary> fromObject(const base::Object& object);
// Sets every property found in `dict`; number texts are read back into the
// scalar properties. Values a property cannot take are skipped.
void fill(const base::Dictionary& dict, base::Object& object);

} // namespace ZQCConfigDictionary
