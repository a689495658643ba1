#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Text is stored as UTF-8, but every length, location and limit the system
// defines counts UTF-16 code units. These helpers translate between the two.
//
// Bytes that are not valid UTF-8 read as U+FFFD, one replacement for each
// maximal ill-formed subsequence, everywhere in this layer: a length counts
// them as one unit each and any text these helpers return is valid UTF-8.

// A range of UTF-16 code units.
struct Utf16Range {
    size_t location = 0;
    size_t length = 0;

    size_t end() const { return location + length; }
    bool operator==(const Utf16Range&) const = default;
};

// Reads the code point at `offset` and moves `offset` past it; U+FFFD for
// ill-formed bytes. `offset` must be below text.size().
char32_t decodeUtf8(std::string_view text, size_t& offset);
// Appends `c` as UTF-8; surrogates and values above U+10FFFF append U+FFFD.
void appendUtf8(std::string& out, char32_t c);

bool isValidUtf8(std::string_view text);
// The text itself when it is valid UTF-8; otherwise with every ill-formed
// sequence read as U+FFFD, as the other helpers here read it.
std::string wellFormedUtf8(std::string_view text);
size_t utf16Length(std::string_view text);
std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);

// The text of a UTF-16 range, clamped to the text. A range edge that falls
// inside a surrogate pair narrows the range to whole code points, so the
// result never holds more than was asked for and never half a character.
std::string substringUtf16(std::string_view text, size_t location, size_t length = SIZE_MAX);

// Offset conversions, clamped to the text. An offset inside a code point
// (between the units of a surrogate pair, or between the bytes of one UTF-8
// sequence) moves back to the start of that code point.
size_t utf16OffsetToUtf8(std::string_view text, size_t utf16Offset);
size_t utf8OffsetToUtf16(std::string_view text, size_t utf8Offset);

// Composed character sequences (extended grapheme clusters): a base with its
// marks, an emoji with its modifiers or joined parts, a flag, a Hangul
// syllable.
//
// The sequence that holds the unit at `utf16Index`; an index at or past the
// end gives the empty range at the end.
Utf16Range rangeOfComposedCharacterSequence(std::string_view text, size_t utf16Index);
// Every boundary between sequences in UTF-16 units, from 0 to the length
// (just {0} for the empty text).
std::vector<size_t> composedCharacterBoundaries(std::string_view text);
// The longest prefix of whole sequences that is at most `maxUtf16Units` long.
std::string cutAtComposedBoundary(std::string_view text, size_t maxUtf16Units);

} // namespace base
