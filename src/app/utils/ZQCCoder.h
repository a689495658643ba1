#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

// Copying an object's properties into a dictionary and back by name. Only
// the properties the object's own class declares take part.
namespace ZQCCoder {

// Property name → value; scalars boxed as numbers, absent values left out.
std::shared_ptr<base::Dictionary> encodeToDict(const base::Object& object);
// Sets each own property that has a value under its name in `dict`; a value
// the property cannot take is skipped with a warning. Returns `object`.
base::Object& decodeFromDict(const std::shared_ptr<base::Dictionary>& dict, base::Object& object);

} // namespace ZQCCoder
