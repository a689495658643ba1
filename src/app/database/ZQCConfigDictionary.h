#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <initializer_list>
#include <memory>
#include <string_view>

// The settings form of the local records: a dictionary keyed by the names of
// the record's own properties, integers written "%d", switches "%i", doubles
// "%f", texts and collections as they are.
namespace ZQCConfigDictionary {

// Absent values, and the properties named in `notStored`, are left out.
std::shared_ptr<base::Dictionary> fromObject(const base::Object& object,
                                             std::initializer_list<std::string_view> notStored = {});
// The stored value of one property read as its kind: a number stored for a
// text gives its decimal text; integers and doubles come from the text (0
// when missing); a switch is true for "1" or a text beginning with y, Y, t or
// T (a stored number when not 0); a collection only as a collection, copied.
base::Value readValue(const std::shared_ptr<base::Dictionary>& dict, const base::PropertyInfo& property);
// Sets every own property of `object` but those named in `notRead` from
// `dict` by readValue().
void fill(const std::shared_ptr<base::Dictionary>& dict, base::Object& object,
          std::initializer_list<std::string_view> notRead = {});

} // namespace ZQCConfigDictionary
