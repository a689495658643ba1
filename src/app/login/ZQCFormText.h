#pragma once

#include "platform/base/Utf16.h"

#include <string>
#include <string_view>

// The width the account forms lay out against, in points.
double ZQCFormLayoutWidth();

// The account forms judge an edit before it lands: the field's text as it
// will be once `replacement` takes the UTF-16 `range`.
std::string ZQCFormTextAfterChange(std::string_view text, base::Utf16Range range, std::string_view replacement);
