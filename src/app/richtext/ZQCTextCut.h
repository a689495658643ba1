#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// "The first N characters" of a text, N in UTF-16 units as the system counts
// them. A cut that would fall inside a surrogate pair keeps the pair out (one
// unit fewer), so a view and the height rule that measures it, both cutting
// through here, always hold the same whole characters.
std::string ZQCFirstCharacters(std::string_view text, size_t count);
