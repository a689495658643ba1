#pragma once

#include "platform/ui/image/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How the tail editor counts and shortens a tail's text. Lengths are UTF-16
// units; an emoticon markup the face table knows counts as one. Every cut
// falls between whole characters and takes a markup as a whole, so no
// half emoticon or half surrogate pair is left behind.
namespace ZQCTailCounting {

int32_t count(std::string_view text);
// The text without its last character, or without the markup it ends with.
std::string dropLast(std::string_view text);
// The emoticon keyboard's delete: a text ending in ")" loses everything from
// the last "#(" on (nothing when there is none); another loses its last
// character.
std::string deleteBackwards(std::string_view text);
// The pieces the text splits into at "#(".
size_t markupPieces(std::string_view text);
// A tail colour ("rrggbb") as the editor shows it: dimmed in the night skin;
// the content colour for none.
ui::Color textColor(const std::string& color);

} // namespace ZQCTailCounting
