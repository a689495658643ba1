#pragma once

#include "platform/base/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reply text's markup rules, over UTF-16 units as the service counts
// them: an emoticon is "#(" + name + ")", a mention "@" + name + " ". Every
// edit here keeps whole code points, so a surrogate pair is never split.
namespace ZQCReplyText {

// At most this many emoticons in one text.
inline constexpr int32_t kMaxEmoticons = 10;
// A floor reply's length limit; an emoticon counts as one.
inline constexpr size_t kFloorReplyLimit = 140;
// The longest emoticon unit a backspace removes whole.
inline constexpr size_t kMaxUnitLength = 11;

// A backspace over `range` (replacement empty) that lands on the ")" of an
// emoticon unit: the unit's start, so that the whole unit goes. Nothing for
// an ordinary delete.
std::optional<size_t> emoticonUnitStart(std::string_view text, base::Utf16Range range, std::string_view replacement);

// The text with the UTF-16 range [from, to) removed.
std::string removeRange(std::string_view text, size_t from, size_t to);
// The text with `insert` at UTF-16 offset `at` (moved back to a code point
// start when it falls inside one).
std::string insertAt(std::string_view text, size_t at, std::string_view insert);

// One more than the number of "#(" in the text (the pieces it splits into).
int32_t emoticonPieceCount(std::string_view text);

// The text split at each "#" … ")" run: text before it, the run, and so on;
// the pieces joined give the text back.
std::vector<std::string> imagePieces(std::string_view text);
// A floor reply cut to `limit` units (an emoticon counting one). Nothing
// when the text fits below the limit; the rebuilt text when it reaches it.
// An emoticon that would pass the limit is dropped whole, and a cut text
// ends on a code point.
std::optional<std::string> limitedFloorText(std::string_view text, size_t limit = kFloorReplyLimit);

// The emoticon keyboard's delete key: the text without its last emoticon
// unit (when it ends in one that is well formed, as a backspace sees it) or
// its last character. Nothing when nothing changes: an empty text, or one
// ending in ")" with no "#(" before it.
std::optional<std::string> deleteLastUnit(std::string_view text);

// Whether the last character is an ASCII letter or digit (then a typed "@"
// belongs to an address, not a mention).
bool endsWithAsciiAlnum(std::string_view text);

// Whether "@" + name stands in the text as a whole mention (followed by a
// space or the end).
bool hasMention(std::string_view text, std::string_view name);
// The mentions to add for `chosen`, in order, skipping those already there.
std::string mentionsToAdd(std::string_view text, const std::vector<std::string>& chosen);
// The text without the whole mentions of `names` (the space after each stays).
std::string removeMentions(std::string_view text, const std::vector<std::string>& names);

} // namespace ZQCReplyText
